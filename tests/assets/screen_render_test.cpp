// Screens of the generated Data folder drawn through the engine's own loaders the way the game
// draws them: the level select with the research hint at every resolution the setup offers,
// the three logos as they fade in, the main menu with its web-address line, and the snowy
// battlefield under the white panel texts. Each is checked and saved as a PNG picture in
// build/preview/screens for looking at.
#include <FreeImage.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gui/gui_control.h"
#include "engine/gui/gui_screen.h"
#include "engine/model/model.h"
#include "engine/render/quad_2d.h"
#include "engine/render/texture_font.h"
#include "engine/render/texture_store.h"
#include "tests/assets/luminance.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/screen_probe.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The window sizes the settings dialog offers.
struct Resolution {
  int width, height;
};
constexpr Resolution kResolutions[] = {{800, 600}, {1024, 768}, {1280, 1024}};

const char* const kFont = "Data/Fonts/font1.ttf";
const char* const kWebAddress = "www.pelmont.example";  // the portal's address: the web logo's file name
constexpr int F = 0x1100;

// The frame of a windowed game takes some pixels of the configured outer width.
constexpr int kWindowFrame = 16;

std::string preview_folder() {
  const std::string folder = std::string(DRAVIK_BINARY_DIR) + "/preview/screens";
  fs::create_directories(folder);
  return folder;
}

// Saves what the window shows as a PNG picture.
void save_png(const test_support::GlTestContext& gl, const std::string& name) {
  const std::vector<unsigned char> rgb = gl.read_rgb();
  FIBITMAP* bitmap = FreeImage_Allocate(gl.width(), gl.height(), 24, 0, 0, 0);
  ASSERT_NE(bitmap, nullptr);
  for (int y = 0; y < gl.height(); ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap, gl.height() - 1 - y);  // scanline 0 is the bottom row
    for (int x = 0; x < gl.width(); ++x) {
      const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * gl.width() + x) * 3];
      line[3 * x + FI_RGBA_RED] = p[0];
      line[3 * x + FI_RGBA_GREEN] = p[1];
      line[3 * x + FI_RGBA_BLUE] = p[2];
    }
  }
  EXPECT_TRUE(FreeImage_Save(FIF_PNG, bitmap, (preview_folder() + "/" + name).c_str(), 0)) << name;
  FreeImage_Unload(bitmap);
}

// A rectangle of window pixels, origin at the top left.
struct Box {
  int left, top, right, bottom;
};

// The pixels of a box of the window's picture (rows from the top), as read with read_rgb.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  explicit Picture(const test_support::GlTestContext& gl)
      : width(gl.width()), height(gl.height()), rgb(gl.read_rgb()) {}
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
  // The bounding box of the pixels inside the box that differ from the other picture's
  // (right and bottom excluded; empty, left >= right, when none does).
  Box changed(const Picture& other, const Box& box) const {
    Box ink{box.right, box.bottom, box.left, box.top};
    for (int y = std::max(0, box.top); y < std::min(height, box.bottom); ++y)
      for (int x = std::max(0, box.left); x < std::min(width, box.right); ++x)
        if (!std::equal(at(x, y), at(x, y) + 3, other.at(x, y)))
          ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    return ink;
  }
  template <typename Test>
  int count(const Box& box, Test test) const {
    int n = 0;
    for (int y = std::max(0, box.top); y < std::min(height, box.bottom); ++y)
      for (int x = std::max(0, box.left); x < std::min(width, box.right); ++x) n += test(at(x, y));
    return n;
  }
};

using test_support::luminance;

// A screen script loaded for the window size and drawn once, with the game's text font of
// that size (the width / 70).
struct Screen {
  TextureStore store;
  GuiScreen screen;
  TextureFont font;
  int font_size;
  Screen(const char* script, const Resolution& r) : font_size(r.width / 70) {
    screen.set_screen_size(static_cast<float>(r.width), static_cast<float>(r.height));
    screen.load(script, &store, F);
    screen.draw();
    font.load(kFont, static_cast<unsigned>(font_size));
  }
  ~Screen() { font.release(); }
};

