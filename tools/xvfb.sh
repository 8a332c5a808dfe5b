# Sourced by the scripts that run programs on a private virtual X server:
# start_xvfb starts one and sets DISPLAY and xvfb_pid; stop_xvfb ends it.
# Both hold under set -e.

# Longer than any server takes to start on a loaded machine (well under a
# second when idle, seconds under load): only one that hangs reaches it.
xvfb_hang_seconds=60
# A server that hung or died at its start (once in some thousand starts on a
# loaded machine) is replaced by a new one, this many times in all.
xvfb_attempts=3

start_xvfb() {
  local attempt
  for attempt in $(seq "$xvfb_attempts"); do
    start_one_xvfb && return 0
  done
  echo "could not start Xvfb in $xvfb_attempts attempts" >&2
  return 1
}

# Waits on the server itself: its display number arrives through the
# -displayfd pipe once it takes clients; a server that dies is seen at once.
# The pipe is opened for reading and writing, so that the open never blocks
# on a server that died before opening its end.
start_one_xvfb() {
  local fifo_dir fifo number="" part status deadline=$((SECONDS + xvfb_hang_seconds))
  fifo_dir=$(mktemp -d "${TMPDIR:-/tmp}/dravik_xvfb_XXXXXX") || return 1
  fifo="$fifo_dir/display"
  mkfifo "$fifo" || return 1
  exec {xvfb_fd}<>"$fifo"
  rm -rf "$fifo_dir"
  # A held key must not repeat (tests hold keys over slow frames). This server
  # ignores XAutoRepeatOff and the keyboard's repeat control; only its start-up
  # repeat delay stops it: 65535 ms, the largest (larger values wrap at 16 bits).
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -ardelay 65535 -arinterval 65535 \
    3>&"$xvfb_fd" {xvfb_fd}>&- 2>/dev/null &
  xvfb_pid=$!
  while :; do
    part=""
    status=0
    IFS= read -r -t 1 -u "$xvfb_fd" part || status=$?
    number+=$part
    [ "$status" -le 128 ] && break  # a line, or a pipe that cannot be read
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "Xvfb ended before it took clients" >&2
      break
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "Xvfb took no clients in ${xvfb_hang_seconds} s" >&2
      break
    fi
  done
  exec {xvfb_fd}>&-
  if [ "$status" -ne 0 ] || [ -z "$number" ]; then
    stop_xvfb
    return 1
  fi
  export DISPLAY=":$number"
}

# A server that does not go on SIGTERM within 5 s is killed outright, so the
# caller never waits on it.
stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
