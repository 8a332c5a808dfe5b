// The one price rule of both sides, the unit count that unit prices grow
// with, and what one click on each buy control of the HUD does.
#pragma once

#include "game/side_state.h"

// base + base * n / 2 in 32-bit integers, truncated towards zero.
int scaled_cost(int base, int n);
// The six unit counters of the side together.
int total_units(const SideState& side);
// The six unit counters to 0 (level start).
void reset_unit_counts(SideState& side);

// A building or workshop of the HUD: the level it raises and its two base prices.
struct BuildingOffer {
  const char* control_id;
  int SideState::*level;
  int gold_base;
  int stone_base;
};
constexpr int BUILDING_OFFER_COUNT = 8;
// ID_BUT1 to ID_BUT4, then ID_BUTA to ID_BUTD.
extern const BuildingOffer BUILDING_OFFERS[BUILDING_OFFER_COUNT];
// Rows of BUILDING_OFFERS.
enum BuildingOfferRow : int {
  OFFER_GOLD_MINE = 0,
  OFFER_QUARRY = 1,
  OFFER_TEMPLE = 2,
  OFFER_SCIENCE_CENTRE = 3,
  OFFER_SMITHY = 4,
  OFFER_ARMOURY = 5,
  OFFER_RANGE = 6,
  OFFER_WORKSHOP = 7,
};

// A unit of the HUD: its base gold price and the unit it adds.
struct UnitOffer {
  const char* control_id;
  int gold_base;
  int unit_type;
};
constexpr int UNIT_OFFER_COUNT = 5;
// ID_JED1 to ID_JED5.
extern const UnitOffer UNIT_OFFERS[UNIT_OFFER_COUNT];
// Rows of UNIT_OFFERS.
enum UnitOfferRow : int {
  OFFER_LIGHT = 0,
  OFFER_HEAVY = 1,
  OFFER_ARCHER = 2,
  OFFER_CATAPULT = 3,
  OFFER_MAGE = 4,
};

// The wall (ID_BUT5): a fixed price for one step of height, up to WALL_MAX_HEIGHT.
constexpr const char* WALL_CONTROL_ID = "ID_BUT5";
constexpr int WALL_GOLD_PRICE = 1000;
constexpr int WALL_STONE_PRICE = 3000;
constexpr float WALL_MAX_HEIGHT = 4.0f;
constexpr float WALL_STEP = 1.0f;  // the player's step; the opponent builds higher at once

// A market exchange (ID_TRH1, ID_TRH2, shown after the market research):
// a price in stone or mana for a fixed amount of gold, announced in white.
struct MarketOffer {
  const char* control_id;
  int SideState::*paid;
  int price;
  int gold_received;
  const char* message;  // added to the news when exchanged
  const char* hint;     // the button's price hint on the HUD
};
constexpr int MARKET_OFFER_COUNT = 2;
extern const MarketOffer MARKET_OFFERS[MARKET_OFFER_COUNT];

// How gold must cover a price: the player buys with gold at least the price,
// the opponent only with gold strictly above it. Stone and mana always need
// at least the price.
enum class GoldTest { AT_LEAST, ABOVE };

// The purchases of both sides; each pays from the side and acts, or, when the
// side cannot pay, changes nothing and answers false.
// One level of the offer's building, both prices taken at the old level.
bool buy_building_level(SideState& side, const BuildingOffer& offer, GoldTest test);
// The unit price scaled by the side's unit count; the caller adds the unit.
bool pay_for_unit(SideState& side, int gold_base, GoldTest test);
// The wall's fixed price; the wall rises by step and stops at WALL_MAX_HEIGHT.
bool raise_wall(SideState& side, float step, GoldTest test);
// A price in one stock (stone or mana) that must be at least the price.
bool pay_from_stock(int& stock, int price);

// The purchase of the HUD control with this index (a left press on hud_screen
// during an unpaused battle). True when something was bought or cast.
bool hud_purchase(int hit_index);

// The cast behind the spell buttons ID_KOU1 to ID_KOU8 (their Spell in
// order): cast_player_spell; a test may put a recorder in its place.
using SpellCaster = bool (*)(int spell);
extern SpellCaster hud_spell_caster;
