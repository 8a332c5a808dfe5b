// Whole frames of the menu screens at 1024 x 768 with the generated assets,
// loaded as the game loads them; every frame is also written as a PNG (into
// the test's working folder and into DRAVIK_SCREEN_PNG_DIR, by default
// /tmp/screens_png) for a look by eye.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/quad_2d.h"
#include "game/asset_loading.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/menu_screens.h"
#include "game/mission_setup.h"
#include "game/mouse_input.h"
#include "tests/game/screen_test_support.h"
#include "tests/support/game_data.h"
#include "tests/support/loaded_game.h"

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

using test_support::Rgb;

class FrameRenderTest : public screen_test::ScreenTest {
 protected:
  FrameRenderTest() : ScreenTest(WIDTH, HEIGHT) {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (!ready()) return;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test_support::link_data_folder();
    test_support::forget_loaded_game();
    game_on_init();
    game_on_resize(WIDTH, HEIGHT);
  }
  void TearDown() override {
    // The script loader's controls are never deleted by the program.
    for (GuiScreen* screen : {&main_menu_screen, &hud_screen, &level_select_screen, &briefing_screen, &settings_screen,
                              &research_screen, &help_screen}) {
      for (GuiControl* control : screen->controls) delete control;
      screen->clear();
    }
    ScreenTest::TearDown();
  }

  // The frame as the window shows it, also written as <name>.png.
  std::vector<unsigned char> capture(const std::string& name) {
    std::vector<unsigned char> rgb = gl->read_rgb();
    const std::string file = name + ".png";
    EXPECT_TRUE(screen_test::write_png(file, WIDTH, HEIGHT, rgb));
    const char* folder = getenv("DRAVIK_SCREEN_PNG_DIR");
    const std::filesystem::path copy_dir = folder && *folder ? folder : "/tmp/screens_png";
    std::error_code error;
    std::filesystem::create_directories(copy_dir, error);
    std::filesystem::copy_file(file, copy_dir / file, std::filesystem::copy_options::overwrite_existing, error);
    return rgb;
  }

