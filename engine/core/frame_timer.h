// Frames per second on the high-resolution counter: the frames of a ring of
// the last 20, shared by all frame timers, over the time they took.
#pragma once

#include <cstdint>

constexpr int FPS_SAMPLE_COUNT = 20;
// A longer frame counts as this long: a pause (the window in the background,
// a level being set up) is not made up for by motion in the frames after it.
constexpr double MAX_FRAME_SECONDS = 0.5;

class FrameTimer {
 public:
  FrameTimer();

  // Once per frame: the time since the previous update goes into the ring,
  // then fps is the ring's frames over their total time. The first update
  // (nothing to time yet) and a counter that did not advance add no sample.
  void update();

  std::int64_t last_count;
  std::int64_t count;
  double fps;

  // Frame lengths in seconds; 0 marks a slot not filled yet. Averaging the
  // rates of the frames instead would run fast on uneven frames (a 1 ms and
  // a 199 ms frame average 502 frames a second, the clock shows 10), and
  // every step divided by it would fall behind the clock.
  static double fps_samples[FPS_SAMPLE_COUNT];
  static int fps_sample_index;

  // Test seam: empties the shared ring.
  static void reset_samples();
};
