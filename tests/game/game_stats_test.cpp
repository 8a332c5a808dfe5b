// The battle's figures: the score, the play time, the luck percentage, the
// resets at a level start, the points of the damage graph, and what the
// statistics screen prints of them for each outcome of each level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string_util.h"
#include "engine/platform/clock.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/mission_setup.h"
#include "game/research.h"
#include "tests/support/gl_test.h"
#include "tests/support/print_recorder.h"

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

namespace {

// A window of 5:4, so that a position scaled by the other axis shows.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr float kScaleX = kScreenWidth / 640.0f;
constexpr float kScaleY = kScreenHeight / 480.0f;

const test_support::Rgba kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

test_support::ExpectedPrint line_at(const std::string& text, float x, float y) {
  return {text, x * kScaleX, y * kScaleY, kWhite};
}

// The statistics screen's texts as the rules have them. The figures differ
// from each other, so a line that shows another line's figure shows.
class StatisticsTexts : public test_support::GlTest {
 protected:
  StatisticsTexts() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    screen_width = kScreenWidth;
    screen_height = kScreenHeight;
    platform::set_test_millisecond_clock([] { return 5000u; });  // the prompt's timer stands still
    game_stats = GameStats{};
    game_stats.ticks_played = 5 * (3600 + 12 * 60 + 25);
    game_stats.buildings_built = 11;
    game_stats.units_made = 23;
    game_stats.spells_cast = 7;
    game_stats.units_killed = 31;
    game_stats.luck = 3;
    game_stats.event_count = 8;
    player_graph.samples = {0, 10, 20};
    enemy_graph.samples = {0, 30, 40};
  }
  void TearDown() override {
    platform::set_test_millisecond_clock({});
    GlTest::TearDown();
  }

  // The lines of both outcomes; the score is 3 + 5 x (23 + 4 x 31 + 6 x 7 + 12 x 11) - 4345.
  static std::vector<test_support::ExpectedPrint> figure_lines() {
    return {
        line_at("Hrací doba : 1Hod, 12Min, 25Sek", 20, 55),
        line_at("Počet postavených budov : 11", 20, 70),
        line_at("Počet vyrobených jednotek : 23", 20, 85),
        line_at("Počet použitých kouzel : 7", 20, 100),
        line_at("Počet zabitých jednotek : 31", 20, 115),
        line_at("Štěstí : 3 ( 37.500000% )", 20, 130),
        line_at("Bodů celkem : -2737", 20, 155),
    };
  }
  static test_support::ExpectedPrint prompt() { return line_at(" -- ZMÁČKNI ENTER PRO POKRAČOVANÍ -- ", 200, 440); }
};

}  // namespace

TEST_F(StatisticsTexts, EveryLineOfEachOutcomeOnEveryLevelWithTheLevelsBonus) {
  if (!ready()) return;
  // The bonus of each level for research, the last one too.
  const int bonus[LEVEL_COUNT] = {50, 100, 200, 200, 300, 250, 250, 300, 250, 250, 1000, 300};
  for (int level = 0; level < LEVEL_COUNT; ++level)
    for (int outcome : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "level " << level << (outcome == 0 ? " victory" : " defeat"));
      battle_level = current_level = level;
      enter_blink_ms = 600;
      test_support::PrintRecorder recorder;
      render_statistics(outcome);
      std::vector<test_support::ExpectedPrint> expected = figure_lines();
      if (outcome == 0) expected.push_back(line_at(format_string("Bonus, %d bodů pro výzkum.", bonus[level]), 20, 180));
      expected.push_back(prompt());
      EXPECT_TRUE(test_support::prints_are(recorder.prints(), expected));
    }
}

TEST_F(StatisticsTexts, ThePromptIsLeftOutInTheFirstHalfOfASecondAndNoEventsGiveNoLuck) {
  if (!ready()) return;
  battle_level = current_level = 0;
  game_stats.luck = 0;
  game_stats.event_count = 0;
  enter_blink_ms = 500;
  test_support::PrintRecorder recorder;
  render_statistics(1);
  std::vector<test_support::ExpectedPrint> expected = figure_lines();
  expected[5].text = "Štěstí : 0 ( 0.000000% )";
  expected[6].text = "Bodů celkem : -2740";
  EXPECT_TRUE(test_support::prints_are(recorder.prints(), expected));
}
