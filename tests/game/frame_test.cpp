// The frame and its screen flow: the fades and where they lead, the music per
// screen, the volume sliders, the HUD hover text, the camera drift after the
// decision and the frame counters for the tick.
#include "game/frame.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_slider.h"
#include "engine/platform/sound_library.h"
#include "engine/platform/win_types.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/hud.h"
#include "game/keyboard_input.h"
#include "game/menu_screens.h"
#include "game/research.h"
#include "game/scene_ops.h"
#include "tests/game/screen_test_support.h"
#include "tests/support/audio_fixture.h"

namespace {

constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

class FrameTest : public screen_test::ScreenTest {
 protected:
  FrameTest() : ScreenTest(WIDTH, HEIGHT) {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (!ready()) return;
    load_phase = 3;
    screen_state = SCREEN_MAIN_MENU;
    last_drawn_screen = -1;
    fade_mode = 0;
    fade_target = 0;
    fade_out_speed = 0.05f;
    fade_out_alpha = 1.0f;
    game_result = RESULT_RUNNING;
    game_paused = false;
    briefing_visible = false;
    camera_position = Vector3(0.0f, -3.0f, -10.0f);
  }

  void TearDown() override {
    for (GuiScreen* screen : {&hud_screen, &settings_screen}) screen->clear();
    controls.clear();
    ScreenTest::TearDown();
  }

  // Frames drawn until done() holds, at most limit.
  template <typename Done>
  int frames_until(Done done, int limit = 100000) {
    int frames = 0;
    while (!done() && frames < limit) {
      render_frame();
      ++frames;
    }
    return frames;
  }

  template <typename Control>
  Control* add(GuiScreen& screen, std::unique_ptr<Control> control) {
    Control* raw = control.get();
    screen.controls.push_back(raw);
    controls.push_back(std::move(control));
    return raw;
  }
  GuiButton* add_button(GuiScreen& screen, const std::string& id, float x, float y) {
    return add(screen, std::make_unique<GuiButton>(id, 0, 0, 0, x, y, 10.0f, 10.0f, 255, 255, 255));
  }

