#include "game/battle_outcome.h"

#include "game/game_stats.h"
#include "game/screen_state.h"
#include "game/side_state.h"

GameResult game_result = RESULT_RUNNING;

namespace {

// Bonus to the winner's damage total, taken from the loser's.
constexpr int DECISION_BONUS = 20000;
// The slow fade after a decided battle (about 3.3 seconds).
constexpr float DECIDED_FADE_SPEED = 0.005f;

void decide(GameResult result, DamageGraph& winner, DamageGraph& loser) {
  game_result = result;
  winner.total += DECISION_BONUS;
  loser.total -= DECISION_BONUS;
  fade_out_speed = DECIDED_FADE_SPEED;
}

}  // namespace

void check_game_over() {
  if (game_result != RESULT_RUNNING) return;
  if (player_side.castle_hp < 0)
    decide(RESULT_LOST, enemy_graph, player_graph);
  else if (enemy_side.castle_hp < 0)
    decide(RESULT_WON, player_graph, enemy_graph);
}
