// The key callback: what each key does on each screen, which keys act once per
// press, the keys the GUI screens get, the quick spells, the camera keys and
// the screenshots.
#include "game/keyboard_input.h"

#include <FreeImage.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/gui/gui_control.h"
#include "engine/platform/sound_library.h"
#include "engine/platform/window_system.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/research.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "tests/game/flag_digits.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

namespace {

// Indices into KeyStates; letters are indexed elsewhere by their uppercase character, as in
// keys['C'].
constexpr int ENTER = 0x0D;
constexpr int ESC = 0x1B;
// F2 to F4 pick camera presets, F5 toggles show_fps and F6 toggles lighting_enabled, as the tests
// below check.
constexpr int F2 = 0x71;
constexpr int F3 = 0x72;
constexpr int F4 = 0x73;
constexpr int F5 = 0x74;
constexpr int F6 = 0x75;

// A focused control that records the keys its screen hands over.
class KeyProbe : public GuiControl {
 public:
  // Only its name and on_key matter to the tests.
  KeyProbe() : GuiControl("ID_PROBE", 0.0f, 0.0f, 1.0f, 1.0f, 255, 255, 255) {}
  // Copies the whole array exactly as the screen passed it, so a test can see which keys the
  // callback cleared before handing them on.
  void on_key(KeyStates keys) override {
    ++calls;
    std::memcpy(seen, keys, sizeof seen);
  }
  // The other handlers do nothing, so only key hand-overs change the probe.
  void on_mouse_button(MouseEvent, int, int) override {}
  void on_hover(int, int) override {}
  void draw(bool) override {}
  // Incremented on each on_key call.
  int calls = 0;
  // The key array from the latest call only.
  unsigned char seen[256] = {};
};

// Puts the globals that the key callback reads into a known state. It also makes a probe the
// focused control of hud_screen and of main_menu_screen, so keys forwarded to either screen land
// in that screen's probe.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(keys, 0, sizeof keys);
    screen_state = SCREEN_HELP;  // a screen that hands keys to no GUI screen
    game_paused = false;
    briefing_visible = false;
    game_result = RESULT_RUNNING;
    show_fps = false;
    // The camera starts where F2's preset puts it, at y -3 and preset 0, as the camera test shows
    // once only F2 stays held.
    camera_position = Vector3(0.0f, -3.0f, -10.0f);
    camera_rotation = Vector3(0.0f, 0.0f, 0.0f);
    camera_preset = 0;
    // Each probe is pushed into the controls as well as focused; TearDown clears both screens so
    // that no screen keeps a pointer to a probe after the fixture is gone.
    for (GuiScreen* screen : {&hud_screen, &main_menu_screen}) {
      screen->controls.push_back(&probe_of(*screen));
      screen->focused = &probe_of(*screen);
    }
  }
  void TearDown() override {
    hud_screen.clear();
    main_menu_screen.clear();
  }
  // Picks the probe by the screen's address; any screen other than hud_screen maps to the menu
  // probe.
  KeyProbe& probe_of(const GuiScreen& screen) { return &screen == &hud_screen ? hud_probe : menu_probe; }
  // Holds one key down and runs the callback once; keys that act once per press come back cleared
  // in keys.
  void press(int code) {
    keys[code] = 1;
    game_on_keys(keys);
  }
  // The message the loop would take next: the quit message after quit_game.
  static bool quit_posted() {
    platform::Msg msg{};
    while (platform::peek_message(&msg))
      if (msg.message == platform::WM_QUIT) return true;
    return false;
  }
  // The callback writes zeros into this array to mark once-per-press keys as handled before
  // passing it to a screen.
  KeyStates keys;
  KeyProbe hud_probe;
  KeyProbe menu_probe;
};

struct EscCase {
  // The screen before ESC; after is the screen expected once ESC is handled.
  ScreenState screen;
  ScreenState after;
};

