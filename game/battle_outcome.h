#pragma once

enum GameResult : unsigned char {
  RESULT_RUNNING = 0,
  RESULT_WON = 1,
  RESULT_LOST = 2,
};

extern GameResult game_result;

// Decides the battle once a castle has fallen (hit points below 0); the
// player's castle is tested first. Called once per battle frame.
void check_game_over();
