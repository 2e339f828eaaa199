#!/usr/bin/env bash
# Imports a 2 MB text ROUNDS times (5 unless given) into the program in a virtual X display while a
# screen reader's client listens to its accessibility events and walks its whole accessible tree every
# half second. Fails when the program crashes, reports an error or stops answering. Installs the
# Debian packages it needs (with sudo when not root). Usage: check_a11y.sh PROGRAM [ROUNDS]
# A11Y_DISPLAY picks the X display (":N"); otherwise the first free one is taken.
set -euo pipefail

program=$(realpath "$1")
rounds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3 # Debian's, which has pyatspi

packages=(xvfb xdotool dbus at-spi2-core python3-pyatspi python3-gi)
bash "$here/../../scripts/install-deps.sh" "${packages[@]}"

work=$(mktemp -d /tmp/quirefold-a11y.XXXXXX)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A home of its own: the program's data folder names the workspace, which starts empty.
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$work/books" "$XDG_DATA_HOME/com.tallowmere.typewriter"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '{"rootPath":"%s"}' "$work/books" > "$XDG_DATA_HOME/com.tallowmere.typewriter/workspace.json"

"$python" "$here/novel_text.py" 2000000 > "$work/novel.txt"

if [ -n "${A11Y_DISPLAY:-}" ]; then
  Xvfb "$A11Y_DISPLAY" -screen 0 1600x1000x24 -nolisten tcp 2>"$work/xvfb.log" &
  xvfb_pid=$!
  export DISPLAY=$A11Y_DISPLAY
else
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 2>"$work/xvfb.log" &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
fi
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

status=0
dbus-run-session -- bash "$here/reader_session.sh" "$program" "$work/novel.txt" "$rounds" "$work" || status=$?
if [ "$status" -ne 0 ]; then
  echo "check-a11y: FAILED (status $status); the program's messages:"
  grep -v "AtSpiAdaptor: Accessible invalid" "$work/program.log" | tail -n 30 || true
  exit 1
fi
echo "check-a11y: $rounds imports of a 2 MB text under a screen reader's client, no crash"