// Only SCREEN_HELP stays put. Research and statistics go back to the level select, every other
// listed screen goes to the main menu, and none of them posts a quit.
TEST_F(KeyboardTest, EscapeLeadsFromEachScreenToItsParent) {
  const EscCase cases[] = {
      {SCREEN_LOGOS, SCREEN_MAIN_MENU},       {SCREEN_HELP, SCREEN_HELP},
      {SCREEN_OUTRO, SCREEN_MAIN_MENU},       {SCREEN_CREDITS, SCREEN_MAIN_MENU},
      {SCREEN_SETTINGS, SCREEN_MAIN_MENU},    {SCREEN_LEVEL_SELECT, SCREEN_MAIN_MENU},
      {SCREEN_RESEARCH, SCREEN_LEVEL_SELECT}, {SCREEN_STATISTICS, SCREEN_LEVEL_SELECT},
      {SCREEN_INTRO, SCREEN_MAIN_MENU},
  };
  for (const EscCase& c : cases) {
    screen_state = c.screen;
    press(ESC);
    EXPECT_EQ(c.after, screen_state) << "from screen " << c.screen;
    EXPECT_EQ(0, keys[ESC]) << "ESC acts once per press";
    EXPECT_FALSE(quit_posted()) << "from screen " << c.screen;
  }
}

// The callback posts the quit and clears ESC before passing the array on, so the menu is called
// once and sees ESC up.
TEST_F(KeyboardTest, EscapeOnTheMainMenuQuitsAndTheMenuGetsTheKeysWithoutIt) {
  screen_state = SCREEN_MAIN_MENU;
  press(ESC);
  EXPECT_TRUE(quit_posted());
  EXPECT_EQ(SCREEN_MAIN_MENU, screen_state);
  EXPECT_EQ(1, menu_probe.calls);
  EXPECT_EQ(0, menu_probe.seen[ESC]);
}

// ESC toggles game_paused and briefing_visible together.
TEST_F(KeyboardTest, EscapeInBattleOpensAndClosesThePanelUntilTheBattleIsDecided) {
  screen_state = SCREEN_BATTLE;
  press(ESC);
  EXPECT_TRUE(game_paused && briefing_visible);
  // keys[ESC] is already zero after the first press, which is how a held key is told apart from a
  // new press.
  game_on_keys(keys);  // held without a new press: no second action
  EXPECT_TRUE(game_paused && briefing_visible);
  press(ESC);
  EXPECT_FALSE(game_paused || briefing_visible);

  // Once game_result is no longer RESULT_RUNNING, ESC only closes an open panel.
  game_result = RESULT_WON;
  press(ESC);
  EXPECT_FALSE(game_paused || briefing_visible) << "a decided battle opens no panel";
  game_paused = briefing_visible = true;
  press(ESC);
  EXPECT_FALSE(game_paused || briefing_visible) << "an open panel still closes";
}

// F5 and F6 are cleared after acting, so a second press toggles back.
TEST_F(KeyboardTest, ToggleKeysActOncePerPressAndCAndVNeverReachAScreen) {
  press(F5);
  EXPECT_TRUE(show_fps);
  EXPECT_EQ(0, keys[F5]);
  press(F5);
  EXPECT_FALSE(show_fps);
  const bool lighting = lighting_enabled;
  press(F6);
  EXPECT_NE(lighting, lighting_enabled);
  press(F6);
  EXPECT_EQ(lighting, lighting_enabled);

  // On both screens, C and V are cleared before the screen gets the array, while X passes through.
  for (ScreenState screen : {SCREEN_MAIN_MENU, SCREEN_BATTLE}) {
    screen_state = screen;
    keys['C'] = keys['V'] = keys['X'] = 1;
    game_on_keys(keys);
    const KeyProbe& probe = probe_of(screen == SCREEN_BATTLE ? hud_screen : main_menu_screen);
    EXPECT_EQ(1, probe.calls) << "screen " << screen;
    EXPECT_EQ(0, probe.seen['C']) << "screen " << screen;
    EXPECT_EQ(0, probe.seen['V']) << "screen " << screen;
    EXPECT_EQ(1, probe.seen['X']) << "other letters reach the screen";
  }
}

