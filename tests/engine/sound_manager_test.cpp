// The sound manager on the real sound library, heard through SDL's disk audio
// driver (the output file holds every sample the mixer produced).

#include "engine/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/audio_fixture.h"
#include "tests/support/test_support.h"

namespace sound = platform::sound;
using test_support::TempDir;

namespace {

// A mono 16-bit 22050 Hz WAV of about the given size in bytes: a sine at half
// of full scale.
std::string sine_wav(std::size_t bytes) {
  return test_support::sine_wav(22050, 1, static_cast<int>((bytes - 44) / 2), 16383.0);
}

// A short sine that is streamed all the same: a WAV of 0.1 s whose file is
// made large enough by a chunk of padding before its sound.
std::string padded_short_wav() {
  const std::string wav = sine_wav(4454);  // 0.1 s at 22050 Hz
  const std::uint32_t padding = 5000000;
  std::string junk = "JUNK";
  for (int i = 0; i < 4; ++i) junk.push_back(static_cast<char>((padding >> (8 * i)) & 0xff));
  junk += std::string(padding, '\0');
  std::string out = wav.substr(0, 12) + junk + wav.substr(12);
  const std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xff);
  return out;
}

// A music module of two rows, about a quarter of a second: the square wave
// module with a pattern break on its second row.
std::string short_module() {
  std::string mod = test_support::square_wave_module(100);
  const std::size_t second_row = 1084 + 16;  // after the header, one row of four 4-byte cells
  mod[second_row + 2] = '\x0D';              // effect D00: break to the next pattern, of which there is none
  mod[second_row + 3] = '\0';
  return mod;
}

// The time, in seconds from the device's start, at which the output first
// reaches a magnitude; -1 when it never does. The device runs from the
// library's start, so a sound starts in its output only after the loads.
double onset(const test_support::DiskAudioOutput& output, int magnitude) {
  for (std::size_t i = 0; i < output.samples.size(); ++i)
    if (std::abs(static_cast<int>(output.samples[i])) >= magnitude)
      return static_cast<double>(i / output.channels) / output.rate;
  return -1.0;
}

// The largest magnitude of the 16-bit samples the disk driver wrote.
int output_peak(const std::string& path) { return test_support::read_disk_audio(path).peak(); }

class SoundManagerTest : public test_support::DiskAudioTest {
 protected:
  std::string error_file() const { return test_support::read_file(start_dir + "/cerr.txt"); }
};

