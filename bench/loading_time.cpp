// The two loading phases of one fresh start, timed in process: phase 1 (the
// loading picture) and phase 2 (every other asset, the second game_on_init
// call), each ended with glFinish, on the real Data in a hidden window of
// the given size. Prints "phase1_s phase2_s". A process loads only once, so
// repetitions are separate runs (tools/bench.sh takes their median).
//
// Usage: loading_time [width height] (default 1024 768). Needs an X display.
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/game_window.h"
#include "game/asset_loading.h"
#include "game/game_globals.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_of(void (*step)())
{
  const Clock::time_point start = Clock::now();
  step();
  glFinish();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
  const int width = argc > 2 ? std::atoi(argv[1]) : 1024;
  const int height = argc > 2 ? std::atoi(argv[2]) : 768;
  bench::GameWindow window("loading_time", width, height);
  if (!window.ok) {
    std::fprintf(stderr, "loading_time: no display or no Data folder\n");
    return 1;
  }
  const double phase1 = seconds_of([] { game_on_init(); });
  const double phase2 = seconds_of([] { game_on_init(); });
  if (load_phase != 3) {
    std::fprintf(stderr, "loading_time: the assets did not load\n");
    return 1;
  }
  std::printf("%.4f %.4f\n", phase1, phase2);
  return 0;
}