  std::vector<std::unique_ptr<GuiControl>> controls;
};

// A fade runs over the screen that started it and, at black, leads to its
// target; one without a target just ends. None starts again by itself.
TEST_F(FrameTest, AFinishedFadeLeadsToItsTargetAndStops) {
  if (!ready()) return;
  struct Case {
    const char* what;
    ScreenState start;
    unsigned char target;
    ScreenState end;
  };
  const Case cases[] = {
      {"decided battle", SCREEN_BATTLE, 1, SCREEN_STATISTICS},
      {"ENTER on the statistics", SCREEN_STATISTICS, 2, SCREEN_LEVEL_SELECT},
      {"battle started during a fade (target 0)", SCREEN_BATTLE, 0, SCREEN_BATTLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen_state = c.start;
    last_drawn_screen = c.start;
    fade_mode = 1;
    fade_target = c.target;
    fade_out_alpha = 1.0f;
    const int frames = frames_until([] { return fade_mode == 0; }, 1000);
    EXPECT_NEAR(frames, 20, 1) << "0.05 per frame at 60 fps";
    EXPECT_EQ(screen_state, c.end);
    EXPECT_FLOAT_EQ(fade_out_alpha, 1.0f);
    frames_until([] { return false; }, 100);
    EXPECT_EQ(fade_mode, 0);
    EXPECT_EQ(screen_state, c.end);
  }
}

TEST_F(FrameTest, AFadeLastsTheSameTimeAtEveryFrameRate) {
  if (!ready()) return;
  struct Case {
    float speed;
    double fps;
  };
  for (const Case c :
       {Case{0.005f, 30.0}, Case{0.005f, 60.0}, Case{0.005f, 144.0}, Case{0.05f, 30.0}, Case{0.05f, 60.0}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " at " << c.fps << " fps");
    screen_test::set_frame_rate(c.fps);
    screen_state = SCREEN_BATTLE;
    last_drawn_screen = SCREEN_BATTLE;
    fade_mode = 1;
    fade_target = 1;
    fade_out_speed = c.speed;
    const int frames = frames_until([] { return screen_state == SCREEN_STATISTICS; }, 10000);
    const double seconds = 1.0 / (c.speed * 60.0);  // 3.3 s after a decided battle, 0.33 s after ENTER
    EXPECT_NEAR(frames / c.fps, seconds, 1.0 / c.fps);
  }
}

// The frame below is multiplied by the fade's alpha.
TEST_F(FrameTest, TheFadeDarkensTheScreenBelow) {
  if (!ready()) return;
  screen_state = SCREEN_HELP;  // a help page without its picture is a white quad
  render_frame();
  EXPECT_EQ(gl->read_pixel(50, 40), (test_support::Rgb{255, 255, 255}));
  fade_mode = 1;
  fade_out_alpha = 0.5f;
  render_frame();
  const test_support::Rgb half = gl->read_pixel(50, 40);
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_NEAR(half.g, 128, 2);
}

// Leaving the battle drops its fade (no jump to the statistics from the main
// menu or the help page); the fade of the statistics screen goes on.
TEST_F(FrameTest, LeavingTheBattleCancelsItsFade) {
  if (!ready()) return;
  struct Case {
    ScreenState from;
    unsigned char target;
    ScreenState to;
    bool fade_kept;
  };
  const Case cases[] = {
      {SCREEN_BATTLE, 1, SCREEN_MAIN_MENU, false},
      {SCREEN_BATTLE, 1, SCREEN_HELP, false},
      {SCREEN_BATTLE, 0, SCREEN_MAIN_MENU, false},
      {SCREEN_STATISTICS, 2, SCREEN_LEVEL_SELECT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    screen_state = c.from;
    fade_mode = 1;
    fade_target = c.target;
    fade_out_speed = 0.005f;
    fade_out_alpha = 1.0f;
    frames_until([] { return false; }, 5);
    screen_state = c.to;
    render_frame();
    EXPECT_EQ(fade_mode, c.fade_kept ? 1 : 0);
    if (!c.fade_kept) {
      EXPECT_FLOAT_EQ(fade_out_alpha, 1.0f);
    }
    frames_until([] { return fade_mode == 0; }, 1000);
    EXPECT_EQ(screen_state, c.to);
  }
}

// ENTER in the very first frame of the statistics screen: the frame before
// ended the battle's fade and changed the screen after it was drawn, yet the
// booking's fade runs on to the level select.
TEST_F(FrameTest, EnterInTheFirstFrameOfTheStatisticsLeadsToTheLevelSelect) {
  if (!ready()) return;
  ASSERT_TRUE(test_support::write_file("Data/data1.txt", "1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"));
  screen_state = SCREEN_BATTLE;
  game_result = RESULT_LOST;  // a lost battle books nothing: no file is written
  fade_out_speed = 0.05f;
  level_result_booked = false;
  frames_until([] { return screen_state == SCREEN_STATISTICS; }, 1000);
  ASSERT_EQ(screen_state, SCREEN_STATISTICS);
  KeyStates keys = {};
  keys[platform::VK_RETURN] = 1;
  game_on_keys(keys);
  render_frame();
  EXPECT_EQ(fade_mode, 1);
  EXPECT_EQ(fade_target, 2);
  EXPECT_LT(frames_until([] { return screen_state == SCREEN_LEVEL_SELECT; }, 100), 100);
}

TEST_F(FrameTest, EveryFrameIsCountedForTheTickButTheLoadingFramesAreNot) {
  if (!ready()) return;
  frames_since_tick = 0;
  frame_drawn = 0;
  load_phase = 1;
  frames_until([] { return false; }, 3);
  EXPECT_EQ(frame_drawn, 1);
  EXPECT_EQ(frames_since_tick, 0);
  load_phase = 3;
  frames_until([] { return false; }, 5);
  EXPECT_EQ(frames_since_tick, 5);
}

// After the decision the scene moves towards the viewer at 9 units a second.
TEST_F(FrameTest, TheCameraDriftsOnlyAfterTheDecision) {
  if (!ready()) return;
  struct Case {
    GameResult result;
    double fps;
    float drift_per_second;
  };
  for (const Case c : {Case{RESULT_RUNNING, 60.0, 0.0f}, Case{RESULT_WON, 60.0, 9.0f}, Case{RESULT_LOST, 30.0, 9.0f}}) {
    SCOPED_TRACE(testing::Message() << int(c.result) << " at " << c.fps);
    screen_test::set_frame_rate(c.fps);
    screen_state = SCREEN_BATTLE;
    game_result = c.result;
    fade_mode = 0;
    fade_out_speed = 0.005f;  // a decided battle's slow fade outlasts the second
    camera_position = Vector3(0.0f, -3.0f, -10.0f);
    frames_until([] { return false; }, static_cast<int>(c.fps));
    EXPECT_NEAR(camera_position.z, -10.0f + c.drift_per_second, 1e-3);
  }
}

// Frames of uneven length, as a software renderer draws them (a quick one,
// then one that waits in the swap): the decided battle's fade still lasts
// its 3.3 s of the clock and a light soldier walks one unit a second.
TEST_F(FrameTest, UnevenFramesKeepTheFadeAndAUnitsWalkTrueToTheClock) {
  if (!ready()) return;
  static std::int64_t counter = 0;
  static int frame = 0;
  constexpr std::int64_t FREQUENCY = 1000000;  // microseconds
  platform::set_test_performance_counter([] { return counter += (++frame % 2) ? 2000 : 48000; }, FREQUENCY);
  screen_state = SCREEN_BATTLE;
  last_drawn_screen = SCREEN_BATTLE;
  player_side.castle_hp = enemy_side.castle_hp = 100;
  frames_until([] { return false; }, 2 * FPS_SAMPLE_COUNT);  // the ring holds only uneven frames now
  player_army.clear();
  player_army.add_unit(UNIT_LIGHT);
  const float start_x = player_army.units[0].position.x;
  game_result = RESULT_WON;
  fade_out_speed = 0.005f;
  const std::int64_t decided = counter;
  frames_until([] { return screen_state == SCREEN_STATISTICS; }, 100000);
  const double seconds = static_cast<double>(counter - decided) / FREQUENCY;
  EXPECT_NEAR(seconds, 1.0 / (0.005 * 60.0), 0.1) << "the fade's length on the clock";
  EXPECT_NEAR(player_army.units[0].position.x - start_x, seconds * 1.0, 0.1) << "the walk after " << seconds << " s";
  player_army.clear();
}

// A test music player on SDL's disk audio driver: which entry plays on which
// channel shows whether a track was started again.
class FrameMusicTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    if (!ready()) return;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.file("out.raw").c_str(), 1);
    ASSERT_TRUE(music_player.init());
    const std::string wav = test_support::sine_wav(22050, 1, 22050, 8000.0);
    for (const char* name : {"menu.wav", "battle.wav"}) ASSERT_TRUE(test_support::write_file(dir.file(name), wav));
    menu_music = music_player.load(dir.file("menu.wav"));
    battle_music = music_player.load(dir.file("battle.wav"));
    current_music = -1;
    last_music_screen = SCREEN_BATTLE;
  }
  void TearDown() override {
    music_player.close();
    FrameTest::TearDown();
  }
  static int channel_of(SoundId id) { return music_player.get_entries()[id - 1].channel; }
  static bool playing(SoundId id) { return platform::sound::is_playing(channel_of(id)); }

