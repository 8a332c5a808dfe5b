#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite:
# the tests, the same tests built with address and undefined-behaviour
# sanitizers, and every fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash tools/install-deps.sh
fuzz_seconds=${FUZZ_SECONDS:-$([ "${CI:-}" = true ] && echo 60 || echo 10)}

fail() {
  echo "== FAILED: $*" >&2
  exit 1
}

# Every test that draws needs the private virtual X server, and the asset
# tests need the generated Data folder; without them the suite would prove
# nothing, so it stops here and says why.
check_display() {
  bash tests/run-with-display.sh sh -c '[ -n "$DISPLAY" ]' ||
    fail "the test display (Xvfb) does not start"
}
check_data() {
  [ -f "$1/Gfx/load.bmp" ] && [ -d "$1/Menu" ] || fail "no generated Data folder in $1"
}

# Every source keeps the one style written in .clang-format.
check_format() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror ||
    fail "sources that differ from .clang-format (clang-format -i fixes them)"
}

# Only the platform layer includes the platform libraries and the system's headers.
check_platform_includes() {
  bash tools/check-platform-includes.sh || fail "includes that cross the platform layer (listed above)"
}

# Jobs are sized from the memory as well as the processors. Another test
# command or other work may run beside this one, so each step plans with half
# of the memory the kernel could give as it starts, less a reserve for the
# rest of the system. A compile or link job takes up to about 600 MiB.
processors=$(nproc)
plan_memory() {
  available_mib=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo)
  memory_mib=$(((available_mib - 2048) / 2))
  [ "$memory_mib" -ge 600 ] || memory_mib=600
  build_jobs=$((memory_mib / 600))
  [ "$build_jobs" -le "$processors" ] || build_jobs=$processors
  [ "$build_jobs" -ge 1 ] || build_jobs=1
  echo "== memory: $available_mib MiB available, $memory_mib MiB planned"
}

# Builds with as many jobs as the memory allows.
build_in() {
  plan_memory
  echo "== $build_jobs build jobs"
  cmake --build "$@" -j"$build_jobs"
}

# The memory the tests of a build may take together, for ctest: each test
# asks for its program's peak (tests/CMakeLists.txt), so tests that together
# would take more wait for each other. The largest one must fit alone.
write_resource_spec() {
  local dir=$1 largest slots=$memory_mib
  largest=$(cd "$dir" && ctest --show-only=json-v1 | sed -n 's/.*"slots" : \([0-9]*\).*/\1/p' | sort -n | tail -1)
  [ "${largest:-0}" -le "$slots" ] || slots=$largest
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"memory": [{"id": "0", "slots": %d}]}]}\n' \
    "$slots" >"$dir/test-memory.json"
  echo "== tests in $dir: $processors at once, within $slots MiB"
}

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
     ctest -j"$processors" --resource-spec-file test-memory.json --output-on-failure --timeout 600 "$@")
}

# Test names, one a line, from ctest's "N:name" list of failed tests.
failed_tests() {
  cut -d: -f2- "$1/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | sort -u
}

# Runs one build's tests. Only a failed test labelled "sound" (it plays or
# records sound in real time) runs once more, and is named; any other failure
# fails the suite. Under CI a skipped test fails it too: CI has the display
# and the tools, so a skip there means a test did not check what it exists for.
run_suite() {
  local dir=$1 log=$1/ctest-output.log
  plan_memory
  write_resource_spec "$dir"
  if ! run_ctest "$dir" 2>&1 | tee "$log"; then
    local failed sound others
    failed=$(failed_tests "$dir")
    [ -n "$failed" ] || fail "ctest in $dir"
    sound=$(cd "$dir" && ctest -N -L sound | sed -n 's/^ *Test *#[0-9]*: //p' | sort -u)
    others=$(comm -23 <(echo "$failed") <(echo "$sound"))
    [ -z "$others" ] || fail "in $dir: $(echo $others)"
    echo "== needed a second run (sound in real time): $(echo $failed)"
    run_ctest "$dir" --rerun-failed 2>&1 | tee -a "$log" || fail "in $dir, again: $(echo $(failed_tests "$dir"))"
  fi
  local skipped
  skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log" | sort -u)
  if [ -n "$skipped" ]; then
    echo "== skipped in $dir: $(echo $skipped)"
    [ "${CI:-}" != true ] || fail "tests skipped under CI"
  fi
}

check_display
echo "== style and the platform layer"
check_format
check_platform_includes

echo "== build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
build_in build
check_data "$root/build/dist/Data"
echo "== tests"
run_suite build

echo "== sanitizer build"
# It generates no data of its own: its asset tests read the first build's.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDRAVIK_SANITIZE=ON -DDRAVIK_BENCH=OFF -DDRAVIK_DATA=OFF \
  -DDRAVIK_DATA_DIR="$root/build/dist/Data"
build_in build-asan
echo "== sanitizer tests"
run_suite build-asan

echo "== fuzz build"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDRAVIK_FUZZ=ON -DDRAVIK_TESTS=OFF -DDRAVIK_BENCH=OFF -DDRAVIK_DATA=OFF
build_in build-fuzz --target fuzzers
echo "== fuzzing, ${fuzz_seconds}s per target"
bash tools/run-fuzzers.sh build-fuzz/fuzz "$fuzz_seconds"
echo "== all tests passed"
