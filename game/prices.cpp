/*
 * Sets the prices for both sides, takes payment from SideState stocks, and maps each HUD buy
 * control to the player's purchase. The offer tables hold the base prices. scaled_cost grows them
 * with the building level or the side's unit count, and gold_covers applies the side's GoldTest.
 * The shared pay functions check every stock before taking anything, so a failed purchase leaves
 * the side unchanged. hud_purchase finds the clicked control in HUD_PURCHASES and runs that row's
 * purchase.
 */
#include "game/prices.h"

#include "game/army.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/message_log.h"
#include "game/spells.h"

const BuildingOffer BUILDING_OFFERS[BUILDING_OFFER_COUNT] = {
    {"ID_BUT1", &SideState::gold_mines, 1000, 400},  {"ID_BUT2", &SideState::quarries, 800, 200},
    {"ID_BUT3", &SideState::temples, 3000, 2000},    {"ID_BUT4", &SideState::science_centres, 5000, 4000},
    {"ID_BUTA", &SideState::smithy_level, 500, 600}, {"ID_BUTB", &SideState::armoury_level, 1000, 600},
    {"ID_BUTC", &SideState::range_level, 2000, 600}, {"ID_BUTD", &SideState::workshop_level, 2000, 600},
};

const UnitOffer UNIT_OFFERS[UNIT_OFFER_COUNT] = {
    {"ID_JED1", 500, UNIT_LIGHT},     {"ID_JED2", 700, UNIT_HEAVY}, {"ID_JED3", 1000, UNIT_ARCHER},
    {"ID_JED4", 2000, UNIT_CATAPULT}, {"ID_JED5", 400, UNIT_MAGE},
};

const MarketOffer MARKET_OFFERS[MARKET_OFFER_COUNT] = {
    {"ID_TRH1", &SideState::stone, 500, 200, " Vyměnil jsi 500 kameni za 200 zlata ", "500 kamení >> 200 zlata "},
    {"ID_TRH2", &SideState::mana, 50, 200, " Vyměnil jsi 50 many za 200 zlata ", "50 many >> 200 zlata "},
};

SpellCaster hud_spell_caster = cast_player_spell;

// Worked example: a base of 500 with 3 units gives 500 + 1500 / 2 = 1250, and with 1 unit, 750.
int scaled_cost(int base, int n) { return base + base * n / 2; }

int total_units(const SideState& side) {
  // Monsters count too, so they also raise the side's unit prices.
  return side.light_count + side.heavy_count + side.archer_count + side.catapult_count + side.mage_count +
         side.monster_count;
}

void reset_unit_counts(SideState& side) {
  side.light_count = 0;
  side.heavy_count = 0;
  side.archer_count = 0;
  side.catapult_count = 0;
  side.mage_count = 0;
  side.monster_count = 0;
}

namespace {

// Gold 500 against a price of 500: AT_LEAST pays and ABOVE refuses.
bool gold_covers(int gold, int price, GoldTest test) { return test == GoldTest::ABOVE ? gold > price : gold >= price; }

}  // namespace

bool pay_from_stock(int& stock, int price) {
  if (stock < price) return false;
  stock -= price;
  return true;
}

bool buy_building_level(SideState& side, const BuildingOffer& offer, GoldTest test) {
  int& level = side.*offer.level;
  // A gold mine at level 1 costs 1000 + 500 = 1500 gold and 400 + 200 = 600 stone.
  const int gold_price = scaled_cost(offer.gold_base, level);
  if (!gold_covers(side.gold, gold_price, test)) return false;
  const int stone_price = scaled_cost(offer.stone_base, level);
  if (side.stone < stone_price) return false;
  side.gold -= gold_price;
  side.stone -= stone_price;
  level += 1;
  return true;
}

bool pay_for_unit(SideState& side, int gold_base, GoldTest test) {
  const int price = scaled_cost(gold_base, total_units(side));
  if (!gold_covers(side.gold, price, test)) return false;
  side.gold -= price;
  return true;
}

bool raise_wall(SideState& side, float step, GoldTest test) {
  if (!gold_covers(side.gold, WALL_GOLD_PRICE, test) || side.stone < WALL_STONE_PRICE) return false;
  // The wall is raised and paid for before the clamp, so a full wall still costs its price. An
  // opponent step of 1.2 from 3.6 reaches 4.8 and is cut back to 4.0.
  side.wall_height += step;
  side.gold -= WALL_GOLD_PRICE;
  side.stone -= WALL_STONE_PRICE;
  if (side.wall_height > WALL_MAX_HEIGHT) side.wall_height = WALL_MAX_HEIGHT;
  return true;
}

namespace {

// The player's purchase behind each kind of HUD control, by its row in the
// kind's offer table.

const char* building_control(int row) { return BUILDING_OFFERS[row].control_id; }
const char* wall_control(int) { return WALL_CONTROL_ID; }
const char* unit_control(int row) { return UNIT_OFFERS[row].control_id; }
const char* spell_control(int row) { return SPELL_TABLE[row].control_id; }
const char* market_control(int row) { return MARKET_OFFERS[row].control_id; }

bool buy_building(int row) {
  if (!buy_building_level(player_side, BUILDING_OFFERS[row], GoldTest::AT_LEAST)) return false;
  // Counted only on success, for every building row, including the military ones.
  game_stats.buildings_built += 1;
  return true;
}

// A wall at its full height is not raised, so nothing is paid for it.
bool buy_wall(int) {
  if (player_side.wall_height >= WALL_MAX_HEIGHT) return false;
  return raise_wall(player_side, WALL_STEP, GoldTest::AT_LEAST);
}

bool buy_unit(int row) {
  if (!pay_for_unit(player_side, UNIT_OFFERS[row].gold_base, GoldTest::AT_LEAST)) return false;
  // The price was taken from the unit count before this unit is added.
  player_army.add_unit(UNIT_OFFERS[row].unit_type);
  return true;
}

// Paying, casting and counting belong to the spells.
bool cast_spell(int row) { return hud_spell_caster(row); }

bool trade(int row) {
  const MarketOffer& offer = MARKET_OFFERS[row];
  // Only the paid stock is checked; the gold is then added in full.
  if (!pay_from_stock(player_side.*offer.paid, offer.price)) return false;
  player_side.gold += offer.gold_received;
  message_log.add(offer.message, 1.0f, 1.0f, 1.0f);
  return true;
}

// One kind of buy control: how many rows its offer table has, the control of
// each row and the purchase that the row's control makes.
struct HudPurchase {
  int rows;
  const char* (*control_id)(int row);
  bool (*buy)(int row);
};

// Every buy control of the HUD.
const HudPurchase HUD_PURCHASES[] = {
    {BUILDING_OFFER_COUNT, building_control, buy_building},
    {1, wall_control, buy_wall},
    {UNIT_OFFER_COUNT, unit_control, buy_unit},
    {SPELL_COUNT, spell_control, cast_spell},
    {MARKET_OFFER_COUNT, market_control, trade},
};

}  // namespace

bool hud_purchase(int hit_index) {
  // A negative hit index buys nothing.
  if (hit_index < 0) return false;
  // Scans buildings, then the wall, units, spells and the market. The first control that matches
  // decides, and its purchase's answer is returned.
  for (const HudPurchase& kind : HUD_PURCHASES)
    for (int row = 0; row < kind.rows; ++row)
      if (hud_screen.find_control(kind.control_id(row)) == hit_index) return kind.buy(row);
  return false;
}
