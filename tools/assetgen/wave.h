// A mono sound being synthesised, written as 16-bit PCM WAV.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/rng.h"

namespace assetgen {

constexpr int SAMPLE_RATE = 22050;

class Wave {
 public:
  explicit Wave(double seconds) : samples_(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f) {}
  size_t size() const { return samples_.size(); }
  float& at(size_t i) { return samples_[i]; }
  void add(size_t i, double v) {
    if (i < samples_.size()) samples_[i] += static_cast<float>(v);
  }
  // Scales so the loudest sample reaches `peak` (of full scale).
  void normalise(double peak);
  void write_wav(const std::string& path) const;
  // Written at twice the rate, the samples in between interpolated; for a loop the
  // interpolation reaches round the end, so the seam stays smooth.
  void write_wav_at_twice_the_rate(const std::string& path, bool loop) const;

 private:
  std::vector<float> samples_;
};

// Building blocks, all adding into the wave from `start` seconds on.
void add_tone(Wave& w, double start, double seconds, double freq, double amp, double decay, double freq_end = 0);
void add_noise(Wave& w, Rng& rng, double start, double seconds, double amp, double decay, double lowpass);
void add_pluck(Wave& w, Rng& rng, double start, double seconds, double freq, double amp);

}  // namespace assetgen
