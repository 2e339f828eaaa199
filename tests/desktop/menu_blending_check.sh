#!/usr/bin/env bash
# Paper menus on a real X server (Xvfb): opaque without a compositor, shadowed with one (xcompmgr).
# Usage: menu_blending_check.sh BUILD_DIR [DISPLAY_NUMBER]. Without a number Xvfb takes the first free one.
# Installs Xvfb and xcompmgr from Debian when they are missing.
set -euo pipefail
build=$1
wanted=${2:-}
need=()
command -v Xvfb > /dev/null || need+=(xvfb)
command -v xcompmgr > /dev/null || need+=(xcompmgr)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

if [ -n "$wanted" ]; then
  display=$wanted
  Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp &
  xvfb=$!
  sleep 1
else
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$fifo" &
  xvfb=$!
  read -r display < "$fifo"; rm -f "$fifo"
fi
compositor=""
cleanup() { [ -n "$compositor" ] && kill "$compositor" 2>/dev/null; kill "$xvfb" 2>/dev/null; }
trap cleanup EXIT

run() {
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb QUIREFOLD_EXPECT_BLENDING=$1 \
    "$build/tests/theme_tests" --gtest_filter='WindowBlending.*' --gtest_also_run_disabled_tests
}
run 0
DISPLAY=":$display" xcompmgr & compositor=$!
sleep 1
run 1
echo "paper menus: opaque without a compositor, shadowed with one"
