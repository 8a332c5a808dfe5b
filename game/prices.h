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

// A unit of the HUD: its base gold price and the unit it adds.
struct UnitOffer {
  const char* control_id;
  int gold_base;
  int unit_type;
};
constexpr int UNIT_OFFER_COUNT = 5;
// ID_JED1 to ID_JED5.
extern const UnitOffer UNIT_OFFERS[UNIT_OFFER_COUNT];

// The wall (ID_BUT5): a fixed price for 1.0 of height, up to WALL_MAX_HEIGHT.
constexpr int WALL_GOLD_PRICE = 1000;
constexpr int WALL_STONE_PRICE = 3000;
constexpr float WALL_MAX_HEIGHT = 4.0f;

// The purchase of the HUD control with this index (a left press on hud_screen
// during an unpaused battle). True when something was bought or cast.
bool hud_purchase(int hit_index);
