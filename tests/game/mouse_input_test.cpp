// Mouse buttons and hovering on the game's screens: the control-action table
// row by row, clicks that reach the next screen, press-and-release controls,
// the click and slider-test sounds, and the hover states.
#include "game/mouse_input.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/gui/gui_checkbox.h"
#include "engine/platform/sound_library.h"
#include "engine/platform/window_system.h"
#include "engine/window/input.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/game_globals.h"
#include "game/hud.h"
#include "game/mission_setup.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "tests/game/flag_digits.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test.h"

namespace {

// Pairs a screen global with its layout file under Data/Menu, for loading in SetUp.
struct Script {
  GuiScreen* screen;
  const char* file;
};

// All seven screens the mouse handler dispatches to; each is cleared and reloaded before every
// test, so control positions moved by place_under never carry over.
const Script SCRIPTS[] = {
    {&main_menu_screen, "menu.men"},     {&hud_screen, "menu_hra.men"},       {&level_select_screen, "menu_vyber.men"},
    {&briefing_screen, "menu_uvod.men"}, {&settings_screen, "menu_nast.men"}, {&research_screen, "menu_vyz.men"},
    {&help_screen, "menu_nap.men"},
};

// The seven screens at 1024 x 768 with their pictures, the click and the
// slider-test sounds (long samples, so a test sees them play) and one track
// of music, on a sound device that plays into nothing.
class MouseTest : public test_support::GlTest {
 protected:
  // The base gets 64 × 64, while the screens are laid out at 1024 × 768 through screen_width,
  // screen_height and set_screen_size below.
  MouseTest() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    // When ready() is false the rest of the set-up is skipped.
    if (!ready()) return;
    // Must be set before music_player.init opens the audio device for SDL to pick the dummy
    // driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    data = std::make_unique<test_support::GameDataDir>();
    screen_width = 1024;
    screen_height = 768;
    for (const Script& script : SCRIPTS) {
      // Cleared before loading so controls from an earlier test's load do not pile up; 0x1100 is
      // passed to load as it stands.
      script.screen->clear();
      script.screen->set_screen_size(1024.0f, 768.0f);
      ASSERT_TRUE(script.screen->load(std::string("Data/Menu/") + script.file, &texture_store, 0x1100)) << script.file;
    }
    // A failed assertion ends SetUp here, so the sound loads below never run.
    ASSERT_TRUE(music_player.init());
    menu_music = music_player.load("Data/sound/zvuky/Dest01.wav");
    // The ids that load returns are stored per effect; sounding() turns an id back into an entry
    // index as id - 1.
    effect_sounds[EFFECT_BUTTON_CLICK] = effects_player.load("Data/sound/zvuky/Dest02.wav");
    effect_sounds[EFFECT_GOING] = effects_player.load("Data/sound/zvuky/FireballNar.wav");
    // The handler reads these globals, and they persist between tests, so each one is reset to the
    // main menu of a running game.
    screen_state = SCREEN_MAIN_MENU;
    game_paused = briefing_visible = false;
    game_result = RESULT_RUNNING;
    slider_test_armed = false;
    help_page = 0;
    // Starts true so the research test can see a click clear it.
    research_hint_pending = true;
    research_tooltip.clear();
  }
  // The players are closed before the data directory is released, the reverse of SetUp's order.
  void TearDown() override {
    effects_player.close();
    music_player.close();
    data.reset();
    GlTest::TearDown();
  }
  std::unique_ptr<test_support::GameDataDir> data;

