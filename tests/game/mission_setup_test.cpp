#include "game/mission_setup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SetupFn = void (*)(SideState*, int);

struct DifficultyCase {
  const char* name;
  SetupFn setup;
};

const DifficultyCase DIFFICULTIES[] = {
    {"easy", setup_side_easy},
    {"normal", setup_side_normal},
    {"hard", setup_side_hard},
};

constexpr int SENTINEL = 77;

int SideState::*const INT_FIELDS[] = {
    &SideState::side,         &SideState::castle_hp,     &SideState::castle_hp_max, &SideState::castle_regen,
    &SideState::gold_mines,   &SideState::quarries,      &SideState::temples,       &SideState::science_centres,
    &SideState::smithy_level, &SideState::armoury_level, &SideState::range_level,   &SideState::workshop_level,
    &SideState::gold,         &SideState::stone,         &SideState::mana,          &SideState::research_points,
    &SideState::light_count,  &SideState::heavy_count,   &SideState::archer_count,  &SideState::catapult_count,
    &SideState::mage_count,   &SideState::monster_count, &SideState::speed_mode,
};

// A record whose every field holds a value no table gives, so a field the
// set-up forgets (or must not touch) shows.
SideState filled_record() {
  SideState s;
  for (int SideState::*field : INT_FIELDS) s.*field = SENTINEL;
  s.wall_height = 3.5f;
  return s;
}

SideState set_up(SetupFn setup, int level, int side_index) {
  current_level = level;
  SideState s = filled_record();
  setup(&s, side_index);
  return s;
}

std::string where(const char* difficulty_name, int level, int side_index) {
  return std::string(difficulty_name) + " level " + std::to_string(level) + (side_index == 0 ? " player" : " enemy");
}

class MissionSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    current_level = 0;
    enemy_caustic = 0;
  }
};

// Calls check(record, where) for each of the 72 rows.
template <typename Check>
void for_every_row(Check check) {
  for (const DifficultyCase& d : DIFFICULTIES)
    for (int level = 0; level < 12; ++level)
      for (int side_index = 0; side_index < 2; ++side_index)
        check(set_up(d.setup, level, side_index), where(d.name, level, side_index), level, side_index);
}

TEST_F(MissionSetup, EveryRowStartsWholeWithoutScienceAndWithoutUnits) {
  for_every_row([](const SideState& s, const std::string& at, int, int) {
    SCOPED_TRACE(at);
    EXPECT_EQ(s.castle_hp, s.castle_hp_max);
    EXPECT_GT(s.castle_hp, 0);
    EXPECT_EQ(s.castle_regen, 1);
    EXPECT_EQ(s.science_centres, 0);
    EXPECT_EQ(s.light_count, 0);
    EXPECT_EQ(s.heavy_count, 0);
    EXPECT_EQ(s.catapult_count, 0);
  });
}

TEST_F(MissionSetup, FieldsThatOutliveTheLevelStartAreNotTouched) {
  for_every_row([](const SideState& s, const std::string& at, int, int) {
    SCOPED_TRACE(at);
    EXPECT_EQ(s.side, SENTINEL);
    EXPECT_EQ(s.research_points, SENTINEL);
    EXPECT_EQ(s.speed_mode, SENTINEL);
    EXPECT_EQ(s.archer_count, SENTINEL);
    EXPECT_EQ(s.mage_count, SENTINEL);
    EXPECT_EQ(s.monster_count, SENTINEL);
  });
}

// Resources and walls follow simple rules across every table: level 1 is
// the rich start, level 9 the mana start, level 4 walls the player in and
// level 5 walls both sides.
TEST_F(MissionSetup, ResourcesAndWallsFollowTheLevel) {
  for_every_row([](const SideState& s, const std::string& at, int level, int side_index) {
    SCOPED_TRACE(at);
    EXPECT_EQ(s.gold, level == 1 ? 2000 : 1000);
    EXPECT_EQ(s.stone, level == 1 ? 600 : 400);
    EXPECT_EQ(s.mana, level == 9 ? 200 : 0);
    float wall = 0.0f;
    if (level == 4 && side_index == 0) wall = 1.0f;
    if (level == 5) wall = 2.0f;
    EXPECT_FLOAT_EQ(s.wall_height, wall);
  });
}

struct SpotCheck {
  SetupFn setup;
  int level;
  int side_index;
  int SideState::*field;
  const char* field_name;
  int expected;
};

