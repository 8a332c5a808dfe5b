#include "game/mission_setup.h"

Difficulty difficulty = DIFFICULTY_NORMAL;
int current_level = 0;

namespace {

constexpr int SIDE_COUNT = 2;
constexpr int FIRST_CAUSTIC_LEVEL = 3;

// The values a level gives one side at its start.
struct MissionRow {
  int castle_hp;
  int gold_mines;
  int quarries;
  int temples;
  int smithy_level;
  int armoury_level;
  int range_level;
  int workshop_level;
  int gold;
  int stone;
  int mana;
  float wall_height;
};

using MissionTable = MissionRow[LEVEL_COUNT][SIDE_COUNT];

// clang-format off
// What a record holds before a row is applied; only a level or side outside
// the tables keeps these.
constexpr MissionRow DEFAULT_ROW =
    { 10000,  2,  1,  0,  1,  0,  0,  0, 1000, 400,   0, 0.0f};

// Columns: castle_hp, gold_mines, quarries, temples, smithy, armoury, range,
// workshop, gold, stone, mana, wall_height.
const MissionTable EASY_TABLE = {
    {{  6000,  3,  1,  0,  1,  0,  0,  0, 1000, 400,   0, 0.0f},   // level 0 player
     {  6000,  2,  2,  0,  1,  0,  0,  0, 1000, 400,   0, 0.0f}},  // level 0 enemy
    {{ 10000,  4,  1,  0,  1,  2,  0,  0, 2000, 600,   0, 0.0f},   // level 1 player
     { 10000,  2,  2,  0,  1,  1,  0,  0, 2000, 600,   0, 0.0f}},  // level 1 enemy
    {{ 12000,  4,  1,  1,  1,  0,  0,  0, 1000, 400,   0, 0.0f},   // level 2 player
     { 12000,  3,  2,  1,  1,  1,  0,  0, 1000, 400,   0, 0.0f}},  // level 2 enemy
    {{ 12000,  3,  2,  2,  1,  1,  0,  0, 1000, 400,   0, 0.0f},   // level 3 player
     { 14000,  4,  2,  2,  1,  1,  0,  0, 1000, 400,   0, 0.0f}},  // level 3 enemy
    {{ 20000,  5,  4,  3,  1,  3,  1,  0, 1000, 400,   0, 1.0f},   // level 4 player
     { 99000, 14,  6,  3,  1,  3,  1,  0, 1000, 400,   0, 0.0f}},  // level 4 enemy
    {{  7000,  5,  3,  2,  1,  1,  0,  0, 1000, 400,   0, 2.0f},   // level 5 player
     { 16000,  5,  3,  2,  1,  1,  0,  1, 1000, 400,   0, 2.0f}},  // level 5 enemy
    {{ 20000,  6,  4,  2,  1,  2,  1,  0, 1000, 400,   0, 0.0f},   // level 6 player
     { 22000,  9,  5,  2,  1,  3,  1,  2, 1000, 400,   0, 0.0f}},  // level 6 enemy
    {{ 40000,  5,  4,  5,  1,  3,  1,  1, 1000, 400,   0, 0.0f},   // level 7 player
     { 44000, 10,  5,  5,  1,  5,  4,  2, 1000, 400,   0, 0.0f}},  // level 7 enemy
    {{ 50000,  7,  4,  4,  1,  4,  4,  0, 1000, 400,   0, 0.0f},   // level 8 player
     { 45000,  9,  5,  4,  1,  5,  4,  3, 1000, 400,   0, 0.0f}},  // level 8 enemy
    {{ 75000,  0,  0,  8, 10,  8,  4,  0, 1000, 400, 200, 0.0f},   // level 9 player
     { 90000, 16,  5,  8, 10,  5,  4,  2, 1000, 400, 200, 0.0f}},  // level 9 enemy
    {{ 80000, 12,  6,  4,  8,  5,  5,  3, 1000, 400,   0, 0.0f},   // level 10 player
     { 95000, 14,  6,  4,  8,  7,  6,  4, 1000, 400,   0, 0.0f}},  // level 10 enemy
    {{140000, 15,  8,  7,  8,  7,  5,  3, 1000, 400,   0, 0.0f},   // level 11 player
     {200000, 18, 20,  7,  8, 15,  8,  5, 1000, 400,   0, 0.0f}},  // level 11 enemy
};

const MissionTable NORMAL_TABLE = {
    {{  6000,  3,  1,  0,  1,  0,  0,  0, 1000, 400,   0, 0.0f},   // level 0 player
     {  6000,  2,  2,  0,  1,  0,  0,  0, 1000, 400,   0, 0.0f}},  // level 0 enemy
    {{ 10000,  4,  1,  0,  1,  2,  0,  0, 2000, 600,   0, 0.0f},   // level 1 player
     { 10000,  3,  2,  0,  1,  2,  0,  0, 2000, 600,   0, 0.0f}},  // level 1 enemy
    {{ 12000,  4,  1,  1,  1,  1,  0,  0, 1000, 400,   0, 0.0f},   // level 2 player
     { 12000,  4,  2,  1,  1,  2,  0,  0, 1000, 400,   0, 0.0f}},  // level 2 enemy
    {{ 12000,  3,  2,  2,  1,  1,  0,  0, 1000, 400,   0, 0.0f},   // level 3 player
     { 14000,  5,  2,  2,  1,  1,  0,  0, 1000, 400,   0, 0.0f}},  // level 3 enemy
    {{ 20000,  4,  4,  3,  1,  3,  1,  0, 1000, 400,   0, 1.0f},   // level 4 player
     { 99000, 16,  8,  3,  1,  3,  1,  0, 1000, 400,   0, 0.0f}},  // level 4 enemy
    {{  7000,  5,  3,  2,  1,  1,  0,  0, 1000, 400,   0, 2.0f},   // level 5 player
     { 16000,  6,  4,  2,  1,  1,  0,  1, 1000, 400,   0, 2.0f}},  // level 5 enemy
    {{ 20000,  5,  4,  2,  1,  2,  1,  0, 1000, 400,   0, 0.0f},   // level 6 player
     { 22000,  9,  5,  2,  1,  3,  1,  2, 1000, 400,   0, 0.0f}},  // level 6 enemy
    {{ 40000,  4,  4,  5,  1,  3,  1,  1, 1000, 400,   0, 0.0f},   // level 7 player
     { 44000, 11,  5,  5,  1,  5,  4,  2, 1000, 400,   0, 0.0f}},  // level 7 enemy
    {{ 50000,  7,  4,  3,  1,  4,  4,  0, 1000, 400,   0, 0.0f},   // level 8 player
     { 45000, 11,  5,  3,  1,  5,  4,  3, 1000, 400,   0, 0.0f}},  // level 8 enemy
    {{ 75000,  0,  0,  9, 10,  8,  4,  0, 1000, 400, 200, 0.0f},   // level 9 player
     { 90000, 18,  5,  9, 10,  5,  4,  2, 1000, 400, 200, 0.0f}},  // level 9 enemy
    {{ 80000, 12,  6,  4,  8,  5,  5,  3, 1000, 400,   0, 0.0f},   // level 10 player
     { 95000, 17,  6,  4,  8,  7,  6,  4, 1000, 400,   0, 0.0f}},  // level 10 enemy
    {{140000, 15,  8,  7,  8,  7,  5,  3, 1000, 400,   0, 0.0f},   // level 11 player
     {200000, 20, 20,  7,  8, 15,  8,  5, 1000, 400,   0, 0.0f}},  // level 11 enemy
};

const MissionTable HARD_TABLE = {
    {{  6000,  3,  1,  0,  1,  0,  0,  0, 1000, 400,   0, 0.0f},   // level 0 player
     {  6000,  3,  2,  0,  1,  0,  0,  0, 1000, 400,   0, 0.0f}},  // level 0 enemy
    {{ 10000,  4,  1,  0,  1,  2,  0,  0, 2000, 600,   0, 0.0f},   // level 1 player
     { 10000,  4,  2,  0,  1,  2,  0,  0, 2000, 600,   0, 0.0f}},  // level 1 enemy
    {{ 12000,  4,  1,  1,  1,  0,  0,  0, 1000, 400,   0, 0.0f},   // level 2 player
     { 12000,  5,  3,  1,  1,  3,  0,  0, 1000, 400,   0, 0.0f}},  // level 2 enemy
    {{ 12000,  3,  2,  2,  1,  1,  0,  0, 1000, 400,   0, 0.0f},   // level 3 player
     { 16000,  6,  2,  2,  1,  1,  0,  0, 1000, 400,   0, 0.0f}},  // level 3 enemy
    {{ 16000,  4,  4,  3,  1,  3,  1,  0, 1000, 400,   0, 1.0f},   // level 4 player
     { 99000, 21,  8,  3,  1,  3,  1,  0, 1000, 400,   0, 0.0f}},  // level 4 enemy
    {{  7000,  5,  3,  2,  1,  1,  0,  0, 1000, 400,   0, 2.0f},   // level 5 player
     { 20000,  8,  4,  3,  1,  1,  0,  1, 1000, 400,   0, 2.0f}},  // level 5 enemy
    {{ 20000,  5,  4,  2,  1,  2,  1,  0, 1000, 400,   0, 0.0f},   // level 6 player
     { 22000, 12,  5,  2,  1,  3,  1,  2, 1000, 400,   0, 0.0f}},  // level 6 enemy
    {{ 40000,  4,  4,  5,  1,  3,  1,  1, 1000, 400,   0, 0.0f},   // level 7 player
     { 44000, 14,  5,  5,  1,  5,  4,  2, 1000, 400,   0, 0.0f}},  // level 7 enemy
    {{ 50000,  7,  4,  3,  1,  4,  4,  0, 1000, 400,   0, 0.0f},   // level 8 player
     { 55000, 14,  5,  3,  1,  5,  4,  3, 1000, 400,   0, 0.0f}},  // level 8 enemy
    {{ 75000,  0,  0,  9, 10,  8,  4,  0, 1000, 400, 200, 0.0f},   // level 9 player
     { 90000, 20,  5,  9, 10,  5,  4,  2, 1000, 400, 200, 0.0f}},  // level 9 enemy
    {{ 80000, 12,  6,  4,  8,  5,  5,  3, 1000, 400,   0, 0.0f},   // level 10 player
     { 95000, 19,  6,  4,  8,  7,  6,  4, 1000, 400,   0, 0.0f}},  // level 10 enemy
    {{140000, 15,  8,  7,  8,  7,  5,  3, 1000, 400,   0, 0.0f},   // level 11 player
     {200000, 28, 20,  7,  8, 15,  8,  5, 1000, 400,   0, 0.0f}},  // level 11 enemy
};
// clang-format on

void apply_row(SideState* side, const MissionRow& row) {
  side->castle_hp = row.castle_hp;
  side->castle_hp_max = row.castle_hp;
  side->gold_mines = row.gold_mines;
  side->quarries = row.quarries;
  side->temples = row.temples;
  side->smithy_level = row.smithy_level;
  side->armoury_level = row.armoury_level;
  side->range_level = row.range_level;
  side->workshop_level = row.workshop_level;
  side->gold = row.gold;
  side->stone = row.stone;
  side->mana = row.mana;
  side->wall_height = row.wall_height;
}

// side, research_points, the archer, mage and monster counters and
// speed_mode are left alone: they outlive the level start or are reset
// by it elsewhere.
void write_defaults(SideState* side) {
  apply_row(side, DEFAULT_ROW);
  side->castle_regen = 1;
  side->science_centres = 0;
  side->light_count = 0;
  side->heavy_count = 0;
  side->catapult_count = 0;
}

void setup_side(const MissionTable& table, SideState* side, int side_index) {
  write_defaults(side);
  // Each mission's own: a mission before the fourth never keeps the caustic of one played earlier.
  if (current_level >= FIRST_CAUSTIC_LEVEL)
    enemy_caustic = 1;
  else if (current_level >= 0)
    enemy_caustic = 0;
  if (current_level < 0 || current_level >= LEVEL_COUNT) return;
  if (side_index < 0 || side_index >= SIDE_COUNT) return;
  apply_row(side, table[current_level][side_index]);
}

}  // namespace

void setup_side_easy(SideState* side, int side_index) { setup_side(EASY_TABLE, side, side_index); }

void setup_side_normal(SideState* side, int side_index) { setup_side(NORMAL_TABLE, side, side_index); }

void setup_side_hard(SideState* side, int side_index) { setup_side(HARD_TABLE, side, side_index); }