  // The centre of a control in window pixels.
  static void centre_of(GuiScreen& screen, const char* id, int* x, int* y) {
    // A failed ASSERT leaves only this helper, so the caller's coordinates keep their initial 0,
    // 0. The centre is truncated to int, e.g. x 100, width 51 gives 125.
    GuiControl* control = screen.get_control(id);
    ASSERT_NE(nullptr, control) << id;
    *x = static_cast<int>(control->x + control->width / 2);
    *y = static_cast<int>(control->y + control->height / 2);
  }
  static void click(GuiScreen& screen, const char* id, int kind = MOUSE_LEFT_DOWN) {
    int x = 0;
    int y = 0;
    centre_of(screen, id, &x, &y);
    // The event goes to the global handler, which decides from screen_state which screen receives
    // it; the screen passed in only supplies the coordinates.
    handle_mouse_button(kind, x, y);
  }
  // A left press and its release.
  static void full_click(GuiScreen& screen, const char* id) {
    // Press and release at the same point, for controls that act on one or the other.
    click(screen, id, MOUSE_LEFT_DOWN);
    click(screen, id, MOUSE_LEFT_UP);
  }
  // Moves a control of one screen over a control of another, to see a click
  // on the first reach the second.
  static void place_under(GuiScreen& screen, const char* id, GuiScreen& over, const char* over_id) {
    GuiControl* moved = screen.get_control(id);
    GuiControl* target = over.get_control(over_id);
    ASSERT_TRUE(moved && target) << id << " " << over_id;
    // With position and size copied, one click point hits both controls.
    moved->x = target->x;
    moved->y = target->y;
    moved->width = target->width;
    moved->height = target->height;
  }
  static bool sounding(const SoundManager& player, SoundId id) {
    // Entries are indexed from 0 while sound ids start at 1; at() throws for an id with no entry.
    return platform::sound::is_playing(player.get_entries().at(static_cast<std::size_t>(id - 1)).channel);
  }
  static bool click_sounding() { return sounding(effects_player, effect_sounds[EFFECT_BUTTON_CLICK]); }
  static bool test_sound_sounding() { return sounding(effects_player, effect_sounds[EFFECT_GOING]); }
  // Looks only at the first music entry, the one SetUp loads.
  static bool music_paused() { return music_player.get_entries().at(0).paused; }
  static bool quit_posted() {
    // Reads messages until the queue is empty or a WM_QUIT is found.
    platform::Msg msg{};
    while (platform::peek_message(&msg))
      if (msg.message == platform::WM_QUIT) return true;
    return false;
  }
};

// screen is the state set before the click, gui the screen whose control gives the click point,
// and after the state expected afterwards.
struct ButtonCase {
  ScreenState screen;
  GuiScreen* gui;
  const char* id;
  ScreenState after;
};

// Every screen change that a button makes.
TEST_F(MouseTest, EachButtonLeadsToItsScreen) {
  // Level 0 is unlocked and the level-select buttons are enabled from the flags before any case
  // runs.
  level_unlocked[0] = true;
  enable_numbered_buttons(level_select_screen, level_unlocked);
  const ButtonCase cases[] = {
      {SCREEN_MAIN_MENU, &main_menu_screen, "ID_BUTTON1", SCREEN_LEVEL_SELECT},
      {SCREEN_MAIN_MENU, &main_menu_screen, "ID_BUTTON2", SCREEN_SETTINGS},
      {SCREEN_MAIN_MENU, &main_menu_screen, "ID_BUTTON3", SCREEN_CREDITS},
      {SCREEN_SETTINGS, &settings_screen, "ID_BUT_BACK", SCREEN_MAIN_MENU},
      {SCREEN_LEVEL_SELECT, &level_select_screen, "ID_BUT_BACK", SCREEN_MAIN_MENU},
      {SCREEN_LEVEL_SELECT, &level_select_screen, "ID_BUT_VYZ", SCREEN_RESEARCH},
      {SCREEN_RESEARCH, &research_screen, "ID_BUT_BACK", SCREEN_LEVEL_SELECT},
      {SCREEN_HELP, &help_screen, "ID_BUT_BACK", SCREEN_BATTLE},
  };
  // Each case sets screen_state itself, since the handler dispatches on it and not on the screen
  // the control came from.
  for (const ButtonCase& c : cases) {
    screen_state = c.screen;
    game_paused = briefing_visible = true;  // help returns to a paused battle
    click(*c.gui, c.id);
    EXPECT_EQ(c.after, screen_state) << c.id << " on screen " << c.screen;
  }
  // Checked before and after, so only the click on ID_BUTTON4 can have posted the quit.
  EXPECT_FALSE(quit_posted());
  screen_state = SCREEN_MAIN_MENU;
  click(main_menu_screen, "ID_BUTTON4");
  EXPECT_TRUE(quit_posted());
}

