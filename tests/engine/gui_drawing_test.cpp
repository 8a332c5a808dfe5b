// What the controls and the screen draw, read back from a real GL context:
// upright pictures and tints, the button's pictures through hover, press,
// release, leaving, disabling and hiding, the slider's thumb, red labels that
// print percent signs, the edit's box and blinking caret, the tooltip, the
// screen's drawing order and lighting, and text controls built from a script.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_image.h"
#include "engine/gui/gui_label.h"
#include "engine/gui/gui_screen.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_tooltip.h"
#include "engine/platform/win_types.h"
#include "engine/render/texture_store.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

using test_support::TempDir;

namespace test_support {
// Found by the test framework through the type's namespace.
void PrintTo(const Rgb& c, std::ostream* out) { *out << c.r << "," << c.g << "," << c.b; }
}  // namespace test_support

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kWidth = 640;
constexpr int kHeight = 480;

using test_support::Rgb;

class GuiGl : public test_support::GlTest {
 protected:
  GuiGl() : GlTest(kWidth, kHeight) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    glViewport(0, 0, kWidth, kHeight);
    clear();
    tooltip_visible = false;
    set_tooltip_font(nullptr);
  }
  void TearDown() override {
    set_tooltip_font(nullptr);
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    GlTest::TearDown();
  }

  static void clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // The pixel at (x, y) counted from the top left.
  Rgb pixel(int x, int y) const { return gl->read_pixel(x, y); }

  bool any_white(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Rgb c = pixel(x, y);
        if (c.r > 200 && c.g > 200 && c.b > 200) return true;
      }
    return false;
  }

  // A texture of texels given bottom row first, each row left to right.
  GLuint make_texture(const std::vector<Rgb>& rows, int width = 1) {
    std::vector<unsigned char> texels;
    for (const Rgb& c : rows)
      for (int channel : {c.r, c.g, c.b}) texels.push_back(static_cast<unsigned char>(channel));
    const GLuint name = test_support::make_rgb_texture(width, static_cast<int>(rows.size()) / width, texels);
    textures.push_back(name);
    return name;
  }

  TempDir dir;
  std::vector<GLuint> textures;
};

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

// A font that frees its glyph set when the test is done with it.
struct OwnedFont : TextureFont {
  explicit OwnedFont(int size) { load(kFontFile, static_cast<unsigned>(size)); }
  ~OwnedFont() { release(); }
};

// Notes each draw with the focus flag and whether lighting was on.
class DrawProbe : public GuiImage {
 public:
  DrawProbe(const std::string& id, std::vector<std::string>* calls)
      : GuiImage(id, 0, 0, 0, 1, 1, 0, 0, 0), log(calls) {}
  void draw(bool focused) override {
    log->push_back(name + (focused ? " focused" : "") + (glIsEnabled(GL_LIGHTING) ? " lit" : ""));
  }
  std::vector<std::string>* log;
};

}  // namespace

TEST_F(GuiGl, PicturesStandUprightInTheirTint) {
  // First row (the picture's bottom) red and blue, second row green and red.
  GuiImage image("ID_I", make_texture({kRed, kBlue, kGreen, kRed}, 2), 100, 80, 50, 60, 255, 255, 255);
  image.draw(false);
  EXPECT_EQ(pixel(112, 130), kRed);
  EXPECT_EQ(pixel(137, 130), kBlue) << "not mirrored";
  EXPECT_EQ(pixel(112, 90), kGreen);
  EXPECT_EQ(pixel(137, 90), kRed);
  // The texture's middle lines lie on the picture's (x 125, y 110): a pixel
  // and a half to either side, all along them, the texels of the halves show.
  for (int i = 2; i < 50; i += 4) {
    const bool left = 100 + i < 125;
    EXPECT_EQ(pixel(100 + i, 108), left ? kGreen : kRed) << "above the middle, x " << 100 + i;
    EXPECT_EQ(pixel(100 + i, 111), left ? kRed : kBlue) << "below the middle, x " << 100 + i;
  }
  for (int i = 2; i < 60; i += 4) {
    const bool top = 80 + i < 110;
    EXPECT_EQ(pixel(123, 80 + i), top ? kGreen : kRed) << "left of the middle, y " << 80 + i;
    EXPECT_EQ(pixel(126, 80 + i), top ? kRed : kBlue) << "right of the middle, y " << 80 + i;
  }
  EXPECT_EQ(pixel(99, 110), kBlack);
  EXPECT_EQ(pixel(151, 110), kBlack);
  EXPECT_EQ(pixel(125, 78), kBlack);
  EXPECT_EQ(pixel(125, 141), kBlack);
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  // No picture: the tint alone, of which only the low 8 bits count.
  GuiImage plain("ID_P", 0, 200, 100, 20, 20, 511, 256, 0x180);
  plain.draw(false);
  EXPECT_EQ(pixel(210, 110), (Rgb{255, 0, 128}));
}

