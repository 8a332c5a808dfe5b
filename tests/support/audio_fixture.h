// Sound heard through SDL's disk audio driver: the device writes every sample
// the mixer produced to a file, which the tests read back. Also the WAV files
// the tests play.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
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
};

DiskAudioOutput read_disk_audio(const std::string& path, int rate = 44100, int channels = 2);

void wait_ms(int ms);

// The seconds of sound the disk device has written to the file so far.
double output_seconds(const std::string& path);

// Waits until the disk device has written the given milliseconds more of
// sound to the file. On a loaded machine its thread falls behind the wall
// clock, and what a test hears, and when a sound ends, follow the device.
void wait_output_ms(const std::string& path, int ms);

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
  void wait_output(int ms) const { wait_output_ms(output_file(), ms); }

  const std::string start_dir = std::filesystem::current_path().string();  // taken before dir moves away
  TempDir dir;
};

}  // namespace test_support
