#!/usr/bin/env bash
# Runs every libFuzzer target in a folder for a bounded time, as many at once
# as there are processors (each target is single-threaded). The regression
# inputs in tests/fixtures/fuzz/<target>/ run first; a crash fails the run.
set -euo pipefail
dir=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

# One target: its report on stdout, its status as the exit code.
fuzz_one() {
  local target=$1 name work corpus seeds status=0
  name=$(basename "$target")
  work=$(mktemp -d)
  corpus="$work/corpus"
  mkdir -p "$corpus"
  seeds="$root/tests/fixtures/fuzz/$name"
  if [ -d "$seeds" ]; then
    cp -r "$seeds"/. "$corpus"/
    if ! (cd "$work" && "$target" -runs=0 "$seeds" > "$work/regress.txt" 2>&1); then
      tail -40 "$work/regress.txt"
      echo "regression input fails: $name"
      status=1
    fi
  fi
  echo "-- $name"
  if ! (cd "$work" && "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -print_final_stats=1 "$corpus" > "$work/log.txt" 2>&1); then
    tail -40 "$work/log.txt"
    echo "fuzz target failed: $name (crash input kept in $work)"
    return 1
  fi
  grep -E 'stat::number_of_executed_units' "$work/log.txt" || true
  rm -rf "$work"
  return $status
}

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
names=()
for target in "$dir"/*_fuzz; do
  [ -x "$target" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  name=$(basename "$target")
  (if fuzz_one "$target" > "$reports/$name.txt" 2>&1; then echo 0; else echo 1; fi > "$reports/$name.rc") &
  names+=("$name")
done
wait
status=0
for name in "${names[@]}"; do
  cat "$reports/$name.txt"
  [ "$(cat "$reports/$name.rc")" = 0 ] || status=1
done
exit $status