TEST_F(MouseTest, VideoLogoCreditsAndStatisticsScreensTakeNoClicks) {
  // Each state gets clicks aimed at a main-menu button and a level-select button; neither may
  // change the state or play the click.
  for (ScreenState screen : {SCREEN_LOGOS, SCREEN_OUTRO, SCREEN_CREDITS, SCREEN_STATISTICS, SCREEN_INTRO}) {
    screen_state = screen;
    click(main_menu_screen, "ID_BUTTON1");
    click(level_select_screen, "ID_BUT_BACK");
    EXPECT_EQ(screen, screen_state);
  }
  EXPECT_FALSE(click_sounding());
}

TEST_F(MouseTest, ARightPressActsOnNoButton) {
  click(main_menu_screen, "ID_BUTTON1", MOUSE_RIGHT_DOWN);
  EXPECT_EQ(SCREEN_MAIN_MENU, screen_state);
  screen_state = SCREEN_LEVEL_SELECT;
  click(level_select_screen, "ID_BUT_BACK", MOUSE_RIGHT_DOWN);
  EXPECT_EQ(SCREEN_LEVEL_SELECT, screen_state);
  EXPECT_FALSE(click_sounding());
}

// The HUD of a running battle: a right press buys nothing and clicks not; a
// left press buys and clicks; its release is reported too, but buys nothing.
class HudClicks : public MouseTest {
 protected:
  // A fresh side with 10000 gold and stone and an empty army, so each cost shows as a plain
  // difference.
  void SetUp() override {
    MouseTest::SetUp();
    if (!ready()) return;
    screen_state = SCREEN_BATTLE;
    player_side = SideState{};
    player_side.gold = 10000;
    player_side.stone = 10000;
    player_army.clear();
  }
};

TEST_F(HudClicks, ARightPressBuysNothingALeftPressBuysAndClicksOnce) {
  click(hud_screen, "ID_JED1", MOUSE_RIGHT_DOWN);
  EXPECT_EQ(10000, player_side.gold);
  EXPECT_TRUE(player_army.units.empty());
  EXPECT_FALSE(click_sounding());
  click(hud_screen, "ID_JED1", MOUSE_LEFT_DOWN);
  // The first unit button costs 500 gold: 10000 becomes 9500.
  EXPECT_EQ(9500, player_side.gold);
  EXPECT_EQ(1u, player_army.units.size());
  EXPECT_TRUE(click_sounding());
  // Stopped so the check after the release sees only a sound the release itself would start.
  effects_player.stop_all();
  click(hud_screen, "ID_JED1", MOUSE_LEFT_UP);
  EXPECT_EQ(1u, player_army.units.size()) << "the release buys nothing";
  EXPECT_FALSE(click_sounding()) << "nor clicks";
}

TEST_F(HudClicks, BuildingsWallUnitsAndTradesAreBoughtByClicks) {
  // Starting from one mine, a single purchase shows as 2.
  player_side.gold_mines = 1;
  full_click(hud_screen, "ID_BUT1");
  EXPECT_EQ(2, player_side.gold_mines);
  full_click(hud_screen, "ID_BUTA");
  EXPECT_EQ(1, player_side.smithy_level);
  full_click(hud_screen, "ID_BUT5");
  EXPECT_FLOAT_EQ(1.0f, player_side.wall_height) << "one step of the wall";
  full_click(hud_screen, "ID_JED3");
  ASSERT_EQ(1u, player_army.units.size());
  EXPECT_EQ(UNIT_ARCHER, player_army.units[0].type);
  const int stone = player_side.stone;
  full_click(hud_screen, "ID_TRH1");
  // The first trade button takes 500 stone.
  EXPECT_EQ(stone - 500, player_side.stone);
}

TEST_F(HudClicks, APausedBattleSendsTheClickToThePanelOnly) {
  game_paused = briefing_visible = true;
  click(hud_screen, "ID_JED1");
  EXPECT_TRUE(player_army.units.empty());
  EXPECT_EQ(10000, player_side.gold);
}

TEST_F(HudClicks, ThePanelButtonOpensThePanelAndTheClickReachesIt) {
  // First click: the panel opens over a paused battle. The flags are then cleared and the panel's
  // help button moved under the same point, so one click opens the panel and goes on to press the
  // button.
  click(hud_screen, "ID_BUT_LISTA");
  EXPECT_TRUE(game_paused && briefing_visible);
  EXPECT_EQ(SCREEN_BATTLE, screen_state);
  game_paused = briefing_visible = false;
  place_under(briefing_screen, "ID_BUTTON2", hud_screen, "ID_BUT_LISTA");
  click(hud_screen, "ID_BUT_LISTA");
  EXPECT_EQ(SCREEN_HELP, screen_state) << "the same click opened the help";
  EXPECT_TRUE(game_paused) << "help keeps the battle paused";
}

