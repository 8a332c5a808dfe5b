// Mouse buttons and hovering on the game's screens: the control-action table,
// clicks that reach the next screen, press-and-release controls, the slider
// test sound's arming and the hover states.
#include "game/mouse_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gui/gui_checkbox.h"
#include "engine/window/input.h"
#include "game/game_globals.h"
#include "game/mission_setup.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test.h"

namespace {

struct Script {
  GuiScreen* screen;
  const char* file;
};

const Script SCRIPTS[] = {
    {&main_menu_screen, "menu.men"},        {&hud_screen, "menu_hra.men"},
    {&level_select_screen, "menu_vyber.men"}, {&briefing_screen, "menu_uvod.men"},
    {&settings_screen, "menu_nast.men"},    {&research_screen, "menu_vyz.men"},
    {&help_screen, "menu_nap.men"},
};

class MouseTest : public test_support::GlTest {
 protected:
  MouseTest() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) GTEST_SKIP();
    data = std::make_unique<test_support::GameDataDir>();
    for (const Script& script : SCRIPTS) {
      script.screen->clear();
      script.screen->set_screen_size(1024.0f, 768.0f);
      script.screen->load(std::string("Data/Menu/") + script.file, &texture_store, 0x1100);
    }
    screen_state = SCREEN_MAIN_MENU;
    game_paused = briefing_visible = false;
    slider_test_armed = false;
    help_page = 0;
    research_hint_pending = true;
    research_tooltip.clear();
  }
  void TearDown() override {
    data.reset();
    GlTest::TearDown();
  }
  std::unique_ptr<test_support::GameDataDir> data;
  // The centre of a control in window pixels.
  static void centre_of(GuiScreen& screen, const char* id, int* x, int* y) {
    GuiControl* control = screen.get_control(id);
    ASSERT_NE(nullptr, control) << id;
    *x = static_cast<int>(control->x + control->width / 2);
    *y = static_cast<int>(control->y + control->height / 2);
  }
  static void click(GuiScreen& screen, const char* id, int kind = MOUSE_LEFT_DOWN) {
    int x = 0;
    int y = 0;
    centre_of(screen, id, &x, &y);
    handle_mouse_button(kind, x, y);
  }
};

struct MenuCase {
  const char* id;
  ScreenState after;
};

TEST_F(MouseTest, MainMenuButtonsOpenTheirScreens) {
  const MenuCase cases[] = {
      {"ID_BUTTON1", SCREEN_LEVEL_SELECT}, {"ID_BUTTON2", SCREEN_SETTINGS}, {"ID_BUTTON3", SCREEN_CREDITS}};
  for (const MenuCase& c : cases) {
    screen_state = SCREEN_MAIN_MENU;
    click(main_menu_screen, c.id);
    EXPECT_EQ(c.after, screen_state) << c.id;
  }
}

TEST_F(MouseTest, ARightPressActsOnNoButton) {
  click(main_menu_screen, "ID_BUTTON1", MOUSE_RIGHT_DOWN);
  EXPECT_EQ(SCREEN_MAIN_MENU, screen_state);
  screen_state = SCREEN_LEVEL_SELECT;
  click(level_select_screen, "ID_BUT_BACK", MOUSE_RIGHT_DOWN);
  EXPECT_EQ(SCREEN_LEVEL_SELECT, screen_state);
}

TEST_F(MouseTest, DifficultyRadioButtonsActOnPressAndRelease) {
  screen_state = SCREEN_SETTINGS;
  const char* const ids[] = {"ID_RADIOBUTTON3", "ID_RADIOBUTTON4", "ID_RADIOBUTTON5"};
  for (int d = 0; d < 3; ++d) {
    difficulty = DIFFICULTY_HARD;
    click(settings_screen, ids[d], MOUSE_LEFT_DOWN);
    EXPECT_EQ(d, difficulty) << ids[d] << " press";
    difficulty = DIFFICULTY_HARD;
    click(settings_screen, ids[d], MOUSE_LEFT_UP);
    EXPECT_EQ(d, difficulty) << ids[d] << " release";
  }
}

TEST_F(MouseTest, TheSliderTestIsArmedByAPressOnTheSliderAndDisarmedByAnotherPress) {
  screen_state = SCREEN_SETTINGS;
  click(settings_screen, "ID_SLIDER1", MOUSE_LEFT_DOWN);
  EXPECT_TRUE(slider_test_armed);
  handle_mouse_button(MOUSE_LEFT_UP, 1, 1);  // released off the slider: still armed for the sound
  EXPECT_TRUE(slider_test_armed);
  handle_mouse_button(MOUSE_RIGHT_DOWN, 1, 1);
  EXPECT_FALSE(slider_test_armed);
  click(settings_screen, "ID_SLIDER1", MOUSE_LEFT_UP);  // a release over the slider arms it too
  EXPECT_TRUE(slider_test_armed);
}

TEST_F(MouseTest, SettingsBackButtonAndTheMenuClickReachingTheSettingsScreen) {
  click(main_menu_screen, "ID_BUTTON2");
  ASSERT_EQ(SCREEN_SETTINGS, screen_state);
  click(settings_screen, "ID_BUT_BACK");
  EXPECT_EQ(SCREEN_MAIN_MENU, screen_state);
}

TEST_F(MouseTest, HelpPagesCycleAndBackReturnsToTheBattle) {
  screen_state = SCREEN_HELP;
  for (int expected : {1, 2, 0}) {
    click(help_screen, "ID_BUT_DALSI");
    EXPECT_EQ(expected, help_page);
  }
  click(help_screen, "ID_BUT_BACK");
  EXPECT_EQ(SCREEN_BATTLE, screen_state);
}

TEST_F(MouseTest, ResearchButtonClearsTheHintForGood) {
  screen_state = SCREEN_LEVEL_SELECT;
  click(level_select_screen, "ID_BUT_VYZ");
  EXPECT_EQ(SCREEN_RESEARCH, screen_state);
  EXPECT_FALSE(research_hint_pending);
  click(research_screen, "ID_BUT_BACK");
  EXPECT_EQ(SCREEN_LEVEL_SELECT, screen_state);
  EXPECT_FALSE(research_hint_pending);
}

TEST_F(MouseTest, ThePanelButtonPausesAndTheBriefingButtonsResumeOrOpenHelp) {
  screen_state = SCREEN_BATTLE;
  click(hud_screen, "ID_BUT_LISTA");
  EXPECT_TRUE(game_paused && briefing_visible);
  click(briefing_screen, "ID_BUTTON2");
  EXPECT_EQ(SCREEN_HELP, screen_state);
  EXPECT_TRUE(game_paused) << "help keeps the battle paused";
  screen_state = SCREEN_BATTLE;
  click(briefing_screen, "ID_BUTTON1");
  EXPECT_FALSE(game_paused || briefing_visible);
}

TEST_F(MouseTest, HoverOverTheResearchButtonOnTheLevelSelect) {
  screen_state = SCREEN_LEVEL_SELECT;
  int x = 0;
  int y = 0;
  centre_of(level_select_screen, "ID_BUT_VYZ", &x, &y);
  handle_cursor(0, x, y);
  EXPECT_TRUE(research_hover);
  handle_cursor(0, 1, 1);
  EXPECT_FALSE(research_hover);
}

}  // namespace
