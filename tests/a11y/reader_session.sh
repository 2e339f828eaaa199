#!/usr/bin/env bash
# Inside a D-Bus session of its own: the accessibility bus with a screen reader switched on, the
# program, the reader's client, and the imports. Usage: reader_session.sh PROGRAM TEXT ROUNDS WORK
set -euo pipefail
program=$1 text=$2 rounds=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

pids=()
stop() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap stop EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done
# What a screen reader says when it starts; programs read it as they start.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
"$python" "$here/screen_reader.py" quirefold >"$work/reader.log" 2>&1 &
pids+=($!)

driven=0
"$python" "$here/import_driver.py" "$program_pid" "$text" "$rounds" || driven=$?
state=$(ps -o stat= -p "$program_pid" || true)
if [ -z "$state" ] || [[ "$state" == Z* ]]; then
  ended=0
  wait "$program_pid" || ended=$?
  if [ "$ended" -gt 128 ]; then ended="$ended (signal $((ended - 128)))"; fi
  echo "the program ended with status $ended"
  exit 1
fi
exit "$driven"
