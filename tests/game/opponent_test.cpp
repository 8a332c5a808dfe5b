// The computer opponent: its purchases with their price tests, and each rule
// of its tick with the random draws scripted, so that every test also checks
// that exactly the draws the rules take are taken, in their order.
#include "game/opponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/debug/debug_text_list.h"
#include "game/battle_effects.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/prices.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "tests/game/picture_names.h"

namespace {

// Scripted after the draws a tick must take; a tick that takes fewer or more
// draws leaves another value next.
constexpr int SENTINEL = 12345;

// Markers in a list of draws: there the spell's effect takes its own draws
// (the particles of its sparkles or its trail), as many as it needs.
constexpr int RESOURCES_EFFECT = -1;
constexpr int FIREBALL_EFFECT = -2;
constexpr int DRAIN_EFFECT = -3;

// How many draws an operation takes: the scripted values are numbered.
int draws_taken(void (*operation)()) {
  // Scripts 5000 numbered values from 20000 up, so the value drawn after the operation tells how
  // many it used: an operation that took 7 draws leaves 20007 next, and the result is 7. The count
  // holds only while the operation takes fewer than 5000 draws.
  constexpr int FIRST = 20000;
  std::vector<int> numbered;
  for (int i = 0; i < 5000; ++i) numbered.push_back(FIRST + i);
  script_random_values(numbered);
  operation();
  const int next = random_draw();
  // Empties the script again, so later draws in the test do not continue from the numbered values.
  script_random_values({});
  // The probe leaves no trace for the rules under test.
  debug_text_list.lines.clear();
  message_log.clear();
  spell_effects.clear();
  reset_resource_sparkles();
  return next - FIRST;
}

// draws_taken accepts only a plain function pointer, so each probe is a function without captures,
// and the side it casts for has to live at file scope.
SideState probe_side;
void probe_resources() { cast_resources_spell(&probe_side, 1, 0); }
void probe_drain() { cast_drain_spell(&probe_side, &probe_side, 1, 0); }
void probe_fireball() {
  // The list is local and is destroyed on return, so the probe counts the draws of a launch
  // without leaving a fireball in the global fireballs list.
  FireballList list;
  list.launch(0, Vector3(4.0f, 1.0f, -1.0f), Vector3(-0.05f, 0.0f, 0.0f), 0.5f, 1);
}

// The markers replaced by as many zeros as their effects draw.
std::vector<int> expand_effects(const std::vector<int>& draws) {
  // Static locals: each probe runs once, on the first call, and its count is reused after that.
  // Every caller runs expand_effects before scripting its own draws, because draws_taken replaces
  // the script and then empties it.
  static const int resources = draws_taken(probe_resources);
  static const int drain = draws_taken(probe_drain);
  static const int fireball = draws_taken(probe_fireball);
  std::vector<int> out;
  for (int draw : draws) {
    // A fill of -1 means the value is not a marker and is copied unchanged. For example, {42, 7,
    // FIREBALL_EFFECT}, with a fireball effect that takes k draws, becomes 42, 7 followed by k
    // zeros.
    const int fill = draw == RESOURCES_EFFECT  ? resources
                     : draw == DRAIN_EFFECT    ? drain
                     : draw == FIREBALL_EFFECT ? fireball
                                               : -1;
    if (fill < 0)
      out.push_back(draw);
    else
      out.insert(out.end(), fill, 0);
  }
  return out;
}

// The ai_ counters are globals that last from one test to the next, so every test must start from
// zero. The fixture does this, and so does each case loop that calls SetUp again.
void zero_counters() {
  ai_mana_ticks = 0;
  std::fill(std::begin(ai_damage_ring), std::end(ai_damage_ring), 0);
  ai_ring_index = 0;
  ai_prev_castle_hp = 0;
  ai_castle_hp = 0;
  ai_damage_total = 0;
  ai_damage_rounds = 0;
  ai_building_buys = 0;
  ai_attack = false;
  ai_wave_step = 0;
  ai_drain_turn = 0;
}

// Matches a whole debug line exactly, not a part of one.
bool has_debug_line(const std::string& line) {
  return std::find(debug_text_list.lines.begin(), debug_text_list.lines.end(), line) != debug_text_list.lines.end();
}

// Both castles whole and nothing else: no rule of the opponent fires by
// itself, and with no gold the attack triggers take no draws.
class Opponent : public ::testing::Test {
 protected:
  // Both castles are set to 10000 of 10000, which keeps them clear of the quarter and
  // three-quarter thresholds the rules test. The yields of 7 gold, 4 stone and 2 mana per building
  // are the numbers the income and trigger tests calculate with.
  void SetUp() override {
    player_side = SideState{};
    player_side.castle_hp = player_side.castle_hp_max = 10000;
    enemy_side = SideState{};
    enemy_side.side = 1;
    enemy_side.castle_hp = enemy_side.castle_hp_max = 10000;
    enemy_side.castle_regen = 1;
    // The opponent holds a pointer to the global enemy_side, so every later assignment to
    // enemy_side is seen by the opponent, including prepare's replacement of the whole object.
    opponent_ai.side = &enemy_side;
    current_level = 0;
    gold_per_mine = 7;
    stone_per_quarry = 4;
    mana_per_temple = 2;
    zero_counters();
    bonus_crate.state = CRATE_NONE;
    debug_text_list.enabled = true;
    debug_text_list.lines.clear();
    script_random_values({});
    // Paired with take_back in TearDown.
    picture_names::give();
  }
  void TearDown() override {
    script_random_values({});
    picture_names::take_back();
  }

