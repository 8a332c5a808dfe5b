// The sound library over SDL2_mixer, heard through SDL's disk audio driver:
// the output file holds every sample the mixer produced.

#include "engine/platform/sound_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/audio_fixture.h"
#include "tests/support/test_support.h"

namespace sound = platform::sound;
using test_support::DEVICE_BUFFER_SECONDS;
using test_support::OutputSpan;
using test_support::TempDir;
using Output = test_support::DiskAudioOutput;

namespace {

// The device runs at this rate. Fixtures made at 22050 Hz or in mono check that the mixer converts
// them to it.
constexpr int kRate = 44100;

// A 16-bit PCM WAV holding a sine of the given peak (0..1 of full scale).
std::string sine_wav(int rate, int channels, double seconds, double peak) {
  // The frame count is rate * seconds truncated, and the peak is scaled against 32767; a peak of
  // 0.5 gives about 16384, the value most expectations compare with.
  return test_support::sine_wav(rate, channels, static_cast<int>(rate * seconds), peak * 32767.0);
}

class SoundLibraryTest : public test_support::DiskAudioTest {
 protected:
  // Opens the device, runs the scene, lets the output run on for the given
  // seconds past the scene's last step, closes the device and answers what it
  // wrote.
  Output record(int channels, const std::function<void()>& scene, double seconds) {
    // record is how most tests hear the mixer: channels is passed to init as its second argument,
    // while the output is always read back as stereo at kRate.
    EXPECT_TRUE(sound::init(kRate, channels, 0));
    scene();
    // The extra DEVICE_BUFFER_SECONDS lets audio still queued in the device buffer reach the
    // output file before the device is closed.
    audio.wait_for(DEVICE_BUFFER_SECONDS + seconds);
    sound::close();
    // The output file is read only after close, so it holds everything the device wrote.
    return test_support::read_disk_audio(output_file(), kRate, 2);
  }
};

TEST(SoundLibraryClosed, CallsBeforeInitDoNothing) {
  TempDir dir;
  test_support::write_file(dir.file("a.wav"), sine_wav(kRate, 1, 0.1, 0.5));
  EXPECT_FALSE(sound::is_open());
  EXPECT_TRUE(sound::sample_load(dir.file("a.wav").c_str(), sound::LOOP_OFF).is_null());
  EXPECT_TRUE(sound::stream_open(dir.file("a.wav").c_str(), sound::LOOP_OFF).is_null());
  EXPECT_TRUE(sound::song_load(dir.file("a.wav").c_str()).is_null());
  EXPECT_EQ(sound::play_sound(sound::FREE_CHANNEL, sound::SampleHandle{1}), sound::NO_CHANNEL);
  EXPECT_EQ(sound::stream_play(sound::FREE_CHANNEL, sound::StreamHandle{1}), sound::NO_CHANNEL);
  EXPECT_FALSE(sound::song_play(sound::SongHandle{1}));
  // The handles cover a negative one, the lowest ones and one far past any channel count; with no
  // init each call fails the same way.
  for (int channel : {-1, 0, 1, 4096}) {
    EXPECT_FALSE(sound::stop_sound(channel));
    EXPECT_FALSE(sound::set_paused(channel, true));
    EXPECT_FALSE(sound::set_volume(channel, 10));
    EXPECT_EQ(sound::get_volume(channel), -1);
  }
  // The effects master volume is kept even while closed. It is set back to 255 so later tests
  // start at full volume.
  sound::set_sfx_master_volume(100);
  EXPECT_EQ(sound::get_sfx_master_volume(), 100);
  sound::set_sfx_master_volume(255);
  sound::close();
  EXPECT_FALSE(sound::is_open());
}

TEST(SoundLibraryClosed, FailedInitOpensNothing) {
  TempDir dir;
  test_support::write_file(dir.file("a.wav"), sine_wav(kRate, 1, 0.1, 0.5));
  // An unknown driver name makes init fail; the rest checks that the failed init leaves nothing
  // open for loads or close to act on.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(sound::init(kRate, 32, 0));
  EXPECT_FALSE(sound::is_open());
  EXPECT_TRUE(sound::sample_load(dir.file("a.wav").c_str(), sound::LOOP_OFF).is_null());
  sound::close();  // no matching init: nothing to close
  EXPECT_FALSE(sound::is_open());
}

TEST_F(SoundLibraryTest, InitAndCloseAreCounted) {
  ASSERT_TRUE(sound::init(kRate, 4, 0));
  // init is counted: after two inits the first close leaves the library open, and only the second
  // close shuts it.
  ASSERT_TRUE(sound::init(kRate, 4, 0));
  const auto sample = sound::sample_load(fixture("a.wav", sine_wav(kRate, 1, 0.5, 0.5)).c_str(), sound::LOOP_NORMAL);
  ASSERT_FALSE(sample.is_null());
  // The tolerance is one frame. A null sample handle gives 0 seconds.
  EXPECT_NEAR(sound::sample_seconds(sample), 0.5, 1.0 / kRate);
  EXPECT_EQ(sound::sample_seconds(sound::SampleHandle{}), 0.0);
  sound::close();
  ASSERT_TRUE(sound::is_open());
  const int channel = sound::play_sound(sound::FREE_CHANNEL, sample);
  EXPECT_TRUE(sound::is_playing(channel));
  sound::close();
  EXPECT_FALSE(sound::is_open());
  // The last close freed the sample and the channel.
  EXPECT_FALSE(sound::is_playing(channel));
  ASSERT_TRUE(sound::init(kRate, 4, 0));
  // A new init does not bring back a sample handle from before the last close; playing it gives
  // NO_CHANNEL.
  EXPECT_EQ(sound::play_sound(sound::FREE_CHANNEL, sample), sound::NO_CHANNEL);
  EXPECT_FALSE(sound::is_playing(channel));
}

TEST_F(SoundLibraryTest, UnreadableFilesGiveNullHandles) {
  ASSERT_TRUE(sound::init(kRate, 4, 0));
  // 3000 bytes of 'x' is no known audio format, and the missing path has no file at all; each
  // loader gives a null handle for both.
  const std::string garbage = fixture("garbage.wav", std::string(3000, 'x'));
  const std::string missing = dir.file("missing.wav");
  for (const std::string& path : {garbage, missing}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(sound::sample_load(path.c_str(), sound::LOOP_OFF).is_null());
    EXPECT_TRUE(sound::stream_open(path.c_str(), sound::LOOP_OFF).is_null());
    EXPECT_TRUE(sound::song_load(path.c_str()).is_null());
  }
  // Null handles of every kind play nothing and start no song.
  EXPECT_EQ(sound::play_sound(sound::FREE_CHANNEL, sound::SampleHandle{}), sound::NO_CHANNEL);
  EXPECT_EQ(sound::stream_play(sound::FREE_CHANNEL, sound::StreamHandle{}), sound::NO_CHANNEL);
  EXPECT_FALSE(sound::song_play(sound::SongHandle{}));
}

// With one channel every play takes the same channel, so an old handle names
// the channel that now plays something else.
TEST_F(SoundLibraryTest, StaleAndAbsentHandlesLeaveTheChannelAlone) {
  ASSERT_TRUE(sound::init(kRate, 1, 0));
  const auto sample = sound::sample_load(fixture("a.wav", sine_wav(kRate, 1, 0.5, 0.5)).c_str(), sound::LOOP_NORMAL);
  const int old_channel = sound::play_sound(sound::FREE_CHANNEL, sample);
  ASSERT_NE(old_channel, sound::NO_CHANNEL);
  ASSERT_TRUE(sound::stop_sound(old_channel));
  const int channel = sound::play_sound(sound::FREE_CHANNEL, sample);
  ASSERT_NE(channel, sound::NO_CHANNEL);
  // With a single channel, both plays use the same channel, yet the handles differ. This lets an
  // old handle be told apart from the current one.
  ASSERT_NE(channel, old_channel);

  // The old handle, NO_CHANNEL, other negative values, the value just above the live handle and an
  // arbitrary number must all fail without touching the live channel.
  for (int handle : {old_channel, sound::NO_CHANNEL, -2, -3, channel + 1, 12345}) {
    SCOPED_TRACE(handle);
    EXPECT_FALSE(sound::set_volume(handle, 0));
    EXPECT_FALSE(sound::set_paused(handle, true));
    EXPECT_FALSE(sound::stop_sound(handle));
    EXPECT_FALSE(sound::is_playing(handle));
    EXPECT_EQ(sound::get_volume(handle), -1);
  }
  EXPECT_TRUE(sound::is_playing(channel));
  EXPECT_FALSE(sound::is_paused(channel));
  // 255 is full volume, and the stale handles above left it unchanged.
  EXPECT_EQ(sound::get_volume(channel), 255);
}

TEST_F(SoundLibraryTest, ChannelsStartAtFullVolumeAndPauseAndResume) {
  ASSERT_TRUE(sound::init(kRate, 2, 0));
  const auto sample = sound::sample_load(fixture("a.wav", sine_wav(kRate, 1, 0.5, 0.5)).c_str(), sound::LOOP_NORMAL);
  const int first = sound::play_sound(sound::FREE_CHANNEL, sample);
  ASSERT_TRUE(sound::set_volume(first, 40));
  ASSERT_TRUE(sound::set_paused(first, true));
  // Volume and pause were changed before the stop, so the next play shows whether the channel is
  // reset.
  ASSERT_TRUE(sound::stop_sound(first));
  // The channel comes back fresh: full volume and not paused.
  const int second = sound::play_sound(sound::FREE_CHANNEL, sample);
  EXPECT_EQ(sound::get_volume(second), 255);
  EXPECT_FALSE(sound::is_paused(second));
  ASSERT_TRUE(sound::set_paused(second, true));
  EXPECT_TRUE(sound::is_paused(second));
  EXPECT_TRUE(sound::is_playing(second));
  // A paused channel is not free.
  const int third = sound::play_sound(sound::FREE_CHANNEL, sample);
  EXPECT_NE(third, sound::NO_CHANNEL);
  EXPECT_TRUE(sound::is_paused(second));
  EXPECT_EQ(sound::play_sound(sound::FREE_CHANNEL, sample), sound::NO_CHANNEL);
  ASSERT_TRUE(sound::set_paused(second, false));
  EXPECT_FALSE(sound::is_paused(second));
  // A volume above 255 is still accepted, but it is clamped to 255.
  EXPECT_TRUE(sound::set_volume(second, 300));
  EXPECT_EQ(sound::get_volume(second), 255);
}

TEST_F(SoundLibraryTest, PlayedSampleReachesTheOutput) {
  // A 0.3 s mono sample at 22050 Hz plays on the 44100 Hz device. The 0.6 s run-on leaves a
  // stretch after it ends.
  const std::string path = fixture("a.wav", sine_wav(22050, 1, 0.3, 0.5));
  const Output output = record(
      4, [&] { sound::play_sound(sound::FREE_CHANNEL, sound::sample_load(path.c_str(), sound::LOOP_OFF)); }, 0.6);
  // Peak 0.5 of full scale at full volume; silence after the 0.3 s.
  EXPECT_NEAR(output.peak(), 16384, 1200);
  // The last 0.15 s must be near silence, which shows an unlooped sample stops after one pass.
  EXPECT_LT(output.tail_peak(0.15), 50);
}

// Channel volumes and the effects master volume scale the output (0..255 onto 0..128).
TEST_F(SoundLibraryTest, VolumesScaleTheOutput) {
  struct Case {
    int channel_volume;
    int master_volume;
    int expected_peak;
  };
  // Either volume at 0 silences the output. A channel volume of 128 or a master of 64 gives about
  // a half or a quarter of the full-volume peak, within the tolerance of 800.
  const Case cases[] = {{255, 255, 16384}, {128, 255, 8256}, {255, 64, 4160}, {0, 255, 0}, {255, 0, 0}};
  // The sample is looped, so it still sounds in the last 0.2 s that the test measures.
  const std::string path = fixture("a.wav", sine_wav(kRate, 2, 1.0, 0.5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel_volume);
    SCOPED_TRACE(c.master_volume);
    const Output output = record(
        4,
        [&] {
          // The master volume is set before the play, so it applies from the first sample.
          sound::set_sfx_master_volume(c.master_volume);
          const int channel =
              sound::play_sound(sound::FREE_CHANNEL, sound::sample_load(path.c_str(), sound::LOOP_NORMAL));
          sound::set_volume(channel, c.channel_volume);
        },
        0.4);
    EXPECT_NEAR(output.tail_peak(0.2), c.expected_peak, 800);
  }
  // The master volume is kept across tests, so it is reset to 255.
  sound::set_sfx_master_volume(255);
}

TEST_F(SoundLibraryTest, PausedChannelFallsSilent) {
  const std::string path = fixture("a.wav", sine_wav(kRate, 1, 0.5, 0.5));
  OutputSpan played, paused;
  const Output output = record(
      4,
      [&] {
        const auto sample = sound::sample_load(path.c_str(), sound::LOOP_NORMAL);
        int channel = sound::NO_CHANNEL;
        // audio.step runs the call and returns the span of output where it took effect;
        // peak(played, paused) reads only the stretch between two steps.
        played = audio.step([&] { channel = sound::play_sound(sound::FREE_CHANNEL, sample); });
        audio.wait_past(played, 0.3);
        paused = audio.step([&] { sound::set_paused(channel, true); });
      },
      0.7);
  EXPECT_GT(output.peak(played, paused), 12000);
  // After the pause the output must be exactly 0, not just quiet.
  EXPECT_EQ(output.peak_after(paused), 0);
}

// Streams decode while they play, converted to the device's rate and channels;
// one that ends frees its channel, a looped one goes on.
TEST_F(SoundLibraryTest, StreamsReachTheOutputOnceOrLooped) {
  struct Case {
    bool looped;
    bool playing_at_end;
    int late_peak;  // over the last 0.2 s of the output
  };
  // An unlooped 0.25 s stream has ended long before the 0.9 s wait. Its channel is free and the
  // tail is silent, while a looped one keeps its full peak to the end.
  const Case cases[] = {{false, false, 0}, {true, true, 16384}};
  const std::string path = fixture("s.wav", sine_wav(22050, 1, 0.25, 0.5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.looped);
    bool playing = false;
    const Output output = record(
        4,
        [&] {
          const auto stream = sound::stream_open(path.c_str(), c.looped ? sound::LOOP_NORMAL : sound::LOOP_OFF);
          ASSERT_FALSE(stream.is_null());
          int channel = sound::NO_CHANNEL;
          const OutputSpan played = audio.step([&] { channel = sound::stream_play(sound::FREE_CHANNEL, stream); });
          ASSERT_NE(channel, sound::NO_CHANNEL);
          audio.wait_past(played, 0.9);
          playing = sound::is_playing(channel);
        },
        0.0);
    EXPECT_EQ(playing, c.playing_at_end);
    EXPECT_NEAR(output.peak(), 16384, 1200);
    EXPECT_NEAR(output.tail_peak(0.2), c.late_peak, 1200);
  }
}

TEST_F(SoundLibraryTest, TwoStreamsPlayAtOnce) {
  const std::string path_a = fixture("a.wav", sine_wav(kRate, 2, 1.0, 0.25));
  const std::string path_b = fixture("b.wav", sine_wav(22050, 1, 1.0, 0.25));
  int a = sound::NO_CHANNEL;
  int b = sound::NO_CHANNEL;
  bool b_alone = false;
  OutputSpan played, stopped;
  const Output output = record(
      4,
      [&] {
        const auto stream_a = sound::stream_open(path_a.c_str(), sound::LOOP_NORMAL);
        const auto stream_b = sound::stream_open(path_b.c_str(), sound::LOOP_NORMAL);
        played = audio.step([&] {
          // The hold keeps the audio thread from mixing between the two plays, so both start in
          // the same buffer with their sines in phase. Each sine has a quarter of full scale, so
          // together they peak near 16384.
          const test_support::AudioThreadHold same_buffer;
          a = sound::stream_play(sound::FREE_CHANNEL, stream_a);
          b = sound::stream_play(sound::FREE_CHANNEL, stream_b);
        });
        audio.wait_past(played, 0.4);
        EXPECT_TRUE(sound::is_playing(a));
        EXPECT_TRUE(sound::is_playing(b));
        // Stopping stream a must end only its channel; b is checked right after, from the same
        // step.
        stopped = audio.step([&] { sound::stream_stop(stream_a); });
        b_alone = !sound::is_playing(a) && sound::is_playing(b);
      },
      0.4);
  EXPECT_NE(a, b);
  EXPECT_TRUE(b_alone);
  // Two equal sines in phase add up while both play; one remains after the stop.
  EXPECT_NEAR(output.peak(played, stopped), 16384, 1500);
  EXPECT_NEAR(output.peak_after(stopped), 8192, 800);
}

TEST_F(SoundLibraryTest, ClosedStreamStopsAndItsHandleGoesInert) {
  ASSERT_TRUE(sound::init(kRate, 4, 0));
  const auto stream = sound::stream_open(fixture("s.wav", sine_wav(kRate, 1, 0.5, 0.5)).c_str(), sound::LOOP_NORMAL);
  const int channel = sound::stream_play(sound::FREE_CHANNEL, stream);
  ASSERT_TRUE(sound::is_playing(channel));
  // Closing a playing stream stops its channel. A second close of the same handle fails, and
  // playing the handle again gives NO_CHANNEL.
  EXPECT_TRUE(sound::stream_close(stream));
  EXPECT_FALSE(sound::is_playing(channel));
  EXPECT_FALSE(sound::stream_close(stream));
  EXPECT_EQ(sound::stream_play(sound::FREE_CHANNEL, stream), sound::NO_CHANNEL);
}

// Music modules follow their volume in proportion, as channels do (0..255
// onto 0..128), and fall silent at 0.
TEST_F(SoundLibraryTest, ModuleVolumeIsProportionalAndSilentAtZero) {
  // The module is a square wave at level 100; the test compares its heard peak across song
  // volumes.
  const std::string path = fixture("square.mod", test_support::square_wave_module(100));
  auto heard = [&](int volume) {
    OutputSpan played;
    const Output output = record(
        4,
        [&] {
          const auto song = sound::song_load(path.c_str());
          ASSERT_FALSE(song.is_null());
          sound::song_set_master_volume(song, volume);
          bool started = false;
          played = audio.step([&] { started = sound::song_play(song); });
          ASSERT_TRUE(started);
          EXPECT_TRUE(sound::song_is_playing(song));
        },
        0.4);
    return output.peak_after(played);
  };
  const int full = heard(255);
  ASSERT_GT(full, 2000);
  // 128 and 64 on the 0..255 scale should give a half and a quarter of the full peak, within a
  // tolerance of full/25, or 4%.
  EXPECT_NEAR(heard(128), full * 64 / 128, full / 25);
  EXPECT_NEAR(heard(64), full * 32 / 128, full / 25);
  EXPECT_EQ(heard(0), 0);
}

// One song sounds at a time: pausing silences it, resuming goes on, a new song
// replaces it, stopping ends it.
TEST_F(SoundLibraryTest, SongsPauseResumeReplaceAndStop) {
  const std::string loud = fixture("loud.mod", test_support::square_wave_module(100));
  // This module is at level 50, half of loud's 100, so replacing the first song should halve the
  // peak.
  const std::string soft = fixture("soft.mod", test_support::square_wave_module(50));
  bool playing_after_stop = true;
  OutputSpan played, paused, resumed, replaced, stopped;
  const Output output = record(
      4,
      [&] {
        const auto a = sound::song_load(loud.c_str());
        const auto b = sound::song_load(soft.c_str());
        bool started = false;
        played = audio.step([&] { started = sound::song_play(a); });
        ASSERT_TRUE(started);
        audio.wait_past(played, 0.4);
        bool answered = false;
        paused = audio.step([&] { answered = sound::song_set_paused(a, true); });
        EXPECT_TRUE(answered) << "pausing a loaded song";
        audio.wait_past(paused, 0.4);
        // answered is cleared before each step, so each check reflects only that step's call.
        answered = false;
        resumed = audio.step([&] { answered = sound::song_set_paused(a, false); });
        EXPECT_TRUE(answered) << "resuming a loaded song";
        audio.wait_past(resumed, 0.4);
        replaced = audio.step([&] { started = sound::song_play(b); });
        ASSERT_TRUE(started);
        // Playing b replaces a, so a reports that it is not playing.
        EXPECT_FALSE(sound::song_is_playing(a));
        EXPECT_TRUE(sound::song_is_playing(b));
        audio.wait_past(replaced, 0.4);
        stopped = audio.step([&] { sound::song_stop(b); });
        playing_after_stop = sound::song_is_playing(b);
      },
      0.4);
  EXPECT_FALSE(playing_after_stop);
  // The first song's peak before the pause is the reference for the resumed and replaced
  // stretches.
  const int full = output.peak(played, paused);
  ASSERT_GT(full, 2000);
  EXPECT_EQ(output.peak(paused, resumed), 0) << "paused";
  EXPECT_NEAR(output.peak(resumed, replaced), full, full / 10) << "resumed";
  EXPECT_NEAR(output.peak(replaced, stopped), full / 2, full / 10) << "the second song in place of the first";
  EXPECT_EQ(output.peak_after(stopped), 0) << "stopped";
}

// SDL_mixer reads no MPEG layer II; such a sample is decoded through FFmpeg.
TEST_F(SoundLibraryTest, AnMp2FileLoadsAndPlaysAsASample) {
  // The test makes its MP2 file with ffmpeg, so without ffmpeg it is skipped.
  if (test_support::command_output("command -v ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg to make the file";
  const std::string path = dir.file("tone.mp2");
  // A 440 Hz sine of half the full scale, 0.3 s.
  test_support::command_output(
      "ffmpeg -loglevel error -y -f lavfi -i 'aevalsrc=0.5*sin(440*2*PI*t):s=44100:d=0.3' "
      "-c:a mp2 -b:a 192k '" +
      path + "' 2>&1");
  ASSERT_TRUE(test_support::file_exists(path));
  const Output output = record(
      4,
      [&] {
        const auto sample = sound::sample_load(path.c_str(), sound::LOOP_OFF);
        ASSERT_FALSE(sample.is_null());
        EXPECT_NE(sound::play_sound(sound::FREE_CHANNEL, sample), sound::NO_CHANNEL);
      },
      0.7);
  // MP2 is lossy, so the peak tolerance here is wider than for the WAV samples.
  EXPECT_NEAR(output.peak(), 16384, 2000);
  EXPECT_LT(output.tail_peak(0.2), 50);
}

}  // namespace
