#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6
  qcoro-qt6-dev nlohmann-json3-dev libsimdjson-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libyaml-dev
  libgl-dev libxkbcommon-dev libxcb1-dev # the theme asks X11 whether a compositor blends
  desktop-file-utils appstream
  poppler-utils # tests read exported PDFs back
  clang libclang-rt-14-dev # `make fuzz`: the readers under libFuzzer
)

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