TEST_F(GuiGl, ButtonPicturesThroughHoverPressReleaseAndLeave) {
  GuiButton button("ID_B", make_texture({kRed}), make_texture({kGreen}), make_texture({kBlue}), 100, 60, 80, 40, 255,
                   255, 255);
  GuiScreen screen;
  screen.controls.push_back(&button);
  auto shown = [&] {
    clear();
    screen.draw();
    EXPECT_EQ(pixel(140, 102), kBlack) << "below the button";
    return pixel(140, 80);
  };
  EXPECT_EQ(shown(), kRed);
  screen.on_mouse_move(140, 80);
  EXPECT_EQ(shown(), kGreen);
  EXPECT_EQ(screen.on_mouse_button(MOUSE_LEFT_DOWN, 140, 80), 0);
  EXPECT_EQ(shown(), kBlue);
  screen.on_mouse_button(MOUSE_LEFT_UP, 140, 80);
  EXPECT_EQ(shown(), kBlue);  // until the next mouse-move pass
  screen.on_mouse_move(150, 85);
  EXPECT_EQ(shown(), kGreen);
  screen.on_mouse_move(300, 300);
  EXPECT_EQ(shown(), kRed);
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));  // a button leaves alpha testing on
  EXPECT_FALSE(tooltip_visible);            // no hint, no tooltip
}

TEST_F(GuiGl, DisabledButtonIsGreyAndStillShowsItsHint) {
  // A white normal picture shows the grey in every channel.
  GuiButton button("ID_B", make_texture({kWhite}), make_texture({kGreen}), make_texture({kBlue}), 100, 100, 80, 40, 255,
                   255, 255);
  button.set_hint("Cena: 500");
  button.set_enabled(false);
  button.pressed = true;
  button.on_hover(130, 110);
  button.draw(false);
  EXPECT_EQ(pixel(140, 120), (Rgb{102, 102, 102}));
  EXPECT_EQ(button.current, button.image1);
  EXPECT_TRUE(tooltip_visible);
  EXPECT_EQ(tooltip_text, "Cena: 500");
  EXPECT_EQ(tooltip_x, 130);
  EXPECT_EQ(tooltip_y, 110);
}

TEST_F(GuiGl, HiddenButtonDrawsNothingAndPublishesNothing) {
  GuiButton button("ID_B", 0, 0, 0, 100, 100, 80, 40, 255, 255, 255);
  button.set_hint("tip");
  button.on_hover(130, 110);
  button.visible = false;
  button.draw(false);
  EXPECT_EQ(pixel(140, 120), kBlack);
  EXPECT_FALSE(tooltip_visible);
  button.visible = true;
  button.draw(false);
  EXPECT_EQ(pixel(140, 120), (Rgb{255, 255, 255}));  // no picture: the white tint
  EXPECT_TRUE(tooltip_visible);
}

