// The campaign on the test builds of the game, whose battles are decided at a
// castle's first blow, driven only by clicks and keys under X: a won battle
// books the next level and the points in the progress files, a research item
// bought stays bought in the next run, a lost battle books nothing, and the
// last level's victory plays the outro.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "game/battle_outcome.h"
#include "game/prices.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "tests/e2e/game_driver.h"
#include "tests/game/flag_digits.h"

using namespace game_driver;
using test_support::read_file;
using test_support::write_file;

namespace {

// Research points of a progress file with all twelve items still for sale.
std::string research_file(int points, const std::string& available = "111111111111") {
  return std::to_string(points) + "\n" + flag_digits::file(available);
}

// When a battle was decided and when the statistics screen came, watched from
// a thread of its own every 10 ms while the test clicks.
class DecisionClock {
 public:
  explicit DecisionClock(const GameProgram& game)
      : watcher([this, &game] {
          while (!stop && statistics_ms < 0) {
            if (decided_ms < 0 && game.battle_result() != RESULT_RUNNING) decided_ms = elapsed_ms();
            if (decided_ms >= 0 && game.screen() == SCREEN_STATISTICS) statistics_ms = elapsed_ms();
            sleep_ms(10);
          }
        }) {}
  ~DecisionClock() {
    stop = true;
    watcher.join();
  }
  // Seconds from the decision to the statistics screen; -1 until both came.
  double seconds() const { return statistics_ms < 0 ? -1.0 : (statistics_ms - decided_ms) / 1000.0; }

 private:
  long long elapsed_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  }
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::atomic<bool> stop{false};
  std::atomic<long long> decided_ms{-1};
  std::atomic<long long> statistics_ms{-1};
  std::thread watcher;
};

class Campaign : public GameTest {
 protected:
  explicit Campaign(const std::string& program, int width = WIDTH, int height = HEIGHT,
                    const std::string& settings = shipped_game_settings())
      : GameTest(program, width, height, settings) {}

  void SetUp() override {
    GameTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(write_file(file("Data/data2.txt"), research_file(STARTING_POINTS)));
  }

  // From the main menu into the battle of a level button, past its briefing.
  void start_battle(int button) {
    open_level_select();
    game->click(layout("menu_vyber.men"), "ID_BUTTON" + std::to_string(button));
    ASSERT_TRUE(game->wait_for_screen(SCREEN_BATTLE));
    ASSERT_EQ(button - 1, game->level());
    game->click(layout("menu_uvod.men"), "ID_BUTTON1");
    ASSERT_FALSE(game->paused());
  }

  // Light soldiers bought on the HUD as the gold allows, until the battle is
  // decided. No science centre is bought, so the battle earns no research
  // points and a booked victory adds the level's bonus alone. A click buys one unless the plague (a random event from
  // the fourth mission on) blocks unit purchases at that moment.
  void buy_soldiers_until_decided() {
    const Layout hud = layout("menu_hra.men");
    while (game->battle_result() == RESULT_RUNNING) {
      const auto affordable = [&] {
        const SideState player = game->player();
        return player.gold >= scaled_cost(UNIT_OFFERS[0].gold_base, total_units(player));
      };
      if (!wait_until([&] { return affordable() || game->battle_result() != RESULT_RUNNING; })) break;
      if (game->battle_result() != RESULT_RUNNING) break;
      const bool blocked_before = game->unit_purchase_blocked();
      const int before = game->stats().units_made;
      game->click(hud, "ID_JED1");
      if (!blocked_before && !game->unit_purchase_blocked()) {
        EXPECT_EQ(before + 1, game->stats().units_made);
      }
      ASSERT_LT(game->stats().units_made, 40) << "castles " << game->player().castle_hp << " and "
                                              << game->enemy().castle_hp << ": soldiers never reach the castle";
    }
  }

  // The decided battle fades to the statistics screen.
  void expect_statistics(int result) {
    ASSERT_TRUE(wait_until([&] { return game->battle_result() != RESULT_RUNNING; }))
        << "castles " << game->player().castle_hp << " and " << game->enemy().castle_hp << ", units made "
        << game->stats().units_made << ", killed " << game->stats().units_killed;
    EXPECT_EQ(result, game->battle_result());
    ASSERT_TRUE(game->wait_for_screen(SCREEN_STATISTICS));
  }

  static constexpr int STARTING_POINTS = 300;
};

class CampaignWon : public Campaign {
 protected:
  CampaignWon() : Campaign(Dravik1_quick_win) {}
};

// What a player with a graphics card picks: a window of 800 x 600, the finest
// detail and anisotropic filtering on.
class CampaignWonFinestFilters : public Campaign {
 protected:
  CampaignWonFinestFilters() : Campaign(Dravik1_quick_win, 800, 600, "[SETGFX]\ngfx=3\nanisotropic=1\n") {}
};

class CampaignLost : public Campaign {
 protected:
  CampaignLost() : Campaign(Dravik1_quick_loss) {}
};