// Camera keys stay set and reapply their preset on every frame, restoring position z and rotation
// z after anything else has moved them. F2, F3 and F4 held together end on F4's preset: y -4, z
// -10, preset 2. With F3 and F4 released, F2 gives y -3 and preset 0.
TEST_F(KeyboardTest, CameraKeysActEveryFrameWhileHeldAndTheLastHeldWins) {
  press(F3);
  EXPECT_EQ(1, keys[F3]) << "camera keys are not cleared";
  EXPECT_FLOAT_EQ(-2.0f, camera_position.y);
  EXPECT_FLOAT_EQ(-8.0f, camera_position.z);
  EXPECT_EQ(1, camera_preset);
  camera_position.z = -3.0f;  // a shake moves it; the held key puts it back
  camera_rotation.z = 5.0f;
  game_on_keys(keys);
  EXPECT_FLOAT_EQ(-8.0f, camera_position.z);
  EXPECT_FLOAT_EQ(0.0f, camera_rotation.z);
  keys[F2] = 1;
  keys[F4] = 1;
  game_on_keys(keys);
  EXPECT_FLOAT_EQ(-4.0f, camera_position.y);
  EXPECT_FLOAT_EQ(-10.0f, camera_position.z);
  EXPECT_EQ(2, camera_preset);
  keys[F3] = keys[F4] = 0;
  game_on_keys(keys);
  EXPECT_FLOAT_EQ(-3.0f, camera_position.y);
  EXPECT_EQ(0, camera_preset);
}

// The quick spells: a held letter casts on every frame while the mana lasts,
// and the HUD gets the keys after them; a paused battle takes neither.
class SpellKeys : public KeyboardTest {
 protected:
  // Battle screen, with both sides and the statistics reset, so mana, casts and effects all start
  // from nothing.
  void SetUp() override {
    KeyboardTest::SetUp();
    screen_state = SCREEN_BATTLE;
    player_side = SideState{};
    enemy_side = SideState{};
    game_stats = GameStats{};
  }
};

// The slow spell costs 300, so 1000 mana goes to 700, then 400, then 100. The fourth frame casts
// nothing because 100 is short, making three casts in all. F stays set, so every frame is a new
// cast and the HUD probe sees F each time.
TEST_F(SpellKeys, HeldFCastsTheSlowSpellOnConsecutiveFramesUntilTheManaRunsShort) {
  player_side.mana = 1000;
  keys['F'] = 1;
  const int mana_after[] = {700, 400, 100, 100};
  for (int frame = 0; frame < 4; ++frame) {
    game_on_keys(keys);
    EXPECT_EQ(mana_after[frame], player_side.mana) << "frame " << frame;
    EXPECT_EQ(1, keys['F']) << "spell keys are not cleared";
  }
  EXPECT_EQ(3, game_stats.spells_cast);
  EXPECT_TRUE(slow_spell.active);
  EXPECT_EQ(-1, enemy_side.speed_mode);
  EXPECT_EQ(4, hud_probe.calls) << "the HUD gets the keys on every frame";
  EXPECT_EQ(1, hud_probe.seen['F']);

  keys['F'] = 0;
  keys['B'] = keys['C'] = keys['E'] = 1;
  player_side.mana = 1000;
  game_on_keys(keys);
  // B and E show that letters outside the spell keys cost nothing; C is also cleared before any
  // screen sees it.
  EXPECT_EQ(1000, player_side.mana) << "B, C and E are no spell keys";
  EXPECT_EQ(3, game_stats.spells_cast);
}

