#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite:
# the tests, the same tests built with address and undefined-behaviour
# sanitizers, and every fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash tools/install-deps.sh
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-$([ "${CI:-}" = true ] && echo 60 || echo 10)}

# Each test program draws through Mesa's software renderer on a private
# virtual X server (tests/run-with-display.sh); every message box is answered at once.
# The leak checker of this compiler guesses the extent of a thread-local block
# of a loaded library (the GL driver's) from the 16 bytes before it whenever
# the block starts 16 bytes into a page; a heap block there has the
# allocator's own header in front, and the check crashes scanning from a bogus
# address. Without the interception it reaches those blocks through the
# thread's own table of them, as any heap block.
run_ctest() {
  local dir=$1
  shift
  (cd "$dir" && env DRAVIK_MESSAGE_BOX=ok \
         ASAN_OPTIONS=intercept_tls_get_addr=0 \
         LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
         UBSAN_OPTIONS=print_stacktrace=1 \
     ctest -j"$jobs" --output-on-failure --timeout 600 "$@")
}

echo "== build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
echo "== tests"
# The sound and timer tests play in real time; on a loaded machine a late
# audio thread can shift a recording, so a test gets one more run.
run_ctest build --repeat until-pass:2

echo "== sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDRAVIK_SANITIZE=ON -DDRAVIK_BENCH=OFF -DDRAVIK_DATA=OFF \
  -DDRAVIK_DATA_DIR="$root/build/dist/Data"
cmake --build build-asan -j"$jobs"
echo "== sanitizer tests"
# As above, a test gets one more run before it counts as failed.
run_ctest build-asan --repeat until-pass:2

echo "== fuzz build"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDRAVIK_FUZZ=ON -DDRAVIK_TESTS=OFF -DDRAVIK_BENCH=OFF -DDRAVIK_DATA=OFF
cmake --build build-fuzz -j"$jobs" --target fuzzers
echo "== fuzzing, ${fuzz_seconds}s per target"
bash tools/run-fuzzers.sh build-fuzz/fuzz "$fuzz_seconds"
echo "== all tests passed"