const SpotCheck SPOT_CHECKS[] = {
    {setup_side_hard, 11, 1, &SideState::castle_hp, "castle_hp", 200000},
    {setup_side_hard, 11, 1, &SideState::gold_mines, "gold_mines", 28},
    {setup_side_hard, 11, 1, &SideState::quarries, "quarries", 20},
    {setup_side_hard, 11, 1, &SideState::temples, "temples", 7},
    {setup_side_hard, 11, 1, &SideState::smithy_level, "smithy_level", 8},
    {setup_side_hard, 11, 1, &SideState::armoury_level, "armoury_level", 15},
    {setup_side_hard, 11, 1, &SideState::range_level, "range_level", 8},
    {setup_side_hard, 11, 1, &SideState::workshop_level, "workshop_level", 5},
    {setup_side_normal, 9, 0, &SideState::gold_mines, "gold_mines", 0},
    {setup_side_normal, 9, 0, &SideState::quarries, "quarries", 0},
    {setup_side_normal, 9, 0, &SideState::temples, "temples", 9},
    {setup_side_easy, 9, 0, &SideState::temples, "temples", 8},
    {setup_side_easy, 9, 0, &SideState::gold_mines, "gold_mines", 0},
    // The player's rows differ between the tables too.
    {setup_side_easy, 2, 0, &SideState::armoury_level, "armoury_level", 0},
    {setup_side_normal, 2, 0, &SideState::armoury_level, "armoury_level", 1},
    {setup_side_hard, 2, 0, &SideState::armoury_level, "armoury_level", 0},
    {setup_side_easy, 4, 0, &SideState::castle_hp, "castle_hp", 20000},
    {setup_side_normal, 4, 0, &SideState::castle_hp, "castle_hp", 20000},
    {setup_side_hard, 4, 0, &SideState::castle_hp, "castle_hp", 16000},
    // The survival level's opponent.
    {setup_side_easy, 4, 1, &SideState::castle_hp, "castle_hp", 99000},
    {setup_side_easy, 4, 1, &SideState::gold_mines, "gold_mines", 14},
    {setup_side_normal, 4, 1, &SideState::gold_mines, "gold_mines", 16},
    {setup_side_hard, 4, 1, &SideState::gold_mines, "gold_mines", 21},
    // First and last rows of each table, where an off-by-one shows.
    {setup_side_easy, 0, 0, &SideState::gold_mines, "gold_mines", 3},
    {setup_side_easy, 0, 1, &SideState::quarries, "quarries", 2},
    {setup_side_hard, 0, 1, &SideState::gold_mines, "gold_mines", 3},
    {setup_side_easy, 11, 1, &SideState::gold_mines, "gold_mines", 18},
    {setup_side_normal, 11, 1, &SideState::gold_mines, "gold_mines", 20},
    {setup_side_normal, 11, 0, &SideState::castle_hp, "castle_hp", 140000},
    {setup_side_hard, 5, 1, &SideState::workshop_level, "workshop_level", 1},
    {setup_side_hard, 5, 1, &SideState::temples, "temples", 3},
    {setup_side_normal, 10, 1, &SideState::range_level, "range_level", 6},
};

TEST_F(MissionSetup, SpotChecksOfTheTables) {
  for (const SpotCheck& c : SPOT_CHECKS) {
    SideState s = set_up(c.setup, c.level, c.side_index);
    EXPECT_EQ(s.*c.field, c.expected) << c.field_name << " at level " << c.level << " side " << c.side_index;
  }
}

struct CausticStep {
  int level;
  int side_index;
  unsigned char expected_after;
};

// Set from level 3 on and cleared below it by either side's set-up, so a
// mission played after a later one has no caustic of that one's.
const CausticStep CAUSTIC_RUN[] = {
    {0, 0, 0}, {0, 1, 0},  {2, 1, 0}, {3, 0, 1}, {0, 0, 0}, {3, 1, 1},
    {0, 1, 0}, {11, 0, 1}, {2, 1, 0}, {4, 1, 1}, {2, 0, 0},
};

TEST_F(MissionSetup, CausticIsSetFromLevelThreeAndClearedBelowIt) {
  for (const DifficultyCase& d : DIFFICULTIES) {
    enemy_caustic = 0;
    for (const CausticStep& step : CAUSTIC_RUN) {
      set_up(d.setup, step.level, step.side_index);
      EXPECT_EQ(enemy_caustic, step.expected_after)
          << d.name << " after level " << step.level << " side " << step.side_index;
    }
  }
}

// A level outside the tables leaves the record at the defaults instead of
// reading past them.
TEST_F(MissionSetup, LevelOutsideTheTablesGivesTheDefaults) {
  for (int level : {-1, 12}) {
    SideState s = set_up(setup_side_normal, level, 1);
    SCOPED_TRACE(level);
    EXPECT_EQ(s.castle_hp, 10000);
    EXPECT_EQ(s.castle_hp_max, 10000);
    EXPECT_EQ(s.castle_regen, 1);
    EXPECT_EQ(s.gold_mines, 2);
    EXPECT_EQ(s.quarries, 1);
    EXPECT_EQ(s.temples, 0);
    EXPECT_EQ(s.science_centres, 0);
    EXPECT_EQ(s.smithy_level, 1);
    EXPECT_EQ(s.armoury_level, 0);
    EXPECT_EQ(s.range_level, 0);
    EXPECT_EQ(s.workshop_level, 0);
    EXPECT_EQ(s.gold, 1000);
    EXPECT_EQ(s.stone, 400);
    EXPECT_EQ(s.mana, 0);
    EXPECT_FLOAT_EQ(s.wall_height, 0.0f);
    EXPECT_EQ(s.light_count, 0);
    EXPECT_EQ(s.heavy_count, 0);
    EXPECT_EQ(s.catapult_count, 0);
    // The fields that outlive the level start stay as they were.
    for (int SideState::*field : {&SideState::side, &SideState::research_points, &SideState::archer_count,
                                  &SideState::mage_count, &SideState::monster_count, &SideState::speed_mode})
      EXPECT_EQ(s.*field, SENTINEL);
  }
}

}  // namespace
