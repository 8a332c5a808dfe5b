/*
 * Checks the per-level, per-side set-up functions of the three difficulties by running each on a
 * record whose fields are pre-filled with a sentinel, then checking which fields were written and
 * with what. set_up stores the level in the global current_level before calling the set-up
 * function, which takes only the record and a side index, so the level reaches the set-up through
 * that global. for_every_row drives all 3 × 12 × 2 = 72 combinations through a check lambda, and
 * the table test compares eight figures per row against TABLE_ROWS. The caustic test runs a
 * sequence of set-ups and watches the shared global enemy_caustic after each one.
 */
#include "game/mission_setup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SetupFn = void (*)(SideState*, int);

// Pairs a set-up function with the name used in failure traces and in the table test's name
// lookup.
struct DifficultyCase {
  const char* name;
  SetupFn setup;
};

// for_every_row and the name lookup in the table test both iterate this list, so a new difficulty
// added here is checked against every rule test.
const DifficultyCase DIFFICULTIES[] = {
    {"easy", setup_side_easy},
    {"normal", setup_side_normal},
    {"hard", setup_side_hard},
};

// Compared for equality only: any field still equal to it after set-up was left alone, so it must
// differ from every value a set-up writes, such as the 1 of castle_regen.
constexpr int SENTINEL = 77;

// Pointers to the 23 int fields that filled_record overwrites; an int field of SideState left off
// this list keeps its default and cannot be caught as untouched.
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
  // Default-constructed first; the loop and the wall line then overwrite every field the checks
  // read.
  SideState s;
  for (int SideState::*field : INT_FIELDS) s.*field = SENTINEL;
  // 3.5 is none of the wall heights the rules give (0, 1 or 2), so a set-up that skips the wall
  // shows here; it is a float, so it cannot go through INT_FIELDS.
  s.wall_height = 3.5f;
  return s;
}

// Builds one row's record: the level must be in current_level before setup runs, because setup
// reads it from there and not from an argument.
SideState set_up(SetupFn setup, int level, int side_index) {
  current_level = level;
  SideState s = filled_record();
  setup(&s, side_index);
  return s;
}

// Builds the trace label, e.g. ("hard", 4, 1) gives "hard level 4 enemy"; any side index other
// than 0 is named enemy.
std::string where(const char* difficulty_name, int level, int side_index) {
  return std::string(difficulty_name) + " level " + std::to_string(level) + (side_index == 0 ? " player" : " enemy");
}

// Both globals persist between tests, so each test starts from level 0 with no caustic rather than
// whatever the previous test left.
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
  // 3 difficulties × levels 0..11 × sides 0..1 gives the 72 rows; level and side index go to the
  // check as well, for rules that depend on them.
  for (const DifficultyCase& d : DIFFICULTIES)
    for (int level = 0; level < 12; ++level)
      for (int side_index = 0; side_index < 2; ++side_index)
        check(set_up(d.setup, level, side_index), where(d.name, level, side_index), level, side_index);
}

// Rules shared by all 72 rows, whatever the difficulty or level.
TEST_F(MissionSetup, EveryRowStartsWholeWithoutScienceAndWithoutUnits) {
  for_every_row([](const SideState& s, const std::string& at, int, int) {
    SCOPED_TRACE(at);
    // Both fields start at the sentinel, so this passes only if the set-up writes castle_hp_max as
    // well as castle_hp.
    EXPECT_EQ(s.castle_hp, s.castle_hp_max);
    EXPECT_GT(s.castle_hp, 0);
    EXPECT_EQ(s.castle_regen, 1);
    EXPECT_EQ(s.science_centres, 0);
    EXPECT_EQ(s.light_count, 0);
    EXPECT_EQ(s.heavy_count, 0);
    EXPECT_EQ(s.catapult_count, 0);
  });
}