TEST_F(HudClicks, ThePanelResumesOpensHelpOrGoesToTheMenuRereadingTheUnlocks) {
  game_paused = briefing_visible = true;
  click(briefing_screen, "ID_BUTTON1");
  EXPECT_FALSE(game_paused || briefing_visible);

  game_paused = briefing_visible = true;
  click(briefing_screen, "ID_BUTTON2");
  EXPECT_EQ(SCREEN_HELP, screen_state);
  // The panel's resume button is moved under help's back button, so one click returns to the
  // battle and also resumes it.
  place_under(briefing_screen, "ID_BUTTON1", help_screen, "ID_BUT_BACK");
  click(help_screen, "ID_BUT_BACK");
  EXPECT_EQ(SCREEN_BATTLE, screen_state);
  EXPECT_FALSE(game_paused || briefing_visible) << "the back click reached the panel and resumed";

  // The file holds three unlocked levels while memory holds one; going back to the menu must
  // reread the file, which shows as 111 afterwards.
  ASSERT_TRUE(test_support::write_file("Data/data1.txt", flag_digits::file("111000000000")));
  flag_digits::set(level_unlocked, "100000000000");
  game_paused = briefing_visible = true;
  click(briefing_screen, "ID_BUTTON3");
  EXPECT_EQ(SCREEN_MAIN_MENU, screen_state);
  EXPECT_EQ("111000000000", flag_digits::of(level_unlocked));
  // Buttons are numbered from 1, so ID_BUTTON3 is the third level, unlocked, and ID_BUTTON4 the
  // fourth, still locked.
  EXPECT_TRUE(level_select_screen.get_control("ID_BUTTON3")->enabled);
  EXPECT_FALSE(level_select_screen.get_control("ID_BUTTON4")->enabled);
}

// A level button starts its level, whose briefing panel opens; the same click
// is then offered to the panel.
TEST_F(MouseTest, ALevelButtonStartsItsLevelWithTheBriefingAndTheClickReachesIt) {
  flag_digits::set(level_unlocked, "111000000000");
  enable_numbered_buttons(level_select_screen, level_unlocked);
  screen_state = SCREEN_LEVEL_SELECT;
  click(level_select_screen, "ID_BUTTON2");
  // ID_BUTTONn starts level n - 1, so the second button gives level 1.
  EXPECT_EQ(1, current_level);
  EXPECT_EQ(SCREEN_BATTLE, screen_state);
  EXPECT_TRUE(game_paused && briefing_visible);
  EXPECT_TRUE(click_sounding());

  screen_state = SCREEN_LEVEL_SELECT;
  // The panel's resume button lies under ID_BUTTON3: the click starts level 2 and then resumes at
  // once.
  place_under(briefing_screen, "ID_BUTTON1", level_select_screen, "ID_BUTTON3");
  click(level_select_screen, "ID_BUTTON3");
  EXPECT_EQ(2, current_level);
  EXPECT_FALSE(game_paused || briefing_visible) << "the panel's resume button was under the click";

  screen_state = SCREEN_LEVEL_SELECT;
  // The fourth level is locked, so neither the screen nor current_level changes.
  click(level_select_screen, "ID_BUTTON4");
  EXPECT_EQ(SCREEN_LEVEL_SELECT, screen_state) << "a locked level";
  EXPECT_EQ(2, current_level);
}

