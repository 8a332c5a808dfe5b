// The two loading phases of one fresh start, timed in process: phase 1 (the
// loading picture) and phase 2 (every other asset, the second game_on_init
// call), each ended with glFinish, on the real Data in a hidden window of
// the given size. Prints "phase1_s phase2_s phase2_cpu_s", the last the
// processor time of the loading thread in phase 2 (what a loaded machine does
// not stretch). A process loads only once, so repetitions are separate runs
// (tools/bench.sh takes their median).
//
// Usage: loading_time [width height] (default 1024 768). Needs an X display.
#include <GL/gl.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "tests/support/loaded_game.h"

namespace {

using Clock = std::chrono::steady_clock;

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1.0e9;
}

// Wall and processor seconds of one step.
struct Timed {
  double wall = 0.0;
  double cpu = 0.0;
};

Timed time_of(void (*step)()) {
  const Clock::time_point start = Clock::now();
  const double cpu_start = thread_cpu_seconds();
  step();
  glFinish();
  return {std::chrono::duration<double>(Clock::now() - start).count(), thread_cpu_seconds() - cpu_start};
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1024;
  const int height = argc > 2 ? std::atoi(argv[2]) : 768;
  test_support::GameWindow window(width, height);
  if (!window.ok()) {
    std::fprintf(stderr, "loading_time: no display or no Data folder\n");
    return 1;
  }
  const Timed phase1 = time_of([] { game_on_init(); });
  const Timed phase2 = time_of([] { game_on_init(); });
  if (load_phase != 3) {
    std::fprintf(stderr, "loading_time: the assets did not load\n");
    return 1;
  }
  std::printf("%.4f %.4f %.4f\n", phase1.wall, phase2.wall, phase2.cpu);
  return 0;
}
