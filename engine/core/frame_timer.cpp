#include "engine/core/frame_timer.h"

#include "engine/platform/clock.h"

double FrameTimer::fps_samples[FPS_SAMPLE_COUNT] = {};
int FrameTimer::fps_sample_index = 0;

FrameTimer::FrameTimer() : last_count(0), count(0), fps(0.0) {}

void FrameTimer::update() {
  count = platform::query_performance_counter();
  double frequency = static_cast<double>(platform::query_performance_frequency());
  std::int64_t difference = count - last_count;
  if (difference > 0) {
    double rate = frequency / static_cast<double>(difference);
    if (fps_sample_index > FPS_SAMPLE_COUNT - 1) fps_sample_index = 0;
    fps_samples[fps_sample_index] = rate;
    ++fps_sample_index;
    double sum = 0.0;
    for (double sample : fps_samples) sum += sample;
    fps = sum * 0.05;
  }
  last_count = count;
}

void FrameTimer::reset_samples() {
  for (double& sample : fps_samples) sample = 0.0;
  fps_sample_index = 0;
}