// A working folder whose Data links the generated folder's entries (its own Log stays apart).
class ScreenRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    ASSERT_TRUE(fs::is_directory(DRAVIK_DATA_DIR)) << DRAVIK_DATA_DIR;
    for (const auto& e : fs::directory_iterator(DRAVIK_DATA_DIR))
      if (e.path().filename() != "Log") fs::create_directory_symlink(e.path(), fs::path("Data") / e.path().filename());
  }

  // A window of the size with a current context, cleared black, the game's 2D defaults.
  std::unique_ptr<test_support::GlTestContext> window(const Resolution& r) {
    auto gl = std::make_unique<test_support::GlTestContext>(r.width, r.height);
    EXPECT_TRUE(gl->ok()) << gl->error();
    glViewport(0, 0, r.width, r.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glAlphaFunc(GL_EQUAL, 1.0f);
    return gl;
  }

  // Runs a check once per resolution, on a fresh window with the script's screen drawn in it.
  template <typename Check>
  void at_every_resolution(const char* script, Check check) {
    for (const Resolution& r : kResolutions) {
      SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
      auto gl = window(r);
      Screen drawn(script, r);
      check(r, *gl, drawn);
    }
  }

  test_support::TempDir dir;
};

// The hint that the level select prints beside the research button on the second mission.
const char* const kResearchHint = " <<< Ve výzkumu můžete zkoumat nové technologie! !!! ";

TEST_F(ScreenRender, TheResearchHintFitsTheWindowAtEveryResolution) {
  at_every_resolution(
      "Data/Menu/menu_vyber.men", [&](const Resolution& r, test_support::GlTestContext& gl, Screen& drawn) {
        GuiScreen& screen = drawn.screen;
        TextureFont& font = drawn.font;
        const int h = drawn.font_size;
        const GuiControl* button = screen.get_control("ID_BUT_VYZ");
        ASSERT_NE(button, nullptr);
        const float x = button->x + button->width + 20;
        const float top = button->y + button->height / 2 - h / 2;
        const Picture before(gl);
        font.print(x, top, kResearchHint);
        const int right = font.line_right[0] - static_cast<int>(x);  // the viewport starts at 0
        // The letters themselves end where the font says the line ends.
        const Picture after(gl);
        const Box row{0, static_cast<int>(top) - h, r.width, static_cast<int>(top) + 2 * h};
        const Box ink = after.changed(before, row);
        ASSERT_GT(ink.right, ink.left) << "the hint prints nothing";
        EXPECT_GT(ink.right - ink.left, 20 * h);
        EXPECT_NEAR(ink.right, right, h / 2);
        EXPECT_LE(right, r.width - kWindowFrame) << "the hint runs past the window";
        // Nor does it run into another control.
        for (const GuiControl* control : screen.controls) {
          if (control == button || control->name == "ID_IMAGE1") continue;
          const bool apart = control->x > right || control->x + control->width < x ||
                             control->y > button->y + button->height || control->y + control->height < button->y;
          EXPECT_TRUE(apart) << control->name;
        }
        save_png(gl, "level_select_" + std::to_string(r.width) + "x" + std::to_string(r.height) + ".png");
      });
}

