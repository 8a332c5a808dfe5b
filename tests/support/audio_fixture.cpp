/*
 * Builds in memory the sound files that tests hand to the sound library: a ProTracker module with
 * one looped square-wave sample, and a sine WAV. It also reads back the raw 16-bit output that
 * SDL's disk driver writes. read_disk_audio turns that file into a DiskAudioOutput, whose peak
 * methods turn times in seconds into indices of interleaved samples. output_seconds and
 * wait_output_ms measure progress by the file's size at 44.1 kHz, 16-bit stereo.
 */
#include "tests/support/audio_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace test_support {

namespace {

// Writes the least significant byte first: 0x1234 with 2 bytes gives 0x34, then 0x12.
void append_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The module's header words are big-endian, so the high byte comes first.
void append_be16(std::string& out, int value) {
  out.push_back(static_cast<char>((value >> 8) & 0xff));
  out.push_back(static_cast<char>(value & 0xff));
}

}  // namespace

std::string square_wave_module(int peak) {
  constexpr int kSampleBytes = 64;
  std::string mod(20, '\0');  // title
  // A 20-byte title, then 31 sample headers of 30 bytes each. Only the first header describes a
  // sample; the unused ones get a loop length of 1 word.
  for (int i = 0; i < 31; ++i) {
    std::string header(22, '\0');  // name
    const bool used = i == 0;
    append_be16(header, used ? kSampleBytes / 2 : 0);    // length in words
    header.push_back('\0');                              // finetune
    header.push_back(static_cast<char>(used ? 64 : 0));  // volume
    append_be16(header, 0);                              // loop start
    append_be16(header, used ? kSampleBytes / 2 : 1);    // loop length: the whole sample
    mod += header;
  }
  mod.push_back('\1');            // one order
  mod.push_back('\x7f');          // restart
  mod += std::string(128, '\0');  // pattern 0 only
  mod += "M.K.";
  // Sixty-four rows of four channels of four bytes is 1024 bytes. Only the first cell, row 0 on
  // channel 1, holds a note.
  std::string pattern(64 * 4 * 4, '\0');
  const int period = 428;                                // C-2
  pattern[0] = static_cast<char>((period >> 8) & 0x0f);  // sample 1 (high nibble 0)
  pattern[1] = static_cast<char>(period & 0xff);
  pattern[2] = static_cast<char>(0x10);  // sample 1 (low nibble), no effect
  mod += pattern;
  // One cycle: 32 bytes of +peak, then 32 of -peak, stored as signed 8-bit values. With peak 64
  // that gives 64 and then -64.
  for (int i = 0; i < kSampleBytes; ++i) mod.push_back(static_cast<char>(i < kSampleBytes / 2 ? peak : -peak));
  return mod;
}

std::string sine_wav(int rate, int channels, int frames, double amplitude) {
  // For 44100 stereo frames this is 176400 bytes. The RIFF size, 36 plus data_bytes, is the
  // 44-byte header less the 8 bytes of "RIFF" and the size field itself.
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(frames * channels * 2);
  std::string wav = "RIFF";
  append_le(wav, 36 + data_bytes, 4);
  wav += "WAVEfmt ";
  append_le(wav, 16, 4);
  append_le(wav, 1, 2);  // PCM
  append_le(wav, static_cast<std::uint32_t>(channels), 2);
  append_le(wav, static_cast<std::uint32_t>(rate), 4);
  append_le(wav, static_cast<std::uint32_t>(rate * channels * 2), 4);
  append_le(wav, static_cast<std::uint32_t>(channels * 2), 2);
  append_le(wav, 16, 2);
  wav += "data";
  append_le(wav, data_bytes, 4);
  for (int i = 0; i < frames; ++i) {
    const auto value = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * 440.0 * i / rate)));
    for (int c = 0; c < channels; ++c) append_le(wav, static_cast<std::uint16_t>(value), 2);
  }
  return wav;
}

// Interleaved samples divided by channels and by rate: 88200 stereo samples at 44100 give 1.0.
double DiskAudioOutput::seconds() const { return static_cast<double>(samples.size()) / channels / rate; }

int DiskAudioOutput::peak(double from, double to) const {
  // Clamps a negative time to 0 and a time past the end to the sample count. Multiplying by
  // channels after truncating keeps the index on a frame boundary: 0.5 s at 44100 stereo gives
  // 44100. If from is not below to, the loop does not run and the peak is 0.
  auto at = [&](double t) {
    return std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, t) * rate) * channels);
  };
  int best = 0;
  for (std::size_t i = at(from); i < at(to); ++i) best = std::max(best, std::abs(static_cast<int>(samples[i])));
  return best;
}

int DiskAudioOutput::peak() const {
  int best = 0;
  for (std::int16_t s : samples) best = std::max(best, std::abs(static_cast<int>(s)));
  return best;
}

DiskAudioOutput read_disk_audio(const std::string& path, int rate, int channels) {
  const std::string raw = read_file(path);
  DiskAudioOutput output;
  output.rate = rate;
  output.channels = channels;
  // An odd trailing byte is dropped. The bytes are copied in host order.
  output.samples.resize(raw.size() / 2);
  std::memcpy(output.samples.data(), raw.data(), output.samples.size() * 2);
  return output;
}

void wait_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {

constexpr double kOutputBytesPerSecond = 44100 * 2 * 2;  // 16-bit stereo at 44.1 kHz

// A missing file, or any other size error, counts as 0 bytes, so a device that has not started
// writing yet reads as no sound.
std::uintmax_t output_bytes(const std::string& path) {
  std::error_code missing;
  const std::uintmax_t bytes = std::filesystem::file_size(path, missing);
  return missing ? 0 : bytes;
}

}  // namespace

double output_seconds(const std::string& path) { return output_bytes(path) / kOutputBytesPerSecond; }

// Only a device that stopped writing reaches the limit.
void wait_output_ms(const std::string& path, int ms) {
  // The target is counted from the current size: 100 ms adds 17640 bytes. The loop polls every 2
  // ms, and the 60-second limit ends the wait.
  const std::uintmax_t target = output_bytes(path) + static_cast<std::uintmax_t>(ms * kOutputBytesPerSecond / 1000);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (output_bytes(path) < target && std::chrono::steady_clock::now() < limit) wait_ms(2);
}

}  // namespace test_support
