// The drawing primitives on a real context, read back as pixels: Quad2D's
// orientation, outline and blending, Box3D's faces and texture repeat,
// LineGraph's frame and points, BlankTexture, GlLight, and the system cursor's
// display count.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/system_cursor.h"
#include "engine/render/blank_texture.h"
#include "engine/render/box_3d.h"
#include "engine/render/framebuffer_alpha.h"
#include "engine/render/gl_light.h"
#include "engine/render/line_graph.h"
#include "engine/render/mouse_cursor.h"
#include "engine/render/quad_2d.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

namespace {

// Sixty pixels per world unit under box_view (2.666 units across 160 pixels, 2 units up 120), so a
// box from x -1 to 1 spans pixels 20 to 140.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

using test_support::Rgb;

class PrimitivesGl : public test_support::GlTest {
 protected:
  PrimitivesGl() : GlTest(kWidth, kHeight) {}
  // Each test starts from a black, depth-cleared window with white as the current colour; when
  // ready() is false the GL calls are skipped.
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    glViewport(0, 0, kWidth, kHeight);
    clear(0, 0, 0);
    // Untextured boxes draw in this white, which is why the box checks expect red 255.
    glColor3f(1, 1, 1);
  }

  static void clear(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The pixel at (x, y) counted from the top left.
  Rgb pixel(int x, int y) const { return gl->read_pixel(x, y); }
  bool any_ink() const {
    for (unsigned char c : gl->read_rgb())
      if (c > 64) return true;
    return false;
  }
  // Looks at the box region -1 .. 1 in x and y along -z.
  static void box_view() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.333, 1.333, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
};

}  // namespace

TEST_F(PrimitivesGl, QuadShowsATextureUprightAndLeavesTexturingOff) {
  // First texture row (the picture's bottom) red and green, second blue and white.
  const GLuint texture = test_support::make_rgb_texture(2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
  // Lighting goes on first so the last checks can see the quad restore it.
  glEnable(GL_LIGHTING);
  // From the samples below, the quad covers pixels x 20..60 and y 10..70 from the top left, and
  // each sample lies in one quarter of it.
  Quad2D quad(texture, 20, 10, 40, 60);
  quad.draw();
  const Rgb bottom_left = pixel(30, 65);
  const Rgb bottom_right = pixel(50, 65);
  const Rgb top_left = pixel(30, 15);
  const Rgb top_right = pixel(50, 15);
  EXPECT_EQ((std::vector<int>{255, 0, 0}), (std::vector<int>{bottom_left.r, bottom_left.g, bottom_left.b}))
      << "the bottom row reads red at the bottom left";
  EXPECT_EQ((std::vector<int>{0, 255, 0}), (std::vector<int>{bottom_right.r, bottom_right.g, bottom_right.b}))
      << "not mirrored";
  EXPECT_EQ((std::vector<int>{0, 0, 255}), (std::vector<int>{top_left.r, top_left.g, top_left.b}));
  EXPECT_EQ((std::vector<int>{255, 255, 255}), (std::vector<int>{top_right.r, top_right.g, top_right.b}));
  EXPECT_EQ(0, pixel(15, 40).r) << "nothing left of the quad";
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << "lighting comes back";
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "end_2d turns depth testing on";
}

TEST_F(PrimitivesGl, UntexturedQuadAndOutline) {
  // Texturing is switched on beforehand to show that an untextured quad turns it off.
  glEnable(GL_TEXTURE_2D);
  glColor3f(0, 1, 0);
  Quad2D filled(10, 10, 30, 30);
  filled.draw();
  EXPECT_EQ(255, pixel(25, 25).g) << "a plain rectangle in the current colour";
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  clear(0, 0, 0);
  // A frame over x 60..120 and y 20..80; (90, 50) is its middle.
  Quad2D frame(60, 20, 60, 60);
  frame.primitive = GL_LINE_LOOP;
  frame.draw();
  EXPECT_EQ(0, pixel(90, 50).g) << "the inside stays empty";
  // A line on a pixel boundary lights the pixel on one side of it.
  EXPECT_EQ(255, std::max(pixel(59, 50).g, pixel(60, 50).g)) << "left edge";
  EXPECT_EQ(255, std::max(pixel(90, 19).g, pixel(90, 20).g)) << "top edge";
}

TEST_F(PrimitivesGl, QuadBlending) {
  struct Case {
    bool blend;
    bool keep_blend_func;
    int expected_red;  // over a background of 128, drawn with red 64 at alpha 1
  };
  const Case cases[] = {
      {false, false, 64},       // replaces
      {true, false, 128 + 64},  // additive (src alpha, one)
      {true, true, 128},        // the caller's (zero, one) keeps the background
  };
  for (const Case& c : cases) {
    clear(128 / 255.0f, 0, 0);
    // The blend function is reset before each case so that only keep_blend_func decides whether
    // (zero, one) survives. Otherwise the quad uses (src alpha, one), giving 128 + 64 x 1 = 192.
    glBlendFunc(GL_ZERO, GL_ONE);
    glColor4ub(64, 0, 0, 255);
    Quad2D quad(10, 10, 40, 40);
    quad.blend = c.blend;
    quad.keep_blend_func = c.keep_blend_func;
    quad.draw();
    EXPECT_NEAR(c.expected_red, pixel(30, 30).r, 2) << c.blend << c.keep_blend_func;
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
  }
}

TEST_F(PrimitivesGl, BoxDrawsItsZFaceOrAllSix) {
  struct Case {
    bool all_faces;
    bool seen_from_the_side;
  };
  // The four cases combine all_faces with a front or side view. Only the side view of a box drawn
  // without all_faces should leave the sample empty.
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    clear(0, 0, 0);
    box_view();
    if (c.seen_from_the_side) glRotatef(90, 0, 1, 0);  // the z face is edge-on
    Box3D box(0, -0.5f, -0.5f, 0.5f, 1.0f, 1.0f, -1.0f);
    box.all_faces = c.all_faces;
    box.draw();
    EXPECT_TRUE(box.drawn);
    const bool expected = c.all_faces || !c.seen_from_the_side;
    // The sample is 10 pixels right of and below the centre, inside the box in both views.
    EXPECT_EQ(expected, pixel(kWidth / 2 + 10, kHeight / 2 + 10).r == 255)
        << "all_faces " << c.all_faces << " side " << c.seen_from_the_side;
  }
}