// These six fields must keep the sentinel in every row; a set-up that reset any of them would wipe
// what the record carries from outside the level start.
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
  // E.g. level 1 enemy: gold 2000, stone 600, mana 0, wall 0; level 9: mana 200; level 4 player:
  // wall 1 but enemy 0; level 5: wall 2 on both sides.
  for_every_row([](const SideState& s, const std::string& at, int level, int side_index) {
    SCOPED_TRACE(at);
    EXPECT_EQ(s.gold, level == 1 ? 2000 : 1000);
    EXPECT_EQ(s.stone, level == 1 ? 600 : 400);
    EXPECT_EQ(s.mana, level == 9 ? 200 : 0);
    float wall = 0.0f;
    if (level == 4 && side_index == 0) wall = 1.0f;
    // Comes after the level 4 line so that it covers both sides of level 5.
    if (level == 5) wall = 2.0f;
    EXPECT_FLOAT_EQ(s.wall_height, wall);
  });
}

// The figures of a row that differ between the rows, in this order.
int SideState::*const ROW_FIELDS[] = {
    &SideState::castle_hp,    &SideState::gold_mines,    &SideState::quarries,    &SideState::temples,
    &SideState::smithy_level, &SideState::armoury_level, &SideState::range_level, &SideState::workshop_level,
};
// Kept in the same order as ROW_FIELDS, so index i names the field a failed comparison refers to.
const char* const ROW_FIELD_NAMES[] = {"castle_hp",    "gold_mines",    "quarries",    "temples",
                                       "smithy_level", "armoury_level", "range_level", "workshop_level"};

// One expected row; figures follow ROW_FIELDS order, castle_hp first.
struct TableRow {
  SetupFn setup;
  int level;
  int side_index;
  int figures[8];
};