  // One tick that must take exactly these draws.
  void tick_with_draws(const std::vector<int>& draws, const std::string& where) {
    // The sentinel goes after the expanded draws. A tick that takes fewer draws leaves one of the
    // scripted values next, and a tick that takes more consumes the sentinel, so the check below
    // fails in both cases.
    std::vector<int> script = expand_effects(draws);
    script.push_back(SENTINEL);
    script_random_values(script);
    opponent_ai.tick(false);
    EXPECT_EQ(random_draw(), SENTINEL) << where << ": not the draws of the rules";
    script_random_values({});
  }
  // Gold the tick took (the side earns none without mines).
  int gold_paid_by_tick(const std::vector<int>& draws, const std::string& where) {
    // SetUp gives the enemy no mines, so the tick earns no gold and the whole difference is what
    // the tick spent.
    const int before = enemy_side.gold;
    tick_with_draws(draws, where);
    return before - enemy_side.gold;
  }
};

// ---- purchases ----

struct PurchaseCase {
  const char* name;
  // Pointer to the member function under test; each case is called through opponent_ai.
  bool (OpponentAi::*buy)();
  // Pointer to the building-level field that the purchase raises; prepare writes n through it.
  int SideState::*level;  // null for a unit
  int n;                  // the level, or the side's unit count
  int gold;
  int stone;
  int unit_type;  // the unit bought; 0 for a building
};

// Prices: each unit is priced at a light_count of 2, and its listed gold is twice the first price
// the wave tests pay (500, 700, 1000, 2000). Units cost no stone.
const PurchaseCase PURCHASES[] = {
    {"light unit", &OpponentAi::buy_light_unit, nullptr, 2, 1000, 0, UNIT_SKELETON},
    {"heavy unit", &OpponentAi::buy_heavy_unit, nullptr, 2, 1400, 0, UNIT_HEAVY_ENEMY},
    {"archer", &OpponentAi::buy_archer, nullptr, 2, 2000, 0, UNIT_ARCHER_ENEMY},
    {"catapult", &OpponentAi::buy_catapult, nullptr, 2, 4000, 0, UNIT_CATAPULT_ENEMY},
    {"gold mine", &OpponentAi::buy_gold_mine, &SideState::gold_mines, 1, 1500, 600, 0},
    {"smithy", &OpponentAi::buy_smithy, &SideState::smithy_level, 2, 1000, 1200, 0},
    {"armoury", &OpponentAi::buy_armoury, &SideState::armoury_level, 0, 1000, 600, 0},
    {"range", &OpponentAi::buy_range, &SideState::range_level, 1, 3000, 900, 0},
    {"workshop", &OpponentAi::buy_workshop, &SideState::workshop_level, 3, 5000, 1500, 0},
};

// Replaces the whole enemy side and empties the army, so each case starts with nothing but its
// level or unit count, gold and stone.
void prepare(const PurchaseCase& c, int gold, int stone) {
  enemy_army.clear();
  enemy_side = SideState{};
  if (c.level)
    enemy_side.*c.level = c.n;
  else
    enemy_side.light_count = c.n;
  enemy_side.gold = gold;
  enemy_side.stone = stone;
}

// The stone is given 1000 to spare, so only the gold is exactly at the price. The memcmp then
// shows that a refused buy left every field of the side unchanged.
TEST_F(Opponent, GoldEqualToThePriceDoesNotBuy) {
  for (const PurchaseCase& c : PURCHASES) {
    prepare(c, c.gold, c.stone + 1000);
    const SideState before = enemy_side;
    EXPECT_FALSE((opponent_ai.*c.buy)()) << c.name;
    EXPECT_EQ(std::memcmp(&before, &enemy_side, sizeof before), 0) << c.name;
    EXPECT_TRUE(enemy_army.units.empty()) << c.name;
  }
}

// A purchase needs strictly more gold than its price but only as much stone as its price. A light
// unit bought with 1001 gold costs 1000 and leaves 1.
TEST_F(Opponent, OneGoldMoreAndStoneEqualToThePriceBuys) {
  for (const PurchaseCase& c : PURCHASES) {
    prepare(c, c.gold + 1, c.stone);
    EXPECT_TRUE((opponent_ai.*c.buy)()) << c.name;
    EXPECT_EQ(enemy_side.gold, 1) << c.name;
    EXPECT_EQ(enemy_side.stone, 0) << c.name;
    if (c.level) {
      EXPECT_EQ(enemy_side.*c.level, c.n + 1) << c.name;
      EXPECT_TRUE(enemy_army.units.empty()) << c.name;
    } else {
      ASSERT_EQ(enemy_army.units.size(), 1u) << c.name;
      EXPECT_EQ(enemy_army.units[0].type, c.unit_type) << c.name;
    }
  }
  // The fixture's SetUp does not empty the army, so the units bought here are removed before later
  // tests.
  enemy_army.clear();
}

TEST_F(Opponent, BuildingWithoutEnoughStoneIsNotBought) {
  for (const PurchaseCase& c : PURCHASES) {
    // Units are skipped: their stone price is 0, and c.stone - 1 would give them a negative stock.
    if (!c.level) continue;
    prepare(c, c.gold + 1000, c.stone - 1);
    const SideState before = enemy_side;
    EXPECT_FALSE((opponent_ai.*c.buy)()) << c.name;
    EXPECT_EQ(std::memcmp(&before, &enemy_side, sizeof before), 0) << c.name;
  }
}

// A wall costs 1000 gold and 3000 stone and adds 1.2 to the height, capped at 4. From 3.0 it
// reaches 4.0, not 4.2, and at 4.0 it stays there but is still paid for.
TEST_F(Opponent, WallRisesByOnePointTwoAndIsPaidEvenAtFour) {
  struct WallCase {
    float before;
    float after;
  };
  for (const WallCase& c : {WallCase{0.0f, 1.2f}, WallCase{3.0f, 4.0f}, WallCase{4.0f, 4.0f}}) {
    enemy_side.wall_height = c.before;
    enemy_side.gold = 1001;
    enemy_side.stone = 3000;
    EXPECT_TRUE(opponent_ai.buy_wall()) << c.before;
    EXPECT_FLOAT_EQ(enemy_side.wall_height, c.after) << c.before;
    EXPECT_EQ(enemy_side.gold, 1) << c.before;
    EXPECT_EQ(enemy_side.stone, 0) << c.before;
  }
  enemy_side.wall_height = 0.0f;
  // Gold equal to the price refuses, just as for the other purchases.
  enemy_side.gold = 1000;
  enemy_side.stone = 5000;
  EXPECT_FALSE(opponent_ai.buy_wall());
  enemy_side.gold = 5000;
  // One stone short refuses too, and the height stays at 0.
  enemy_side.stone = 2999;
  EXPECT_FALSE(opponent_ai.buy_wall());
  EXPECT_FLOAT_EQ(enemy_side.wall_height, 0.0f);
}

struct SpellCase {
  const char* name;
  bool (OpponentAi::*cast)();
  int mana;
  std::vector<int> draws;              // the fireball's start point
  std::function<void()> check_effect;  // the effect with its own picture
};

// Each spell is tried first with one mana too few: it must refuse, keep the mana and take no draw,
// so the sentinel is drawn next. With exactly its mana it must cast, spend all of it and take
// exactly its listed draws.
TEST_F(Opponent, SpellsNeedTheirManaAtLeast) {
  using picture_names::name_of;
  // clang-format off
  const SpellCase spells[] = {
      {"resources", &OpponentAi::cast_resources, 200, {RESOURCES_EFFECT},
       [] {
         EXPECT_TRUE(resource_sparkles_active(1));
         EXPECT_EQ(enemy_sparkles.texture, name_of(tex_flare27));
       }},
      {"fireball", &OpponentAi::cast_fireball, 200, {42, 7, FIREBALL_EFFECT},
       [] {
         ASSERT_EQ(fireballs.fireballs.size(), 1u);
         EXPECT_EQ(fireballs.fireballs[0].side, 1);
         EXPECT_EQ(fireballs.fireballs[0].emitter.texture, name_of(tex_fire_small));
       }},
      {"drain", &OpponentAi::cast_drain, 400, {DRAIN_EFFECT},
       [] {
         ASSERT_EQ(spell_effects.emitters.size(), 1u);
         EXPECT_EQ(spell_effects.emitters.back().texture, name_of(tex_pul));
       }},
      {"monster", &OpponentAi::summon_monster, 500, {},
       [] {
         ASSERT_EQ(enemy_army.units.size(), 1u);
         EXPECT_EQ(enemy_army.units[0].type, UNIT_DEVIL);
       }},
  };
  // clang-format on
  for (const SpellCase& c : spells) {
    SCOPED_TRACE(c.name);
    // The globals are cleared for each case so that the effect check, for example exactly one
    // emitter, counts only this case's cast.
    fireballs.clear();
    spell_effects.clear();
    reset_resource_sparkles();
    enemy_army.clear();
    enemy_side.mana = c.mana - 1;
    script_random_values({SENTINEL});
    EXPECT_FALSE((opponent_ai.*c.cast)()) << c.name;
    EXPECT_EQ(enemy_side.mana, c.mana - 1) << c.name;
    EXPECT_EQ(random_draw(), SENTINEL) << c.name << " drew without casting";

    enemy_side.mana = c.mana;
    std::vector<int> script = expand_effects(c.draws);
    script.push_back(SENTINEL);
    script_random_values(script);
    EXPECT_TRUE((opponent_ai.*c.cast)()) << c.name;
    EXPECT_EQ(enemy_side.mana, 0) << c.name;
    EXPECT_EQ(random_draw(), SENTINEL) << c.name;
    c.check_effect();
  }
  // Clears the effects the casts left, so later tests start with none.
  fireballs.clear();
  spell_effects.clear();
  reset_resource_sparkles();
  enemy_army.clear();
}

// ---- income ----

TEST_F(Opponent, IncomeEveryTickAndManaEveryFourth) {
  // Per tick, 3 mines times 7 give 21 gold and 2 quarries times 4 give 8 stone. The 2 temples
  // times 2 give 4 mana, but only on ticks 5, 9 and 13. The single science centre adds one
  // research point per tick.
  enemy_side.gold_mines = 3;
  enemy_side.quarries = 2;
  enemy_side.temples = 2;
  enemy_side.science_centres = 1;
  // The values are not checked here, only enough zeros for thirteen ticks, which keeps every
  // random rule from firing.
  script_random_values(std::vector<int>(1000, 0));  // no rule left to chance fires
  const int mana_after[] = {0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12};
  for (int t = 1; t <= 13; ++t) {
    opponent_ai.tick(false);
    EXPECT_EQ(enemy_side.gold, 21 * t) << "tick " << t;
    EXPECT_EQ(enemy_side.stone, 8 * t) << "tick " << t;
    EXPECT_EQ(enemy_side.mana, mana_after[t - 1]) << "tick " << t;
    EXPECT_EQ(enemy_side.research_points, t) << "tick " << t;
  }
  // gold_per_mine is a global read at each tick, so raising it to 8 adds 3 times 8 = 24 on tick
  // 14.
  gold_per_mine = 8;  // the player's mining research helps the opponent too
  opponent_ai.tick(false);
  EXPECT_EQ(enemy_side.gold, 21 * 13 + 24);
}

// ---- emergency units and the castle-damage watch ----

struct RuleCase {
  const char* name;
  int level;
  int castle_hp;
  int player_light;
  int player_archers;
  std::vector<int> draws;
  int gold_paid;
};

// 2499 is below a quarter of 10000 and takes the emergency roll, while at 2500 the roll is not
// drawn at all, so that case has one draw fewer. At level 2 a draw of 1 buys a light unit for 500
// and a draw of 10 buys nothing. At level 5 a heavy unit for 700 is bought only when the player
// has a light unit out.
TEST_F(Opponent, CastleBelowAQuarterBuysDefenders) {
  // Draws: the emergency roll (when the castle is low), the three attack
  // triggers, the idle roll, then the spells of the level.
  const RuleCase cases[] = {
      {"level 2 light unit", 2, 2499, 0, 0, {1, 0, 0, 0, 0, 0, 0}, 500},
      {"roll of 0 buys nothing", 2, 2499, 0, 0, {10, 0, 0, 0, 0, 0, 0}, 0},
      {"a quarter left is no emergency", 2, 2500, 0, 0, {0, 0, 0, 0, 0, 0}, 0},
      {"level 5 heavy against melee", 5, 2499, 1, 0, {3, 0, 0, 0, 0, 0}, 700},
      {"level 5 not against archers only", 5, 2499, 0, 1, {3, 0, 0, 0, 0, 0}, 0},
  };
  for (const RuleCase& c : cases) {
    // TEST_F runs SetUp only once per test, so each case calls it again to start from the
    // fixture's state.
    SetUp();
    current_level = c.level;
    enemy_side.castle_hp = c.castle_hp;
    enemy_side.gold = 100000;
    player_side.light_count = c.player_light;
    player_side.archer_count = c.player_archers;
    EXPECT_EQ(gold_paid_by_tick(c.draws, c.name), c.gold_paid) << c.name;
  }
}

struct DamageWatchCase {
  const char* name;
  int level;
  int ring_loss;  // lost in the eleven ticks before
  int castle_hp;
  int player_units;
  std::vector<int> draws;
  int gold_paid;
  bool grunts;
};

// A loss of 40 in the window sends a defender, but 30 does not. Two player units, or a castle at
// exactly three quarters, prevent it as well. A draw of 1 buys and a draw of 2 does not, and at
// level 5 the heavy unit (700) is accompanied by the debug line.
TEST_F(Opponent, CastleHurtByALonePlayerUnitSendsOneDefender) {
  const DamageWatchCase cases[] = {
      {"level 2 light unit", 2, 40, 10000, 1, {1, 0, 0, 0, 0, 0, 0}, 500, false},
      {"roll of 0 buys nothing", 2, 40, 10000, 1, {2, 0, 0, 0, 0, 0, 0}, 0, false},
      {"30 lost is too little", 2, 30, 10000, 1, {0, 0, 0, 0, 0, 0}, 0, false},
      {"two player units", 2, 40, 10000, 2, {0, 0, 0, 0, 0, 0}, 0, false},
      {"castle at three quarters", 2, 40, 7500, 1, {0, 0, 0, 0, 0, 0}, 0, false},
      {"level 5 heavy unit", 5, 40, 10000, 1, {1, 0, 0, 0, 0, 0}, 700, true},
  };
  for (const DamageWatchCase& c : cases) {
    SetUp();
    current_level = c.level;
    enemy_side.castle_hp = c.castle_hp;
    enemy_side.gold = 100000;
    // With the index at 11, this tick fills the last slot and the ring wraps to 0. The wrap adds
    // the ring's loss to ai_damage_total and counts one round, which is what the checks below
    // expect.
    ai_damage_ring[0] = c.ring_loss;
    ai_ring_index = 11;
    // With the previous value equal to the current one, this tick records a loss of 0, so the
    // total equals ring_loss exactly.
    ai_prev_castle_hp = c.castle_hp;  // nothing lost in this tick
    player_side.light_count = c.player_units;
    EXPECT_EQ(gold_paid_by_tick(c.draws, c.name), c.gold_paid) << c.name;
    EXPECT_EQ(has_debug_line("Grcakkkkk"), c.grunts) << c.name;
    EXPECT_EQ(ai_ring_index, 0) << c.name;
    EXPECT_EQ(ai_damage_rounds, 1) << c.name;
    EXPECT_EQ(ai_damage_total, c.ring_loss) << c.name;
  }
}

TEST_F(Opponent, RingRecordsEachTicksLossButNotTheFirstAfterALevelStart) {
  script_random_values(std::vector<int>(100, 0));
  enemy_side.castle_hp = 7000;
  ai_prev_castle_hp = 20000;  // the last tick of the previous level
  // The level-start tick records its own loss and then zeroes ai_prev_castle_hp and the index, so
  // the next tick has no previous value and writes 0 into slot 0 instead of 7000.
  opponent_ai.tick(true);
  opponent_ai.tick(false);
  EXPECT_EQ(ai_damage_ring[0], 0) << "no previous value after the level start";
  enemy_side.castle_hp = 6950;
  // 7000 to 6950 records a loss of 50 in the next slot.
  opponent_ai.tick(false);
  EXPECT_EQ(ai_damage_ring[1], 50);
  enemy_side.castle_hp = 6990;
  // 6950 to 6990 is a gain, and it is stored as 0, not as -40.
  opponent_ai.tick(false);
  EXPECT_EQ(ai_damage_ring[2], 0) << "a castle that gained counts no loss";
  EXPECT_EQ(ai_ring_index, 3);
  EXPECT_EQ(ai_prev_castle_hp, 6990);
}

// ---- buildings every 60 ticks ----

struct BuildingRuleCase {
  const char* name;
  int level;
  int building_buys;
  int damage_total;
  int player_units;
  int armoury_level;
  int gold;
  std::vector<int> draws;
  int mines, smithy, armoury, range, workshop;  // levels bought
  int buys_after;
  const char* debug_line;  // null: none
};

// The ring index 11 and 4 rounds already counted make this tick complete the fifth round of
// twelve, which is tick 60. A damage total of 599 still allows building at level 0 and 600 does
// not, while level 2 allows 699. The debug line for military buildings ends with the damage total,
// for example 123.
TEST_F(Opponent, BuildingsAreBoughtAtTheEndOfEachSixtyTicks) {
  // Draws: the workshop roll (level 6 and up), the three attack triggers,
  // the idle roll, the spells of the level.
  // clang-format off
  const BuildingRuleCase cases[] = {
      {"gold mine first", 0, 0, 599, 0, 0, 100000, {0, 0, 0, 0}, 1, 0, 0, 0, 0, 1, "Pokus o koupeni dolu"},
      {"a mine that cannot be paid", 0, 3, 0, 0, 0, 1000, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 3, "Pokus o koupeni dolu"},
      {"castle hurt too much", 0, 0, 600, 0, 0, 100000, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, nullptr},
      {"more hurt allowed later", 2, 0, 699, 0, 0, 100000, {0, 0, 0, 0, 0, 0}, 1, 0, 0, 0, 0, 1,
       "Pokus o koupeni dolu"},
      {"player has four units", 0, 0, 0, 4, 0, 100000, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, nullptr},
      {"level 0 smithy", 0, 1, 123, 0, 0, 100000, {0, 0, 0, 0}, 0, 1, 0, 0, 0, 2,
       "Pokus o koupeni VOJENSKYCH BUDOV123"},
      {"level 3 armoury", 3, 1, 0, 0, 0, 100000, {0, 0, 0, 0, 0, 0}, 0, 0, 1, 0, 0, 2,
       "Pokus o koupeni VOJENSKYCH BUDOV0"},
      {"level 3 smithy when the armoury fails", 3, 1, 0, 0, 10, 3000, {0, 0, 0, 0, 0, 0}, 0, 1, 0, 0, 0, 2,
       "Pokus o koupeni VOJENSKYCH BUDOV0"},
      {"level 4 smithy and armoury", 4, 2, 0, 0, 0, 100000, {0, 0, 0, 0, 0, 0}, 0, 1, 1, 0, 0, 4,
       "Pokus o koupeni VOJENSKYCH BUDOV0"},
      {"level 4 smithy twice when the armoury fails", 4, 2, 0, 0, 10, 3000, {0, 0, 0, 0, 0, 0}, 0, 2, 0, 0, 0, 4,
       "Pokus o koupeni VOJENSKYCH BUDOV0"},
      {"level 5 range and armoury", 5, 1, 0, 0, 0, 100000, {0, 0, 0, 0, 0}, 0, 0, 1, 1, 0, 3,
       "Pokus o koupeni VOJENSKYCH BUDOV0"},
      {"level 6 with a workshop", 6, 1, 0, 0, 0, 100000, {7, 0, 0, 0, 0, 0}, 0, 0, 1, 1, 1, 4,
       "Pokus o koupeni VOJENSKYCH BUDOV0"},
      {"level 6 without a workshop", 6, 1, 0, 0, 0, 100000, {0, 0, 0, 0, 0, 0}, 0, 0, 1, 1, 0, 3,
       "Pokus o koupeni VOJENSKYCH BUDOV0"},
  };
  // clang-format on
  for (const BuildingRuleCase& c : cases) {
    SetUp();
    current_level = c.level;
    enemy_side.gold = c.gold;
    enemy_side.stone = 100000;
    enemy_side.armoury_level = c.armoury_level;
    player_side.light_count = c.player_units;
    // Together with ai_damage_rounds = 4, this puts the tick at the end of a sixty-tick period.
    ai_ring_index = 11;
    ai_damage_rounds = 4;
    ai_damage_total = c.damage_total;
    ai_building_buys = c.building_buys;
    tick_with_draws(c.draws, c.name);
    EXPECT_EQ(enemy_side.gold_mines, c.mines) << c.name;
    EXPECT_EQ(enemy_side.smithy_level, c.smithy) << c.name;
    EXPECT_EQ(enemy_side.armoury_level, c.armoury_level + c.armoury) << c.name;
    EXPECT_EQ(enemy_side.range_level, c.range) << c.name;
    EXPECT_EQ(enemy_side.workshop_level, c.workshop) << c.name;
    // ai_building_buys rises by the number of buildings actually bought. At level 4 it goes from 2
    // to 4, and a mine that cannot be paid for leaves it at 3.
    EXPECT_EQ(ai_building_buys, c.buys_after) << c.name;
    // Exactly one debug line is expected, or none. On failure the first line is printed for
    // diagnosis.
    EXPECT_EQ(debug_text_list.lines.size(), c.debug_line ? 1u : 0u)
        << c.name << ": " << (debug_text_list.lines.empty() ? "" : debug_text_list.lines.front());
    if (c.debug_line) {
      EXPECT_TRUE(has_debug_line(c.debug_line)) << c.name;
    }
    // After the building rule runs, the damage totals are reset whether or not anything was
    // bought.
    EXPECT_EQ(ai_damage_rounds, 0) << c.name;
    EXPECT_EQ(ai_damage_total, 0) << c.name;
  }
}

// Starting from fresh counters, the rule runs on ticks 60 and 120 only. The first run buys a mine;
// the second finds one building already bought and buys a smithy.
TEST_F(Opponent, BuildingRuleComesOnEverySixtiethTick) {
  enemy_side.gold = 100000;
  enemy_side.stone = 100000;
  script_random_values(std::vector<int>(2000, 0));
  for (int t = 1; t <= 120; ++t) {
    opponent_ai.tick(false);
    EXPECT_EQ(enemy_side.gold_mines, t < 60 ? 0 : 1) << "tick " << t;
    EXPECT_EQ(enemy_side.smithy_level, t < 120 ? 0 : 1) << "tick " << t;
  }
  EXPECT_EQ(ai_building_buys, 2);
}

// ---- attacks ----

struct TriggerCase {
  const char* name;
  int level;
  int gold_after_income;
  std::vector<int> draws;
  int gold_paid;  // the wave's first unit when the attack started
  bool go;
};

// Ten mines put the three triggers above 3000, 7000 and 13000 gold. The gold is set 70 below the
// target because the ten mines earn 10 times 7 during the tick. The draws 31, 111 and 21 in a
// trigger's position are values at which that trigger fires, and only the second trigger logs "GO
// GO GO". At exactly 3000 a single draw is taken.
TEST_F(Opponent, AttacksStartByChanceWhenGoldOutgrowsTheMines) {
  // Ten mines: the three triggers need more than 3000, 7000 and 13000 gold.
  const TriggerCase cases[] = {
      {"survival level above 300 per mine", 4, 3001, {31, 0, 0, 0}, 500, false},
      {"other levels not at 300 per mine", 3, 3001, {31, 0, 0, 0}, 0, false},
      {"above 700 per mine", 0, 7001, {0, 111, 0}, 500, true},
      {"above 1300 per mine", 0, 13001, {0, 0, 21, 0}, 500, false},
      {"no roll at 300 per mine", 0, 3000, {0}, 0, false},
  };
  for (const TriggerCase& c : cases) {
    SetUp();
    current_level = c.level;
    enemy_side.gold_mines = 10;
    enemy_side.gold = c.gold_after_income - 70;
    tick_with_draws(c.draws, c.name);
    EXPECT_EQ(c.gold_after_income - enemy_side.gold, c.gold_paid) << c.name;
    EXPECT_EQ(has_debug_line("GO GO GO"), c.go) << c.name;
  }
}

struct WaveCase {
  int level;
  // Per tick: the draws (attack triggers, the level 5 catapult roll, the idle
  // roll, the spells) and the gold the wave paid.
  std::vector<std::vector<int>> draws;
  std::vector<int> paid;
};

// With the attack already on, each tick buys the next unit of the level's sequence. Level 3 buys
// an archer, a heavy unit and a light unit, then nothing. At level 5 the draw of 6 in the third
// tick buys a catapult for 2000.
TEST_F(Opponent, WavesBuyTheirLevelsSequence) {
  const std::vector<int> quiet = {0, 0, 0, 0};
  const std::vector<int> spells2 = {0, 0, 0, 0, 0, 0};
  // clang-format off
  const std::vector<WaveCase> cases = {
      {0, {quiet, quiet, quiet}, {500, 500, 500}},
      {1, {quiet, quiet}, {700, 700}},
      {2, {spells2, spells2}, {1450, 1450}},  // the light unit after the heavy one costs 750
      {3, {spells2, spells2, spells2, spells2, spells2}, {1000, 700, 500, 0, 0}},
      {4, {spells2, spells2}, {500, 500}},
      {5,
       {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 6, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
       {700, 500, 2000, 1000, 700, 500, 0, 1000}},
  };
  // clang-format on
  for (const WaveCase& c : cases) {
    SetUp();
    current_level = c.level;
    enemy_side.gold = 100000;
    ai_attack = true;
    for (std::size_t t = 0; t < c.paid.size(); ++t) {
      const std::string where = "level " + std::to_string(c.level) + " tick " + std::to_string(t + 1);
      reset_unit_counts(enemy_side);  // every unit at its first price
      // Because unit counts are reset before every tick, the amount paid names the unit: 500
      // light, 700 heavy, 1000 archer, 2000 catapult.
      EXPECT_EQ(gold_paid_by_tick(c.draws[t], where), c.paid[t]) << where;
      EXPECT_TRUE(ai_attack) << where;
    }
  }
}

// With 1001 gold, the archer costs 1000 and leaves 1. The heavy unit that comes next in the
// sequence cannot be paid for, which turns the attack off and returns the wave to its first step.
TEST_F(Opponent, AFailedWavePurchaseEndsTheWave) {
  current_level = 3;
  enemy_side.gold = 1001;
  ai_attack = true;
  EXPECT_EQ(gold_paid_by_tick({0, 0, 0, 0, 0, 0}, "archer"), 1000);
  EXPECT_EQ(ai_wave_step, 1);
  EXPECT_EQ(gold_paid_by_tick({0, 0, 0, 0, 0, 0}, "heavy unit not paid"), 0);
  EXPECT_FALSE(ai_attack);
  EXPECT_EQ(ai_wave_step, 0);
}

// With 600 gold, the idle roll buys one light unit for 500 on levels 0 and 3, when it draws 10 and
// 110 respectively. At level 4 a draw of 10 buys nothing.
TEST_F(Opponent, IdleLightUnitsOnTheFirstFourLevels) {
  // The fourth draw is the idle roll; from level 2 on the spells draw after it.
  const struct {
    int level;
    std::vector<int> draws;
    int gold_paid;
  } cases[] = {
      {0, {0, 0, 0, 10}, 500},
      {3, {0, 0, 0, 110, 0, 0}, 500},
      {4, {0, 0, 0, 10, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    const std::string where = "level " + std::to_string(c.level);
    SetUp();
    current_level = c.level;
    enemy_side.gold = 600;
    EXPECT_EQ(gold_paid_by_tick(c.draws, where), c.gold_paid) << where;
  }
}

// ---- the bonus crate ----

struct CrateCase {
  const char* name;
  int level;
  int crate_state;
  int player_units;
  std::vector<int> draws;
  int gold_paid;
  bool attack;
};

// A crate that has landed is fetched only while the player has no unit out: at level 4 by a heavy
// unit (700), at level 5 by 1550 worth of units. With a player unit out, or a crate that is
// falling or collected, nothing is bought but the attack is switched on. With no crate, the attack
// stays off.
TEST_F(Opponent, ALandedCrateIsFetchedAndACrateInPlayKeepsTheWaveGoing) {
  // Draws: the attack triggers, the idle roll, the crate roll, the spells.
  const CrateCase cases[] = {
      {"landed, level 5: light and heavy", 5, CRATE_LANDED, 0, {0, 0, 0, 0, 3, 0}, 1550, true},
      {"landed, level 4: heavy only", 4, CRATE_LANDED, 0, {0, 0, 0, 0, 0, 0, 0}, 700, false},
      {"landed with a player unit out", 0, CRATE_LANDED, 1, {0, 0, 0, 0}, 0, true},
      {"falling", 0, CRATE_FALLING, 0, {0, 0, 0, 0}, 0, true},
      {"collected", 0, CRATE_COLLECTED, 0, {0, 0, 0, 0}, 0, true},
      {"no crate", 0, CRATE_NONE, 0, {0, 0, 0, 0}, 0, false},
  };
  for (const CrateCase& c : cases) {
    SetUp();
    current_level = c.level;
    bonus_crate.state = c.crate_state;
    enemy_side.gold = 100000;
    player_side.light_count = c.player_units;
    EXPECT_EQ(gold_paid_by_tick(c.draws, c.name), c.gold_paid) << c.name;
    EXPECT_EQ(ai_attack, c.attack) << c.name;
  }
  bonus_crate.state = CRATE_NONE;
}

// The first tick only switches the attack on. Ticks 2 to 4 each buy a light unit for 500, taking
// 1600 down to 100. On tick 5 the purchase fails, yet ai_attack stays true because the crate is
// still falling.
TEST_F(Opponent, FallingCrateBuysAWaveUnitEveryTickWhileGoldLasts) {
  bonus_crate.state = CRATE_FALLING;
  enemy_side.gold = 1600;
  const int paid[] = {0, 500, 500, 500, 0};
  for (int t = 0; t < 5; ++t) {
    reset_unit_counts(enemy_side);
    EXPECT_EQ(gold_paid_by_tick({0, 0, 0, 0}, "tick " + std::to_string(t + 1)), paid[t]) << t + 1;
    EXPECT_TRUE(ai_attack) << t + 1;
  }
  bonus_crate.state = CRATE_NONE;
}

// ---- walls ----

struct WallRuleCase {
  const char* name;
  int level;
  float wall;
  int archers, catapults, castle_hp, player_catapults;
  float wall_after;
};

TEST_F(Opponent, WallsAreRaisedFromLevelFiveByTheirConditions) {
  // The largest float below 1.0 shows that the wall rules test for a height strictly below 1.
  const float JUST_UNDER_ONE = std::nextafter(1.0f, 0.0f);
  // From level 5, archers or catapults behind a wall under 1 raise it by 1.2, and so does a castle
  // below 3000. Both rules can apply in the same tick, taking 0 to 2.4. Player catapults raise it
  // against a castle below 4000 from level 6. From level 7, three archers or two catapults raise
  // it as well, but two archers with one catapult do not. A wall of 3.5 stops at the cap of 4.
  const WallRuleCase cases[] = {
      {"not before level 5", 4, 0.0f, 1, 0, 10000, 0, 0.0f},
      {"archers behind no wall", 5, 0.0f, 1, 0, 10000, 0, 1.2f},
      {"catapult behind a low wall", 5, 0.5f, 0, 1, 10000, 0, 1.7f},
      {"archers behind a wall just under 1", 5, JUST_UNDER_ONE, 1, 0, 10000, 0, JUST_UNDER_ONE + 1.2f},
      {"catapult behind a wall just under 1", 5, JUST_UNDER_ONE, 0, 1, 10000, 0, JUST_UNDER_ONE + 1.2f},
      {"archers behind a wall of 1", 5, 1.0f, 1, 0, 10000, 0, 1.0f},
      {"catapult behind a wall of 1", 5, 1.0f, 0, 1, 10000, 0, 1.0f},
      {"a wall just under 1 without shooters", 5, JUST_UNDER_ONE, 0, 0, 10000, 0, JUST_UNDER_ONE},
      {"castle below 3000", 5, 0.0f, 0, 0, 2800, 0, 1.2f},
      {"both, one after the other", 5, 0.0f, 1, 0, 2800, 0, 2.4f},
      {"player catapults, castle below 4000, level 6", 6, 3.0f, 0, 0, 3500, 1, 4.0f},
      {"the same on level 5", 5, 3.0f, 0, 0, 3500, 1, 3.0f},
      {"three archers against catapults, level 7", 7, 3.5f, 3, 0, 10000, 1, 4.0f},
      {"two catapults against catapults, level 7", 7, 3.5f, 0, 2, 10000, 1, 4.0f},
      {"too few shooters", 7, 3.5f, 2, 1, 10000, 1, 3.5f},
  };
  for (const WallRuleCase& c : cases) {
    SetUp();
    current_level = c.level;
    enemy_side.gold = 100000;
    enemy_side.stone = 100000;
    enemy_side.wall_height = c.wall;
    enemy_side.archer_count = c.archers;
    enemy_side.catapult_count = c.catapults;
    enemy_side.castle_hp = c.castle_hp;
    player_side.catapult_count = c.player_catapults;
    // Zeros keep the rules left to chance from firing. The number of draws is not checked here,
    // only the height.
    script_random_values(std::vector<int>(20, 0));
    opponent_ai.tick(false);
    EXPECT_FLOAT_EQ(enemy_side.wall_height, c.wall_after) << c.name;
  }
}

// ---- spells ----

struct SpellRuleCase {
  const char* name;
  int level;
  int player_gold;
  int player_castle;
  int own_units;
  int own_gold;
  int mana;
  int drain_turn;
  std::vector<int> draws;
  int mana_paid;
  bool attack;
  int drain_turn_after;
};

// Mana spent is the starting mana minus what is left: 200 for resources or a fireball, 400 for a
// drain, 600 for a drain followed by resources, and 500 for a monster. A player with 4001 gold
// counts as rich, and a castle of 2999 as hurt, for the drain. A fireball needs a castle of at
// most 5000 when three units are out. The drain's turn lets only one of two rounds drain, and with
// 400 mana it is set to 1 after the drain.
TEST_F(Opponent, SpellsByLevel) {
  // Draws after the idle roll: resources (level 2), fireball (levels 3
  // and 4) with two draws for its start, drain (level 4 and up against a rich
  // or hurt player), monster (level 8 and up), resources for a poor player;
  // each cast followed by its effect's own draws.
  // clang-format off
  const SpellRuleCase cases[] = {
      {"level 1 casts nothing", 1, 0, 10000, 0, 0, 10000, 0, {0}, 0, false, 0},
      {"level 2 resources", 2, 0, 10000, 0, 0, 10000, 0, {0, 1, RESOURCES_EFFECT, 0}, 200, true, 0},
      {"level 2 resources for a poor player", 2, 0, 10000, 0, 0, 10000, 0, {0, 0, 1, RESOURCES_EFFECT}, 200, true, 0},
      {"not for a player with 6000 gold", 2, 6000, 10000, 0, 0, 10000, 0, {0, 0, 1}, 0, false, 0},
      {"level 3 fireball", 3, 0, 10000, 0, 0, 10000, 0, {0, 1, 50, 5, FIREBALL_EFFECT, 0}, 200, false, 0},
      {"fireball at a castle of 1000", 3, 0, 1000, 0, 0, 10000, 0, {0, 0, 50, 5, FIREBALL_EFFECT, 0}, 200, false, 0},
      {"fireball at a castle of 5000 with three units out", 3, 0, 5000, 3, 0, 10000, 0, {0, 0, 50, 5, FIREBALL_EFFECT, 0}, 200, false, 0},
      {"no fireball at a castle of 5001 with three units out", 3, 0, 5001, 3, 0, 10000, 0, {0, 0, 0}, 0, false, 0},
      {"no fireball with two units out", 3, 0, 3000, 2, 0, 10000, 0, {0, 0, 0}, 0, false, 0},
      {"drain and resources at a rich player", 4, 4001, 10000, 0, 0, 10000, 0, {0, 0, 1, DRAIN_EFFECT, RESOURCES_EFFECT, 0}, 600, false, 0},
      {"drain and resources at a hurt player", 4, 0, 2999, 0, 0, 10000, 0, {0, 0, 1, DRAIN_EFFECT, RESOURCES_EFFECT, 0}, 600, false, 0},
      {"drain without mana for resources", 4, 4001, 10000, 0, 0, 400, 0, {0, 0, 1, DRAIN_EFFECT, 0}, 400, false, 1},
      {"resources on the drain's turn off", 4, 4001, 10000, 0, 0, 10000, 1, {0, 0, 1, RESOURCES_EFFECT, 0}, 200, false, 0},
      {"no drain roll at a poor player", 4, 0, 10000, 0, 0, 10000, 0, {0, 0, 0}, 0, false, 0},
      {"level 8 monster", 8, 0, 10000, 0, 0, 10000, 0, {0, 1, 0}, 500, false, 0},
      {"rich opponent summons and attacks", 8, 0, 10000, 0, 7000, 10000, 0, {0, 0, 0}, 500, true, 0},
      {"no monster by chance", 8, 0, 10000, 0, 0, 10000, 0, {0, 0, 0}, 0, false, 0},
  };
  // clang-format on
  for (const SpellRuleCase& c : cases) {
    SetUp();
    current_level = c.level;
    player_side.gold = c.player_gold;
    player_side.castle_hp = c.player_castle;
    enemy_side.light_count = c.own_units;
    enemy_side.gold = c.own_gold;
    enemy_side.gold_mines = 30;  // too rich in mines for an attack roll
    enemy_side.mana = c.mana;
    ai_drain_turn = c.drain_turn;
    tick_with_draws(c.draws, c.name);
    // The check is on mana only. The spells' other effects are covered in
    // SpellsNeedTheirManaAtLeast.
    EXPECT_EQ(c.mana - enemy_side.mana, c.mana_paid) << c.name;
    EXPECT_EQ(ai_attack, c.attack) << c.name;
    EXPECT_EQ(ai_drain_turn, c.drain_turn_after) << c.name;
  }
}

// ---- the level start ----

TEST_F(Opponent, LevelStartTickRunsAndThenZeroesTheRunningCounters) {
  // Every counter is seeded with a non-zero value, so the checks below show which ones the level
  // start zeroes and which it keeps.
  ai_mana_ticks = 3;
  ai_ring_index = 5;
  ai_prev_castle_hp = 9000;
  ai_damage_ring[0] = 11;
  ai_damage_ring[4] = 22;
  ai_damage_total = 77;
  ai_damage_rounds = 2;
  ai_building_buys = 5;
  ai_attack = true;
  ai_wave_step = 2;
  ai_drain_turn = 1;
  enemy_side.gold_mines = 2;
  enemy_side.castle_hp = 8000;
  script_random_values(std::vector<int>(20, 0));
  // tick(true) still runs a whole tick first: 2 mines times 7 give 14 gold, and the castle's fall
  // from 9000 to 8000 is written into slot 5. Only after that are the running counters reset.
  opponent_ai.tick(true);
  EXPECT_EQ(enemy_side.gold, 14) << "the income of the tick";
  EXPECT_EQ(ai_damage_ring[5], 1000) << "the tick itself watched the castle";
  EXPECT_EQ(ai_mana_ticks, 0);
  EXPECT_EQ(ai_ring_index, 0);
  EXPECT_EQ(ai_prev_castle_hp, 0);
  EXPECT_EQ(ai_castle_hp, 0);
  EXPECT_EQ(ai_wave_step, 0);
  EXPECT_FALSE(ai_attack);
  // The ring's contents, the damage total and rounds, the building count and the drain turn are
  // all kept across the level start.
  EXPECT_EQ(ai_damage_ring[0], 11);
  EXPECT_EQ(ai_damage_ring[4], 22);
  EXPECT_EQ(ai_damage_total, 77);
  EXPECT_EQ(ai_damage_rounds, 2);
  EXPECT_EQ(ai_building_buys, 5);
  EXPECT_EQ(ai_drain_turn, 1);
}

}  // namespace
