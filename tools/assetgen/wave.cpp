/*
 * Synthesises mono sound into a Wave's float sample buffer and writes it out as 16-bit PCM WAV.
 * The add_ functions mix tones, filtered noise and plucked strings into the buffer from a start
 * time, each shaped by a short fade-in and fade-out, and Wave::add drops samples past the end.
 * normalise is meant to run after mixing. Both writers share one header routine that clamps
 * samples to full scale, the doubled-rate writer first interleaving a sinc-interpolated midpoint
 * after every sample.
 */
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
  // An all-zero or empty buffer returns here, so there is no division by zero.
  if (m <= 0) return;
  for (float& s : samples_) s = static_cast<float>(s * peak / m);
}

namespace {

void put32(std::ofstream& o, uint32_t v) {
  // Low byte first, since WAV fields are little-endian.
  for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::ofstream& o, uint16_t v) {
  o.put(static_cast<char>(v & 0xff));
  o.put(static_cast<char>(v >> 8));
}

// The value halfway between samples i and i + 1: a windowed sinc over 16 neighbours on each
// side, taken round the end for a loop and as silence beyond the ends otherwise.
double midpoint(const std::vector<float>& s, size_t i, bool loop) {
  constexpr int kTaps = 16;
  double sum = 0, weights = 0;
  const long n = static_cast<long>(s.size());
  for (int j = -kTaps + 1; j <= kTaps; ++j) {
    // Offset from the midpoint: j = 0 gives x = -0.5 at sample i, and j = 1 gives x = 0.5 at
    // sample i + 1.
    const double x = j - 0.5;
    const double weight = std::sin(M_PI * x) / (M_PI * x) * (0.5 + 0.5 * std::cos(M_PI * x / kTaps));
    weights += weight;
    long k = static_cast<long>(i) + j;
    // Wraps negative indices too, e.g. with n = 100, k = -3 becomes 97.
    if (loop) k = ((k % n) + n) % n;
    if (k >= 0 && k < n) sum += weight * s[static_cast<size_t>(k)];
  }
  // Dividing by the summed weights passes a constant signal through unchanged.
  return sum / weights;
}

void write_pcm_wav(const std::string& path, const std::vector<float>& samples, int rate) {
  make_parent_dirs(path);
  std::ofstream o(path, std::ios::binary);
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  o.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of fmt chunk and 8 of data
  // header make 36, plus the data.
  put32(o, 36 + data_bytes);
  o.write("WAVEfmt ", 8);
  put32(o, 16);
  put16(o, 1);  // PCM
  put16(o, 1);  // mono
  put32(o, static_cast<uint32_t>(rate));
  // Byte rate is the rate times 2 bytes per mono 16-bit sample.
  put32(o, static_cast<uint32_t>(rate * 2));
  put16(o, 2);
  put16(o, 16);
  o.write("data", 4);
  put32(o, data_bytes);
  // For example 0.5 becomes lround(16383.5) = 16384, and the cast through int16_t keeps the
  // two's-complement bits for put16.
  for (float s : samples)
    put16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  // Checked once at the end, which also catches a file that failed to open.
  if (!o) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void Wave::write_wav(const std::string& path) const { write_pcm_wav(path, samples_, SAMPLE_RATE); }

void Wave::write_wav_at_twice_the_rate(const std::string& path, bool loop) const {
  std::vector<float> doubled;
  doubled.reserve(samples_.size() * 2);
  for (size_t i = 0; i < samples_.size(); ++i) {
    doubled.push_back(samples_[i]);
    // For a non-loop, the last midpoint leans towards the silence beyond the end.
    doubled.push_back(static_cast<float>(midpoint(samples_, i, loop)));
  }
  write_pcm_wav(path, doubled, 2 * SAMPLE_RATE);
}

void add_tone(Wave& w, double start, double seconds, double freq, double amp, double decay, double freq_end) {
  size_t s0 = static_cast<size_t>(start * SAMPLE_RATE), n = static_cast<size_t>(seconds * SAMPLE_RATE);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SAMPLE_RATE;
    // When freq_end is positive, the frequency sweeps linearly from freq to freq_end over the
    // tone.
    double f = freq_end > 0 ? freq + (freq_end - freq) * (static_cast<double>(i) / n) : freq;
    // Accumulating the phase keeps the waveform continuous while the frequency changes.
    phase += 2 * M_PI * f / SAMPLE_RATE;
    // t * 200 reaches 1 at 5 ms, and the release fades over the last 220.5 samples (10 ms).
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
    // One-pole low-pass: lowpass = 1 passes white noise, and smaller values smooth it more.
    y += lowpass * ((rng.uniform() * 2 - 1) - y);
    double release = std::min(1.0, static_cast<double>(n - i) / (0.01 * SAMPLE_RATE));
    w.add(s0 + i, amp * y * std::exp(-decay * t) * std::min(1.0, t * 400) * release);
  }
}

// Karplus-Strong string: a noise burst circulating in a damped delay line.
void add_pluck(Wave& w, Rng& rng, double start, double seconds, double freq, double amp) {
  // For 440 Hz the line is 50 samples long, so the pitch comes out near 441 Hz.
  size_t period = std::max<size_t>(2, static_cast<size_t>(SAMPLE_RATE / freq));
  std::vector<double> line(period);
  for (double& v : line) v = rng.uniform() * 2 - 1;
  size_t s0 = static_cast<size_t>(start * SAMPLE_RATE), n = static_cast<size_t>(seconds * SAMPLE_RATE);
  for (size_t i = 0; i < n; ++i) {
    size_t k = i % period;
    double out = line[k];
    // Averaging neighbours dulls the tone each pass, and 0.996 makes the note die away.
    line[k] = 0.996 * 0.5 * (line[k] + line[(k + 1) % period]);
    // A pluck rises from silence over 3 ms: a burst at full strength clicks.
    double attack = std::min(1.0, static_cast<double>(i) / (0.003 * SAMPLE_RATE));
    double release = std::min(1.0, static_cast<double>(n - i) / (0.02 * SAMPLE_RATE));
    w.add(s0 + i, amp * out * attack * release);
  }
}

}  // namespace assetgen
