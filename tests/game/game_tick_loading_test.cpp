// The loading handshake of the tick: the window's first init shows only the
// loading picture, and the third tick after it loads every asset through the
// second init, with the game's Data folder and a GL context.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/opponent.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

class LoadingTicks : public test_support::GlTest {
 protected:
  LoadingTicks() : GlTest(320, 240) {}
  void SetUp() override
  {
    GlTest::SetUp();
    if (!ready()) return;
    test_support::link_data_folder();
  }
  static void tick()
  {
    frame_drawn = 1;
    game_on_timer();
  }
  test_support::TempDir dir;
};

TEST_F(LoadingTicks, ThirdTickAfterTheLoadingPictureLoadsEverything)
{
  ASSERT_EQ(load_phase, 0);
  EXPECT_FALSE(game_on_init());
  ASSERT_EQ(load_phase, 1);
  ASSERT_EQ(screen_state, SCREEN_LOGOS);

  tick();
  EXPECT_EQ(load_ticks, 1);
  EXPECT_EQ(load_phase, 1);
  frame_drawn = 0;
  game_on_timer();
  EXPECT_EQ(load_ticks, 1) << "no frame, no loading tick";
  tick();
  EXPECT_EQ(load_ticks, 2);
  EXPECT_EQ(load_phase, 1);
  EXPECT_EQ(opponent_ai.side, nullptr);

  tick();
  EXPECT_EQ(load_ticks, 3);
  EXPECT_EQ(load_phase, 3) << "the second init ran to its end";
  EXPECT_GE(hud_screen.find_control("ID_JED1"), 0);
  EXPECT_EQ(opponent_ai.side, &enemy_side);

  tick();
  EXPECT_EQ(load_ticks, 3) << "loading is counted only in phase 1";
  EXPECT_EQ(load_phase, 3);
}

}  // namespace