TEST_F(CampaignWon, AVictoryUnlocksTheNextLevelAndABoughtItemStaysBought) {
  set_progress("100000000000");
  start_to_menu();
  start_battle(1);
  buy_soldiers_until_decided();
  expect_statistics(RESULT_WON);
  EXPECT_EQ(0, game->memory_int("level_research_points")) << "points earned without a science centre";
  game->press("Return");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_LEVEL_SELECT));
  const int points = STARTING_POINTS + RESEARCH_BONUS[0];  // no crate falls on the first level
  EXPECT_EQ(flag_digits::file("110000000000"), read_file(file("Data/data1.txt")));
  EXPECT_EQ(research_file(points), read_file(file("Data/data2.txt")));
  expect_enabled_level_buttons(2);

  // The research screen: gold mining bought by its button.
  game->click(layout("menu_vyber.men"), "ID_BUT_VYZ");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_RESEARCH));
  const Layout research = layout("menu_vyz.men");
  game->click(research, "ID_BUTTON" + std::to_string(RESEARCH_GOLD_MINING + 1));
  const int left = points - RESEARCH_COST[RESEARCH_GOLD_MINING];
  EXPECT_EQ(research_file(left, "111111011111"), read_file(file("Data/data2.txt")));
  game->click(research, "ID_BUT_BACK");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_LEVEL_SELECT));
  game->click(layout("menu_vyber.men"), "ID_BUT_BACK");
  quit_and_check();

  // The next run starts with both: two levels open, the item no longer for sale.
  ASSERT_TRUE(write_file(file("cerr.txt"), ""));
  start_to_menu();
  EXPECT_EQ(left, game->player().research_points);
  EXPECT_EQ(7 + 1, game->memory_int("gold_per_mine")) << "the bought item's effect";
  open_level_select();
  expect_enabled_level_buttons(2);
  game->click(layout("menu_vyber.men"), "ID_BUT_VYZ");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_RESEARCH));
  game->click(research, "ID_BUTTON" + std::to_string(RESEARCH_GOLD_MINING + 1));
  EXPECT_EQ(left, game->player().research_points) << "a bought item's button is disabled";
  EXPECT_EQ(research_file(left, "111111011111"), read_file(file("Data/data2.txt")));
  game->click(research, "ID_BUT_BACK");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_LEVEL_SELECT));
  game->click(layout("menu_vyber.men"), "ID_BUT_BACK");
  quit_and_check();
}

TEST_F(CampaignWon, WinningTheLastLevelPlaysTheOutroAndUnlocksNothing) {
  set_progress("111111111111");
  start_to_menu();
  start_battle(LEVEL_COUNT);
  buy_soldiers_until_decided();
  expect_statistics(RESULT_WON);
  EXPECT_EQ(0, game->memory_int("level_research_points")) << "points earned without a science centre";
  // A research crate may fall on this level while the soldiers march: its
  // points are the player's already.
  const int points = game->player().research_points;
  EXPECT_GE(points, STARTING_POINTS);
  game->press("Return");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_OUTRO));
  EXPECT_EQ(flag_digits::file("111111111111"), read_file(file("Data/data1.txt"))) << "written again, unchanged";
  EXPECT_EQ(research_file(points), read_file(file("Data/data2.txt"))) << "no bonus after the last level";
  game->press("Escape");
  quit_and_check();
}

// The decided battle's fade reaches the statistics after its 3.3 s on the
// clock, and ENTER there leads on to the level select. The fade follows the
// clock whatever the frame rate, so a slower machine only lengthens it: it
// takes no less than 2 s, where a fade at ENTER's speed would take 0.33 s.
TEST_F(CampaignWonFinestFilters, AVictoryReachesTheStatisticsAndEnterTheLevelSelect) {
  set_progress("100000000000");
  start_to_menu();
  start_battle(1);
  const DecisionClock clock(*game);
  buy_soldiers_until_decided();
  expect_statistics(RESULT_WON);
  ASSERT_TRUE(wait_until([&] { return clock.seconds() >= 0.0; }));
  std::cout << "the decided battle reached the statistics after " << clock.seconds() << " s\n";
  RecordProperty("decision_to_statistics_ms", static_cast<int>(clock.seconds() * 1000.0));
  EXPECT_GE(clock.seconds(), 2.0) << "the fade after the decision is too quick";
  game->press("Return");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_LEVEL_SELECT));
  EXPECT_EQ(flag_digits::file("110000000000"), read_file(file("Data/data1.txt")));
  game->click(layout("menu_vyber.men"), "ID_BUT_BACK");
  quit_and_check();
}

TEST_F(CampaignLost, ALostBattleBooksNothing) {
  set_progress("100000000000");
  start_to_menu();
  start_battle(1);
  expect_statistics(RESULT_LOST);
  game->press("Return");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_LEVEL_SELECT));
  expect_progress_kept();
  expect_enabled_level_buttons(1);
  game->click(layout("menu_vyber.men"), "ID_BUT_BACK");
  quit_and_check();
  expect_progress_kept();
}

}  // namespace
