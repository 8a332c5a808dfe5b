// The 200 ms tick: the frame-drawn gate, the battle step (income and its
// counters, castles, spell timers, the survival script, the help boxes), the
// frame-rate estimate and the damage sampling of the statistics graph.
#include "game/game_tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/game_stats.h"
#include "game/mission_setup.h"
#include "game/opponent.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "tests/game/side_records.h"

namespace {

// A running battle with nothing in it; the random draws all give 0, for
// which no random rule fires.
class GameTick : public ::testing::Test {
 protected:
  // Puts every global that the timer reads or writes back to one known state before each test, so
  // no test leans on what an earlier one left behind.
  void SetUp() override {
    screen_state = SCREEN_BATTLE;
    game_paused = false;
    game_result = RESULT_RUNNING;
    current_level = 0;
    // Phase 3 is where the loading test ends, after the second init, so these ticks do no loading
    // work.
    load_phase = 3;
    player_side = SideState{};
    player_side.castle_hp = player_side.castle_hp_max = 10000;
    player_side.castle_regen = 1;
    enemy_side = SideState{};
    enemy_side.side = 1;
    enemy_side.castle_hp = enemy_side.castle_hp_max = 10000;
    enemy_side.castle_regen = 1;
    opponent_ai.side = &enemy_side;
    player_army.clear();
    enemy_army.clear();
    info_boxes.boxes.clear();
    bonus_crate.state = CRATE_NONE;
    frames_since_tick = 0;
    fps_estimate = 0;
    load_ticks = 0;
    // The survival tests count down from this 300.
    survival_clock = 300;
    survival_step_counter = 0;
    mana_tick_counter = 0;
    science_tick_counter = 0;
    level_research_points = 0;
    // Clearing the sampling state here means a test's first tick has no earlier castle hit points
    // to compare with, as the sampling tests rely on.
    reset_damage_sampling();
    graph_tick_counter = 0;
    player_graph = DamageGraph{};
    enemy_graph = DamageGraph{};
    game_stats = GameStats{};
    protection_active = 0;
    forgetfulness_active = 0;
    protection_ticks = 0;
    forgetfulness_ticks = 0;
    research_home_guard = false;
    // The worked figures below come from these rates: 3 mines give 3 x 7 = 21 gold, 2 quarries
    // give 2 x 4 = 8 stone, and 2 temples give 2 x 2 = 4 mana.
    gold_per_mine = 7;
    stone_per_quarry = 4;
    mana_per_temple = 2;
    script_random_values(std::vector<int>(20000, 0));
  }
  void TearDown() override { script_random_values({}); }