// Each letter pays its own spell's mana and casts that spell and no other.
TEST_F(SpellKeys, EverySpellLetterCastsItsOwnSpell) {
  struct SpellKey {
    // Each key gives its letter and its spell's mana. It also names the effect the cast must leave
    // and says whether spells_cast counts it; the summon on K is not counted.
    char letter;
    int mana;
    const char* spell;
    bool counted;
  };
  const SpellKey letters[] = {
      {'A', 200, "resources", true},  {'S', 200, "fireball", true}, {'D', 400, "drain", true},
      {'F', 300, "slow", true},       {'G', 300, "strength", true}, {'H', 300, "forgetfulness", true},
      {'J', 400, "protection", true}, {'K', 500, "summon", false},
  };
  // What each spell leaves behind, from a battle with nothing running.
  const struct {
    const char* spell;
    // Reports whether the spell's trace is present in the globals.
    bool (*cast)();
  } effects[] = {
      {"resources", [] { return player_side.stone > 0; }},
      {"fireball", [] { return !fireballs.fireballs.empty(); }},
      {"drain", [] { return enemy_side.gold < 4000; }},
      {"slow", [] { return slow_spell.active; }},
      {"strength", [] { return strength_spell.active; }},
      {"forgetfulness", [] { return forgetfulness_active != 0; }},
      {"protection", [] { return protection_active != 0; }},
      {"summon", [] { return player_army.units.size() == 1 && player_army.units[0].type == UNIT_TROLL; }},
  };
  // Each letter starts from cleared sides, effects and army. The enemy holds 4000 gold, so a drain
  // shows as less.
  for (const SpellKey& key : letters) {
    SCOPED_TRACE(key.letter);
    player_side = SideState{};
    enemy_side = SideState{};
    enemy_side.gold = 4000;
    game_stats = GameStats{};
    fireballs.clear();
    slow_spell.active = false;
    strength_spell.reset();
    forgetfulness_active = 0;
    protection_active = 0;
    player_army.clear();
    // Seven above the price: exactly 7 left proves the spell was paid for once and that no second
    // spell ran.
    player_side.mana = key.mana + 7;
    std::memset(keys, 0, sizeof keys);
    // Cast to unsigned char so that the letter is a non-negative index.
    keys[static_cast<unsigned char>(key.letter)] = 1;
    game_on_keys(keys);
    EXPECT_EQ(7, player_side.mana) << "its price paid once";
    // Exactly one effect may be present: the one named by the letter.
    for (const auto& effect : effects) EXPECT_EQ(effect.spell == std::string(key.spell), effect.cast()) << effect.spell;
    EXPECT_EQ(key.counted ? 1 : 0, game_stats.spells_cast);
  }
  // Clears the globals the last spells changed, so later tests start without the summoned troll,
  // fireballs or running spells.
  player_army.clear();
  fireballs.clear();
  slow_spell.active = false;
  strength_spell.reset();
  forgetfulness_active = 0;
  protection_active = 0;
}

// While the battle is paused no spell key is read: mana stays at 5000, and the HUD is not called
// at all.
TEST_F(SpellKeys, APausedBattleTakesNoSpellKeyAndTheHudNoKeys) {
  game_paused = briefing_visible = true;
  player_side.mana = 5000;
  // Every letter of SPELL_TABLE is held at once.
  for (const SpellInfo& spell : SPELL_TABLE) keys[static_cast<unsigned char>(spell.letter)] = 1;
  game_on_keys(keys);
  EXPECT_EQ(5000, player_side.mana);
  EXPECT_EQ(0, game_stats.spells_cast);
  EXPECT_EQ(0, hud_probe.calls);
}

// ENTER on the statistics screen books the battle once; ESC leaves it without
// booking. The progress files lie in the test's own Data folder.
class StatisticsKeys : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    // Both progress files are written before load_level_unlocks reads LEVEL_UNLOCKS_FILE. The
    // tests below show that this file is Data/data1.txt, with only the first of twelve flags set.
    ASSERT_TRUE(test_support::write_file("Data/data1.txt", flag_digits::file("100000000000")));
    ASSERT_TRUE(test_support::write_file("Data/data2.txt", "0\n" + flag_digits::file("111111111111")));
    load_level_unlocks(LEVEL_UNLOCKS_FILE, level_unlocked);
    reset_battle_stats();
    // A won battle on level 0, so booking it sets the flag of level 1.
    game_result = RESULT_WON;
    current_level = 0;
    fade_mode = 0;
    screen_state = SCREEN_STATISTICS;
  }
  test_support::TempDir dir;
};