TEST_F(GuiGl, SliderThumbFollowsItsValue) {
  GuiSlider slider("ID_S", make_texture({kBlue}), make_texture({kRed}), 100, 200, 200, 20, 100, 20, 50);
  GuiScreen screen;
  screen.controls.push_back(&slider);
  screen.draw();
  EXPECT_FLOAT_EQ(slider.thumb_x, 190.0f);
  EXPECT_FLOAT_EQ(slider.thumb_width, 20.0f);
  EXPECT_FLOAT_EQ(slider.thumb_height, 20.0f);
  EXPECT_EQ(pixel(185, 210), kBlue);
  EXPECT_EQ(pixel(195, 210), kRed);
  EXPECT_EQ(pixel(215, 210), kBlue);
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

  KeyStates keys = {};
  keys[platform::VK_RIGHT] = 1;
  screen.focused = &slider;
  for (int i = 0; i < 60; ++i) screen.on_key(keys);
  EXPECT_EQ(slider.akt_arr, 110);
  clear();
  screen.draw();
  EXPECT_EQ(slider.akt_arr, 100);
  EXPECT_FLOAT_EQ(slider.thumb_x, 280.0f);
  EXPECT_EQ(pixel(290, 210), kRed);

  // Grab the thumb and drag it back to the middle.
  EXPECT_EQ(screen.on_mouse_button(MOUSE_LEFT_DOWN, 285, 205), 0);
  EXPECT_TRUE(slider.dragging);
  screen.on_mouse_move(200, 205);
  EXPECT_EQ(slider.akt_arr, 50);
  screen.on_mouse_move(290, 205);
  EXPECT_EQ(slider.akt_arr, 100);
  screen.on_mouse_button(MOUSE_LEFT_UP, 0, 0);
  EXPECT_FALSE(slider.dragging);
  EXPECT_FALSE(slider.pressed);

  // A wider thumb set after construction is taken up by the draws: at the
  // largest value it ends at the track's end, 40 pixels wide.
  slider.hod_arr = 40;
  screen.draw();
  clear();
  screen.draw();
  EXPECT_FLOAT_EQ(slider.thumb_x, 260.0f);
  EXPECT_FLOAT_EQ(slider.thumb_width, 40.0f);
  EXPECT_EQ(pixel(255, 210), kBlue);
  EXPECT_EQ(pixel(265, 210), kRed);
  EXPECT_EQ(pixel(295, 210), kRed);
}

TEST_F(GuiGl, LabelsPrintRedAndLiterally) {
  OwnedFont font(24);
  auto width_of = [&](const std::string& text) {
    GuiLabel label("ID_L", font.height, font.glyph_textures, font.list_base, 50, 50, text);
    label.r = 0;
    label.g = 255;  // the tint does not colour a label
    clear();
    label.draw(true);
    return label.font.line_right[0] - 2 * 50;
  };
  const int digits = width_of("100");
  const int with_percent = width_of("100%");
  EXPECT_GT(with_percent, digits);
  bool red = false, other = false;
  for (int y = 50; y < 90; ++y)
    for (int x = 50; x < 50 + with_percent; ++x) {
      const Rgb c = pixel(x, y);
      red = red || c.r > 128;
      other = other || c.g > 16 || c.b > 16;
    }
  EXPECT_TRUE(red);
  EXPECT_FALSE(other);
  EXPECT_GT(width_of("%n%s%s"), width_of("s"));
}

TEST_F(GuiGl, EditDrawsItsBoxAndBlinksItsCaretOnlyWithTheFocus) {
  OwnedFont font(16);
  GuiEdit edit("ID_E", 100, 100, 200, 100, "", font.height, font.glyph_textures, font.list_base);
  auto caret_shown = [&](bool focused) {
    clear();
    edit.draw(focused);
    return any_white(100, 102, 106, 116);
  };
  caret_shown(true);
  EXPECT_EQ(pixel(200, 150), (Rgb{0, 128, 255}));
  EXPECT_EQ(pixel(100, 150), kBlue);  // the frame, 4 pixels wide
  EXPECT_EQ(edit.font.line_count, 1);
  EXPECT_EQ(edit.font.line_right[0], 200);

  edit.blink_counter = 0;
  std::vector<bool> shown;
  for (int i = 0; i < 81; ++i) shown.push_back(caret_shown(true));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 41);
  EXPECT_FALSE(shown[39]);
  EXPECT_TRUE(shown[40]);
  EXPECT_TRUE(shown[80]);
  EXPECT_EQ(edit.blink_counter, 0);
  // Its foot one font height below the top, two pixels right of the left edge.
  edit.blink_counter = 41;
  clear();
  edit.draw(true);
  EXPECT_TRUE(any_white(101, 114, 103, 116));
  EXPECT_FALSE(any_white(100, 118, 110, 122));
  EXPECT_FALSE(any_white(106, 102, 110, 116));

  for (int i = 0; i < 81; ++i) EXPECT_FALSE(caret_shown(false)) << i;

  // Typed text is drawn red from the box's corner, and the caret follows it.
  KeyStates keys = {};
  keys['W'] = 1;
  edit.on_key(keys);
  clear();
  edit.draw(true);
  EXPECT_EQ(edit.text, "w");
  EXPECT_GT(edit.font.line_right[0], 200);
  const int caret_x = edit.font.line_right[0] - 100 + 2;
  EXPECT_TRUE(any_white(caret_x - 1, 104, caret_x + 1, 114));
}