// The logos as the start screens fade them in: blended over black with the alpha test off.
TEST_F(ScreenRender, TheLogosFadeInWithoutAGreenFrame) {
  const Resolution r{1024, 768};
  struct Logo {
    const char* file;
    int key_r, key_g, key_b;  // the store's key when the game requests it
    const char* name;
  };
  const std::string web = std::string("Data/Gfx/") + kWebAddress + ".bmp";
  const Logo logos[] = {
      {"Data/Gfx/Log/Logo_Pelmont05.bmp", 0, 255, 0, "logo_maker"},
      {web.c_str(), 0, 0, 0, "logo_web"},
      {"Data/Gfx/Log/Nap_Kastrun01.bmp", 0, 255, 0, "logo_title"},
  };
  for (const Logo& logo : logos) {
    SCOPED_TRACE(logo.file);
    auto gl = window(r);
    TextureStore store;
    store.set_color_key(logo.key_r, logo.key_g, logo.key_b, 0);
    const int handle = store.add_texture(logo.file, F, false);
    store.load_all(false);
    // The rectangle (120, 180, 400, 120) of the 640 x 480 screen.
    const Box place{120 * r.width / 640, 180 * r.height / 480, 520 * r.width / 640, 300 * r.height / 480};
    for (float alpha : {0.5f, 1.0f}) {
      glClear(GL_COLOR_BUFFER_BIT);
      Quad2D quad(store.gl_id(handle), place.left, place.top, place.right - place.left, place.bottom - place.top);
      quad.alpha_test = false;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glColor4f(1, 1, 1, alpha);
      quad.draw();
      glDisable(GL_BLEND);
      const Picture picture(*gl);
      const int green = picture.count(Box{0, 0, r.width, r.height}, [](const unsigned char* p) {
        return p[1] > 24 && p[1] > 2 * std::max(p[0], p[2]) + 8;
      });
      EXPECT_EQ(green, 0) << "green pixels at alpha " << alpha;
      // And the logo is there: its picture's lit pixels show at the logo's place.
      EXPECT_GT(picture.count(place, [](const unsigned char* p) { return p[0] + p[1] + p[2] > 150; }),
                (place.right - place.left) * (place.bottom - place.top) / 50)
          << "no logo at alpha " << alpha;
      if (alpha == 1.0f) save_png(*gl, std::string(logo.name) + ".png");
    }
  }
}

// Every logo's drawing stays inside its picture: the outermost columns show only background.
TEST_F(ScreenRender, EachLogoFitsItsPicture) {
  const std::string files[] = {"Data/Gfx/Log/Logo_Pelmont05.bmp", std::string("Data/Gfx/") + kWebAddress + ".bmp",
                               "Data/Gfx/Log/Nap_Kastrun01.bmp"};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    FIBITMAP* bitmap = FreeImage_Load(FIF_BMP, file.c_str(), 0);
    ASSERT_NE(bitmap, nullptr);
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    const int margin = width / 40;
    int ink = 0;
    for (int y = 1; y < height - 1; ++y) {
      const BYTE* line = FreeImage_GetScanLine(bitmap, y);
      for (int x = 1; x < width - 1; ++x) {
        if (x >= margin && x < width - margin) continue;
        const BYTE* p = line + 3 * x;
        ink += p[FI_RGBA_RED] + p[FI_RGBA_GREEN] + p[FI_RGBA_BLUE] > 60;
      }
    }
    EXPECT_EQ(ink, 0) << "drawn pixels within " << margin << " columns of the picture's sides";
    int drawn = 0;
    for (int y = 0; y < height; ++y) {
      const BYTE* line = FreeImage_GetScanLine(bitmap, y);
      for (int x = margin; x < width - margin; ++x)
        drawn += line[3 * x + FI_RGBA_RED] + line[3 * x + FI_RGBA_GREEN] + line[3 * x + FI_RGBA_BLUE] > 60;
    }
    EXPECT_GT(drawn, width * height / 50) << "the picture shows no logo";
    FreeImage_Unload(bitmap);
  }
}