TEST_F(PrimitivesGl, BoxBlendAddsBecauseTheFramebufferHasNoAlpha) {
  ASSERT_TRUE(framebuffer_has_no_alpha()) << framebuffer_alpha_bits() << " alpha bits";
  struct Case {
    bool blend;
    bool alpha_test;
    bool lighting;     // on before the draw; the blend draws unlit and turns it on again
    int expected_red;  // white at alpha 0.5 over a background of red 100
  };
  // Without blending the white box reads 255. With blending, 100 + 255 x 0.5 comes out at about
  // 228, whether lighting or the alpha test is on.
  for (const Case& c :
       {Case{false, false, false, 255}, Case{true, false, true, 100 + 128}, Case{true, true, false, 100 + 128}}) {
    clear(100 / 255.0f, 0, 0);
    box_view();
    if (c.lighting) glEnable(GL_LIGHTING);
    Box3D box(0, -0.5f, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f);
    box.alpha = 0.5f;
    box.blend = c.blend;
    box.alpha_test = c.alpha_test;
    box.draw();
    EXPECT_NEAR(c.expected_red, pixel(kWidth / 2, kHeight / 2).r, 2) << c.blend << c.lighting;
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(c.alpha_test, static_cast<bool>(glIsEnabled(GL_ALPHA_TEST))) << "the alpha test stays as the box set it";
    EXPECT_EQ(c.lighting, static_cast<bool>(glIsEnabled(GL_LIGHTING)));
    // Lighting is switched off so the next case starts unlit.
    glDisable(GL_LIGHTING);
  }
}

TEST_F(PrimitivesGl, BoxRepeatsItsTextureBothWays) {
  // A checker of 2 x 2 texels: red and blue alternate across and up; the texture wraps.
  const GLuint texture = test_support::make_rgb_texture(2, 2, {255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0});
  for (int repeat : {1, 3}) {
    clear(0, 0, 0);
    box_view();
    // With repeat 3 a texel is 20 pixels wide and 10 high. Row 35 and column 30 sit in the middle
    // of a texel on the other axis, so the counts are not thrown off by texel edges.
    Box3D box(texture, -1.0f, -0.5f, 0.0f, 2.0f, 1.0f, 0.0f);  // pixels 20 .. 140 by 30 .. 90
    box.texture_repeat = repeat;
    box.draw();
    // Red runs along a row and along a column that stay inside one texel of the other axis.
    const auto red_runs = [&](bool across) {
      // A run is counted each time red starts after a non-red pixel. The black outside the box
      // ends the last run.
      int runs = 0;
      bool in_red = false;
      for (int i = 0; i < (across ? kWidth : kHeight); ++i) {
        const bool red = (across ? pixel(i, 35) : pixel(30, i)).r == 255;
        if (red && !in_red) ++runs;
        in_red = red;
      }
      return runs;
    };
    EXPECT_EQ(repeat, red_runs(true)) << "across, repeat " << repeat;
    EXPECT_EQ(repeat, red_runs(false)) << "up, repeat " << repeat;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  }
}