  // A frame was drawn, then the timer comes.
  static void tick() {
    // The timer only acts once a frame has been drawn since the last tick, and it sets the flag
    // back to 0 itself.
    frame_drawn = 1;
    game_on_timer();
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
};

TEST_F(GameTick, WithoutADrawnFrameNothingMoves) {
  player_side.gold_mines = 3;
  enemy_side.gold_mines = 3;
  protection_active = 1;
  frames_since_tick = 7;
  fps_estimate = 33;
  graph_tick_counter = 5;
  previous_player_castle_hp = 9000;
  const SideState player_before = player_side;
  const SideState enemy_before = enemy_side;
  for (int i = 0; i < 3; ++i) {
    frame_drawn = 0;
    game_on_timer();
  }
  // Compares every byte of each side, so any field the gated timer touched would show.
  EXPECT_EQ(std::memcmp(&player_before, &player_side, sizeof player_side), 0);
  EXPECT_EQ(std::memcmp(&enemy_before, &enemy_side, sizeof enemy_side), 0);
  EXPECT_EQ(game_stats.ticks_played, 0);
  EXPECT_EQ(protection_ticks, 0);
  EXPECT_EQ(fps_estimate, 33);
  EXPECT_EQ(frames_since_tick, 7);
  EXPECT_EQ(graph_tick_counter, 5);
  EXPECT_EQ(previous_player_castle_hp, 9000);
  EXPECT_EQ(frame_drawn, 0);

  tick();
  EXPECT_EQ(game_stats.ticks_played, 1);
  // 3 gold mines x gold_per_mine 7 = 21, which is one tick's income.
  EXPECT_EQ(player_side.gold, 21);
  EXPECT_EQ(frame_drawn, 0) << "the tick waits for the next frame";
}

TEST_F(GameTick, LoadingTicksWaitWithoutLoadingPhaseOne) {
  load_phase = 3;
  ticks(5);
  EXPECT_EQ(load_ticks, 0);
  EXPECT_EQ(load_phase, 3);
}

TEST_F(GameTick, IncomeEveryTickManaFromTheSixthScienceFromTheEleventh) {
  player_side.gold_mines = 3;
  player_side.quarries = 2;
  player_side.temples = 2;
  player_side.science_centres = 3;
  game_result = RESULT_WON;  // a decided battle runs on until the screen changes
  for (int t = 1; t <= 21; ++t) {
    tick();
    EXPECT_EQ(game_stats.ticks_played, t);
    EXPECT_EQ(player_side.gold, 21 * t) << "tick " << t;
    EXPECT_EQ(player_side.stone, 8 * t) << "tick " << t;
    // Mana is paid on ticks 6, 11, 16 and 21; for example t = 16 gives (16 - 6) / 5 + 1 = 3
    // payments, or 12 mana.
    const int mana_payments = t < 6 ? 0 : (t - 6) / 5 + 1;
    EXPECT_EQ(player_side.mana, 4 * mana_payments) << "tick " << t;
    const int science_payments = t < 11 ? 0 : (t - 11) / 10 + 1;
    EXPECT_EQ(level_research_points, 3 * science_payments) << "tick " << t;
  }
  // A tick that finds the counter at its limit pays and sets it to 1, so after the payment on tick
  // 21 both counters read 1.
  EXPECT_EQ(mana_tick_counter, 1);
  EXPECT_EQ(science_tick_counter, 1);
}

TEST_F(GameTick, ManaRatesOfResearchCountForThePlayer) {
  player_side.temples = 3;
  mana_per_temple = 3;
  mana_tick_counter = 5;  // the counter runs on from an earlier battle
  tick();
  // 3 temples x a research rate of 3 = 9 mana, paid on the first tick because the counter already
  // stood at 5.
  EXPECT_EQ(player_side.mana, 9);
  EXPECT_EQ(mana_tick_counter, 1);
}

TEST_F(GameTick, LevelResearchPointsStopAtAHundred) {
  player_side.science_centres = 30;
  science_tick_counter = 10;
  // Each payment adds 30 (30 centres), so 90 + 30 is cut down to 100.
  const int expected[] = {30, 60, 90, 100, 100};
  for (int payment = 0; payment < 5; ++payment) {
    tick();
    EXPECT_EQ(level_research_points, expected[payment]) << "payment " << payment + 1;
    ticks(9);
  }
  // The loop ends nine ticks after a payment, so the next tick pays again and brings even a value
  // above the cap down to 100.
  level_research_points = 150;
  tick();
  EXPECT_EQ(level_research_points, 100);
}

// Each castle by its own maximum (9000 and 12000) and regeneration (3 and 5).
TEST_F(GameTick, CastlesRegainAndStayBelowTheirMaximum) {
  player_side.castle_hp_max = 9000;
  player_side.castle_regen = 3;
  enemy_side.castle_hp_max = 12000;
  enemy_side.castle_regen = 5;
  struct CastleCase {
    bool home_guard;
    int player_hp;
    int player_after;
    int enemy_hp;
    int enemy_after;
  };
  // The player's castle regains 3 only with the home guard, while the opponent's always regains 5.
  // A value over the maximum is pulled down to it, and 8999 + 3 stops at 9000.
  const CastleCase cases[] = {
      {false, 8000, 8000, 8000, 8005},
      {false, 9500, 9000, 12500, 12000},
      {true, 8000, 8003, 12000, 12000},
      {true, 8999, 9000, 11998, 12000},
  };
  for (const CastleCase& c : cases) {
    research_home_guard = c.home_guard;
    player_side.castle_hp = c.player_hp;
    enemy_side.castle_hp = c.enemy_hp;
    tick();
    EXPECT_EQ(player_side.castle_hp, c.player_after) << c.home_guard << " " << c.player_hp;
    EXPECT_EQ(enemy_side.castle_hp, c.enemy_after) << c.home_guard << " " << c.enemy_hp;
  }
  research_home_guard = false;
}

// Each side's soldier at the other side's wall and castle, as the battle
// frame's contact pass leaves it: one tick wears that wall by 0.01 or takes
// the soldier's damage (37 and 32 at the smithy levels 4 and 5) off that
// castle, and the soldier's own side keeps its wall and castle. The
// opponent's castle regains its 5 on every tick; the player's, without the
// home guard, nothing. The opponent has nothing to spend on walls.
TEST_F(GameTick, EachSidesSoldierWearsTheOtherSidesWallAndCastle) {
  const struct {
    const char* name;
    int side;
    int state;
    float player_wall;
    float enemy_wall;
    int player_castle;
    int enemy_castle;
  } cases[] = {
      {"player's soldier at the opponent's wall", 0, UNIT_AT_WALL, 2.5f, 1.79f, 7100, 9605},
      {"opponent's soldier at the player's wall", 1, UNIT_AT_WALL, 2.49f, 1.8f, 7100, 9605},
      {"player's soldier at the opponent's castle", 0, UNIT_AT_CASTLE, 2.5f, 1.8f, 7100, 9600 - 37 + 5},
      {"opponent's soldier at the player's castle", 1, UNIT_AT_CASTLE, 2.5f, 1.8f, 7100 - 32, 9605},
  };
  research_fortification = false;
  enemy_caustic = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same side records, so the expected walls and castles differ from
    // the starting 2.5, 1.8, 7100 and 9600 only by this one tick.
    side_records::set_apart();
    enemy_side.gold = enemy_side.stone = enemy_side.mana = 0;
    player_army.clear();
    enemy_army.clear();
    Army& army = c.side == 0 ? player_army : enemy_army;
    army.add_unit(c.side == 0 ? UNIT_LIGHT : UNIT_SKELETON);
    army.units[0].state = c.state;
    tick();
    EXPECT_FLOAT_EQ(c.player_wall, player_side.wall_height);
    EXPECT_FLOAT_EQ(c.enemy_wall, enemy_side.wall_height);
    EXPECT_EQ(c.player_castle, player_side.castle_hp);
    EXPECT_EQ(c.enemy_castle, enemy_side.castle_hp);
  }
}

TEST_F(GameTick, OpponentPlaysEveryRunningTick) {
  enemy_side.gold_mines = 2;
  ticks(3);
  // The opponent's income uses the same rate: 3 ticks x 2 mines x 7 gold = 42.
  EXPECT_EQ(enemy_side.gold, 42);
}

TEST_F(GameTick, ProtectionEndsOnItsThirtiethTickAndForgetfulnessOnItsHundredTwentieth) {
  protection_active = 1;
  forgetfulness_active = 1;
  for (int t = 1; t <= 120; ++t) {
    if (t == 12) protection_active = 1;  // cast again: the count goes on
    tick();
    // The tick that brings a count to its limit sets both the flag and the count back to 0, so
    // tick 30 already shows 0.
    EXPECT_EQ(protection_active, t < 30 ? 1 : 0) << "tick " << t;
    EXPECT_EQ(protection_ticks, t < 30 ? t : 0) << "tick " << t;
    EXPECT_EQ(forgetfulness_active, t < 120 ? 1 : 0) << "tick " << t;
    EXPECT_EQ(forgetfulness_ticks, t < 120 ? t : 0) << "tick " << t;
  }
}

TEST_F(GameTick, APausedBattleGainsNothingButIsSampled) {
  game_paused = true;
  player_side.gold_mines = 3;
  enemy_side.gold_mines = 3;
  protection_active = 1;
  frames_since_tick = 10;
  // The first tick turns the 10 frames into an estimate, and the twentieth count, reached on tick
  // 21, takes one graph sample even while paused.
  ticks(21);
  EXPECT_EQ(game_stats.ticks_played, 0);
  EXPECT_EQ(player_side.gold, 0);
  EXPECT_EQ(enemy_side.gold, 0);
  EXPECT_EQ(protection_ticks, 0);
  EXPECT_EQ(mana_tick_counter, 0);
  EXPECT_EQ(fps_estimate, 0) << "no frame between the later ticks";
  EXPECT_EQ(player_graph.samples.size(), 1u);
  EXPECT_EQ(enemy_graph.samples.size(), 1u);
}

TEST_F(GameTick, FrameRateIsFourTimesTheFramesSinceTheLastTick) {
  screen_state = SCREEN_MAIN_MENU;
  frames_since_tick = 15;
  tick();
  // 15 frames x 4 = 60; the count is cleared so the next estimate starts from 0.
  EXPECT_EQ(fps_estimate, 60);
  EXPECT_EQ(frames_since_tick, 0);
  frames_since_tick = 3;
  tick();
  EXPECT_EQ(fps_estimate, 12);
}

// The castles lose hit points between ticks, as the battle frames make them.
class DamageSampling : public GameTick {
 protected:
  void SetUp() override {
    GameTick::SetUp();
    game_paused = true;  // no regeneration: only the frames change the castles
    player_side.castle_hp = 5000;
    enemy_side.castle_hp = 8000;
  }
  // The losses are made before the tick so that the tick sees them as damage since the last one.
  void hit_and_tick(int player_loss, int enemy_loss) {
    player_side.castle_hp -= player_loss;
    enemy_side.castle_hp -= enemy_loss;
    tick();
  }
};

TEST_F(DamageSampling, EverySecondTickBooksTheLossesAndEveryTwentiethSamples) {
  tick();  // the first tick has nothing to compare with
  EXPECT_EQ(player_graph.total, 0);
  for (int t = 2; t <= 20; ++t) hit_and_tick(4, 10);
  // After tick 20 the totals hold 18 losses from each side. The player's graph counts the opponent
  // castle's losses (18 x 10 = 180), and the opponent's graph counts the player castle's losses
  // (18 x 4 = 72).
  EXPECT_EQ(player_graph.total, 180) << "ticks 2 to 19 booked, tick 20 not yet";
  EXPECT_EQ(enemy_graph.total, 72);
  EXPECT_TRUE(player_graph.samples.empty());
  hit_and_tick(4, 10);
  // Tick 21 books the remaining losses and samples the running total, which is 20 x 10 = 200.
  EXPECT_EQ(player_graph.samples, std::vector<int>{200});
  EXPECT_EQ(enemy_graph.samples, std::vector<int>{80});
  for (int t = 22; t <= 41; ++t) hit_and_tick(4, 10);
  // Samples are running totals and not amounts per interval, so the second one, on tick 41, is
  // 400.
  EXPECT_EQ(player_graph.samples, (std::vector<int>{200, 400}));
  EXPECT_EQ(enemy_graph.samples, (std::vector<int>{80, 160}));
}

TEST_F(DamageSampling, ANegativeTotalIsSampledAsZero) {
  tick();
  for (int t = 2; t <= 21; ++t) hit_and_tick(-5, 10);  // the player's castle heals
  // Healing of 5 a tick would make the total -100, so both the sample and the total are set to 0.
  EXPECT_EQ(enemy_graph.samples, std::vector<int>{0});
  EXPECT_EQ(enemy_graph.total, 0);
  EXPECT_EQ(player_graph.samples, std::vector<int>{200});
}

TEST_F(DamageSampling, OtherScreensDelayTheSampleToTheFirstBattleTick) {
  screen_state = SCREEN_STATISTICS;
  ticks(30);
  EXPECT_TRUE(player_graph.samples.empty());
  // The counter keeps counting on other screens, and the first battle tick that finds it past 20
  // samples and sets it back to 1.
  EXPECT_EQ(graph_tick_counter, 30);
  screen_state = SCREEN_BATTLE;
  tick();
  EXPECT_EQ(player_graph.samples.size(), 1u);
  EXPECT_EQ(graph_tick_counter, 1);
}

// The last ticks of a battle leave the castles at 4996 and 7990 and their
// losses of the last tick booked but not yet in the totals; the level start
// forgets both.
TEST_F(DamageSampling, ANewLevelsStartingHitPointsAreNoDamage) {
  tick();
  hit_and_tick(4, 10);
  player_side.castle_hp = 20000;
  enemy_side.castle_hp = 99000;
  // After this, the jump to 20000 and 99000 and the 4996 and 7990 loss still waiting to be booked
  // both count as no damage.
  reset_damage_sampling();  // the level start
  tick();
  tick();
  EXPECT_EQ(player_graph.total, 0);
  EXPECT_EQ(enemy_graph.total, 0);
  hit_and_tick(0, 30);
  tick();
  // Only the 30 taken from the opponent's castle after the reset is booked, and it goes into the
  // player's graph.
  EXPECT_EQ(player_graph.total, 30);
  EXPECT_EQ(enemy_graph.total, 0);
}

TEST_F(GameTick, SurvivalLevelOverAWholeRun) {
  current_level = 4;
  player_side.castle_hp = player_side.castle_hp_max = 20000;
  enemy_side.castle_hp = enemy_side.castle_hp_max = 99000;
  std::vector<std::pair<int, int>> opponent_gifts;  // clock, gold
  int player_gifts = 0;
  int clock_at_player_gift = -1;
  for (int t = 1; t <= 1600; ++t) {
    const int enemy_gold = enemy_side.gold;
    const int player_gold = player_side.gold;
    tick();
    ASSERT_GE(survival_clock, 0) << "tick " << t;
    // The clock drops by one on ticks 6, 11, 16 and so on, and stops at 0; for example t = 11
    // gives 300 - 2 = 298.
    const int expected_clock = t < 6 ? 300 : std::max(0, 300 - ((t - 6) / 5 + 1));
    ASSERT_EQ(survival_clock, expected_clock) << "tick " << t;
    if (enemy_side.gold != enemy_gold) opponent_gifts.emplace_back(survival_clock, enemy_side.gold - enemy_gold);
    if (player_side.gold != player_gold) {
      ++player_gifts;
      clock_at_player_gift = survival_clock;
      // The player has no mines here, so any rise in gold comes from the single gift.
      EXPECT_EQ(player_side.gold - player_gold, 3000);
    }
  }
  // Each gift is listed with the clock value as it reads after the tick that paid it.
  const std::vector<std::pair<int, int>> expected = {{190, 2000}, {170, 4000}, {150, 3000}, {100, 3000}, {80, 2000},
                                                     {70, 4000},  {60, 1500},  {30, 3500},  {15, 8000}};
  EXPECT_EQ(opponent_gifts, expected);
  EXPECT_EQ(player_gifts, 1);
  EXPECT_EQ(clock_at_player_gift, 250);
  ASSERT_EQ(player_army.units.size(), 1u);
  EXPECT_EQ(player_army.units[0].type, UNIT_ARCHER);
  EXPECT_EQ(game_stats.units_made, 1);
  ASSERT_EQ(info_boxes.boxes.size(), 2u);
  EXPECT_EQ(info_boxes.boxes[0].text,
            "Král Ardemar ze sousedního království \n ti jako pomoc posílá 1 odíl \n lučišníků.");
  EXPECT_EQ(info_boxes.boxes[1].text, "Král Ardemar ti posílá jako pomoc \n 3000 zlata.");
  EXPECT_EQ(info_boxes.boxes[0].remaining_ms, 4000);
  EXPECT_EQ(info_boxes.boxes[1].remaining_ms, 4000);
}

TEST_F(GameTick, SurvivalClockRunsOnlyOnItsLevel) {
  current_level = 3;
  ticks(100);
  EXPECT_EQ(survival_clock, 300);
}

TEST_F(GameTick, HelpBoxesOfTheFirstLevels) {
  struct Box {
    int level;
    int ticks_played;
    const char* text;
  };
  const Box expected[] = {
      {0, 50, "Info : \n -------------- \n Použitím kláves F2, F3, F4 můžeš \n přepínat pohledy."},
      {0, 130, "Info : \n -------------- \n Použitím klávesy F5 můžeš zjistit \n aktuální FPS."},
      {2, 20, "Info : \n -------------- \n Od tohoto kola múžeš používat kouzla.\n Kouzla se zobrazují dole."},
      {2, 60, "Info : \n -------------- \n Pro rychlé použití kouzla Přidání \n surovin, použij klávesu A."},
  };
  for (int level : {0, 1, 2, 3, 5}) {
    // Calling SetUp again gives each level a fresh battle inside this one test.
    SetUp();
    current_level = level;
    std::vector<Box> seen;
    for (int t = 1; t <= 150; ++t) {
      const std::size_t before = info_boxes.boxes.size();
      tick();
      for (std::size_t i = before; i < info_boxes.boxes.size(); ++i) {
        // Only the tick is kept, and the text is checked against info_boxes afterwards. Both lists
        // start empty after SetUp, so the k-th box seen is box k.
        seen.push_back({level, game_stats.ticks_played, nullptr});
        EXPECT_EQ(info_boxes.boxes[i].remaining_ms, 5000);
      }
    }
    std::size_t k = 0;
    for (const Box& box : expected) {
      if (box.level != level) continue;
      ASSERT_LT(k, seen.size()) << "level " << level;
      EXPECT_EQ(seen[k].ticks_played, box.ticks_played) << "level " << level;
      EXPECT_EQ(info_boxes.boxes[k].text, box.text) << "level " << level;
      ++k;
    }
    EXPECT_EQ(seen.size(), k) << "level " << level;
  }
}

}  // namespace
