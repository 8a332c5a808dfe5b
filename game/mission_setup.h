#pragma once

#include "game/side_state.h"

enum Difficulty : unsigned char {
  DIFFICULTY_EASY = 0,
  DIFFICULTY_NORMAL = 1,
  DIFFICULTY_HARD = 2,
};

// Chosen on the settings screen; picks the set-up table when a level starts.
extern Difficulty difficulty;

// The campaign's levels; the one being played, 0 to LEVEL_COUNT - 1 (buttons
// and model files count from 1).
constexpr int LEVEL_COUNT = 12;
extern int current_level;

// Fill one side's record for `current_level` from the table of the
// difficulty: side_index 0 gives the player's row, 1 the opponent's.
void setup_side_easy(SideState* side, int side_index);
void setup_side_normal(SideState* side, int side_index);
void setup_side_hard(SideState* side, int side_index);