  test_support::TempDir dir;
};

TEST_F(FrameMusicTest, ATrackStartsAgainOnlyWhenTheScreensMusicChanges) {
  if (!ready()) return;
  struct Step {
    ScreenState screen;
    bool menu_playing;
    bool battle_playing;
    bool menu_restarted;
    bool battle_restarted;
  };
  const Step steps[] = {
      {SCREEN_MAIN_MENU, true, false, true, false},
      {SCREEN_SETTINGS, true, false, false, false},   // no music of its own: the menu track goes on
      {SCREEN_MAIN_MENU, true, false, false, false},  // back: not started again
      {SCREEN_LEVEL_SELECT, true, false, false, false},
      {SCREEN_BATTLE, false, true, false, true},
      {SCREEN_MAIN_MENU, true, false, true, false},
      {SCREEN_BATTLE, false, true, false, true},  // battle, menu, battle: the battle track again
  };
  int menu_channel = channel_of(menu_music);
  int battle_channel = channel_of(battle_music);
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "screen " << s.screen);
    screen_state = s.screen;
    frames_until([] { return false; }, 3);
    EXPECT_EQ(playing(menu_music), s.menu_playing);
    EXPECT_EQ(playing(battle_music), s.battle_playing);
    EXPECT_EQ(channel_of(menu_music) != menu_channel, s.menu_restarted);
    EXPECT_EQ(channel_of(battle_music) != battle_channel, s.battle_restarted);
    EXPECT_EQ(current_music, s.battle_playing ? battle_music : menu_music);
    menu_channel = channel_of(menu_music);
    battle_channel = channel_of(battle_music);
  }
}

