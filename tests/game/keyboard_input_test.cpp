// The key callback: what each key does on each screen, which keys act once per
// press, the camera keys and the screenshots.
#include "game/keyboard_input.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "game/battle_outcome.h"
#include "game/game_globals.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

namespace {

constexpr int ESC = 0x1B;
constexpr int F2 = 0x71;
constexpr int F3 = 0x72;
constexpr int F4 = 0x73;
constexpr int F5 = 0x74;
constexpr int F6 = 0x75;

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(keys, 0, sizeof keys);
    screen_state = SCREEN_HELP;  // a screen that hands keys to no GUI screen
    game_paused = false;
    briefing_visible = false;
    game_result = RESULT_RUNNING;
    show_fps = false;
    camera_position = Vector3(0.0f, -3.0f, -10.0f);
    camera_rotation = Vector3(0.0f, 0.0f, 0.0f);
    camera_preset = 0;
  }
  void press(int code) {
    keys[code] = 1;
    game_on_keys(keys);
  }
  KeyStates keys;
};

struct EscCase {
  ScreenState screen;
  ScreenState after;
};

TEST_F(KeyboardTest, EscapeLeadsFromEachScreenToItsParent) {
  const EscCase cases[] = {
      {SCREEN_LOGOS, SCREEN_MAIN_MENU},        {SCREEN_HELP, SCREEN_HELP},
      {SCREEN_OUTRO, SCREEN_MAIN_MENU},        {SCREEN_CREDITS, SCREEN_MAIN_MENU},
      {SCREEN_SETTINGS, SCREEN_MAIN_MENU},     {SCREEN_LEVEL_SELECT, SCREEN_MAIN_MENU},
      {SCREEN_RESEARCH, SCREEN_LEVEL_SELECT},  {SCREEN_STATISTICS, SCREEN_LEVEL_SELECT},
      {SCREEN_INTRO, SCREEN_MAIN_MENU},
  };
  for (const EscCase& c : cases) {
    screen_state = c.screen;
    press(ESC);
    EXPECT_EQ(c.after, screen_state) << "from screen " << c.screen;
    EXPECT_EQ(0, keys[ESC]) << "ESC acts once per press";
  }
}

TEST_F(KeyboardTest, EscapeInBattleOpensAndClosesThePanelUntilTheBattleIsDecided) {
  screen_state = SCREEN_BATTLE;
  press(ESC);
  EXPECT_TRUE(game_paused && briefing_visible);
  game_on_keys(keys);  // held without a new press: no second action
  EXPECT_TRUE(game_paused && briefing_visible);
  press(ESC);
  EXPECT_FALSE(game_paused || briefing_visible);

  game_result = RESULT_WON;
  press(ESC);
  EXPECT_FALSE(game_paused || briefing_visible) << "a decided battle opens no panel";
  game_paused = briefing_visible = true;
  press(ESC);
  EXPECT_FALSE(game_paused || briefing_visible) << "an open panel still closes";
}

TEST_F(KeyboardTest, ToggleKeysActOncePerPressAndCAndVNeverReachAScreen) {
  press(F5);
  EXPECT_TRUE(show_fps);
  EXPECT_EQ(0, keys[F5]);
  press(F5);
  EXPECT_FALSE(show_fps);
  keys['C'] = keys['V'] = 1;
  game_on_keys(keys);
  EXPECT_EQ(0, keys['C']);
  EXPECT_EQ(0, keys['V']);
  const bool lighting = lighting_enabled;
  press(F6);
  EXPECT_NE(lighting, lighting_enabled);
  press(F6);
  EXPECT_EQ(lighting, lighting_enabled);
}

TEST_F(KeyboardTest, CameraKeysActEveryFrameWhileHeldAndTheLastHeldWins) {
  press(F3);
  EXPECT_EQ(1, keys[F3]) << "camera keys are not cleared";
  EXPECT_FLOAT_EQ(-2.0f, camera_position.y);
  EXPECT_FLOAT_EQ(-8.0f, camera_position.z);
  EXPECT_EQ(1, camera_preset);
  camera_position.z = -3.0f;  // a shake moves it; the held key puts it back
  game_on_keys(keys);
  EXPECT_FLOAT_EQ(-8.0f, camera_position.z);
  keys[F2] = 1;
  keys[F4] = 1;
  game_on_keys(keys);
  EXPECT_FLOAT_EQ(-4.0f, camera_position.y);
  EXPECT_FLOAT_EQ(-10.0f, camera_position.z);
  EXPECT_EQ(2, camera_preset);
}

class ScreenshotTest : public test_support::GlTest {
 protected:
  ScreenshotTest() : GlTest(64, 48) {}
};

TEST_F(ScreenshotTest, ThreePressesWriteThreeNumberedPicturesOfTheShownFrame) {
  if (!ready()) return;
  test_support::TempDir dir;
  screen_width = 64;
  screen_height = 48;
  screenshot_counter = 0;
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  gl->swap();
  KeyStates keys = {};
  for (int i = 0; i < 3; ++i) {
    keys['P'] = 1;
    game_on_keys(keys);
    EXPECT_EQ(0, keys['P']);
  }
  for (const char* name : {"image0.jpg", "image1.jpg", "image2.jpg"})
    EXPECT_TRUE(test_support::file_exists(dir.file(name))) << name;
  EXPECT_EQ(3, screenshot_counter);
}

}  // namespace
