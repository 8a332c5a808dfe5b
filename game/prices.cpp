#include "game/prices.h"

#include "game/army.h"

const BuildingOffer BUILDING_OFFERS[BUILDING_OFFER_COUNT] = {
    {"ID_BUT1", &SideState::gold_mines, 1000, 400},
    {"ID_BUT2", &SideState::quarries, 800, 200},
    {"ID_BUT3", &SideState::temples, 3000, 2000},
    {"ID_BUT4", &SideState::science_centres, 5000, 4000},
    {"ID_BUTA", &SideState::smithy_level, 500, 600},
    {"ID_BUTB", &SideState::armoury_level, 1000, 600},
    {"ID_BUTC", &SideState::range_level, 2000, 600},
    {"ID_BUTD", &SideState::workshop_level, 2000, 600},
};

const UnitOffer UNIT_OFFERS[UNIT_OFFER_COUNT] = {
    {"ID_JED1", 500, UNIT_LIGHT},
    {"ID_JED2", 700, UNIT_HEAVY},
    {"ID_JED3", 1000, UNIT_ARCHER},
    {"ID_JED4", 2000, UNIT_CATAPULT},
    {"ID_JED5", 400, UNIT_MAGE},
};

int scaled_cost(int base, int n) { return base + base * n / 2; }

int total_units(const SideState& side)
{
  return side.light_count + side.heavy_count + side.archer_count + side.catapult_count + side.mage_count +
         side.monster_count;
}

void reset_unit_counts(SideState& side)
{
  side.light_count = 0;
  side.heavy_count = 0;
  side.archer_count = 0;
  side.catapult_count = 0;
  side.mage_count = 0;
  side.monster_count = 0;
}

bool hud_purchase(int) { return false; }
