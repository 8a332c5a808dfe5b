/*
 * Measures the frame rate from the performance counter. Each update stores the time since the
 * previous update in a ring shared by every FrameTimer, and fps becomes the ring's frame count
 * over its summed seconds. The first update only records the counter.
 */
#include "engine/core/frame_timer.h"

#include <algorithm>

#include "engine/platform/clock.h"

double FrameTimer::fps_samples[FPS_SAMPLE_COUNT] = {};
int FrameTimer::fps_sample_index = 0;

namespace {

// Frames of the ring over the time they took; 0 while the ring is empty.
double ring_rate() {
  int frames = 0;
  double seconds = 0.0;
  for (double sample : FrameTimer::fps_samples) {
    // Zero slots are not yet filled. With samples 0.02 and 0.02 and the rest zero, the rate is 2 /
    // 0.04 = 50.
    if (sample <= 0.0) continue;
    ++frames;
    seconds += sample;
  }
  return frames > 0 ? frames / seconds : 0.0;
}

}  // namespace

FrameTimer::FrameTimer() : last_count(0), count(0), fps(0.0) {}

void FrameTimer::update() {
  count = platform::query_performance_counter();
  const double frequency = static_cast<double>(platform::query_performance_frequency());
  const std::int64_t difference = count - last_count;
  // The first call has no previous count, and a counter that did not advance gives no duration, so
  // neither adds a sample.
  if (last_count != 0 && difference > 0 && frequency > 0.0) {
    if (fps_sample_index > FPS_SAMPLE_COUNT - 1) fps_sample_index = 0;
    fps_samples[fps_sample_index] = std::min(static_cast<double>(difference) / frequency, MAX_FRAME_SECONDS);
    ++fps_sample_index;
    fps = ring_rate();
  }
  last_count = count;
}

void FrameTimer::reset_samples() {
  for (double& sample : fps_samples) sample = 0.0;
  fps_sample_index = 0;
}
