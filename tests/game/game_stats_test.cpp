// The battle's figures: the score, the play time, the luck percentage, the
// resets at a level start and the points of the damage graph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string_util.h"
#include "game/game_stats.h"
#include "game/research.h"

namespace {

GameStats stats_of(int buildings, int units, int spells, int kills, int luck, int ticks) {
  GameStats s{};
  s.buildings_built = buildings;
  s.units_made = units;
  s.spells_cast = spells;
  s.units_killed = kills;
  s.luck = luck;
  s.ticks_played = ticks;
  return s;
}

}  // namespace

TEST(BattleScore, LuckPlusWeightedCountersMinusTheSecondsPlayed) {
  struct Case {
    const char* name;
    GameStats stats;
    int score;
  };
  const Case cases[] = {
      {"10 buildings, 20 units, 5 spells, 30 kills, luck 1, 3000 ticks", stats_of(10, 20, 5, 30, 1, 3000), 851},
      {"nothing at all", stats_of(0, 0, 0, 0, 0, 0), 0},
      {"a long idle battle goes negative", stats_of(0, 1, 0, 0, -3, 1000), 5 - 3 - 200},
      {"a part second of play counts nothing", stats_of(0, 0, 0, 0, 0, 4), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.score, battle_score(c.stats)) << c.name;
}

TEST(PlayTime, HoursMinutesAndSecondsInWholeNumbers) {
  struct Case {
    unsigned int seconds;
    const char* text;
  };
  const Case cases[] = {
      {305 / 5, "0Hod, 1Min, 1Sek"},  // 305 ticks
      {0, "0Hod, 0Min, 0Sek"},       {3599, "0Hod, 59Min, 59Sek"},
      {3661, "1Hod, 1Min, 1Sek"},    {100 * 3600 + 59, "100Hod, 0Min, 59Sek"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, format_play_time(c.seconds)) << c.seconds;
}

TEST(LuckPercentage, LuckOverEveryCountedEventInFloatingPoint) {
  struct Case {
    int luck;
    int events;
    const char* printed;  // as the screen prints it with %f
  };
  const Case cases[] = {
      {0, 0, "0.000000"},                                                // no events count as one
      {2, 4, "50.000000"}, {3, 0, "300.000000"}, {-1, 3, "-33.333333"},  // not truncated to an integer
      {1, 7, "14.285714"},
  };
  for (const Case& c : cases) {
    GameStats s{};
    s.luck = c.luck;
    s.event_count = c.events;
    EXPECT_EQ(c.printed, format_string("%f", luck_percentage(s))) << c.luck << " of " << c.events;
  }
}

TEST(BattleReset, ClearsTheBattleButKeepsTheEventCountOfTheRun) {
  game_stats = stats_of(1, 2, 3, 4, 5, 6);
  game_stats.event_count = 9;
  level_result_booked = true;
  reset_battle_stats();
  EXPECT_EQ(0, game_stats.buildings_built);
  EXPECT_EQ(0, game_stats.units_made);
  EXPECT_EQ(0, game_stats.spells_cast);
  EXPECT_EQ(0, game_stats.units_killed);
  EXPECT_EQ(0, game_stats.luck);
  EXPECT_EQ(0, game_stats.ticks_played);
  EXPECT_EQ(9, game_stats.event_count);
  EXPECT_FALSE(level_result_booked) << "the new battle has not been booked";

  player_graph.samples = {1, 2};
  player_graph.total = 5;
  enemy_graph.samples = {3};
  enemy_graph.total = -2;
  clear_damage_graphs();
  EXPECT_TRUE(player_graph.samples.empty());
  EXPECT_TRUE(enemy_graph.samples.empty());
  EXPECT_EQ(0, player_graph.total);
  EXPECT_EQ(0, enemy_graph.total);
}

namespace {

constexpr int kMargin = 15;
// The graph rectangle of a 1024 x 768 window: inner 898 x 354 pixels.
constexpr float kWidth = 928.0f;
constexpr float kHeight = 384.0f;
constexpr float kInnerWidth = kWidth - 2 * kMargin;
constexpr float kInnerHeight = kHeight - 2 * kMargin;

std::vector<float> ys(const std::vector<Vector2>& points) {
  std::vector<float> out;
  for (const Vector2& p : points) out.push_back(p.y);
  return out;
}

}  // namespace

TEST(DamageGraphPoints, FewerThanTwoSamplesDrawNoCurve) {
  EXPECT_TRUE(damage_graph_points({}, kWidth, kHeight, kMargin).empty());
  const auto one = damage_graph_points({500}, kWidth, kHeight, kMargin);
  ASSERT_EQ(1u, one.size()) << "one point: the graph draws its frame and no segment";
  EXPECT_EQ(0.0f, one[0].x);
}

TEST(DamageGraphPoints, SpreadOverTheInnerWidthAndEachCurveScaledByItself) {
  // Below the inner height: one pixel per hit point.
  const auto low = damage_graph_points({0, 100, 354, 50}, kWidth, kHeight, kMargin);
  ASSERT_EQ(4u, low.size());
  EXPECT_FLOAT_EQ(0.0f, low[0].x);
  EXPECT_FLOAT_EQ(kInnerWidth / 3, low[1].x);
  EXPECT_FLOAT_EQ(kInnerWidth, low[3].x);
  EXPECT_EQ((std::vector<float>{0, 100, 354, 50}), ys(low));

  // Above it: squeezed so that the largest sample touches the top.
  const auto high = damage_graph_points({0, 708, 20708}, kWidth, kHeight, kMargin);
  ASSERT_EQ(3u, high.size());
  EXPECT_FLOAT_EQ(kInnerWidth / 2, high[1].x);
  EXPECT_FLOAT_EQ(708.0f * kInnerHeight / 20708.0f, high[1].y);
  EXPECT_FLOAT_EQ(kInnerHeight, high[2].y);
  EXPECT_EQ(0.0f, high[0].y);
}
