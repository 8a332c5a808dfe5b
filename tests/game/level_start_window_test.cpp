// The level start as the player reaches it: the level select's click, made
// through the X server, reaches the game from the window procedure between
// frames, where no GL context is current. What the battle before leaves (its
// fog, the hovered HUD button and its caption) must not show on the next level.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/gui/gui_button.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/hud.h"
#include "game/mission_setup.h"
#include "game/mouse_input.h"
#include "game/research.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/weather.h"
#include "tests/support/gui_hover.h"
#include "tests/support/windowed_game.h"

namespace {

const char* const ALL_LEVELS_OPEN = "1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n";

class LevelStartInTheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    game = std::make_unique<test_support::WindowedGame>(ALL_LEVELS_OPEN);
    ASSERT_TRUE(game->ok()) << "the game did not load in its window";
    game->press("Escape");  // the logos give way to the main menu
    ASSERT_EQ(SCREEN_MAIN_MENU, screen_state);
    ASSERT_TRUE(game->click(main_menu_screen, "ID_BUTTON1"));
    ASSERT_EQ(SCREEN_LEVEL_SELECT, screen_state);
  }

  // From the level select: the level's button, then the briefing's start button.
  void start_battle(int level) {
    const std::string button = "ID_BUTTON" + std::to_string(level + 1);
    ASSERT_TRUE(game->click(level_select_screen, button.c_str()));
    ASSERT_EQ(SCREEN_BATTLE, screen_state);
    ASSERT_EQ(level, current_level);
    ASSERT_TRUE(game->run_frames(10));  // the briefing
    ASSERT_TRUE(game->click(briefing_screen, "ID_BUTTON1"));
    ASSERT_FALSE(game_paused);
  }
  // The briefing's main-menu button, then the main menu's first button.
  void briefing_to_level_select() {
    ASSERT_TRUE(game_paused);
    ASSERT_TRUE(game->click(briefing_screen, "ID_BUTTON3"));
    ASSERT_TRUE(game->click(main_menu_screen, "ID_BUTTON1"));
    ASSERT_EQ(SCREEN_LEVEL_SELECT, screen_state);
  }
  // The panel's Menu button opens the briefing.
  void leave_battle() {
    ASSERT_TRUE(game->click(hud_screen, "ID_BUT_LISTA"));
    briefing_to_level_select();
  }

  std::unique_ptr<test_support::WindowedGame> game;
};

float gl_fog_density() {
  GLfloat density = 0.0f;
  glGetFloatv(GL_FOG_DENSITY, &density);
  return density;
}

// The frame just drawn, before its buffers are swapped, shows the battle: it
// drew the battle screen, and more than half the row across the middle of the
// window is not the black it was cleared to.
bool battle_shown() {
  if (last_drawn_screen != SCREEN_BATTLE) return false;
  std::vector<unsigned char> row(static_cast<std::size_t>(screen_width) * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, screen_height / 2, screen_width, 1, GL_RGB, GL_UNSIGNED_BYTE, row.data());
  int lit = 0;
  for (std::size_t i = 0; i < row.size(); i += 3) lit += row[i] + row[i + 1] + row[i + 2] > 30;
  return lit > screen_width / 2;
}

// The weather of a battle on level index 7 asks for fog (the tick's random
// draw stands in for by the test); the fog is drawn within 100 frames of the
// weather turning to it, the time its fade needs to show. A kind is never cut
// short, so a kind the ticks drew before (a storm fading out over hundreds of
// frames) goes first. The request is made again before every frame: the
// ticks between frames draw their own weather now and then, the more often
// the slower the frames, and that one must not take the fog's place.
void expect_fog_drawn(test_support::WindowedGame& game) {
  bool fog_drawn = false;
  int fog_from = -1;  // the frame in which the weather turned to fog
  game.probe = [&](bool before) {
    if (before) weather.next_mode = WEATHER_FOG_A;
    if (!before && fog_from < 0 && weather.mode == WEATHER_FOG_A) fog_from = game.frames();
    if (!before && glIsEnabled(GL_FOG) && gl_fog_density() > 0.005f) fog_drawn = true;
  };
  ASSERT_TRUE(game.run_until([&] { return fog_drawn || (fog_from >= 0 && game.frames() > fog_from + 100); }));
  game.probe = nullptr;
  EXPECT_TRUE(fog_drawn) << "no fog on level index 7";
}

