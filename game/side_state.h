#pragma once

// The record of one side of the battle. Plain data: the two globals are
// zero-initialised at program start and every rule of the game reads and
// writes them directly.
struct SideState {
  int side;       // 0 the player (castle on the left), 1 the opponent
  int castle_hp;  // the side has lost once this is below 0
  int castle_hp_max;
  int castle_regen;  // hit points regained per tick
  int gold_mines;
  int quarries;
  int temples;
  int science_centres;
  int smithy_level;
  int armoury_level;
  int range_level;
  int workshop_level;
  int gold;
  int stone;
  int mana;
  int research_points;  // carried between levels
  float wall_height;    // 0.0 to 4.0
  int light_count;
  int heavy_count;
  int archer_count;
  int catapult_count;
  int mage_count;
  int monster_count;  // monsters summoned since the level started
  int speed_mode;     // 0 normal, -1 slowed
};

static_assert(sizeof(SideState) == 24 * 4, "SideState is 24 fields of 32 bits");

extern SideState player_side;
extern SideState enemy_side;

// The side record of a side index: player_side for 0, enemy_side otherwise.
SideState& side_record(int side);

// A counter of a side with an amount added, held at the limits of an int: the
// player's research points come from a file the player may edit up to the
// largest int, and a wrapped sum would be saved as a negative number.
int capped_sum(int value, int amount);

// The opponent's castle pours caustic on units that come close.
extern unsigned char enemy_caustic;