// The main menu prints the web address at (20, 20) in window pixels, in green, over the background.
TEST_F(ScreenRender, TheWebAddressLineStandsClearOfTheTitle) {
  at_every_resolution("Data/Menu/menu.men", [&](const Resolution& r, test_support::GlTestContext& gl, Screen& drawn) {
    GuiScreen& screen = drawn.screen;
    TextureFont& font = drawn.font;
    const int h = drawn.font_size;
    const std::string line = std::string(" - ") + kWebAddress + " - ";
    // Where the line goes, with a margin: the background there holds none of the title's gold.
    font.print(20, 20, "%s", line.c_str());
    const int right = font.line_right[0] - 20;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screen.draw();
    const Picture background(gl);
    const Box around{20 - h / 2, 20 - h / 2, right + h, 20 + 2 * h};
    const auto title_gold = [](const unsigned char* p) { return p[0] > 120 && p[0] > p[2] + 60; };
    EXPECT_GT(right - 20, 10 * h) << "the line prints nothing";
    const Box title{r.width / 4, 0, r.width * 3 / 4, r.height / 5};  // above the globe, right of the buttons
    EXPECT_GT(background.count(title, title_gold), 1000) << "no title in the background";
    EXPECT_EQ(background.count(around, title_gold), 0) << "title pixels around the web-address line";
    glColor3f(0, 0.6f, 0);
    font.print(20, 20, "%s", line.c_str());
    glColor3f(1, 1, 1);
    save_png(gl, "main_menu_" + std::to_string(r.width) + "x" + std::to_string(r.height) + ".png");
  });
}

// Each briefing fits the panel (120, 50, 400, 300 of the 640 x 480 screen) that the battle
// shows it in, printed at (170, 100): inside the picture's inner frame (160 to 480) and
// above the panel's buttons.
TEST_F(ScreenRender, EveryBriefingFitsItsPanel) {
  const std::vector<std::string> texts = screen_probe::mission_texts();
  ASSERT_EQ(texts.size(), 12u);
  at_every_resolution(
      "Data/Menu/menu_uvod.men", [&](const Resolution& r, test_support::GlTestContext& gl, Screen& drawn) {
        TextureStore panel_store;
        const int panel = panel_store.add_texture("Data/Gfx/Uvod/TabulkaUvodKastrun02.bmp", F, false);
        panel_store.load_all(false);
        const GuiScreen& screen = drawn.screen;
        const float x = static_cast<float>(screen.scale_x(170)), y = static_cast<float>(screen.scale_y(100));
        int top_of_buttons = r.height;
        for (const GuiControl* button : screen.controls)
          top_of_buttons = std::min(top_of_buttons, static_cast<int>(button->y));
        for (std::size_t n = 0; n < texts.size(); ++n) {
          SCOPED_TRACE("mission " + std::to_string(n + 1));
          glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
          Quad2D quad(panel_store.gl_id(panel), screen.scale_x(120), screen.scale_y(50), screen.scale_x(400),
                      screen.scale_y(300));
          quad.alpha_test = false;
          glColor4f(1, 1, 1, 0.7f);
          quad.draw();
          drawn.screen.draw();
          glColor3f(1, 1, 1);
          const Picture before(gl);
          drawn.font.print(x, y, "%s", texts[n].c_str());
          for (int line = 0; line < drawn.font.line_count; ++line)
            EXPECT_LE(drawn.font.line_right[line] - x, screen.scale_x(480 - 6)) << "line " << line + 1;
          EXPECT_LE(y + drawn.font_size * drawn.font.line_count, top_of_buttons) << "the text runs into the buttons";
          // The letters as printed: several lines of them, inside the frame and above the buttons.
          const Box ink = Picture(gl).changed(before, Box{0, 0, r.width, r.height});
          ASSERT_GT(ink.bottom - ink.top, 3 * drawn.font_size) << "the text prints less than three lines";
          EXPECT_GE(ink.left, static_cast<int>(x) - 1);
          EXPECT_LE(ink.right, screen.scale_x(480 - 6));
          EXPECT_LE(ink.bottom, top_of_buttons);
          if (n == 4) save_png(gl, "briefing5_" + std::to_string(r.width) + "x" + std::to_string(r.height) + ".png");
        }
      });
}

