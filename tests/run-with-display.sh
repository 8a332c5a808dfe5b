#!/usr/bin/env bash
# Runs one test program on a private virtual X server and in a private
# working folder (with Data/Log), so tests run in parallel never share a
# window, the keyboard focus, "cerr.txt" or a log. Without Xvfb it fails: the
# tests that draw would only skip.
set -u
work_dir=$(mktemp -d "${TMPDIR:-/tmp}/dravik_run_XXXXXX")
mkdir -p "$work_dir/Data/Log"
cd "$work_dir" || exit 1
trap 'rm -rf "$work_dir"' EXIT
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "no Xvfb: install it (tools/install-deps.sh)" >&2
  exit 1
fi
fifo_dir=$(mktemp -d)
fifo="$fifo_dir/display"
mkfifo "$fifo"
# A held key must not repeat (tests hold keys over slow frames). This server
# ignores XAutoRepeatOff and the keyboard's repeat control; only its start-up
# repeat delay stops it: 65535 ms, the largest (larger values wrap at 16 bits).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -ardelay 65535 -arinterval 65535 3>"$fifo" 2>/dev/null &
xvfb_pid=$!
read -r -t 20 display_number <"$fifo" || display_number=""
rm -rf "$fifo_dir"
if [ -z "$display_number" ]; then
  kill "$xvfb_pid" 2>/dev/null
  echo "could not start Xvfb" >&2
  exit 1
fi
export DISPLAY=":$display_number"
export SDL_VIDEODRIVER=x11
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
status=$?
# A server that does not go on SIGTERM within 5 s is killed outright, so the
# test's time never waits on it.
kill "$xvfb_pid" 2>/dev/null
for _ in $(seq 50); do
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
kill -KILL "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
