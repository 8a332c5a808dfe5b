// FrameTimer on a fake high-resolution counter and MsTimer on a fake clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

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

TEST_F(FrameTimerTest, TheFirstUpdateTimesNothingTheNextGiveTheClocksRate) {
  FrameTimer timer;
  EXPECT_EQ(timer.fps, 0.0);
  counter = 1000000;  // one second since the zero at construction: no frame before it
  timer.update();
  EXPECT_EQ(timer.fps, 0.0);
  EXPECT_EQ(timer.last_count, 1000000);
  EXPECT_EQ(FrameTimer::fps_sample_index, 0);
  counter += 10000;  // 100 frames per second, right from the first timed frame
  timer.update();
  EXPECT_NEAR(timer.fps, 100.0, 1e-9);
  for (int update = 2; update <= 20; ++update) {
    counter += 10000;
    timer.update();
  }
  EXPECT_NEAR(timer.fps, 100.0, 1e-9);
  counter += 10000;
  timer.update();  // the first slot is overwritten: the ring wraps after 20
  EXPECT_EQ(FrameTimer::fps_sample_index, 1);
  EXPECT_NEAR(timer.fps, 100.0, 1e-9);
}

// The rate is the ring's frames over the time they took, so every step
// divided by it adds up to the clock's time, however uneven the frames.
TEST_F(FrameTimerTest, UnevenFramesGiveTheRateTheClockShows) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> frame_us;  // repeated until the ring is full
    double fps;
  };
  const Case cases[] = {
      {"a quick frame, then one that waits in the swap", {1000, 199000}, 10.0},
      {"one slow frame among nineteen quick ones",
       {5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000,
        5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 405000},
       20.0 / 0.5},
      {"a frame longer than half a second counts half a second",
       {10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000,
        10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 30000000},
       20.0 / (19 * 0.01 + 0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameTimer::reset_samples();
    FrameTimer timer;
    counter = 1000000;
    timer.update();
    for (int frame = 0; frame < FPS_SAMPLE_COUNT; ++frame) {
      counter += c.frame_us[frame % c.frame_us.size()];
      timer.update();
    }
    EXPECT_NEAR(timer.fps, c.fps, 1e-9);
  }
}

TEST_F(FrameTimerTest, ACounterThatDidNotAdvanceAddsNoSample) {
  FrameTimer timer;
  counter = 500000;
  timer.update();
  counter += 20000;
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
  counter = 100000;
  first.update();
  second.update();
  counter += 100000;  // 10 frames per second for each timer's frame
  first.update();
  counter += 50000;
  second.update();  // 150 ms since its last update
  EXPECT_NEAR(second.fps, 2 / (0.1 + 0.15), 1e-9);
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
