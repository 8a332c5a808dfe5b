// Sound heard through SDL's disk audio driver: the device writes every sample
// the mixer produced to a file, which the tests read back. Also the WAV files
// the tests play.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/sound_library.h"
#include "tests/support/test_support.h"

namespace test_support {

// A 16-bit PCM WAV of the given number of frames: a 440 Hz sine of the given
// amplitude (in sample values), the same on every channel.
std::string sine_wav(int rate, int channels, int frames, double amplitude);

// A four-channel ProTracker module ("M.K.") of one pattern: from its first row
// a looped square wave of the given peak (0..127 of the 8-bit range) sounds on
// the first channel for the pattern's 64 rows, about 7.7 s.
std::string square_wave_module(int peak);

// The device buffer the sound library asks for (1024 frames at 44.1 kHz): the
// audio thread mixes and writes one at a time.
constexpr double DEVICE_BUFFER_SECONDS = 1024.0 / 44100.0;

// Where in the output a step took effect, in seconds from the device's start:
// not before `from` and not after `to`.
struct OutputSpan {
  double from = 0.0;
  double to = 0.0;
};

// The 16-bit samples the disk driver wrote, channels interleaved.
struct DiskAudioOutput {
  std::vector<std::int16_t> samples;
  int rate = 44100;
  int channels = 2;

  double seconds() const;
  // The largest magnitude between two times, in seconds from the device's start.
  int peak(double from, double to) const;
  // The largest magnitude of the whole output.
  int peak() const;
  // The largest magnitude over the last seconds of the output.
  int tail_peak(double last) const { return peak(seconds() - last, seconds()); }
  // The largest magnitude after one step's effect and before the next's, two
  // buffers in from each boundary.
  int peak(const OutputSpan& after, const OutputSpan& before) const;
  // The largest magnitude from two buffers after a step's effect to the end.
  int peak_after(const OutputSpan& step) const;
};

DiskAudioOutput read_disk_audio(const std::string& path, int rate = 44100, int channels = 2);

void wait_ms(int ms);

// The disk driver's output while the audio thread writes it. The thread
// appends one buffer at a time, as fast as the machine lets it run, so the
// file's length is the output's own clock: a step is placed by the length
// before and after it, and a wait lasts until the output has grown, however
// far the wall clock runs ahead of it on a loaded machine.
class DiskAudioClock {
 public:
  explicit DiskAudioClock(std::string path, int rate = 44100, int channels = 2)
      : path(std::move(path)), frame_bytes(2 * channels), rate(rate) {}

  // The seconds of output written so far.
  double now() const;
  // Makes the step and answers where it took effect: at the first buffer
  // mixed after it, which is no earlier than the length before it and no
  // later than one buffer past the length after it.
  OutputSpan step(const std::function<void()>& change) const;
  // Waits until the output holds the given seconds; fails when it stops
  // growing for HANG_SECONDS (a hung audio thread).
  void wait_until(double seconds) const;
  // Waits until the output has grown by the given seconds from now.
  void wait_for(double seconds) const { wait_until(now() + seconds); }
  // Waits until the output has run the given seconds past a step's effect.
  void wait_past(const OutputSpan& step, double seconds) const { wait_until(step.to + seconds); }

 private:
  std::string path;
  int frame_bytes;
  int rate;
};

// Holds the audio thread between two buffers for as long as it lives, so that
// the plays made meanwhile start in the same buffer, in phase. It reaches
// below the sound library for the one device that SDL_mixer opened.
class AudioThreadHold {
 public:
  AudioThreadHold();
  ~AudioThreadHold();
  AudioThreadHold(const AudioThreadHold&) = delete;
  AudioThreadHold& operator=(const AudioThreadHold&) = delete;

 private:
  unsigned device = 0;  // 0: no device was open
};

// A fresh working folder whose audio goes to "out.raw" in it; every test
// leaves the sound library closed and its version unfaked.
class DiskAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_file().c_str(), 1);
  }
  void TearDown() override {
    while (platform::sound::is_open()) platform::sound::close();
    platform::sound::set_test_version(-1.0f);
  }

  // Writes a file (and the folders it lies in) below the working folder; answers its path.
  std::string fixture(const std::string& name, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    write_file(dir.file(name), content);
    return dir.file(name);
  }
  std::string output_file() const { return dir.file("out.raw"); }

  const std::string start_dir = std::filesystem::current_path().string();  // taken before dir moves away
  TempDir dir;
  const DiskAudioClock audio{output_file()};
};

}  // namespace test_support