// ENTER is cleared, the next flag is set both in level_unlocked and in the file, and a fade
// starts. With ENTER left at zero, the second call writes nothing, so the file keeps the content
// put back in between.
TEST_F(StatisticsKeys, EnterBooksTheVictoryOncePerPress) {
  keys[ENTER] = 1;
  game_on_keys(keys);
  EXPECT_EQ(0, keys[ENTER]);
  EXPECT_EQ("110000000000", flag_digits::of(level_unlocked));
  EXPECT_EQ(flag_digits::file("110000000000"), test_support::read_file("Data/data1.txt"));
  EXPECT_EQ(1, fade_mode);
  EXPECT_EQ(2, fade_target) << "a fade to the level select";
  ASSERT_TRUE(test_support::write_file("Data/data1.txt", flag_digits::file("100000000000")));
  game_on_keys(keys);  // the key still down, no new press
  EXPECT_EQ(flag_digits::file("100000000000"), test_support::read_file("Data/data1.txt")) << "booked once";
}

// ESC books nothing and leaves data1.txt as it was written. On the level select, ENTER is neither
// cleared nor starts a fade.
TEST_F(StatisticsKeys, EscapeLeavesForTheLevelSelectWithoutBookingAndEnterActsNowhereElse) {
  press(ESC);
  EXPECT_EQ(SCREEN_LEVEL_SELECT, screen_state);
  EXPECT_EQ("100000000000", flag_digits::of(level_unlocked)) << "the next level stays locked";
  EXPECT_EQ(flag_digits::file("100000000000"), test_support::read_file("Data/data1.txt"));
  keys[ENTER] = 1;
  game_on_keys(keys);
  EXPECT_EQ(1, keys[ENTER]) << "the level select leaves ENTER alone";
  EXPECT_EQ(0, fade_mode);
}

// ESC ends a video: the screen goes to the main menu and its music stops.
class VideoKeys : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    // The dummy SDL audio driver is selected before init, so the player can start without a sound
    // device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    data = std::make_unique<test_support::GameDataDir>();
    ASSERT_TRUE(music_player.init());
    intro_music = music_player.load("Data/sound/zvuky/Dest01.wav");
    outro_music = music_player.load("Data/sound/zvuky/Dest02.wav");
  }
  // Closes the player before dropping the data folder and clearing the screens.
  void TearDown() override {
    music_player.close();
    data.reset();
    KeyboardTest::TearDown();
  }
  // SoundId values start at 1, so entry id - 1 holds the track's channel.
  static bool playing(SoundId id) { return platform::sound::is_playing(music_player.get_entries()[id - 1].channel); }
  std::unique_ptr<test_support::GameDataDir> data;
};

// Both tracks are playing each time. ESC from SCREEN_INTRO must stop intro_music only, and ESC
// from SCREEN_OUTRO must stop outro_music only; stop_all resets both before the next screen.
TEST_F(VideoKeys, EscapeStopsTheMusicOfTheVideoItEnds) {
  const std::pair<ScreenState, SoundId*> videos[] = {{SCREEN_INTRO, &intro_music}, {SCREEN_OUTRO, &outro_music}};
  for (const auto& [screen, music] : videos) {
    ASSERT_TRUE(music_player.play_looped(intro_music));
    ASSERT_TRUE(music_player.play_looped(outro_music));
    screen_state = screen;
    press(ESC);
    EXPECT_EQ(SCREEN_MAIN_MENU, screen_state);
    EXPECT_FALSE(playing(*music)) << "screen " << screen;
    EXPECT_TRUE(playing(*music == intro_music ? outro_music : intro_music)) << "the other track plays on";
    music_player.stop_all();
  }
}

