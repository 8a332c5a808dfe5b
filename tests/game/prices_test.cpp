// The price rule, the unit count, and every buy control of the HUD on the
// real screen script: the price exactly covered, one short, gold without
// stone, the wall's height limit, the market and the spell buttons.
#include "game/prices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/model/texture_source.h"
#include "game/army.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/message_log.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using test_support::TempDir;

namespace {

// One row of the price rule's table: base price, the count n it is scaled for, and the expected
// result.
struct CostCase {
  int base;
  int n;
  int cost;
};

// clang-format off
const CostCase COSTS[] = {
    {1000, 0, 1000}, {1000, 1, 1500}, {1000, 2, 2000}, {1000, 3, 2500},
    {700, 3, 1750},  {500, 1, 750},   {1, 1, 1},       {5, 3, 12},  // 5 + 15/2, truncated
    {2000, 1000000, 1000002000},      {400, 999999, 400 + 199999800},
};
// clang-format on

TEST(ScaledCost, GrowsByHalfTheBasePerStepTruncated) {
  // The expected costs follow base + n * base / 2 with integer division: {5, 3} gives 5 + 15 / 2 =
  // 5 + 7 = 12, and {1, 1} gives 1 + 0 = 1. The largest row's product, 1000000 * 2000 =
  // 2,000,000,000, still fits a 32-bit int.
  for (const CostCase& c : COSTS) EXPECT_EQ(scaled_cost(c.base, c.n), c.cost) << c.base << " x " << c.n;
}

// 1 + 2 + 3 + 4 + 5 + 6 = 21, so each of the six counters has to be summed exactly once; the gold
// of 77 shows the reset touches only the counters.
TEST(TotalUnits, CountsAllSixKindsAndResetClearsThem) {
  SideState side{};
  side.light_count = 1;
  side.heavy_count = 2;
  side.archer_count = 3;
  side.catapult_count = 4;
  side.mage_count = 5;
  side.monster_count = 6;
  side.gold = 77;
  EXPECT_EQ(total_units(side), 21);
  reset_unit_counts(side);
  EXPECT_EQ(total_units(side), 0);
  EXPECT_EQ(side.gold, 77);
}

// Every picture of the screen is a request that names no texture: the HUD
// buttons need no GL for their ids and rectangles.
class NoTextures : public TextureSource {
 public:
  // The screen loader needs only a texture source, so every request answers handle -1 and GL name
  // 0, and load_all reports success without a GL context.
  void set_color_key(int, int, int, unsigned char) override {}
  int add_texture(const std::string&, int, bool) override { return -1; }
  bool load_all(bool) override { return true; }
  unsigned int gl_id(int) override { return 0; }
  void delete_texture(int) override {}
};

std::vector<int> recorded_spells;
// Stands in for the spell caster: it records the order of the spells and always answers true, so
// each spell button counts as bought.
bool record_spell(int spell) {
  recorded_spells.push_back(spell);
  return true;
}

// The HUD of the game's Data folder, loaded into hud_screen, and a player
// with nothing; everything a purchase may touch is compared before and after.
class HudPurchase : public ::testing::Test {
 protected:
  // The fixture's members, dir among them, are built before this runs. The state of both sides,
  // the stats, the log and the recorded spells is reset, so each case starts with zero gold,
  // stone, mana and units.
  void SetUp() override {
    fs::create_directories("Data/Menu");
    fs::copy_file(std::string(DRAVIK_DATA_DIR) + "/Menu/menu_hra.men", "Data/Menu/menu_hra.men");
    hud_screen.clear();
    hud_screen.set_screen_size(640.0f, 480.0f);
    ASSERT_TRUE(hud_screen.load("Data/Menu/menu_hra.men", &textures, 0));
    player_side = SideState{};
    enemy_side = SideState{};
    game_stats = GameStats{};
    message_log.clear();
    recorded_spells.clear();
    hud_spell_caster = cast_player_spell;
  }
  // Puts the real caster back even when a case swapped in record_spell, so later cases and files
  // cast real spells.
  void TearDown() override { hud_spell_caster = cast_player_spell; }