TEST_F(PrimitivesGl, LineGraphFrameAndPoints) {
  const Vector2 points[] = {{0, 0}, {50, 40}, {100, 40}};
  struct Case {
    int point_count;
    bool background;
  };
  for (const Case& c : {Case{3, true}, Case{1, true}, Case{3, false}}) {
    clear(0, 0, 0);
    LineGraph graph;
    graph.points = points;
    graph.x = 10;
    graph.y = 20;
    graph.width = 140;
    // The inner rectangle is inset 15 pixels on each side. Data points map one unit to one pixel
    // from its bottom left, with y going up: (50, 40) lands at (75, 55).
    graph.height = 90;  // inner rectangle 25 .. 135 by 35 .. 95
    graph.point_count = c.point_count;
    graph.background = c.background;
    graph.r = 0;
    graph.g = 0;
    graph.b = 1;
    graph.draw();
    // The background shows red at (12, 22) just inside the graph's corner, and nothing 5 pixels
    // higher.
    EXPECT_EQ(c.background ? 255 : 0, pixel(12, 22).r) << "background";
    EXPECT_EQ(0, pixel(12, 17).r) << "above the background";
    const Rgb frame_left = pixel(18, 60);
    EXPECT_EQ(255, frame_left.g) << "frame 7 pixels left of the inner rectangle";
    EXPECT_EQ(255, pixel(80, 102).g) << "frame 7 pixels below it";
    EXPECT_EQ(255, pixel(80, 28).g) << "frame 7 pixels above it";
    EXPECT_EQ(255, pixel(142, 60).g) << "frame 7 pixels right of it";
    // The middle of the first segment: (25 + 25, 95 - 20); of the second: (25 + 75, 95 - 40).
    const bool lines = c.point_count > 1;
    // With one point there is no segment, so neither midpoint turns blue.
    EXPECT_EQ(lines ? 255 : 0, pixel(50, 75).b) << c.point_count;
    EXPECT_EQ(lines ? 255 : 0, pixel(100, 55).b) << c.point_count;
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    // The draw leaves a line width of 2 and lighting off.
    EXPECT_EQ(2.0f, width);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  }
}

TEST_F(PrimitivesGl, BlankTextureAndLight) {
  BlankTexture blank(64, 32.7f);
  blank.create();
  ASSERT_NE(0u, blank.texture);
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  EXPECT_EQ(64, width);
  EXPECT_EQ(32, height) << "the size is truncated";
  // The buffer is pre-filled with 7 so that a read which writes nothing cannot pass as all zeros.
  std::vector<unsigned char> texels(64 * 32 * 4, 7);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  EXPECT_EQ(std::vector<unsigned char>(64 * 32 * 4, 0), texels);
  blank.update(640, 480);
  EXPECT_FLOAT_EQ(0.8f, blank.factor);

  GlLight light;
  light.enable(GL_LIGHT1);
  EXPECT_EQ(static_cast<GLenum>(GL_LIGHT1), light.light);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
}

TEST(SystemCursor, ShowAndHideStepTheDisplayCountToTheAskedSide) {
  const int start = platform::cursor_display_count();
  MouseCursor::show_system_cursor(false);
  // The first hide drops the count straight to -1 from any start of 0 or above; a start of -2 goes
  // to -3.
  EXPECT_EQ(std::min(start - 1, -1), platform::cursor_display_count());
  MouseCursor::show_system_cursor(false);
  EXPECT_LT(platform::cursor_display_count(), -1) << "hidden twice: the count stays negative";
  MouseCursor::show_system_cursor(true);
  // A single show brings the count back up to 1.
  EXPECT_EQ(1, platform::cursor_display_count());
  // platform::show_cursor returns the count after its step: 1 + 1 = 2, then back to 1.
  EXPECT_EQ(2, platform::show_cursor(true));
  EXPECT_EQ(1, platform::show_cursor(false));
}