// A screenshot is the frame drawn right after its key, read before the swap;
// the numbers count the presses of the run, and an older file is replaced.
class ScreenshotTest : public test_support::GlTest {
 protected:
  // A 64 by 48 GL context, the same size that screen_width and screen_height are set to below.
  ScreenshotTest() : GlTest(64, 48) {}
  // Clears the colour buffer to a single colour.
  static void fill(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The middle pixel of a screenshot file.
  static RGBQUAD middle_of(const std::string& file) {
    RGBQUAD pixel{};
    FIBITMAP* bitmap = FreeImage_Load(FIF_JPEG, file.c_str(), 0);
    if (!bitmap) return pixel;
    FreeImage_GetPixelColor(bitmap, FreeImage_GetWidth(bitmap) / 2, FreeImage_GetHeight(bitmap) / 2, &pixel);
    FreeImage_Unload(bitmap);
    return pixel;
  }
};

TEST_F(ScreenshotTest, ThreePressesWriteThreeNumberedPicturesOfTheFramesDrawnAfterThem) {
  // Without a GL context the test returns at once.
  if (!ready()) return;
  test_support::TempDir dir;
  // image1.jpg already exists and must be replaced by the second press's picture.
  ASSERT_TRUE(test_support::write_file(dir.file("image1.jpg"), "an older picture"));
  screen_width = 64;
  screen_height = 48;
  // The counter is taken at the press: press i writes imagei.jpg and leaves the counter at i + 1.
  screenshot_counter = 0;
  const float colours[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  KeyStates keys = {};
  for (int i = 0; i < 3; ++i) {
    keys['P'] = 1;
    game_on_keys(keys);
    EXPECT_EQ(0, keys['P']);
    EXPECT_EQ(i + 1, screenshot_counter) << "numbered at the press";
    fill(colours[i][0], colours[i][1], colours[i][2]);  // the frame after the keys
    // Reads the back buffer before the swap; the second call finds nothing pending.
    save_pending_screenshots();
    gl->swap();
    save_pending_screenshots();  // nothing more to write
  }
  for (int i = 0; i < 3; ++i) {
    const std::string name = "image" + std::to_string(i) + ".jpg";
    const RGBQUAD pixel = middle_of(dir.file(name));
    // JPEG loses some precision, so a channel counts as on above 200 and as off otherwise.
    EXPECT_EQ(colours[i][0] > 0.0f, pixel.rgbRed > 200) << name;
    EXPECT_EQ(colours[i][1] > 0.0f, pixel.rgbGreen > 200) << name;
    EXPECT_EQ(colours[i][2] > 0.0f, pixel.rgbBlue > 200) << name;
  }
  // Three presses starting from 0 write image0 to image2 and nothing further.
  EXPECT_FALSE(test_support::file_exists(dir.file("image3.jpg")));
}

// Two presses with no frame drawn are both pending, and the next save writes image5 and image6
// from the same white frame.
TEST_F(ScreenshotTest, PressesBeforeADrawnFrameAllTakeThatFrame) {
  if (!ready()) return;
  test_support::TempDir dir;
  screen_width = 64;
  screen_height = 48;
  screenshot_counter = 5;
  KeyStates keys = {};
  for (int i = 0; i < 2; ++i) {
    keys['P'] = 1;
    game_on_keys(keys);
  }
  EXPECT_FALSE(test_support::file_exists(dir.file("image5.jpg"))) << "no frame drawn yet";
  fill(1.0f, 1.0f, 1.0f);
  save_pending_screenshots();
  // The frame is white, so a green channel above 200 is enough.
  for (const char* name : {"image5.jpg", "image6.jpg"}) EXPECT_GT(middle_of(dir.file(name)).rgbGreen, 200) << name;
}

}  // namespace