  static Rgb pixel(const std::vector<unsigned char>& rgb, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * WIDTH + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // Pixels of the rectangle for which the test holds.
  static int count(const std::vector<unsigned char>& rgb, int x0, int y0, int x1, int y1,
                   const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(pixel(rgb, x, y)) ? 1 : 0;
    return n;
  }

  test_support::TempDir dir;
};

// While the assets load, a frame is the loading picture and nothing else: no
// FPS text, no fade, no cursor.
TEST_F(FrameRenderTest, LoadingFramesShowOnlyTheLoadingPicture) {
  if (!ready()) return;
  ASSERT_EQ(load_phase, 1);
  Quad2D picture(texture_store.gl_id(tex_loading), 0.0f, 0.0f, WIDTH, HEIGHT);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  picture.draw();
  const std::vector<unsigned char> alone = gl->read_rgb();
  ASSERT_GT(count(alone, 0, 0, WIDTH, HEIGHT, [](Rgb p) { return p.r + p.g + p.b > 60; }), WIDTH * HEIGHT / 10)
      << "the loading picture is there";
  ASSERT_NE(pixel(alone, 5, 5), (Rgb{255, 255, 255})) << "a cursor there would show";

  show_fps = true;
  fade_mode = 1;
  cursor.texture = 0;  // the cursor would be a white square at the mouse position (0, 0 here)
  screen_state = SCREEN_MAIN_MENU;
  for (int phase : {1, 2}) {
    SCOPED_TRACE(phase);
    load_phase = phase;
    render_frame();
    const std::vector<unsigned char> frame = capture("loading");
    EXPECT_TRUE(frame == alone) << "only the loading picture";
    EXPECT_FLOAT_EQ(fade_out_alpha, 1.0f);
  }
  show_fps = false;
  fade_mode = 0;
}

TEST_F(FrameRenderTest, EveryMenuScreenWithTheGeneratedAssets) {
  if (!ready()) return;
  load_phase = 2;
  game_on_init();
  ASSERT_EQ(load_phase, 3);
  const GuiControl* research = level_select_screen.get_control("ID_BUT_VYZ");
  ASSERT_NE(research, nullptr);

  struct Case {
    const char* name;
    ScreenState screen;
    int level;
    int help_page;
    int frames;  // animations running before the picture is taken
  };
  const Case cases[] = {
      {"main_menu", SCREEN_MAIN_MENU, 0, 0, 60}, {"level_select", SCREEN_LEVEL_SELECT, 1, 0, 20},
      {"settings", SCREEN_SETTINGS, 0, 0, 2},    {"help_1", SCREEN_HELP, 0, 0, 2},
      {"help_2", SCREEN_HELP, 0, 1, 2},          {"help_3", SCREEN_HELP, 0, 2, 2},
      {"credits", SCREEN_CREDITS, 0, 0, 240},
  };
  std::vector<std::vector<unsigned char>> help;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen_state = c.screen;
    current_level = c.level;
    help_page = c.help_page;
    research_hint_pending = true;
    research_hover = false;
    for (int i = 0; i < c.frames; ++i) render_frame();
    const std::vector<unsigned char> frame = capture(c.name);
    const auto lit = [](Rgb p) { return p.r + p.g + p.b > 90; };
    EXPECT_GT(count(frame, 0, 0, WIDTH, HEIGHT, lit), WIDTH * HEIGHT / 4) << "a picture fills the screen";
    if (c.screen == SCREEN_MAIN_MENU) {
      EXPECT_GT(count(frame, 20, 20, 320, 40, [](Rgb p) { return p.g > 80 && p.g > 2 * p.r; }), 50)
          << "the web address in green";
    }
    if (c.screen == SCREEN_LEVEL_SELECT) {
      const int x = static_cast<int>(research->x + research->width) + 20;
      const int y = static_cast<int>(research->y + research->height / 2) - 7;
      EXPECT_GT(count(frame, x, y, std::min(x + 400, WIDTH), y + 16, [](Rgb p) { return p.r > 100 && p.g > 100; }), 100)
          << "the research hint beside its button";
    }
    if (c.screen == SCREEN_HELP) help.push_back(frame);
    if (c.screen == SCREEN_CREDITS) {
      const auto fire = [](Rgb p) { return p.r > 120 && p.g > 120 && p.b < 100; };
      EXPECT_GT(count(frame, 0, HEIGHT / 2, WIDTH / 3, HEIGHT, fire), 200) << "the left fire";
      EXPECT_GT(count(frame, 2 * WIDTH / 3, HEIGHT / 2, WIDTH, HEIGHT, fire), 200) << "the right fire";
    }
  }
  // Each help page shows its own picture: where two pages differ, the frame of
  // a page has that page's pixels.
  ASSERT_EQ(help.size(), 3u);
  std::vector<std::vector<unsigned char>> pages;
  for (int page = 0; page < 3; ++page) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    Quad2D picture(texture_store.gl_id(help_page_textures[page]), 0.0f, 0.0f, WIDTH, HEIGHT);
    picture.draw();
    pages.push_back(gl->read_rgb());
  }
  for (int shown = 0; shown < 3; ++shown) {
    for (int other = 0; other < 3; ++other) {
      if (other == shown) continue;
      SCOPED_TRACE(testing::Message() << "help page " << shown << " against page " << other);
      int differing = 0;
      int own = 0;
      for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
          if (pixel(pages[shown], x, y) == pixel(pages[other], x, y)) continue;
          ++differing;
          own += pixel(help[shown], x, y) == pixel(pages[shown], x, y) ? 1 : 0;
        }
      EXPECT_GT(differing, 1000) << "the pages differ";
      EXPECT_GT(own, differing * 9 / 10);
    }
  }
}

}  // namespace