// The battlefield of the eighth mission (snow) as the battle draws it, under the white texts
// of the wall, the castle and the opponent's panel.
TEST_F(ScreenRender, TheSnowUnderTheWhitePanelTextsIsDarkEnoughToReadThem) {
  const Resolution r{1024, 768};
  auto gl = window(r);
  // The game's projection and lights (game_on_resize, game_on_init, the battle frame).
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(r.width) / r.height, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const GLfloat white[] = {1, 1, 1, 1};
  const GLfloat ambient[] = {0.6f, 0.6f, 0.6f, 1};
  glLightfv(GL_LIGHT1, GL_AMBIENT, white);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
  glTranslatef(0, -3, -10);  // the camera of preset 0
  const GLfloat light_position[] = {0, 10, 0, 5};
  glLightfv(GL_LIGHT1, GL_POSITION, light_position);
  glColor3f(1, 1, 1);
  TextureStore store;
  Model level;
  level.load("Data/Models/level8.qfo");
  level.load_textures(&store);
  glPushMatrix();
  glTranslatef(0, 0, -10);
  level.draw();
  glPopMatrix();
  glDisable(GL_LIGHTING);

  // The white texts at their places in the 640 x 480 screen (the HUD's scaling).
  GuiScreen hud;
  hud.set_screen_size(static_cast<float>(r.width), static_cast<float>(r.height));
  TextureFont font;
  const int h = r.width / 70;
  font.load(kFont, static_cast<unsigned>(h));
  struct Text {
    float x, y;
    std::string text;
  };
  std::vector<Text> texts = {
      {static_cast<float>(hud.scale_x(130)), static_cast<float>(hud.scale_y(390)), "Zed : 100"},
      {static_cast<float>(hud.scale_x(470)), static_cast<float>(hud.scale_y(390)), "Zed : 100"},
      {static_cast<float>(hud.scale_x(40)), static_cast<float>(hud.scale_y(390)), "Hrad : 10000"}};
  const char* panel[] = {"Peníze : 12000", "Kamení : 9000", "Mana : 500",    "Doly : 3", "Hrad : 10000",
                         "Kovárny : 2",    "Zbrojnice : 1", "Střelnice : 1", "Dílny : 1"};
  for (int i = 0; i < 9; ++i)
    texts.push_back({static_cast<float>(hud.scale_x(555)), static_cast<float>(hud.scale_y(370) + h * i), panel[i]});

  // The ground under each text, before the texts are printed.
  const Picture ground(*gl);
  for (const Text& t : texts) {
    font.print(t.x, t.y, "%s", t.text.c_str());
    const int right = font.line_right[0] - static_cast<int>(t.x);
    const Box box{static_cast<int>(t.x), static_cast<int>(t.y), right, static_cast<int>(t.y) + h};
    double sum = 0;
    const int pixels = ground.count(box, [&](const unsigned char* p) {
      sum += luminance(p);
      return true;
    });
    ASSERT_GT(right - t.x, 3 * h) << t.text;
    // The battlefield lies under the text (a black window would pass for dark snow).
    EXPECT_GT(ground.count(box, [](const unsigned char* p) { return p[0] + p[1] + p[2] > 30; }), pixels * 9 / 10)
        << t.text << " over no battlefield";
    // White text needs a background of at most 0.3 luminance for a contrast of 3 to 1.
    EXPECT_LE(sum / pixels, 0.30) << t.text << " at " << t.x << ", " << t.y;
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_LIGHTING);
  glPushMatrix();
  glTranslatef(0, 0, -10);
  level.draw();
  glPopMatrix();
  glDisable(GL_LIGHTING);
  glColor3f(1, 1, 1);
  for (const Text& t : texts) font.print(t.x, t.y, "%s", t.text.c_str());
  save_png(*gl, "battle_level8_1024x768.png");
  font.release();
}

}  // namespace
