// The program's one generator: the Windows C runtime sequence, and the
// remainder rules of random_int and random_range on top of it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  // Clearing the script before seeding means each test starts on seed 1's own sequence, whose
  // first draw is 41, with no values left from an earlier test.
  void SetUp() override {
    script_random_values({});
    seed_random(1);
  }
  void TearDown() override { script_random_values({}); }
};

TEST_F(RandomTest, SeedOneGivesTheRuntimeSequence) {
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  // These are the first ten draws after seeding with 1, in order.
  for (int value : expected) EXPECT_EQ(random_draw(), value);
}

TEST_F(RandomTest, SeedingAgainRestartsAndEverySeedBitCounts) {
  const int first = random_draw();
  random_draw();
  // Reseeding with the same value restarts the sequence, so the third draw here equals the first.
  seed_random(1);
  EXPECT_EQ(random_draw(), first);
  // The sequences of other seeds, a tick count's high bits included.
  const struct {
    unsigned seed;
    int values[3];
  } cases[] = {{12345, {7584, 19164, 25795}}, {0xDEADBEEFu, {18337, 16920, 18732}}};
  for (const auto& c : cases) {
    seed_random(c.seed);
    for (int value : c.values) EXPECT_EQ(random_draw(), value) << c.seed;
  }
}

TEST_F(RandomTest, DrawsStayWithinFifteenBits) {
  seed_random(0xDEADBEEFu);
  for (int i = 0; i < 10000; ++i) {
    const int value = random_draw();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, RANDOM_MAX);
  }
}

TEST_F(RandomTest, RandomIntTakesTheRemainderAndShiftsNegativeRanges) {
  struct Case {
    int drawn;
    int n;
    int result;
  };
  // For n above 0 the result is drawn % n: 18467 % 100 is 67. For n below 0 the remainder by -n is
  // added to n: 41 % 3 is 2, so -3 + 2 is -1. Likewise 18999 by -19000 gives -19000 + 18999, which
  // is -1.
  const Case cases[] = {
      {41, 10, 1},  {18467, 100, 67}, {32767, 32768, 32767}, {12345, 1, 0},       {41, -3, -1},
      {42, -3, -3}, {43, -3, -2},     {0, -19000, -19000},   {18999, -19000, -1},
  };
  for (const Case& c : cases) {
    script_random_values({c.drawn});
    EXPECT_EQ(random_int(c.n), c.result) << c.drawn << " by " << c.n;
  }
}

TEST_F(RandomTest, RandomIntOfZeroIsZeroAndTakesNoDraw) {
  EXPECT_EQ(random_int(0), 0);
  // 41 is seed 1's first draw, so random_int(0) consumed nothing.
  EXPECT_EQ(random_draw(), 41) << "the sequence did not move";
}

TEST_F(RandomTest, RangesCoverExactlyTheirValues) {
  struct Case {
    int n;
    int low, high;  // inclusive
  };
  // n of -1 can give only -1. Over 3000 draws, each value in these small ranges should appear at
  // least once.
  const Case cases[] = {{1, 0, 0}, {6, 0, 5}, {-3, -3, -1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    std::vector<int> seen(c.high - c.low + 1, 0);
    for (int i = 0; i < 3000; ++i) {
      const int value = random_int(c.n);
      ASSERT_GE(value, c.low) << "n " << c.n;
      ASSERT_LE(value, c.high) << "n " << c.n;
      ++seen[value - c.low];
    }
    for (int count : seen) EXPECT_GT(count, 0) << "n " << c.n;
  }
}

TEST_F(RandomTest, RandomRangeAddsTheLowBound) {
  EXPECT_EQ(random_range(5, 5), 5);
  script_random_values({41, 41});
  // random_range(low, high) is low plus random_int(high - low), and high is left out. With 41
  // drawn, 10 + 41 % 10 is 11 and -5 + 41 % 5 is -4. Equal bounds pass 0 and give low.
  EXPECT_EQ(random_range(10, 20), 11);
  EXPECT_EQ(random_range(-5, 0), -4);
  for (int i = 0; i < 2000; ++i) {
    const int value = random_range(0, 50);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 50);
  }
}

TEST_F(RandomTest, ScriptedValuesComeFirstThenTheGeneratorGoesOn) {
  script_random_values({7, 8});
  EXPECT_EQ(random_draw(), 7);
  EXPECT_EQ(random_draw(), 8);
  // A scripted value does not advance the generator, so after the script runs out the next draw is
  // still seed 1's first value, 41.
  EXPECT_EQ(random_draw(), 41);
}

}  // namespace