  // A control missing from the script fails the case but still returns the negative index, and
  // hud_purchase is then called with it.
  int index_of(const char* id) const {
    const int index = hud_screen.find_control(id);
    EXPECT_GE(index, 0) << id << " is not on the HUD";
    return index;
  }
  // Clicks the control and expects nothing to change.
  void expect_refused(const char* id, const std::string& why) {
    // The whole SideState is copied and then compared byte by byte, so any field a refused
    // purchase changed shows up, not only gold and stone.
    const SideState before = player_side;
    EXPECT_FALSE(hud_purchase(index_of(id))) << id << " " << why;
    EXPECT_EQ(std::memcmp(&before, &player_side, sizeof before), 0) << id << " " << why;
    EXPECT_EQ(game_stats.buildings_built, 0) << id << " " << why;
    EXPECT_TRUE(message_log.lines.empty()) << id << " " << why;
  }

  TempDir dir;
  NoTextures textures;
};

struct BuildingCase {
  const char* id;
  int SideState::*level;
  int n;
  int gold;
  int stone;
};

// Each row's gold and stone is the exact price at level n, so after the purchase both come out at
// 0.
const BuildingCase BUILDINGS[] = {
    {"ID_BUT1", &SideState::gold_mines, 2, 2000, 800},  {"ID_BUT2", &SideState::quarries, 1, 1200, 300},
    {"ID_BUT3", &SideState::temples, 0, 3000, 2000},    {"ID_BUT4", &SideState::science_centres, 3, 12500, 10000},
    {"ID_BUTA", &SideState::smithy_level, 1, 750, 900}, {"ID_BUTB", &SideState::armoury_level, 2, 2000, 1200},
    {"ID_BUTC", &SideState::range_level, 1, 3000, 900}, {"ID_BUTD", &SideState::workshop_level, 3, 5000, 1500},
};

TEST_F(HudPurchase, BuildingIsBoughtWhenBothPricesAreCovered) {
  for (const BuildingCase& c : BUILDINGS) {
    player_side = SideState{};
    game_stats = GameStats{};
    // The member pointer picks the row's building, so one loop covers all eight buttons.
    player_side.*c.level = c.n;
    player_side.gold = c.gold;
    player_side.stone = c.stone;
    // The expected state differs from the starting one only in the spent resources and the level
    // raised by one; the memcmp below proves no other field moved.
    SideState expected = player_side;
    expected.gold = 0;
    expected.stone = 0;
    expected.*c.level = c.n + 1;
    EXPECT_TRUE(hud_purchase(index_of(c.id))) << c.id;
    EXPECT_EQ(player_side.gold, 0) << c.id;
    EXPECT_EQ(player_side.stone, 0) << c.id;
    EXPECT_EQ(player_side.*c.level, c.n + 1) << c.id;
    EXPECT_EQ(std::memcmp(&expected, &player_side, sizeof expected), 0) << c.id << ": nothing else changes";
    EXPECT_EQ(game_stats.buildings_built, 1) << c.id;
  }
}

TEST_F(HudPurchase, BuildingOneGoldShortOrWithoutTheStoneIsNotBought) {
  for (const BuildingCase& c : BUILDINGS) {
    player_side = SideState{};
    player_side.*c.level = c.n;
    player_side.gold = c.gold - 1;
    player_side.stone = c.stone;
    expect_refused(c.id, "one gold short");
    // Gold well above the price isolates the stone as the only reason for the refusal.
    player_side.gold = c.gold + 5000;
    player_side.stone = c.stone - 1;
    expect_refused(c.id, "one stone short");
  }
}

struct UnitCase {
  const char* id;
  int gold;  // with three units counted
  int type;  // the unit bought
  int SideState::*counter;
};

// Each price holds with three units counted; 1750 for the heavy unit is the figure COSTS gives for
// a base of 700 at n = 3.
const UnitCase UNITS[] = {
    {"ID_JED1", 1250, UNIT_LIGHT, &SideState::light_count},
    {"ID_JED2", 1750, UNIT_HEAVY, &SideState::heavy_count},
    {"ID_JED3", 2500, UNIT_ARCHER, &SideState::archer_count},
    {"ID_JED4", 5000, UNIT_CATAPULT, &SideState::catapult_count},
    {"ID_JED5", 1000, UNIT_MAGE, &SideState::mage_count},
};

// Three units of any kinds, a troll among them, raise every unit's price.
void count_three_units() {
  // Light, archer and monster count 1 each, so total_units is 3 before a purchase and 4 after one.
  player_side.light_count = 1;
  player_side.archer_count = 1;
  player_side.monster_count = 1;
}

// The payment, and the button's own unit in the player's army.
TEST_F(HudPurchase, UnitCostsItsPriceForTheUnitsCountedAndJoinsThePlayersArmy) {
  // The army is cleared each round, so units[0] below is the unit this button bought.
  for (const UnitCase& c : UNITS) {
    player_side = SideState{};
    player_army.clear();
    count_three_units();
    player_side.gold = c.gold;
    // Stone and mana at 999 must stay untouched, which shows a unit is paid in gold only.
    player_side.stone = 999;
    player_side.mana = 999;
    // The counter before the purchase: 1 for light and archer, 0 for heavy, catapult and mage.
    const int counted = player_side.*c.counter;
    EXPECT_TRUE(hud_purchase(index_of(c.id))) << c.id;
    EXPECT_EQ(player_side.gold, 0) << c.id;
    EXPECT_EQ(player_side.stone, 999) << c.id;
    EXPECT_EQ(player_side.mana, 999) << c.id;
    EXPECT_EQ(game_stats.buildings_built, 0) << c.id;
    ASSERT_EQ(player_army.units.size(), 1u) << c.id;
    EXPECT_EQ(player_army.units[0].type, c.type) << c.id;
    EXPECT_EQ(player_side.*c.counter, counted + 1) << c.id;
    EXPECT_EQ(total_units(player_side), 4) << c.id;
  }
  player_army.clear();
}

TEST_F(HudPurchase, UnitOneGoldShortIsNotBought) {
  for (const UnitCase& c : UNITS) {
    player_side = SideState{};
    player_army.clear();
    count_three_units();
    player_side.gold = c.gold - 1;
    expect_refused(c.id, "one gold short");
    EXPECT_TRUE(player_army.units.empty()) << c.id;
  }
}

struct WallCase {
  float height_before;
  float height_after;
  bool paid;
};

TEST_F(HudPurchase, WallRisesByOneUpToFourForTheFullPrice) {
  // The wall rises by one but never above four: 0 goes to 1, 3.5 stops at 4 rather than 4.5, and a
  // wall already at 4 is refused without payment.
  const WallCase walls[] = {{0.0f, 1.0f, true}, {3.5f, 4.0f, true}, {4.0f, 4.0f, false}};
  for (const WallCase& c : walls) {
    player_side = SideState{};
    player_side.wall_height = c.height_before;
    // Paying leaves 500 of each, so the price is 1000 gold and 3000 stone, as the next case
    // confirms at the exact amounts.
    player_side.gold = 1500;
    player_side.stone = 3500;
    EXPECT_EQ(hud_purchase(index_of("ID_BUT5")), c.paid) << c.height_before;
    EXPECT_FLOAT_EQ(player_side.wall_height, c.height_after) << c.height_before;
    EXPECT_EQ(player_side.gold, c.paid ? 500 : 1500) << c.height_before;
    EXPECT_EQ(player_side.stone, c.paid ? 500 : 3500) << c.height_before;
    EXPECT_EQ(game_stats.buildings_built, 0) << c.height_before;
  }
}

TEST_F(HudPurchase, WallNeedsAThousandGoldAndThreeThousandStone) {
  player_side.gold = 1000;
  player_side.stone = 3000;
  EXPECT_TRUE(hud_purchase(index_of("ID_BUT5")));
  EXPECT_EQ(player_side.gold, 0);
  EXPECT_EQ(player_side.stone, 0);

  player_side = SideState{};
  player_side.gold = 999;
  player_side.stone = 3000;
  expect_refused("ID_BUT5", "one gold short");
  player_side.gold = 1000;
  player_side.stone = 2999;
  expect_refused("ID_BUT5", "one stone short");
}

struct MarketCase {
  const char* id;
  int SideState::*paid;
  int price;
  const char* message;
};

const MarketCase MARKET[] = {
    {"ID_TRH1", &SideState::stone, 500, " Vyměnil jsi 500 kameni za 200 zlata "},
    {"ID_TRH2", &SideState::mana, 50, " Vyměnil jsi 50 many za 200 zlata "},
};

// Stone or mana is spent to its exact price and 10 gold becomes 210, so the market adds 200 and
// spends nothing else.
TEST_F(HudPurchase, MarketGivesTwoHundredGoldWithAWhiteLine) {
  for (const MarketCase& c : MARKET) {
    player_side = SideState{};
    message_log.clear();
    player_side.*c.paid = c.price;
    player_side.gold = 10;
    EXPECT_TRUE(hud_purchase(index_of(c.id))) << c.id;
    EXPECT_EQ(player_side.*c.paid, 0) << c.id;
    EXPECT_EQ(player_side.gold, 210) << c.id;
    ASSERT_EQ(message_log.lines.size(), 1u) << c.id;
    const LogMessage& line = message_log.lines[0];
    EXPECT_EQ(line.text, c.message) << c.id;
    // The first six bytes of the line are compared as raw CP1250 bytes, so any conversion of the
    // text to another encoding fails this check.
    EXPECT_EQ(line.text.substr(0, 6), std::string(" Vym\xEC"
                                                  "n"))
        << "the text is CP1250";
    // A white line has all three colour channels at 1.
    EXPECT_FLOAT_EQ(line.r, 1.0f);
    EXPECT_FLOAT_EQ(line.g, 1.0f);
    EXPECT_FLOAT_EQ(line.b, 1.0f);
    EXPECT_EQ(game_stats.buildings_built, 0);
  }
}

TEST_F(HudPurchase, MarketShortOfItsPriceDoesNothing) {
  for (const MarketCase& c : MARKET) {
    player_side = SideState{};
    player_side.*c.paid = c.price - 1;
    player_side.gold = 10;
    expect_refused(c.id, "one short");
  }
}

TEST_F(HudPurchase, SpellButtonsCastTheirSpellsInOrder) {
  hud_spell_caster = record_spell;
  // The arrays' order pairs the buttons with the spells: the n-th button must cast the n-th spell
  // of the expected list.
  const char* const ids[SPELL_COUNT] = {"ID_KOU1", "ID_KOU2", "ID_KOU3", "ID_KOU4",
                                        "ID_KOU5", "ID_KOU6", "ID_KOU7", "ID_KOU8"};
  for (const char* id : ids) EXPECT_TRUE(hud_purchase(index_of(id))) << id;
  EXPECT_EQ(recorded_spells, (std::vector<int>{SPELL_RESOURCES, SPELL_FIREBALL, SPELL_DRAIN, SPELL_SLOW, SPELL_STRENGTH,
                                               SPELL_FORGETFULNESS, SPELL_PROTECTION, SPELL_SUMMON}));
}

TEST_F(HudPurchase, OtherControlsAndMissesBuyNothing) {
  hud_spell_caster = record_spell;
  player_side.gold = 100000;
  player_side.stone = 100000;
  player_side.mana = 100000;
  // With 100000 of each resource, the refusal cannot come from a shortage, so the control itself
  // is no purchase.
  expect_refused("ID_BUT_LISTA", "is no buy control");
  const SideState before = player_side;
  // Both no-hit codes and the index one past the last control must return false without buying,
  // and without casting a spell.
  EXPECT_FALSE(hud_purchase(GUI_NO_HIT));
  EXPECT_FALSE(hud_purchase(GUI_NO_CONTROL));
  EXPECT_FALSE(hud_purchase(static_cast<int>(hud_screen.controls.size())));
  EXPECT_EQ(std::memcmp(&before, &player_side, sizeof before), 0);
  EXPECT_TRUE(recorded_spells.empty());
}

}  // namespace