TEST_F(SoundManagerTest, IdsAndKindsFollowLoadOrderExtensionAndSize) {
  SoundManager manager;
  ASSERT_TRUE(manager.init());
  struct Case {
    std::string name;
    std::string content;  // empty: no file
    SoundId id;
    SoundKind kind;
    bool loads;  // the library gives a handle
  };
  const Case cases[] = {
      {"x.wav", sine_wav(100000), 1, SOUND_SAMPLE, true},
      {"a.mp3", std::string(4999999, '\0'), 2, SOUND_SAMPLE, false},
      {"b.mp3", std::string(5000000, '\0'), 3, SOUND_STREAM, false},
      {"c.WAV", sine_wav(2000), 4, SOUND_SAMPLE, true},
      {"d.wav", "", 5, SOUND_SAMPLE, false},
      {"e.txt", "text", -1, SOUND_SAMPLE, false},
      {"noext", "text", -1, SOUND_SAMPLE, false},
      {"dir.v2/f.ogg.wav", sine_wav(2000), 6, SOUND_SAMPLE, true},
      {"g.mid", "", 7, SOUND_MODULE, false},
      {"h.IT", "", 8, SOUND_MODULE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.content.empty() ? dir.file(c.name) : fixture(c.name, c.content);
    ASSERT_EQ(manager.load(path), c.id);
    if (c.id == -1) continue;
    const SoundEntry& entry = manager.get_entries().back();
    EXPECT_EQ(entry.id, c.id);
    EXPECT_EQ(entry.kind, c.kind);
    EXPECT_EQ(entry.channel, -1);
    EXPECT_FALSE(entry.paused);
    if (c.kind == SOUND_SAMPLE) {
      EXPECT_EQ(entry.sample.is_null(), !c.loads);
    } else {
      EXPECT_TRUE(entry.sample.is_null());
    }
    if (c.kind != SOUND_STREAM) {
      EXPECT_TRUE(entry.stream.is_null());
    }
    if (c.kind != SOUND_MODULE) {
      EXPECT_TRUE(entry.module.is_null());
    }
  }
  EXPECT_EQ(manager.get_entries().size(), 8u);
  EXPECT_EQ(manager.get_next_id(), 9);
  // Entries that the library could not load take plays quietly.
  for (SoundId id : {2, 3, 5, 7}) {
    manager.play(id);
    EXPECT_TRUE(manager.play_looped(id));
    manager.stop(id);
  }
  EXPECT_EQ(manager.get_entries()[4].channel, -1);
}

TEST_F(SoundManagerTest, PausedEntriesIgnorePlayUntilResumed) {
  SoundManager manager;
  ASSERT_TRUE(manager.init());
  const SoundId playing = manager.load(fixture("a.wav", sine_wav(20000)));
  const SoundId idle = manager.load(fixture("b.wav", sine_wav(20000)));
  ASSERT_TRUE(manager.play_looped(playing));
  const int channel = manager.get_entries()[0].channel;

  manager.pause_all(true);
  EXPECT_TRUE(sound::is_paused(channel));
  EXPECT_FALSE(manager.play_looped(idle));
  manager.play(idle);
  EXPECT_EQ(manager.get_entries()[1].channel, -1);
  EXPECT_FALSE(manager.play_looped(playing));
  EXPECT_EQ(manager.get_entries()[0].channel, channel);

  manager.pause_all(false);
  EXPECT_FALSE(sound::is_paused(channel));
  EXPECT_TRUE(sound::is_playing(channel));
  EXPECT_TRUE(manager.play_looped(idle));
  EXPECT_TRUE(sound::is_playing(manager.get_entries()[1].channel));
}

TEST_F(SoundManagerTest, StopOfANeverPlayedSampleStopsNothingElse) {
  SoundManager manager;
  ASSERT_TRUE(manager.init());
  const SoundId playing = manager.load(fixture("a.wav", sine_wav(20000)));
  const SoundId never = manager.load(fixture("b.wav", sine_wav(20000)));
  ASSERT_TRUE(manager.play_looped(playing));
  manager.stop(never);
  EXPECT_TRUE(sound::is_playing(manager.get_entries()[0].channel));
  manager.stop(playing);
  EXPECT_FALSE(sound::is_playing(manager.get_entries()[0].channel));
}

TEST_F(SoundManagerTest, IdsOutsideTheEntriesAreIgnored) {
  SoundManager manager;
  ASSERT_TRUE(manager.init());
  const SoundId playing = manager.load(fixture("a.wav", sine_wav(20000)));
  manager.load(fixture("b.wav", sine_wav(20000)));
  ASSERT_TRUE(manager.play_looped(playing));
  for (SoundId id : {0, -1, 3}) {
    SCOPED_TRACE(id);
    manager.play(id);
    EXPECT_FALSE(manager.play_looped(id));
    manager.stop(id);
  }
  EXPECT_TRUE(sound::is_playing(manager.get_entries()[0].channel));
  EXPECT_EQ(manager.get_entries()[1].channel, -1);
}

// play re-applies the stored volume (0 until set_volume), play_looped applies
// it to the channel it starts, set_volume reaches channels already playing.
TEST_F(SoundManagerTest, StoredVolumeFollowsThePlays) {
  struct Case {
    int stored;  // -1: no set_volume before the play
    bool looped;
    int channel_volume;
  };
  const Case cases[] = {{-1, false, 0}, {-1, true, 0}, {122, false, 122}, {200, true, 200}, {255, false, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SCOPED_TRACE(c.looped);
    SoundManager manager;
    ASSERT_TRUE(manager.init());
    const SoundId id = manager.load(fixture("a.wav", sine_wav(20000)));
    if (c.stored >= 0) manager.set_volume(static_cast<unsigned char>(c.stored));
    if (c.looped)
      manager.play_looped(id);
    else
      manager.play(id);
    const int channel = manager.get_entries()[0].channel;
    EXPECT_EQ(sound::get_volume(channel), c.channel_volume);
    manager.set_volume(77);
    EXPECT_EQ(sound::get_volume(channel), 77);
    EXPECT_EQ(manager.get_volume(), 77);
  }
}

TEST_F(SoundManagerTest, FailedInitSwitchesTheManagerOffAndReports) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SoundManager manager;
  EXPECT_EQ(manager.get_last_error(), "-no errors-");
  EXPECT_FALSE(manager.init());
  EXPECT_FALSE(manager.is_enabled());
  EXPECT_EQ(manager.get_last_error(), "Chyba : Init");
  EXPECT_NE(error_file().find("  0 :error konec(0) T : Zařízení nebylo správně inicializováno.  L :Chyba\n"),
            std::string::npos);
  EXPECT_EQ(manager.load(fixture("a.wav", sine_wav(20000))), -1);
  EXPECT_TRUE(manager.get_entries().empty());
  EXPECT_EQ(manager.get_next_id(), 1);
  EXPECT_FALSE(manager.play_looped(1));
  manager.set_volume(50);  // stored all the same
  EXPECT_EQ(manager.get_volume(), 50);
  sound::set_sfx_master_volume(40);
  manager.set_sfx_master_volume(200);  // switched off: the library keeps its value
  EXPECT_EQ(sound::get_sfx_master_volume(), 40);
  sound::set_sfx_master_volume(255);
}

// pause_all and stop_all reach the channels of samples and streams alike; the
// effects master volume is 255 from construction until set.
TEST_F(SoundManagerTest, PauseAllStopAllAndMasterVolumeReachEveryKind) {
  sound::set_sfx_master_volume(10);
  SoundManager manager;
  EXPECT_EQ(sound::get_sfx_master_volume(), 255);
  ASSERT_TRUE(manager.init());
  manager.set_sfx_master_volume(90);
  EXPECT_EQ(sound::get_sfx_master_volume(), 90);
  const SoundId sample = manager.load(fixture("s.wav", sine_wav(20000)));
  const SoundId stream = manager.load(fixture("long.wav", sine_wav(5000000)));
  ASSERT_EQ(manager.get_entries()[1].kind, SOUND_STREAM);
  ASSERT_TRUE(manager.play_looped(sample));
  ASSERT_TRUE(manager.play_looped(stream));
  const int channels[] = {manager.get_entries()[0].channel, manager.get_entries()[1].channel};
  for (bool pause : {true, false}) {
    SCOPED_TRACE(pause);
    manager.pause_all(pause);
    for (int channel : channels) {
      EXPECT_TRUE(sound::is_playing(channel));
      EXPECT_EQ(sound::is_paused(channel), pause);
    }
  }
  manager.stop_all();
  for (int channel : channels) EXPECT_FALSE(sound::is_playing(channel));
  sound::set_sfx_master_volume(255);
}

TEST_F(SoundManagerTest, TooOldLibraryIsAFatalReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  sound::set_test_version(3.73f);
  EXPECT_EXIT(
      {
        SoundManager manager;
        manager.init();
      },
      ::testing::ExitedWithCode(1), "");
  const std::string expected =
      std::string("  0 :error konec(1) T :Pouzivate spatnou verzi knihovny. Novou verzi jsi ") + "muzete stahnout na " +
      sound::vendor_address() + " \n L :Chyba\n";
  EXPECT_NE(error_file().find(expected), std::string::npos);
}

// Only the music manager starts the library; the effects manager plays on it,
// and going first (as it does at the end of the run) leaves the music running.
TEST_F(SoundManagerTest, EffectsManagerUsesTheLibraryThatTheMusicManagerStarted) {
  const std::string music_file = fixture("m.wav", sine_wav(20000));
  const std::string effect_file = fixture("e.wav", sine_wav(20000));
  SoundManager music;
  ASSERT_TRUE(music.init());
  auto effects = std::make_unique<SoundManager>();
  const SoundId effect = effects->load(effect_file);
  ASSERT_FALSE(effects->get_entries()[0].sample.is_null());
  effects->set_volume(255);
  ASSERT_TRUE(effects->play_looped(effect));
  const SoundId track = music.load(music_file);
  music.set_volume(255);
  ASSERT_TRUE(music.play_looped(track));
  effects.reset();
  EXPECT_TRUE(sound::is_open());
  EXPECT_TRUE(sound::is_playing(music.get_entries()[0].channel));
  music.close();
  EXPECT_FALSE(sound::is_open());
}

// play sounds a sample, a stream or a module once, play_looped over and over.
TEST_F(SoundManagerTest, PlaySoundsOnceAndPlayLoopedGoesOn) {
  const std::string files[] = {fixture("short.wav", sine_wav(4454)), fixture("long.wav", padded_short_wav()),
                               fixture("short.mod", short_module())};
  struct Case {
    const char* what;
    SoundKind kind;
    bool looped;
  };
  const Case cases[] = {{"sample", SOUND_SAMPLE, false}, {"sample looped", SOUND_SAMPLE, true},
                        {"stream", SOUND_STREAM, false}, {"stream looped", SOUND_STREAM, true},
                        {"module", SOUND_MODULE, false}, {"module looped", SOUND_MODULE, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool playing = false;
    {
      SoundManager manager;
      ASSERT_TRUE(manager.init());
      const SoundId id = manager.load(files[c.kind == SOUND_SAMPLE ? 0 : c.kind == SOUND_STREAM ? 1 : 2]);
      const SoundEntry& entry = manager.get_entries()[0];
      ASSERT_EQ(entry.kind, c.kind);
      manager.set_volume(255);
      if (c.looped)
        manager.play_looped(id);
      else
        manager.play(id);
      wait_output(700);
      playing = c.kind == SOUND_MODULE ? sound::song_is_playing(entry.module) : sound::is_playing(entry.channel);
    }
    EXPECT_EQ(playing, c.looped);
    const test_support::DiskAudioOutput output = test_support::read_disk_audio(dir.file("out.raw"));
    EXPECT_GE(onset(output, 2000), 0.0) << "never heard";
    if (c.looped)
      EXPECT_GT(output.tail_peak(0.2), 2000);
    else
      EXPECT_LT(output.tail_peak(0.2), 50);
  }
}

// A music module played through the manager: once, at the manager's volume,
// silent while paused, gone when stopped.
TEST_F(SoundManagerTest, ModulesPlayAtTheVolumePauseAndStop) {
  const std::string path = fixture("square.mod", test_support::square_wave_module(100));
  // Where the device stood in its output at the play and at each change
  // after it: half volume, pause, resume, stop.
  double played = 0.0;
  std::vector<double> at;
  bool playing_after_play = false, playing_after_stop = true;
  {
    SoundManager manager;
    ASSERT_TRUE(manager.init());
    const SoundId id = manager.load(path);
    ASSERT_EQ(manager.get_entries()[0].kind, SOUND_MODULE);
    ASSERT_FALSE(manager.get_entries()[0].module.is_null());
    manager.set_volume(255);
    manager.play(id);
    played = test_support::output_seconds(output_file());
    const auto mark = [&] { at.push_back(test_support::output_seconds(output_file())); };
    playing_after_play = sound::song_is_playing(manager.get_entries()[0].module);
    wait_output(400);
    manager.set_volume(128);
    mark();
    wait_output(400);
    manager.pause_all(true);
    mark();
    wait_output(400);
    manager.pause_all(false);
    mark();
    wait_output(400);
    manager.stop(id);
    mark();
    playing_after_stop = sound::song_is_playing(manager.get_entries()[0].module);
    wait_output(300);
  }
  EXPECT_TRUE(playing_after_play);
  EXPECT_FALSE(playing_after_stop);
  // A change sounds from the device's next buffers on.
  const test_support::DiskAudioOutput output = test_support::read_disk_audio(dir.file("out.raw"));
  const auto between = [&](double from, double to) { return output.peak(from + 0.1, to - 0.05); };
  const int full = between(played, at[0]);
  ASSERT_GT(full, 2000);
  EXPECT_NEAR(between(at[0], at[1]), full / 2, full / 10) << "at half the volume";
  EXPECT_EQ(between(at[1], at[2]), 0) << "paused";
  EXPECT_NEAR(between(at[2], at[3]), full / 2, full / 10) << "resumed";
  EXPECT_EQ(output.peak(at[3] + 0.1, output.seconds()), 0) << "stopped";
}

// What the player hears: a played WAV (sample or stream) at its volume, and
// nothing from a paused manager or one whose volume is still 0.
TEST_F(SoundManagerTest, PlayedSoundsReachTheOutput) {
  struct Case {
    const char* what;
    std::size_t file_bytes;
    bool paused;
    int volume;  // -1: never set
    bool audible;
  };
  const Case cases[] = {
      {"sample", 20000, false, 255, true},
      {"stream", 5000000, false, 255, true},
      {"paused sample", 20000, true, 255, false},
      {"paused stream", 5000000, true, 255, false},
      {"sample before any set_volume", 20000, false, -1, false},
  };
  const std::string sample_file = fixture("s.wav", sine_wav(20000));
  const std::string stream_file = fixture("long.wav", sine_wav(5000000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      SoundManager manager;
      ASSERT_TRUE(manager.init());
      const SoundId id = manager.load(c.file_bytes > 20000 ? stream_file : sample_file);
      ASSERT_EQ(manager.get_entries()[0].kind, c.file_bytes > 20000 ? SOUND_STREAM : SOUND_SAMPLE);
      if (c.volume >= 0) manager.set_volume(static_cast<unsigned char>(c.volume));
      if (c.paused) manager.pause_all(true);
      manager.play(id);
      wait_output(300);
    }
    const int peak = output_peak(dir.file("out.raw"));
    if (c.audible)
      EXPECT_NEAR(peak, 16383, 1200);
    else
      EXPECT_EQ(peak, 0);
  }
}

}  // namespace