// Every row of the three tables of the rules (gold, stone, mana and walls
// follow the rule checked above).
// clang-format off
const TableRow TABLE_ROWS[] = {
    //                level side  castle mines quarries temples smithy armoury range workshop
    // easy
    {setup_side_easy,  0, 0, {  6000,  3,  1,  0,  1,  0,  0,  0}},
    {setup_side_easy,  0, 1, {  6000,  2,  2,  0,  1,  0,  0,  0}},
    {setup_side_easy,  1, 0, { 10000,  4,  1,  0,  1,  2,  0,  0}},
    {setup_side_easy,  1, 1, { 10000,  2,  2,  0,  1,  1,  0,  0}},
    {setup_side_easy,  2, 0, { 12000,  4,  1,  1,  1,  0,  0,  0}},
    {setup_side_easy,  2, 1, { 12000,  3,  2,  1,  1,  1,  0,  0}},
    {setup_side_easy,  3, 0, { 12000,  3,  2,  2,  1,  1,  0,  0}},
    {setup_side_easy,  3, 1, { 14000,  4,  2,  2,  1,  1,  0,  0}},
    {setup_side_easy,  4, 0, { 20000,  5,  4,  3,  1,  3,  1,  0}},
    {setup_side_easy,  4, 1, { 99000, 14,  6,  3,  1,  3,  1,  0}},
    {setup_side_easy,  5, 0, {  7000,  5,  3,  2,  1,  1,  0,  0}},
    {setup_side_easy,  5, 1, { 16000,  5,  3,  2,  1,  1,  0,  1}},
    {setup_side_easy,  6, 0, { 20000,  6,  4,  2,  1,  2,  1,  0}},
    {setup_side_easy,  6, 1, { 22000,  9,  5,  2,  1,  3,  1,  2}},
    {setup_side_easy,  7, 0, { 40000,  5,  4,  5,  1,  3,  1,  1}},
    {setup_side_easy,  7, 1, { 44000, 10,  5,  5,  1,  5,  4,  2}},
    {setup_side_easy,  8, 0, { 50000,  7,  4,  4,  1,  4,  4,  0}},
    {setup_side_easy,  8, 1, { 45000,  9,  5,  4,  1,  5,  4,  3}},
    {setup_side_easy,  9, 0, { 75000,  0,  0,  8, 10,  8,  4,  0}},
    {setup_side_easy,  9, 1, { 90000, 16,  5,  8, 10,  5,  4,  2}},
    {setup_side_easy, 10, 0, { 80000, 12,  6,  4,  8,  5,  5,  3}},
    {setup_side_easy, 10, 1, { 95000, 14,  6,  4,  8,  7,  6,  4}},
    {setup_side_easy, 11, 0, {140000, 15,  8,  7,  8,  7,  5,  3}},
    {setup_side_easy, 11, 1, {200000, 18, 20,  7,  8, 15,  8,  5}},
    // normal
    {setup_side_normal,  0, 0, {  6000,  3,  1,  0,  1,  0,  0,  0}},
    {setup_side_normal,  0, 1, {  6000,  2,  2,  0,  1,  0,  0,  0}},
    {setup_side_normal,  1, 0, { 10000,  4,  1,  0,  1,  2,  0,  0}},
    {setup_side_normal,  1, 1, { 10000,  3,  2,  0,  1,  2,  0,  0}},
    {setup_side_normal,  2, 0, { 12000,  4,  1,  1,  1,  1,  0,  0}},
    {setup_side_normal,  2, 1, { 12000,  4,  2,  1,  1,  2,  0,  0}},
    {setup_side_normal,  3, 0, { 12000,  3,  2,  2,  1,  1,  0,  0}},
    {setup_side_normal,  3, 1, { 14000,  5,  2,  2,  1,  1,  0,  0}},
    {setup_side_normal,  4, 0, { 20000,  4,  4,  3,  1,  3,  1,  0}},
    {setup_side_normal,  4, 1, { 99000, 16,  8,  3,  1,  3,  1,  0}},
    {setup_side_normal,  5, 0, {  7000,  5,  3,  2,  1,  1,  0,  0}},
    {setup_side_normal,  5, 1, { 16000,  6,  4,  2,  1,  1,  0,  1}},
    {setup_side_normal,  6, 0, { 20000,  5,  4,  2,  1,  2,  1,  0}},
    {setup_side_normal,  6, 1, { 22000,  9,  5,  2,  1,  3,  1,  2}},
    {setup_side_normal,  7, 0, { 40000,  4,  4,  5,  1,  3,  1,  1}},
    {setup_side_normal,  7, 1, { 44000, 11,  5,  5,  1,  5,  4,  2}},
    {setup_side_normal,  8, 0, { 50000,  7,  4,  3,  1,  4,  4,  0}},
    {setup_side_normal,  8, 1, { 45000, 11,  5,  3,  1,  5,  4,  3}},
    {setup_side_normal,  9, 0, { 75000,  0,  0,  9, 10,  8,  4,  0}},
    {setup_side_normal,  9, 1, { 90000, 18,  5,  9, 10,  5,  4,  2}},
    {setup_side_normal, 10, 0, { 80000, 12,  6,  4,  8,  5,  5,  3}},
    {setup_side_normal, 10, 1, { 95000, 17,  6,  4,  8,  7,  6,  4}},
    {setup_side_normal, 11, 0, {140000, 15,  8,  7,  8,  7,  5,  3}},
    {setup_side_normal, 11, 1, {200000, 20, 20,  7,  8, 15,  8,  5}},
    // hard
    {setup_side_hard,  0, 0, {  6000,  3,  1,  0,  1,  0,  0,  0}},
    {setup_side_hard,  0, 1, {  6000,  3,  2,  0,  1,  0,  0,  0}},
    {setup_side_hard,  1, 0, { 10000,  4,  1,  0,  1,  2,  0,  0}},
    {setup_side_hard,  1, 1, { 10000,  4,  2,  0,  1,  2,  0,  0}},
    {setup_side_hard,  2, 0, { 12000,  4,  1,  1,  1,  0,  0,  0}},
    {setup_side_hard,  2, 1, { 12000,  5,  3,  1,  1,  3,  0,  0}},
    {setup_side_hard,  3, 0, { 12000,  3,  2,  2,  1,  1,  0,  0}},
    {setup_side_hard,  3, 1, { 16000,  6,  2,  2,  1,  1,  0,  0}},
    {setup_side_hard,  4, 0, { 16000,  4,  4,  3,  1,  3,  1,  0}},
    {setup_side_hard,  4, 1, { 99000, 21,  8,  3,  1,  3,  1,  0}},
    {setup_side_hard,  5, 0, {  7000,  5,  3,  2,  1,  1,  0,  0}},
    {setup_side_hard,  5, 1, { 20000,  8,  4,  3,  1,  1,  0,  1}},
    {setup_side_hard,  6, 0, { 20000,  5,  4,  2,  1,  2,  1,  0}},
    {setup_side_hard,  6, 1, { 22000, 12,  5,  2,  1,  3,  1,  2}},
    {setup_side_hard,  7, 0, { 40000,  4,  4,  5,  1,  3,  1,  1}},
    {setup_side_hard,  7, 1, { 44000, 14,  5,  5,  1,  5,  4,  2}},
    {setup_side_hard,  8, 0, { 50000,  7,  4,  3,  1,  4,  4,  0}},
    {setup_side_hard,  8, 1, { 55000, 14,  5,  3,  1,  5,  4,  3}},
    {setup_side_hard,  9, 0, { 75000,  0,  0,  9, 10,  8,  4,  0}},
    {setup_side_hard,  9, 1, { 90000, 20,  5,  9, 10,  5,  4,  2}},
    {setup_side_hard, 10, 0, { 80000, 12,  6,  4,  8,  5,  5,  3}},
    {setup_side_hard, 10, 1, { 95000, 19,  6,  4,  8,  7,  6,  4}},
    {setup_side_hard, 11, 0, {140000, 15,  8,  7,  8,  7,  5,  3}},
    {setup_side_hard, 11, 1, {200000, 28, 20,  7,  8, 15,  8,  5}},
};
// clang-format on

