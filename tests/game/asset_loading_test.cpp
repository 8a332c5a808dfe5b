// The second loading phase with the generated Data folder, at two window sizes
// and both filter settings: the filters and colour keys of the requests, the
// second request of the small fire, the font sized by the window width, the
// sounds in their order and the state the phase leaves behind.
#include "game/asset_loading.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/gui/gui_radio_button.h"
#include "engine/gui/gui_tooltip.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/message_log.h"
#include "game/opponent.h"
#include "game/side_state.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test.h"

namespace {

struct LoadCase {
  int width;
  int height;
  int gfx;
  float font_size;  // width / 70
  int common_filter;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " gfx " << c.gfx; }

class SecondPhase : public test_support::GlTest, public ::testing::WithParamInterface<LoadCase> {
 protected:
  SecondPhase() : GlTest(64, 64) {}
  void SetUp() override
  {
    GlTest::SetUp();
    if (!ready()) return;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    data = std::make_unique<test_support::GameDataDir>();
    screen_width = GetParam().width;
    screen_height = GetParam().height;
    gfx_setting = GetParam().gfx;
    ASSERT_FALSE(game_on_init());
    ASSERT_TRUE(game_on_init());
  }
  void TearDown() override
  {
    data.reset();
    GlTest::TearDown();
  }
  static const TextureEntry& entry(int handle) { return texture_store.get_entries().at(static_cast<std::size_t>(handle)); }
  static bool keyed(const TextureEntry& e, int r, int g, int b) { return e.key_r == r && e.key_g == g && e.key_b == b; }

  std::unique_ptr<test_support::GameDataDir> data;
};

TEST_P(SecondPhase, CommonFilterReachesTheTableAndTheScreensWhileOwnFiltersStay)
{
  if (!ready()) return;
  const int f = GetParam().common_filter;
  for (int handle : {tex_event_earthquake, tex_raindrop, tex_briefing_panel, tex_fire_small, tex_lens_flare, tex_swords,
                     tex_cross, help_page_textures[2], bolt_textures[0], tex_web_logo})
    EXPECT_EQ(f, entry(handle).filter) << entry(handle).file_name;
  for (int handle : {tex_stones, tex_catapult_stone, tex_catapult_stone_fire, tex_globe, tex_rainbow2})
    EXPECT_EQ(0x101100, entry(handle).filter) << entry(handle).file_name;
  for (int handle : {tex_arrow, tex_arrow_fire, tex_cursor}) EXPECT_EQ(0x11, entry(handle).filter) << entry(handle).file_name;
  int screen_pictures = 0;
  for (const TextureEntry& e : texture_store.get_entries()) {
    if (e.file_name.rfind("Data/Gfx/Menu/", 0) != 0) continue;
    EXPECT_EQ(f, e.filter) << e.file_name;
    ++screen_pictures;
  }
  EXPECT_GT(screen_pictures, 50) << "the seven screens' pictures";
}

TEST_P(SecondPhase, GreenKeyUpToTheLensFlareBlackFromTheSwordsAndTheSmallFireAnsweredTwice)
{
  if (!ready()) return;
  EXPECT_TRUE(keyed(entry(tex_stones), 0, 255, 0));
  EXPECT_TRUE(keyed(entry(tex_lens_flare), 0, 255, 0));
  EXPECT_TRUE(keyed(entry(tex_swords), 0, 0, 0));
  EXPECT_TRUE(keyed(entry(tex_web_logo), 0, 0, 0));
  // The second request answered the first one's handle: the small fire keeps
  // its green key, and no entry came between the flare and the rainbow.
  EXPECT_TRUE(keyed(entry(tex_fire_small), 0, 255, 0));
  EXPECT_EQ(tex_flare24 + 1, tex_rainbow);
  EXPECT_NE(0u, fire_small_gl_id);
  EXPECT_EQ(texture_store.gl_id(tex_fire_small), fire_small_gl_id);
  EXPECT_EQ(help_page_textures[0] + 1, help_page_textures[1]);
  EXPECT_EQ(help_page_textures[1] + 1, help_page_textures[2]);
  for (const TextureEntry& e : texture_store.get_entries()) EXPECT_TRUE(e.loaded) << e.file_name;
}

TEST_P(SecondPhase, FontSoundsAndTheStateTheLoadingLeaves)
{
  if (!ready()) return;
  EXPECT_EQ(GetParam().font_size, text_font.height);
  EXPECT_EQ(&text_font, get_tooltip_font());
  EXPECT_EQ(3, load_phase);
  const SoundId music[] = {menu_music, battle_music, intro_music, outro_music};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(i + 1, music[i]);
  for (int i = 0; i < EFFECT_SOUND_COUNT; ++i) EXPECT_EQ(i + 1, effect_sounds[i]) << i;
  EXPECT_EQ(&enemy_side, opponent_ai.side);
  EXPECT_EQ(0, player_side.side);
  EXPECT_EQ(1, enemy_side.side);
  EXPECT_EQ(texture_store.gl_id(tex_lava), outline_font.texture);
  EXPECT_EQ(texture_store.gl_id(tex_cursor), cursor.texture);
  EXPECT_EQ(texture_store.gl_id(tex_flare23), fading_sprites.texture);
  EXPECT_EQ(20.0f, message_log.anchor.x);
  EXPECT_EQ(400.0f, message_log.anchor.y);
  auto* middle = dynamic_cast<GuiRadioButton*>(settings_screen.get_control("ID_RADIOBUTTON4"));
  ASSERT_NE(nullptr, middle);
  EXPECT_TRUE(middle->is_checked());
  EXPECT_TRUE(intro_video.is_open());
  EXPECT_TRUE(outro_video.is_open());
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SecondPhase,
                         ::testing::Values(LoadCase{800, 600, 1, 11.0f, 0x11}, LoadCase{1280, 1024, 0, 18.0f, 0x1100}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                           return "Width" + std::to_string(info.param.width) + "Gfx" + std::to_string(info.param.gfx);
                         });

}  // namespace
