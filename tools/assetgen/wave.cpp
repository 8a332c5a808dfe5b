#include "tools/assetgen/wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "tools/assetgen/output.h"

namespace assetgen {

void Wave::normalise(double peak) {
  float m = 0;
  for (float s : samples_) m = std::max(m, std::abs(s));
  if (m <= 0) return;
  for (float& s : samples_) s = static_cast<float>(s * peak / m);
}

namespace {

void put32(std::ofstream& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::ofstream& o, uint16_t v) {
  o.put(static_cast<char>(v & 0xff));
  o.put(static_cast<char>(v >> 8));
}

}  // namespace

void Wave::write_wav(const std::string& path) const {
  make_parent_dirs(path);
  std::ofstream o(path, std::ios::binary);
  const uint32_t data_bytes = static_cast<uint32_t>(samples_.size() * 2);
  o.write("RIFF", 4);
  put32(o, 36 + data_bytes);
  o.write("WAVEfmt ", 8);
  put32(o, 16);
  put16(o, 1);  // PCM
  put16(o, 1);  // mono
  put32(o, SAMPLE_RATE);
  put32(o, SAMPLE_RATE * 2);
  put16(o, 2);
  put16(o, 16);
  o.write("data", 4);
  put32(o, data_bytes);
  for (float s : samples_) put16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  if (!o) throw std::runtime_error("cannot write " + path);
}

void add_tone(Wave& w, double start, double seconds, double freq, double amp, double decay, double freq_end) {
  size_t s0 = static_cast<size_t>(start * SAMPLE_RATE), n = static_cast<size_t>(seconds * SAMPLE_RATE);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SAMPLE_RATE;
    double f = freq_end > 0 ? freq + (freq_end - freq) * (static_cast<double>(i) / n) : freq;
    phase += 2 * M_PI * f / SAMPLE_RATE;
    double attack = std::min(1.0, t * 200);
    double release = std::min(1.0, static_cast<double>(n - i) / (0.01 * SAMPLE_RATE));
    w.add(s0 + i, amp * std::sin(phase) * std::exp(-decay * t) * attack * release);
  }
}

void add_noise(Wave& w, Rng& rng, double start, double seconds, double amp, double decay, double lowpass) {
  size_t s0 = static_cast<size_t>(start * SAMPLE_RATE), n = static_cast<size_t>(seconds * SAMPLE_RATE);
  double y = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SAMPLE_RATE;
    y += lowpass * ((rng.uniform() * 2 - 1) - y);
    double release = std::min(1.0, static_cast<double>(n - i) / (0.01 * SAMPLE_RATE));
    w.add(s0 + i, amp * y * std::exp(-decay * t) * std::min(1.0, t * 400) * release);
  }
}

// Karplus-Strong string: a noise burst circulating in a damped delay line.
void add_pluck(Wave& w, Rng& rng, double start, double seconds, double freq, double amp) {
  size_t period = std::max<size_t>(2, static_cast<size_t>(SAMPLE_RATE / freq));
  std::vector<double> line(period);
  for (double& v : line) v = rng.uniform() * 2 - 1;
  size_t s0 = static_cast<size_t>(start * SAMPLE_RATE), n = static_cast<size_t>(seconds * SAMPLE_RATE);
  for (size_t i = 0; i < n; ++i) {
    size_t k = i % period;
    double out = line[k];
    line[k] = 0.996 * 0.5 * (line[k] + line[(k + 1) % period]);
    double release = std::min(1.0, static_cast<double>(n - i) / (0.02 * SAMPLE_RATE));
    w.add(s0 + i, amp * out * release);
  }
}

}  // namespace assetgen