TEST_F(MissionSetup, EveryRowOfTheThreeTablesGivesItsFigures) {
  // Each row is set up on its own from a fresh sentinel record, so the rows do not depend on one
  // another's order.
  for (const TableRow& row : TABLE_ROWS) {
    // The difficulty name is found by comparing function pointers and is used only in the trace;
    // it stays empty when a row's function is not in DIFFICULTIES.
    const char* name = "";
    for (const DifficultyCase& d : DIFFICULTIES)
      if (d.setup == row.setup) name = d.name;
    SCOPED_TRACE(where(name, row.level, row.side_index));
    const SideState s = set_up(row.setup, row.level, row.side_index);
    // E.g. the easy level 4 enemy row expects castle_hp 99000, gold_mines 14, quarries 6, temples
    // 3, smithy 1, armoury 3, range 1, workshop 0.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row.figures[i], s.*ROW_FIELDS[i]) << ROW_FIELD_NAMES[i];
    // castle_hp_max is not in ROW_FIELDS, so it is checked against the castle figure separately.
    EXPECT_EQ(row.figures[0], s.castle_hp_max);
  }
}

// One step of a run: the level and side to set up, and the value enemy_caustic must hold right
// after that set-up.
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

// Runs the whole step sequence once per difficulty, so every set-up function both sets and clears
// the flag.
TEST_F(MissionSetup, CausticIsSetFromLevelThreeAndClearedBelowIt) {
  for (const DifficultyCase& d : DIFFICULTIES) {
    // Restores a known start for each difficulty instead of relying on the previous run's last
    // step.
    enemy_caustic = 0;
    for (const CausticStep& step : CAUSTIC_RUN) {
      // The returned record is discarded; only the set-up's effect on the global is checked.
      // Trace: {3,0} sets 1, {0,0} clears it, {3,1} sets it from the enemy side, {0,1} clears it,
      // {11,0} sets it, {2,1} clears it, {4,1} sets it, {2,0} clears it.
      set_up(d.setup, step.level, step.side_index);
      EXPECT_EQ(enemy_caustic, step.expected_after)
          << d.name << " after level " << step.level << " side " << step.side_index;
    }
  }
}

// A level outside the tables leaves the record at the defaults instead of
// reading past them.
TEST_F(MissionSetup, LevelOutsideTheTablesGivesTheDefaults) {
  // -1 and 12 lie just outside the 0..11 range the tables cover.
  for (int level : {-1, 12}) {
    // Only the normal table and the enemy side are tried here.
    SideState s = set_up(setup_side_normal, level, 1);
    SCOPED_TRACE(level);
    // Defaults: castle 10000 whole, regen 1, two gold mines, one quarry, smithy level 1, gold
    // 1000, stone 400, with everything else zero.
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
