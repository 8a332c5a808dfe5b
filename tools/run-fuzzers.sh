#!/usr/bin/env bash
# Runs every libFuzzer target in a folder for a bounded time. The regression
# inputs in tests/fixtures/fuzz/<target>/ run first; a crash fails the run.
set -euo pipefail
dir=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for target in "$dir"/*_fuzz; do
  [ -x "$target" ] || continue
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
    status=1
    continue
  fi
  grep -E 'stat::number_of_executed_units' "$work/log.txt" || true
  rm -rf "$work"
done
exit $status
