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
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    test_support::link_data_folder();
  }
  static void tick() {
    frame_drawn = 1;
    game_on_timer();
  }
  test_support::TempDir dir;
};

TEST_F(LoadingTicks, ThirdTickAfterTheLoadingPictureLoadsEverything) {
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
  // Up to here only the loading picture: one texture, no screen, no sound.
  ASSERT_EQ(texture_store.get_entries().size(), 1u);
  const TextureEntry& picture = texture_store.get_entries()[0];
  EXPECT_EQ(picture.file_name, "Data/Gfx/load.bmp");
  EXPECT_EQ(picture.filter, 0x1100);
  EXPECT_TRUE(picture.loaded);
  EXPECT_EQ(picture.key_r, 0);
  EXPECT_EQ(picture.key_g, 255);
  EXPECT_EQ(picture.key_b, 0);
  EXPECT_EQ(picture.key_tolerance, 0);
  EXPECT_EQ(tex_loading, 0);
  EXPECT_TRUE(main_menu_screen.controls.empty());
  EXPECT_EQ(menu_music, -1);
  EXPECT_EQ(effect_sounds[0], -1);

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
