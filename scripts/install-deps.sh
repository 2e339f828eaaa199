#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and any named as arguments; does nothing
# when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6
  qt6-base-private-dev # the accessibility guard hands events on as Qt does (debug builds, tests)
  qcoro-qt6-dev nlohmann-json3-dev libsimdjson-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libyaml-dev
  libgl-dev libxkbcommon-dev libxcb1-dev # the theme asks X11 whether a compositor blends
  desktop-file-utils appstream
  libzip-dev # the DOCX, ODT and EPUB exports are ZIP containers
  poppler-utils # tests read exported PDFs back
  python3-docx python3-odf odt2txt # tests read the DOCX and ODT exports back
  clang libclang-rt-14-dev # `make fuzz`: the readers under libFuzzer
)
packages+=("$@") # what a check or benchmark needs beyond these, named by its make target

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
