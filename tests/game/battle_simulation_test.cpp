// Whole battles run headless with the real assets: the game loads as it does
// at start, the level starts as the level-select button starts it, and then
// the battle runs on the game's own frame (the draw callback: the battle
// scene in its order, contacts, motion, missiles, castle hits, gates,
// fireballs, the decision, then the news and the HUD) and its own 200 ms
// tick (game_on_timer), five frames per tick at 25 frames per second, with a
// fixed seed. The millisecond clock and the high-resolution counter are
// simulated, so the frame rate, the spells and the timers follow simulated
// time. The player either does nothing or clicks the two soldier buttons of
// the HUD on every tick; both armies and the opponent play. A battle ends
// when the game leaves the battle screen (the fade after the decision) or
// after ten simulated minutes. Every frame and tick checks that the unit
// counters equal the units still counted alive and that no stock goes
// negative; at the end a report tells how the battle went.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/random.h"
#include "engine/platform/clock.h"
#include "game/army.h"
#include "game/battle_outcome.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/level_start.h"
#include "game/mission_setup.h"
#include "game/opponent.h"
#include "game/program_entry.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "tests/support/hud_click.h"
#include "tests/support/loaded_game.h"

namespace {

// A small window: the rules do not depend on its size, the drawing cost does.
constexpr int WIDTH = 256;
constexpr int HEIGHT = 192;
constexpr unsigned SEED = 20240601;
constexpr int FRAME_MS = 40;  // 25 frames per second
constexpr int FRAMES_PER_TICK = 5;
constexpr int TICKS_PER_MINUTE = 300;
constexpr int MINUTES = 10;
// The report shows the castles every ten seconds.
constexpr int TICKS_PER_SAMPLE = 50;
// Frames of the briefing before the player closes it: the frame timer has
// settled on the frame rate by then, as in the game.
constexpr int BRIEFING_FRAMES = 50;

// The simulated clocks: milliseconds, and the high-resolution counter in
// milliseconds too.
std::uint32_t simulated_ms = 5000000;

void install_simulated_clocks() {
  platform::set_test_millisecond_clock([] { return simulated_ms; });
  platform::set_test_performance_counter([] { return static_cast<std::int64_t>(simulated_ms); }, 1000);
}

void remove_simulated_clocks() {
  platform::set_test_millisecond_clock({});
  platform::set_test_performance_counter({}, 0);
}

// One kind of unit: its type on each side and the counter that counts it.
struct Kind {
  const char* name;
  int types[2];
  int SideState::*counter;
  bool counted_down;  // a dying unit leaves the counter (monsters stay counted)
};
const Kind KINDS[] = {
    {"light", {UNIT_LIGHT, UNIT_SKELETON}, &SideState::light_count, true},
    {"heavy", {UNIT_HEAVY, UNIT_HEAVY_ENEMY}, &SideState::heavy_count, true},
    {"archer", {UNIT_ARCHER, UNIT_ARCHER_ENEMY}, &SideState::archer_count, true},
    {"catapult", {UNIT_CATAPULT, UNIT_CATAPULT_ENEMY}, &SideState::catapult_count, true},
    {"mage", {UNIT_MAGE, UNIT_MAGE_ENEMY}, &SideState::mage_count, true},
    {"monster", {UNIT_TROLL, UNIT_DEVIL}, &SideState::monster_count, false},
};
constexpr int KIND_COUNT = sizeof KINDS / sizeof KINDS[0];

Army& army_of(int side) { return side == 0 ? player_army : enemy_army; }

// Records of the kind: the counted ones (alive, not yet fading; every one
// for the monsters) and all that were ever made in this battle.
int counted_units(int side, const Kind& kind) {
  int n = 0;
  for (const Unit& u : army_of(side).units)
    if (u.type == kind.types[side] && (!kind.counted_down || (u.alive && u.death_phase < 2))) ++n;
  return n;
}

int units_made(int side, const Kind& kind) {
  int n = 0;
  for (const Unit& u : army_of(side).units) n += u.type == kind.types[side] ? 1 : 0;
  return n;
}

int living_units(int side) {
  int n = 0;
  for (const Unit& u : army_of(side).units) n += u.alive && u.death_phase == 0 ? 1 : 0;
  return n;
}

// What is wrong with the sides now; empty when nothing is.
std::string faults(bool after_frame) {
  std::ostringstream out;
  for (int side = 0; side < 2; ++side) {
    const SideState& s = side_record(side);
    const char* who = side == 0 ? "player" : "opponent";
    for (const Kind& kind : KINDS) {
      const int counted = counted_units(side, kind);
      if (s.*kind.counter != counted)
        out << who << " " << kind.name << " counter " << s.*kind.counter << " but " << counted << " units; ";
    }
    const struct {
      const char* name;
      int value;
    } stocks[] = {
        {"gold", s.gold},
        {"stone", s.stone},
        {"mana", s.mana},
        {"gold mines", s.gold_mines},
        {"quarries", s.quarries},
        {"temples", s.temples},
        {"science centres", s.science_centres},
        {"smithy", s.smithy_level},
        {"armoury", s.armoury_level},
        {"range", s.range_level},
        {"workshop", s.workshop_level},
        {"research points", s.research_points},
    };
    for (const auto& stock : stocks)
      if (stock.value < 0) out << who << " " << stock.name << " " << stock.value << "; ";
    // A unit at a wall may take it below 0 in a tick; the next contact pass
    // of the frame sets it to 0.
    if ((after_frame && s.wall_height < 0.0f) || s.wall_height < -0.5f || s.wall_height > 4.0f)
      out << who << " wall " << s.wall_height << "; ";
  }
  if (level_research_points < 0 || level_research_points > 100)
    out << "level research points " << level_research_points << "; ";
  return out.str();
}

// What the player does: nothing, or click the light and the heavy soldier
// buttons of the HUD on every tick (bought whenever the gold suffices).
enum class Player { PASSIVE, SOLDIERS };

void PrintTo(Player player, std::ostream* out) { *out << (player == Player::PASSIVE ? "passive" : "soldiers"); }

// How one battle went.
struct BattleReport {
  int level = 0;
  Player player = Player::PASSIVE;
  int made[2][KIND_COUNT] = {};
  std::vector<int> castle_hp[2];  // at the start and every ten seconds
  int castle_hp_max[2] = {};
  int lowest_player_castle = 0;
  int waves = 0;  // times the opponent started an attack wave
  double first_player_castle_hit_s = -1;
  GameResult result = RESULT_RUNNING;
  double decided_at_s = -1;
  int ticks = 0;
  int most_living[2] = {};
  int killed[2] = {};  // units of each side that died
  int final_gold[2] = {};
  int opponent_buildings_bought = 0;
  std::string first_fault;
};

std::ostream& operator<<(std::ostream& out, const BattleReport& r) {
  out << "Battle of level index " << r.level << ", player "
      << (r.player == Player::PASSIVE ? "passive" : "buying soldiers") << ", " << r.ticks << " ticks (" << r.ticks / 5.0
      << " s)\n";
  for (int side = 0; side < 2; ++side) {
    const char* who = side == 0 ? "  player  " : "  opponent";
    out << who << " units made:";
    for (int k = 0; k < KIND_COUNT; ++k) out << " " << KINDS[k].name << " " << r.made[side][k];
    out << "; died " << r.killed[side] << "; most living at once " << r.most_living[side] << "; gold at the end "
        << r.final_gold[side] << "\n";
    out << who << " castle (of " << r.castle_hp_max[side] << ") every 10 s:";
    for (int hp : r.castle_hp[side]) out << " " << hp;
    out << "\n";
  }
  out << "  opponent waves started: " << r.waves << "; building levels bought: " << r.opponent_buildings_bought
      << "\n  player's castle first hit at " << r.first_player_castle_hit_s << " s; lowest " << r.lowest_player_castle
      << "\n  result: "
      << (r.result == RESULT_WON    ? "player won"
          : r.result == RESULT_LOST ? "opponent won"
                                    : "undecided");
  if (r.decided_at_s >= 0) out << " at " << r.decided_at_s << " s";
  return out << "\n";
}

int building_levels(const SideState& s) {
  return s.gold_mines + s.quarries + s.temples + s.science_centres + s.smithy_level + s.armoury_level + s.range_level +
         s.workshop_level;
}

int units_died(int side) {
  int n = 0;
  for (const Unit& u : army_of(side).units) n += u.death_phase > 0 ? 1 : 0;
  return n;
}

// One window and one load of the assets for all the battles.
class BattleSimulation : public ::testing::TestWithParam<std::tuple<int, Player>> {
 protected:
  static void SetUpTestSuite() {
    // The loading seeds the generator from the clock and lays out the rain
    // with it: on the simulated clock every run is the same.
    if (test_support::display_available()) game = new test_support::LoadedGame(WIDTH, HEIGHT, install_simulated_clocks);
  }
  static void TearDownTestSuite() {
    remove_simulated_clocks();
    delete game;
  }
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(game && game->ok()) << (game ? game->error() : "");
  }