TEST_F(FrameTest, TheSlidersSetTheVolumesOnTheMenuAndSettingsScreens) {
  if (!ready()) return;
  GuiSlider* effects =
      add(settings_screen, std::make_unique<GuiSlider>("ID_SLIDER1", 0, 0, 10.0f, 10.0f, 100.0f, 10.0f, 100, 12, 0));
  GuiSlider* music =
      add(settings_screen, std::make_unique<GuiSlider>("ID_SLIDER2", 0, 0, 10.0f, 30.0f, 100.0f, 10.0f, 100, 12, 0));
  struct Case {
    int value;
    int volume;
  };
  for (const Case c : {Case{0, 0}, Case{50, 127}, Case{100, 254}}) {
    SCOPED_TRACE(c.value);
    music->akt_arr = c.value;
    effects->akt_arr = 100 - c.value;
    apply_volume_sliders();
    EXPECT_EQ(music_player.get_volume(), c.volume);
    EXPECT_EQ(effects_player.get_volume(), 254 - c.volume);
  }
  struct ScreenCase {
    ScreenState screen;
    bool applied;
  };
  for (const ScreenCase c : {ScreenCase{SCREEN_MAIN_MENU, true}, ScreenCase{SCREEN_SETTINGS, true},
                             ScreenCase{SCREEN_LEVEL_SELECT, false}, ScreenCase{SCREEN_CREDITS, false}}) {
    SCOPED_TRACE(c.screen);
    music_player.set_volume(7);
    music->akt_arr = 50;
    screen_state = c.screen;
    render_frame();
    EXPECT_EQ(music_player.get_volume(), c.applied ? 127 : 7);
  }
}

TEST_F(FrameTest, WithoutTheSlidersTheVolumesStayAndTheScreenLogSaysSoOnce) {
  if (!ready()) return;
  music_player.set_volume(77);
  effects_player.set_volume(66);
  screen_state = SCREEN_SETTINGS;
  frames_until([] { return false; }, 5);
  apply_volume_sliders();
  EXPECT_EQ(music_player.get_volume(), 77);
  EXPECT_EQ(effects_player.get_volume(), 66);
  EXPECT_EQ(screen_test::log_lines(settings_screen, start_dir),
            (std::vector<std::string>{"Missing control : ID_SLIDER2", "Missing control : ID_SLIDER1"}));
}

// The cursor of a test stands at (0, 0) of the window: the button placed
// there is the hovered one. Each of the 22 buy and spell buttons shows its
// own description.
TEST_F(FrameTest, TheHoveredHudButtonShowsItsDescription) {
  if (!ready()) return;
  screen_state = SCREEN_BATTLE;
  struct Case {
    const char* id;
    const char* text;
  };
  const Case cases[] = {
      {"ID_BUT1", "Koupit zlatý důl "},
      {"ID_BUT2", "Koupit kamenictvý "},
      {"ID_BUT3", "Koupit chrám "},
      {"ID_BUT4", "Koupit vědecké centrum"},
      {"ID_BUT5", "Koupit hradbu (maximální velikost 400)"},
      {"ID_BUTA", "Koupit kovárnu ( vylepší lehkou jednotku )"},
      {"ID_BUTB", "Koupit zbojírnu ( vylepší težkou jednotku )"},
      {"ID_BUTC", "Koupit střelnici ( vylepší střelce )"},
      {"ID_BUTD", "Koupit dílny na katapult ( vylepší katapult ) "},
      {"ID_KOU1", " Přidá suroviny( zlato, kamení ) "},
      {"ID_KOU2", " Pošle na soupeřův hrad ohnivou kouli "},
      {"ID_KOU3", " Vysaje soupeřovy zásoby a přidá je tobě "},
      {"ID_KOU4", " Zpomalí soupeřovy jednotky na 12sek "},
      {"ID_KOU5", " Zvedne sílu tvých jednotek "},
      {"ID_KOU6", " Nepřátelský střelci zapomínaji na střelbu "},
      {"ID_KOU7", " Tvé jednotky budou 30s chráněny bohem "},
      {"ID_KOU8", " Vyvolá legendární bytost "},
      {"ID_JED1", "Koupit lehkou jednotku "},
      {"ID_JED2", "Koupit těžkou jednotku "},
      {"ID_JED3", "Koupit střelce "},
      {"ID_JED4", "Koupit katapult "},
      {"ID_JED5", "Koupit mága "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    hud_screen.clear();
    add_button(hud_screen, c.id, 0.0f, 0.0f);
    hud_tooltip = "before";
    render_frame();
    EXPECT_EQ(hud_tooltip, c.text);
  }
}

TEST_F(FrameTest, AButtonWithoutDescriptionKeepsTheTextNoButtonEmptiesItAPauseFreezesIt) {
  if (!ready()) return;
  screen_state = SCREEN_BATTLE;
  GuiButton* panel = add_button(hud_screen, "ID_BUT_LISTA", 0.0f, 0.0f);
  hud_tooltip = "temple";
  render_frame();
  EXPECT_EQ(hud_tooltip, "temple");
  panel->x = 20.0f;  // the cursor over no control
  game_paused = true;
  render_frame();
  EXPECT_EQ(hud_tooltip, "temple") << "frozen while paused";
  game_paused = false;
  render_frame();
  EXPECT_EQ(hud_tooltip, "");
}

}  // namespace