TEST_F(GuiGl, TooltipPrintsOnceWithTheProgramsFont) {
  OwnedFont font(20);
  GuiButton button("ID_B", 0, 0, 0, 0, 0, 100, 40, 255, 0, 0);
  button.set_hint("Tip");
  GuiScreen screen;
  screen.controls.push_back(&button);
  screen.on_mouse_move(30, 20);
  screen.draw();
  screen.draw_tooltip();  // no font handed over yet
  EXPECT_FALSE(tooltip_visible);
  EXPECT_FALSE(any_white(30, 20, 70, 45));

  set_tooltip_font(&font);
  screen.draw();
  screen.draw_tooltip();
  EXPECT_TRUE(any_white(30, 20, 70, 45));
  EXPECT_FALSE(tooltip_visible);
  clear();
  screen.draw_tooltip();
  EXPECT_FALSE(any_white(30, 20, 70, 45));

  screen.on_mouse_move(300, 300);  // the cursor has left the button
  screen.draw();
  EXPECT_FALSE(tooltip_visible) << "a button that is not hovered publishes no hint";
}

TEST_F(GuiGl, ScreenDrawsInOrderUnlitWithTheFocusMarked) {
  std::vector<std::string> calls;
  DrawProbe first("A", &calls), second("B", &calls);
  GuiScreen screen;
  screen.controls = {&first, &second};
  screen.focused = &second;
  glEnable(GL_LIGHTING);
  screen.draw();
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  glDisable(GL_LIGHTING);
  screen.draw();
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B focused", "A", "B focused"}));
}

TEST_F(GuiGl, ScriptBuildsTextControlsWithFontsOfTheirOwn) {
  gui_script_values = ScriptValues();
  TextureStore store;
  GuiScreen screen;
  screen.set_screen_size(1280, 960);
  ASSERT_TRUE(screen.load(std::string(DRAVIK_FIXTURES_DIR) + "/gui/text_controls.men", &store, 0x1100));
  ASSERT_EQ(screen.controls.size(), 2u);
  auto* label = dynamic_cast<GuiLabel*>(screen.controls[0]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(dynamic_cast<GuiEdit*>(label), nullptr);
  EXPECT_EQ(label->text, "100%");
  EXPECT_FLOAT_EQ(label->text_x, 200.0f);
  EXPECT_FLOAT_EQ(label->text_y, 200.0f);
  EXPECT_EQ((std::vector<float>{label->x, label->y, label->width, label->height}), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(label->font.height, 20.0f);
  EXPECT_NE(label->font.glyph_textures, nullptr);
  auto* edit = dynamic_cast<GuiEdit*>(screen.controls[1]);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->typed, "abc");
  EXPECT_FLOAT_EQ(edit->x, 200.0f);
  EXPECT_FLOAT_EQ(edit->height, 200.0f);
  EXPECT_EQ(edit->font.height, 16.0f);
  EXPECT_NE(edit->font.list_base, label->font.list_base);
  screen.draw();
  EXPECT_EQ(label->font.line_count, 1);
  EXPECT_GT(edit->font.line_right[0], 2 * 200);
}