  static test_support::LoadedGame* game;

  // One frame as the window draws it, 40 ms after the previous one.
  static void frame() {
    simulated_ms += FRAME_MS;
    game_on_frame();
  }

  // The level-select button's start, then the briefing until the player closes it.
  static void start_battle(int level) {
    seed_random(SEED);
    difficulty = DIFFICULTY_NORMAL;
    current_level = level;
    start_level();
    screen_state = SCREEN_BATTLE;
    for (int i = 0; i < BRIEFING_FRAMES; ++i) {
      frame();
      if (i % FRAMES_PER_TICK == FRAMES_PER_TICK - 1) game_on_timer();
    }
    game_paused = false;
    briefing_visible = false;
  }

  static void note_fault(BattleReport& r, const std::string& when, bool after_frame) {
    if (!r.first_fault.empty()) return;
    const std::string now = faults(after_frame);
    if (!now.empty()) r.first_fault = when + ": " + now;
  }

  // Runs the battle until the game leaves the battle screen (the fade after
  // the decision ends on the statistics) or the minutes are over.
  static BattleReport run_battle(int level, Player player) {
    BattleReport r;
    r.level = level;
    r.player = player;
    start_battle(level);
    for (int side = 0; side < 2; ++side) {
      r.castle_hp_max[side] = side_record(side).castle_hp_max;
      r.castle_hp[side].push_back(side_record(side).castle_hp);
    }
    r.lowest_player_castle = player_side.castle_hp;
    const int buildings_at_start = building_levels(enemy_side);
    bool attacking = ai_attack;
    const int last_tick = MINUTES * TICKS_PER_MINUTE;
    for (int tick = 1; tick <= last_tick && screen_state == SCREEN_BATTLE; ++tick) {
      for (int f = 0; f < FRAMES_PER_TICK && screen_state == SCREEN_BATTLE; ++f) {
        frame();
        note_fault(r, "frame of tick " + std::to_string(tick), true);
        if (r.result == RESULT_RUNNING && game_result != RESULT_RUNNING) {
          r.result = game_result;
          r.decided_at_s = (tick - 1) * 0.2 + (f + 1) * FRAME_MS * 0.001;
        }
      }
      if (player == Player::SOLDIERS && game_result == RESULT_RUNNING) {
        test_support::click_hud_control("ID_JED1");
        test_support::click_hud_control("ID_JED2");
        note_fault(r, "purchase before tick " + std::to_string(tick), true);
      }
      game_on_timer();
      r.ticks = tick;
      note_fault(r, "tick " + std::to_string(tick), false);
      if (ai_attack && !attacking) ++r.waves;
      attacking = ai_attack;
      if (player_side.castle_hp < player_side.castle_hp_max && r.first_player_castle_hit_s < 0)
        r.first_player_castle_hit_s = tick * 0.2;
      if (player_side.castle_hp < r.lowest_player_castle) r.lowest_player_castle = player_side.castle_hp;
      for (int side = 0; side < 2; ++side)
        if (living_units(side) > r.most_living[side]) r.most_living[side] = living_units(side);
      if (tick % TICKS_PER_SAMPLE == 0 || screen_state != SCREEN_BATTLE)
        for (int side = 0; side < 2; ++side) r.castle_hp[side].push_back(side_record(side).castle_hp);
    }
    for (int side = 0; side < 2; ++side) {
      for (int k = 0; k < KIND_COUNT; ++k) r.made[side][k] = units_made(side, KINDS[k]);
      r.killed[side] = units_died(side);
      r.final_gold[side] = side_record(side).gold;
    }
    r.opponent_buildings_bought = building_levels(enemy_side) - buildings_at_start;
    return r;
  }
};