// A main-menu click that opens the settings reaches the settings screen: its
// background picture answers it with the click sound (the main menu itself
// plays none), and a control placed under it acts.
TEST_F(MouseTest, TheMenuClickThatOpensTheSettingsReachesThem) {
  // Going back to the main menu first, then stopping all sounds, leaves no click playing before
  // the menu clicks are checked.
  screen_state = SCREEN_LEVEL_SELECT;
  click(level_select_screen, "ID_BUT_BACK");
  ASSERT_EQ(SCREEN_MAIN_MENU, screen_state);
  effects_player.stop_all();
  click(main_menu_screen, "ID_BUTTON1");
  ASSERT_EQ(SCREEN_LEVEL_SELECT, screen_state);
  EXPECT_FALSE(click_sounding()) << "the main menu plays no click";
  screen_state = SCREEN_MAIN_MENU;
  click(main_menu_screen, "ID_BUTTON2");
  ASSERT_EQ(SCREEN_SETTINGS, screen_state);
  EXPECT_TRUE(click_sounding()) << "the settings screen clicked";
  screen_state = SCREEN_MAIN_MENU;
  // With the settings' back button under the menu button, the one click opens the settings and
  // goes straight back.
  place_under(settings_screen, "ID_BUT_BACK", main_menu_screen, "ID_BUTTON2");
  click(main_menu_screen, "ID_BUTTON2");
  EXPECT_EQ(SCREEN_MAIN_MENU, screen_state) << "the settings' back button was under the click";
}

TEST_F(MouseTest, DifficultyRadioButtonsActOnPressAndRelease) {
  screen_state = SCREEN_SETTINGS;
  const char* const ids[] = {"ID_RADIOBUTTON3", "ID_RADIOBUTTON4", "ID_RADIOBUTTON5"};
  // Radio buttons 3, 4 and 5 give difficulties 0, 1 and 2; difficulty is set to hard before both
  // the press and the release, so each event has to write it.
  for (int d = 0; d < 3; ++d) {
    difficulty = DIFFICULTY_HARD;
    click(settings_screen, ids[d], MOUSE_LEFT_DOWN);
    EXPECT_EQ(d, difficulty) << ids[d] << " press";
    difficulty = DIFFICULTY_HARD;
    click(settings_screen, ids[d], MOUSE_LEFT_UP);
    EXPECT_EQ(d, difficulty) << ids[d] << " release";
  }
}

// The music box pauses the music as soon as it is checked, on the press and
// again on the release; unchecked, the music goes on. The other box does the
// same for the effects.
TEST_F(MouseTest, TheCheckBoxesPauseTheirSoundsOnPressAndRelease) {
  screen_state = SCREEN_SETTINGS;
  ASSERT_TRUE(music_player.play_looped(menu_music));
  click(settings_screen, "ID_CHECKBOX2", MOUSE_LEFT_DOWN);
  EXPECT_TRUE(music_paused());
  // Unpaused by hand so the release has to pause it again for the check to pass.
  music_player.pause_all(false);
  click(settings_screen, "ID_CHECKBOX2", MOUSE_LEFT_UP);
  EXPECT_TRUE(music_paused()) << "the release acts again";
  full_click(settings_screen, "ID_CHECKBOX2");
  EXPECT_FALSE(music_paused());
  EXPECT_TRUE(sounding(music_player, menu_music));

  full_click(settings_screen, "ID_CHECKBOX1");
  // Entry 0 of the effects player is the click sound, the first effect loaded.
  EXPECT_TRUE(effects_player.get_entries().at(0).paused);
  EXPECT_FALSE(music_paused());
  full_click(settings_screen, "ID_CHECKBOX1");
  EXPECT_FALSE(effects_player.get_entries().at(0).paused);
}

// The test sound plays on the left release after a press on the slider, or
// on a release over it; any other press disarms it.
TEST_F(MouseTest, TheSliderTestIsArmedByAPressOnTheSliderAndPlaysOnTheRelease) {
  screen_state = SCREEN_SETTINGS;
  // The press only arms the test; no sound plays yet.
  click(settings_screen, "ID_SLIDER1", MOUSE_LEFT_DOWN);
  EXPECT_TRUE(slider_test_armed);
  EXPECT_FALSE(test_sound_sounding());
  // Released at (1, 1), away from the slider, and the armed test still plays.
  handle_mouse_button(MOUSE_LEFT_UP, 1, 1);  // released off the slider
  EXPECT_TRUE(test_sound_sounding());
  effects_player.stop_all();
  // A press other than a left press on the slider disarms it, so the next release stays silent.
  handle_mouse_button(MOUSE_RIGHT_DOWN, 1, 1);
  EXPECT_FALSE(slider_test_armed);
  handle_mouse_button(MOUSE_LEFT_UP, 1, 1);
  EXPECT_FALSE(test_sound_sounding()) << "disarmed";
  // A release over the slider arms the test and plays it in the same event.
  click(settings_screen, "ID_SLIDER1", MOUSE_LEFT_UP);  // a release over the slider
  EXPECT_TRUE(slider_test_armed);
  EXPECT_TRUE(test_sound_sounding());
}