TEST_F(LevelStartInTheWindow, FogOfABattleBeforeNeverShowsOnMissionsTenToTwelveAndComesBackBelow) {
  for (int mission : {10, 11, 12}) {
    SCOPED_TRACE(mission);
    start_battle(7);
    expect_fog_drawn(*game);
    leave_battle();

    int battle_frames = 0;
    int fog_frames = 0;
    game->probe = [&](bool before) {
      if (screen_state != SCREEN_BATTLE) return;
      if (!before && battle_shown()) ++battle_frames;
      if (glIsEnabled(GL_FOG)) ++fog_frames;
    };
    start_battle(mission - 1);
    ASSERT_TRUE(game->run_frames(120));
    game->probe = nullptr;
    EXPECT_GE(battle_frames, 120) << "frames that showed the battle";
    EXPECT_EQ(0, fog_frames) << "probes in fog, of " << battle_frames << " battle frames";
    EXPECT_EQ(0, fog_enabled);
    EXPECT_EQ(0, fog_wanted);
    leave_battle();
  }
  start_battle(7);
  expect_fog_drawn(*game);
}

// The hovered unit button and its caption, kept while the battle is paused,
// stay in that battle: the next level's briefing shows neither. The Menu
// button leaves with the caption kept and the panel button hovered; ESC
// leaves with the unit button itself hovered (its price hint would show
// wherever the next level shows that button).
TEST_F(LevelStartInTheWindow, TheHoveredButtonAndItsCaptionStayInTheirBattle) {
  const struct {
    const char* button;
    const char* caption;
    bool leave_by_escape;
    int next_level;
  } cases[] = {
      {"ID_JED5", "Koupit mága ", false, 1},
      {"ID_JED1", "Koupit lehkou jednotku ", true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    start_battle(8);
    game->point_at(hud_screen, c.button);
    ASSERT_TRUE(game->run_frames(5));
    ASSERT_EQ(c.caption, hud_tooltip);
    if (c.leave_by_escape) {
      game->press("Escape");
      ASSERT_TRUE(game_paused) << "ESC opens the briefing";
      ASSERT_TRUE(static_cast<GuiButton*>(hud_screen.get_control(c.button))->hover);
      briefing_to_level_select();
    } else {
      leave_battle();
    }
    ASSERT_EQ(c.caption, hud_tooltip) << "kept while the battle is paused";

    int briefing_frames = 0;
    int hovered_frames = 0;
    game->probe = [&](bool before) {
      if (before || screen_state != SCREEN_BATTLE) return;
      if (battle_shown()) ++briefing_frames;
      if (!hud_tooltip.empty() || test_support::any_button_hovered(hud_screen)) ++hovered_frames;
    };
    const std::string level_button = "ID_BUTTON" + std::to_string(c.next_level + 1);
    ASSERT_TRUE(game->click(level_select_screen, level_button.c_str()));
    ASSERT_TRUE(game_paused);
    ASSERT_TRUE(game->run_frames(30));
    game->probe = nullptr;
    EXPECT_GE(briefing_frames, 30) << "frames that showed the battle under its briefing";
    EXPECT_EQ(0, hovered_frames) << "briefing frames with a hovered HUD button or its caption";
    briefing_to_level_select();
  }
}

// The pointer alone, without a click, names what lies under it as the frames
// read it: the level select's research button, then each research item's
// description.
TEST_F(LevelStartInTheWindow, ThePointerAloneNamesTheResearchButtonAndEachItem) {
  game->point_at(level_select_screen, "ID_BUT_VYZ");
  EXPECT_TRUE(research_hover);
  ASSERT_TRUE(game->click(level_select_screen, "ID_BUT_VYZ"));
  ASSERT_EQ(SCREEN_RESEARCH, screen_state);
  for (int n : {1, 7, 12}) {
    const std::string id = "ID_BUTTON" + std::to_string(n);
    game->point_at(research_screen, id.c_str());
    EXPECT_EQ(RESEARCH_DESCRIPTIONS[n - 1], research_tooltip) << id;
  }
}

}  // namespace