test_support::LoadedGame* BattleSimulation::game = nullptr;

TEST_P(BattleSimulation, TheRulesHoldThroughTheBattle) {
  const int level = std::get<0>(GetParam());
  const Player player = std::get<1>(GetParam());
  const BattleReport r = run_battle(level, player);
  std::cout << r;
  EXPECT_EQ("", r.first_fault);
  int opponent_units = 0;
  for (int k = 0; k < KIND_COUNT; ++k) opponent_units += r.made[1][k];
  EXPECT_GT(opponent_units, 0) << "the opponent buys units";
  if (player == Player::PASSIVE) {
    for (int k = 0; k < KIND_COUNT; ++k) EXPECT_EQ(0, r.made[0][k]) << "the passive player buys nothing";
    EXPECT_GT(r.waves, 0) << "the opponent sends waves";
    EXPECT_LT(r.lowest_player_castle, r.castle_hp_max[0]) << "the opponent hurts the player's castle";
    EXPECT_EQ(RESULT_LOST, r.result) << "a passive player loses";
  } else {
    // Units of both sides die, so the counters are checked going down too.
    EXPECT_GT(r.killed[0], 0) << "the player's units fight and die";
    EXPECT_GT(r.killed[1], 0) << "the opponent's units fight and die";
    EXPECT_NE(RESULT_RUNNING, r.result) << "someone wins within the minutes";
  }
}

INSTANTIATE_TEST_SUITE_P(Battles, BattleSimulation,
                         ::testing::Combine(::testing::Values(1, 8),
                                            ::testing::Values(Player::PASSIVE, Player::SOLDIERS)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Player>>& info) {
                           return "Level" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) == Player::PASSIVE ? "PassivePlayer" : "PlayerBuysSoldiers");
                         });

}  // namespace
