/*
 * Checks check_game_over against a table of castle hit points and earlier results. A side falls
 * only below zero hit points, and a fall of both counts as a defeat. The decision moves 20000 from
 * the loser's graph total to the winner's and slows the fade to 0.005. A result already won or
 * lost stays as it is, and a second call changes nothing.
 */
#include "game/battle_outcome.h"

#include "game/game_stats.h"
#include "game/screen_state.h"
#include "game/side_state.h"

#include <gtest/gtest.h>

namespace {

constexpr int PLAYER_TOTAL = 500;
constexpr int ENEMY_TOTAL = 300;
constexpr float NORMAL_FADE = 0.05f;

// Each row gives the castles and result before one call, and the result, graph totals and fade
// speed expected after it.
struct OutcomeCase {
  const char* name;
  int player_hp;
  int enemy_hp;
  GameResult before;
  GameResult after;
  int player_total_after;
  int enemy_total_after;
  float fade_speed_after;
};

const OutcomeCase CASES[] = {
    {"both fallen is a defeat", -1, -1, RESULT_RUNNING, RESULT_LOST, PLAYER_TOTAL - 20000, ENEMY_TOTAL + 20000, 0.005f},
    {"player fallen", -1, 8000, RESULT_RUNNING, RESULT_LOST, PLAYER_TOTAL - 20000, ENEMY_TOTAL + 20000, 0.005f},
    {"enemy fallen", 0, -1, RESULT_RUNNING, RESULT_WON, PLAYER_TOTAL + 20000, ENEMY_TOTAL - 20000, 0.005f},
    {"zero hit points still stand", 0, 0, RESULT_RUNNING, RESULT_RUNNING, PLAYER_TOTAL, ENEMY_TOTAL, NORMAL_FADE},
    {"won stays won", -1, -1, RESULT_WON, RESULT_WON, PLAYER_TOTAL, ENEMY_TOTAL, NORMAL_FADE},
    {"lost stays lost", 100, -5, RESULT_LOST, RESULT_LOST, PLAYER_TOTAL, ENEMY_TOTAL, NORMAL_FADE},
};

TEST(CheckGameOver, DecidesOnceWhenACastleFalls) {
  for (const OutcomeCase& c : CASES) {
    SCOPED_TRACE(c.name);
    // Every global the call reads or writes is reset for each row, so no row inherits the previous
    // row's result.
    player_side.castle_hp = c.player_hp;
    enemy_side.castle_hp = c.enemy_hp;
    game_result = c.before;
    player_graph.total = PLAYER_TOTAL;
    enemy_graph.total = ENEMY_TOTAL;
    fade_out_speed = NORMAL_FADE;

    check_game_over();
    EXPECT_EQ(game_result, c.after);
    EXPECT_EQ(player_graph.total, c.player_total_after);
    EXPECT_EQ(enemy_graph.total, c.enemy_total_after);
    EXPECT_FLOAT_EQ(fade_out_speed, c.fade_speed_after);

    // Later frames of the same battle change nothing more.
    check_game_over();
    EXPECT_EQ(game_result, c.after);
    EXPECT_EQ(player_graph.total, c.player_total_after);
    EXPECT_EQ(enemy_graph.total, c.enemy_total_after);
  }
}

}  // namespace
