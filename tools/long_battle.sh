#!/usr/bin/env bash
# Runs one long scripted battle (bench/long_battle: level 8 at 1024 x 768,
# the player buying units and casting spells, the opponent playing, both
# castles kept standing) on a private Xvfb with Mesa's software renderer and
# prints its samples: resident memory, frame times and the battle's records
# every SAMPLE_SECONDS, then the summary (memory growth after the first
# minute, the slowest frame against the median).
#
# Usage: tools/long_battle.sh [seconds [sample_seconds]] (default 1800 10).
# BUILD_DIR selects the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
seconds=${1:-1800}
sample_seconds=${2:-10}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j4 --target long_battle >/dev/null
echo "# load at the start: $(uptime)"
status=0
bash tests/run-with-display.sh "$(pwd)/$build/bench/long_battle" "$seconds" "$sample_seconds" || status=$?
echo "# load at the end: $(uptime)"
exit $status
