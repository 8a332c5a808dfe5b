#!/usr/bin/env bash
# Runs one test program on a private virtual X server and in a private
# working folder (with Data/Log), so tests run in parallel never share a
# window, the keyboard focus, "cerr.txt" or a log. Without Xvfb it fails: the
# tests that draw would only skip.
#
# For measuring only: with DRAVIK_TEST_MEMORY_LOG naming a file, it appends a
# line with the peaks of the memory that the test's processes and its X
# server held together (private, then resident, in MiB) and the command.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tools/xvfb.sh
. "$here/../tools/xvfb.sh"
work_dir=$(mktemp -d "${TMPDIR:-/tmp}/dravik_run_XXXXXX")
mkdir -p "$work_dir/Data/Log"
cd "$work_dir" || exit 1
trap 'rm -rf "$work_dir"' EXIT
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "no Xvfb: install it (tools/install-deps.sh)" >&2
  exit 1
fi
start_xvfb || exit 1
export SDL_VIDEODRIVER=x11
export LIBGL_ALWAYS_SOFTWARE=1

# The private (resident less shared) and resident KiB of every process below
# this script but the sampler and its own, summed.
tree_memory() {
  { cat /proc/[0-9]*/stat; grep -H '' /proc/[0-9]*/statm; } 2>/dev/null |
    awk -v root=$$ -v skip="$1" '
      /^\/proc\// { split($0, p, "/"); split(p[4], m, " "); rss[p[3]] = m[2] * 4; own[p[3]] = (m[2] - m[3]) * 4; next }
      { s = $0; sub(/^[^)]*\) /, "", s); split(s, f, " "); parent[$1] = f[2] }
      END {
        for (pid in parent) {
          for (up = pid; up != "" && up != root && up != skip && up > 1; up = parent[up]) {}
          if (up == root) { private += own[pid]; resident += rss[pid] }
        }
        print private + 0, resident + 0
      }'
}
sample_memory() {
  local top_private=0 top_resident=0 private resident
  while :; do
    read -r private resident < <(tree_memory "$BASHPID")
    [ "$private" -gt "$top_private" ] && top_private=$private
    [ "$resident" -gt "$top_resident" ] && top_resident=$resident
    echo "$((top_private / 1024)) $((top_resident / 1024))" >"$work_dir/memory_peak"
    sleep 0.2
  done
}
sampler_pid=""
if [ -n "${DRAVIK_TEST_MEMORY_LOG:-}" ]; then
  sample_memory &
  sampler_pid=$!
fi

"$@"
status=$?
if [ -n "$sampler_pid" ]; then
  kill "$sampler_pid" 2>/dev/null
  wait "$sampler_pid" 2>/dev/null
  echo "$(cat "$work_dir/memory_peak" 2>/dev/null) $*" >>"$DRAVIK_TEST_MEMORY_LOG"
fi
stop_xvfb
exit $status
