// RippleList without a display: the fade scaled by the frame rate, growth per
// call, and removal in the update that takes a ripple's alpha below 0.
#include <gtest/gtest.h>

#include "engine/effects/ripple_list.h"

namespace {

struct FadeCase {
  float fade;
  float fps;
  float alpha_after_one;  // alpha after the first update
};

TEST(RippleListUpdate, FadePerUpdateGrowsWithTheFrameRate) {
  const FadeCase cases[] = {
      {0.01f, 60.0f, 0.29f},    {0.01f, 30.0f, 0.295f},  {0.125f, 60.0f, 0.175f},
      {0.125f, 30.0f, 0.2375f}, {0.125f, 120.0f, 0.05f},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fade << " at " << c.fps << " fps");
    RippleList ripples;
    ripples.add(7, 1.0f, 0.1f, -2.0f, 0.4f, 0.28f, c.fade);
    ripples.update(c.fps);
    ASSERT_EQ(ripples.count(), 1);
    EXPECT_NEAR(ripples.entries[0].alpha, c.alpha_after_one, 1e-6f);
  }
}

struct RemovalCase {
  float fade;
  float fps;
  int removed_in;  // the update that removes the ripple
};

TEST(RippleListUpdate, RemovedInTheUpdateThatTakesAlphaBelowZero) {
  const RemovalCase cases[] = {
      {0.125f, 60.0f, 3}, {0.125f, 30.0f, 5}, {0.125f, 120.0f, 2},
      {0.5f, 60.0f, 1},   {0.148f, 60.0f, 3},  // the second update leaves 0.004: still there
      {0.3f, 60.0f, 2},                        // the first leaves exactly 0, which is not below 0
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fade << " at " << c.fps << " fps");
    RippleList ripples;
    ripples.add(7, 0.0f, 0.1f, 0.0f, 0.4f, 0.28f, c.fade);
    for (int update = 1; update < c.removed_in; ++update) {
      ripples.update(c.fps);
      ASSERT_EQ(ripples.count(), 1) << "removed early, in update " << update;
    }
    ripples.update(c.fps);
    EXPECT_EQ(ripples.count(), 0);
  }
}

TEST(RippleListUpdate, GrowthIsPerCallNotScaledByTheFrameRate) {
  RippleList ripples;
  ripples.add(3, 0.0f, 0.1f, 0.0f, 0.4f, 0.25f, 0.0f);
  ripples.update(30.0f);
  ripples.update(120.0f);
  ASSERT_EQ(ripples.count(), 1);
  EXPECT_FLOAT_EQ(ripples.entries[0].size, 0.9f);
  EXPECT_FLOAT_EQ(ripples.entries[0].alpha, 0.3f);  // fade 0 never fades
}

TEST(RippleListUpdate, AddKeepsItsArgumentsAndStartsAtAlphaPointThree) {
  RippleList ripples;
  ripples.add(11, 1.5f, 0.1f, -3.0f, 0.4f, 0.28f, 0.01f);
  ASSERT_EQ(ripples.count(), 1);
  const RippleEntry& r = ripples.entries[0];
  EXPECT_TRUE(r.alive);
  EXPECT_EQ(r.texture, 11u);
  EXPECT_FLOAT_EQ(r.position.x, 1.5f);
  EXPECT_FLOAT_EQ(r.position.y, 0.1f);
  EXPECT_FLOAT_EQ(r.position.z, -3.0f);
  EXPECT_FLOAT_EQ(r.size, 0.4f);
  EXPECT_FLOAT_EQ(r.growth, 0.28f);
  EXPECT_FLOAT_EQ(r.fade, 0.01f);
  EXPECT_FLOAT_EQ(r.alpha, 0.3f);
}

// Two neighbours that expire in the same update both go in that update; the
// ripples around them are each faded and grown exactly once per update and
// keep their order.
TEST(RippleListUpdate, NeighboursExpiringTogetherAreBothRemoved) {
  RippleList ripples;
  ripples.add(1, 1.0f, 0.1f, 0.0f, 0.5f, 0.1f, 0.01f);
  ripples.add(2, 2.0f, 0.1f, 0.0f, 0.5f, 0.1f, 0.125f);
  ripples.add(3, 3.0f, 0.1f, 0.0f, 0.5f, 0.1f, 0.125f);
  ripples.add(4, 4.0f, 0.1f, 0.0f, 0.5f, 0.1f, 0.01f);
  ripples.update(60.0f);
  ripples.update(60.0f);
  ASSERT_EQ(ripples.count(), 4);
  ripples.update(60.0f);
  ASSERT_EQ(ripples.count(), 2);
  EXPECT_EQ(ripples.entries[0].texture, 1u);
  EXPECT_EQ(ripples.entries[1].texture, 4u);
  for (const RippleEntry& r : ripples.entries) {
    SCOPED_TRACE(testing::Message() << "ripple " << r.texture);
    EXPECT_NEAR(r.size, 0.8f, 1e-6f);
    EXPECT_NEAR(r.alpha, 0.27f, 1e-6f);
  }
}

}  // namespace
