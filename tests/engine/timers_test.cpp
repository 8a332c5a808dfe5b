// FrameTimer on a fake high-resolution counter and MsTimer on a fake clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/frame_timer.h"
#include "engine/core/ms_timer.h"
#include "engine/platform/clock.h"

namespace {

class FrameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameTimer::reset_samples();
    platform::set_test_performance_counter([this] { return counter; }, 1000000);
  }
  void TearDown() override {
    platform::set_test_performance_counter({}, 0);
    FrameTimer::reset_samples();
  }
  std::int64_t counter = 0;
};

TEST_F(FrameTimerTest, AverageClimbsOverTheRingThenHoldsTheTrueRate) {
  FrameTimer timer;
  EXPECT_EQ(timer.fps, 0.0);
  counter = 1000000;  // one second since the zero at construction
  timer.update();
  EXPECT_DOUBLE_EQ(timer.fps, 0.05);
  EXPECT_EQ(timer.last_count, 1000000);
  for (int update = 2; update <= 20; ++update) {
    counter += 10000;  // 100 frames per second
    timer.update();
  }
  EXPECT_NEAR(timer.fps, 95.05, 1e-9);
  counter += 10000;
  timer.update();  // the first slot is overwritten: the ring wraps after 20
  EXPECT_NEAR(timer.fps, 100.0, 1e-9);
  EXPECT_EQ(FrameTimer::fps_sample_index, 1);
}

TEST_F(FrameTimerTest, ACounterThatDidNotAdvanceAddsNoSample) {
  FrameTimer timer;
  counter = 500000;
  timer.update();
  const double before = timer.fps;
  const int index = FrameTimer::fps_sample_index;
  timer.update();  // same counter
  EXPECT_TRUE(std::isfinite(timer.fps));
  EXPECT_EQ(timer.fps, before);
  EXPECT_EQ(FrameTimer::fps_sample_index, index);
  counter -= 100;  // a counter that went back does not count either
  timer.update();
  EXPECT_EQ(timer.fps, before);
  EXPECT_EQ(timer.last_count, counter);
}

TEST_F(FrameTimerTest, TimersShareOneRing) {
  FrameTimer first;
  FrameTimer second;
  counter = 100000;  // 10 frames per second for each timer's first sample
  first.update();
  second.update();
  EXPECT_NEAR(second.fps, 2 * 10.0 * 0.05, 1e-12);
  EXPECT_EQ(FrameTimer::fps_sample_index, 2);
}

TEST(MsTimerTest, FirstCallGivesZeroThenTheElapsedMilliseconds) {
  std::uint32_t now = 5000;
  platform::set_test_millisecond_clock([&now] { return now; });
  MsTimer timer;
  EXPECT_EQ(timer.last_ms, 0u);
  EXPECT_EQ(timer.delta_ms(), 0u);
  EXPECT_EQ(timer.last_ms, 5000u);
  now = 5016;
  EXPECT_EQ(timer.delta_ms(), 16u);
  EXPECT_EQ(timer.delta_ms(), 0u);
  now = 5100;
  EXPECT_EQ(timer.delta_ms(), 84u);
  EXPECT_EQ(timer.now_ms, 5100u);
  platform::set_test_millisecond_clock({});
}

TEST(MsTimerTest, WrapOfTheClockStillGivesTheShortInterval) {
  std::uint32_t now = 0xFFFFFFF0u;
  platform::set_test_millisecond_clock([&now] { return now; });
  MsTimer timer;
  timer.delta_ms();
  now = 0x10u;
  EXPECT_EQ(timer.delta_ms(), 0x20u);
  platform::set_test_millisecond_clock({});
}

}  // namespace
