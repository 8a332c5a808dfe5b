// The two side records of the battle tests set apart, and a check of a whole
// record that names the side and the field that differ.
#pragma once

#include <gtest/gtest.h>

#include "game/side_state.h"

namespace side_records {

// No field but `side` holds the same value on both sides, so a rule handed
// the other side's record, wall, castle or counter reads or changes another
// number. The opponent is slowed.
inline void set_apart() {
  SideState& p = player_side;
  p = SideState{};
  p.side = 0;
  p.castle_hp = 7100;
  p.castle_hp_max = 9000;
  p.castle_regen = 3;
  p.gold_mines = 2;
  p.quarries = 1;
  p.temples = 1;
  p.science_centres = 4;
  p.smithy_level = 4;
  p.armoury_level = 2;
  p.range_level = 1;
  p.workshop_level = 2;
  p.gold = 1300;
  p.stone = 700;
  p.mana = 40;
  p.research_points = 15;
  p.wall_height = 2.5f;
  p.light_count = 6;
  p.heavy_count = 2;
  p.archer_count = 3;
  p.catapult_count = 1;
  p.mage_count = 1;
  p.monster_count = 0;
  p.speed_mode = 0;

  SideState& e = enemy_side;
  e = SideState{};
  e.side = 1;
  e.castle_hp = 9600;
  e.castle_hp_max = 12000;
  e.castle_regen = 5;
  e.gold_mines = 3;
  e.quarries = 2;
  e.temples = 2;
  e.science_centres = 0;
  e.smithy_level = 5;
  e.armoury_level = 3;
  e.range_level = 2;
  e.workshop_level = 3;
  e.gold = 2100;
  e.stone = 900;
  e.mana = 60;
  e.research_points = 0;
  e.wall_height = 1.8f;
  e.light_count = 4;
  e.heavy_count = 1;
  e.archer_count = 2;
  e.catapult_count = 2;
  e.mage_count = 2;
  e.monster_count = 1;
  e.speed_mode = -1;
}

struct IntField {
  const char* name;
  int SideState::*field;
};

// Every field of the record, the wall checked as a float.
inline void expect_record(const char* who, const SideState& expected, const SideState& actual) {
  // clang-format off
  static const IntField FIELDS[] = {
      {"side", &SideState::side},                   {"castle_hp", &SideState::castle_hp},
      {"castle_hp_max", &SideState::castle_hp_max}, {"castle_regen", &SideState::castle_regen},
      {"gold_mines", &SideState::gold_mines},       {"quarries", &SideState::quarries},
      {"temples", &SideState::temples},             {"science_centres", &SideState::science_centres},
      {"smithy_level", &SideState::smithy_level},   {"armoury_level", &SideState::armoury_level},
      {"range_level", &SideState::range_level},     {"workshop_level", &SideState::workshop_level},
      {"gold", &SideState::gold},                   {"stone", &SideState::stone},
      {"mana", &SideState::mana},                   {"research_points", &SideState::research_points},
      {"light_count", &SideState::light_count},     {"heavy_count", &SideState::heavy_count},
      {"archer_count", &SideState::archer_count},   {"catapult_count", &SideState::catapult_count},
      {"mage_count", &SideState::mage_count},       {"monster_count", &SideState::monster_count},
      {"speed_mode", &SideState::speed_mode},
  };
  // clang-format on
  static_assert(sizeof FIELDS / sizeof FIELDS[0] + 1 == sizeof(SideState) / sizeof(int), "every field but the wall");
  for (const IntField& f : FIELDS) EXPECT_EQ(expected.*f.field, actual.*f.field) << who << "." << f.name;
  EXPECT_FLOAT_EQ(expected.wall_height, actual.wall_height) << who << ".wall_height";
}

}  // namespace side_records
