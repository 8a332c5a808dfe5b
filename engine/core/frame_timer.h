// Frames per second on the high-resolution counter, averaged over a ring of
// 20 samples that all frame timers share.
#pragma once

#include <cstdint>

constexpr int FPS_SAMPLE_COUNT = 20;

class FrameTimer {
 public:
  FrameTimer();

  // Once per frame: one sample of frequency / counter difference, then the
  // average of the ring. A counter that did not advance adds no sample.
  void update();

  std::int64_t last_count;
  std::int64_t count;
  double fps;

  static double fps_samples[FPS_SAMPLE_COUNT];
  static int fps_sample_index;

  // Test seam: empties the shared ring.
  static void reset_samples();
};