TEST_F(MouseTest, HelpPagesCycleAndBackReturnsToTheBattle) {
  screen_state = SCREEN_HELP;
  // Three pages cycle 0 → 1 → 2 → 0 with one full click each.
  for (int expected : {1, 2, 0}) {
    full_click(help_screen, "ID_BUT_DALSI");
    EXPECT_EQ(expected, help_page);
  }
  // An out-of-range page is put back to 0 even by a right release that hits no control.
  help_page = 7;
  handle_mouse_button(MOUSE_RIGHT_UP, 1, 1);
  EXPECT_EQ(0, help_page) << "any event brings a page past the last back";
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

// An item is bought by its button; bought, its button no longer answers.
TEST_F(MouseTest, ResearchItemsAreBoughtByClicks) {
  screen_state = SCREEN_RESEARCH;
  flag_digits::set(research_available, "111111111111");
  enable_numbered_buttons(research_screen, research_available);
  // The cost plus one leaves exactly 1 point once the item is bought.
  player_side.research_points = RESEARCH_COST[2] + 1;
  full_click(research_screen, "ID_BUTTON3");
  EXPECT_FALSE(research_available[2]);
  EXPECT_EQ(1, player_side.research_points);
  EXPECT_FALSE(research_screen.get_control("ID_BUTTON3")->enabled);
  // The bought item is the third, so the saved flags have their third digit cleared.
  EXPECT_EQ("1\n" + flag_digits::file("110111111111"), test_support::read_file("Data/data2.txt"));
  player_side.research_points = 100000;
  // The button is now disabled, so this click takes no points even with plenty available.
  click(research_screen, "ID_BUTTON3");
  EXPECT_EQ(100000, player_side.research_points);
  EXPECT_FALSE(click_sounding()) << "the research screen plays no click";
}

TEST_F(MouseTest, HoverOverTheResearchButtonOnTheLevelSelect) {
  screen_state = SCREEN_LEVEL_SELECT;
  int x = 0;
  int y = 0;
  centre_of(level_select_screen, "ID_BUT_VYZ", &x, &y);
  handle_cursor(0, x, y);
  EXPECT_TRUE(research_hover);
  // (1, 1) lies off the button, so hovering there clears the state.
  handle_cursor(0, 1, 1);
  EXPECT_FALSE(research_hover);
}

// Over an item (bought or not) its description; over the screen's first
// control nothing; off every control the last one stays.
TEST_F(MouseTest, HoverOverResearchItemsShowsTheirDescriptions) {
  screen_state = SCREEN_RESEARCH;
  // Disabled to stand for a bought item, which must still show its description.
  research_screen.get_control("ID_BUTTON5")->set_enabled(false);
  int x = 0;
  int y = 0;
  for (int n : {2, 5}) {
    const std::string id = "ID_BUTTON" + std::to_string(n);
    centre_of(research_screen, id.c_str(), &x, &y);
    handle_cursor(0, x, y);
    // ID_BUTTONn maps to description n - 1.
    EXPECT_EQ(RESEARCH_DESCRIPTIONS[n - 1], research_tooltip) << id;
  }
  // Off every control the last description stays.
  handle_cursor(0, -50, -50);
  EXPECT_EQ(RESEARCH_DESCRIPTIONS[4], research_tooltip);
  centre_of(research_screen, "ID_BUT_BACK", &x, &y);
  handle_cursor(0, x, y);
  EXPECT_EQ(RESEARCH_DESCRIPTIONS[4], research_tooltip) << "another control keeps it";
  handle_cursor(0, 2, 2);  // the background picture, the first control
  EXPECT_TRUE(research_tooltip.empty());
  // On the battle screen the cursor leaves the research tooltip untouched, even over a point that
  // changes it on the research screen.
  screen_state = SCREEN_BATTLE;
  research_tooltip = "kept";
  handle_cursor(0, x, y);
  EXPECT_EQ("kept", research_tooltip);
}

}  // namespace
