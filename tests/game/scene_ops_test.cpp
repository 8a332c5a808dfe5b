// Camera presets, the fog fade, the material ambient and the screen drawing
// operations shared by the battle scene and the other screens.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_globals.h"
#include "game/scene_ops.h"
#include "tests/game/scene_test_helpers.h"
#include "tests/support/gl_test.h"

namespace {

struct PresetCase {
  int preset;
  Vector3 position;  // expected afterwards
  bool changed;
};

TEST(CameraPreset, EachPresetSetsItsCameraAndOthersChangeNothing) {
  // A starting position that matches no preset, so any change by a preset shows.
  const Vector3 shaken(0.3f, -2.6f, -9.5f);
  const Vector3 turned(5.0f, 10.0f, 0.0f);
  // clang-format off
  const PresetCase cases[] = {
      {0, {0.0f, -3.0f, -10.0f}, true}, {1, {0.0f, -2.0f, -7.0f}, true}, {2, {0.0f, -4.0f, -10.0f}, true},
      {-1, shaken, false},              {3, shaken, false},              {100, shaken, false},
  };
  // clang-format on
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.preset);
    camera_preset = c.preset;
    camera_position = shaken;
    camera_rotation = turned;
    apply_camera_preset();
    EXPECT_FLOAT_EQ(c.position.x, camera_position.x);
    EXPECT_FLOAT_EQ(c.position.y, camera_position.y);
    EXPECT_FLOAT_EQ(c.position.z, camera_position.z);
    // Presets that apply zero the x and y rotation; unknown presets must keep the turned values.
    // The z rotation is not checked.
    EXPECT_FLOAT_EQ(c.changed ? 0.0f : turned.x, camera_rotation.x);
    EXPECT_FLOAT_EQ(c.changed ? 0.0f : turned.y, camera_rotation.y);
    EXPECT_EQ(c.preset, camera_preset);
  }
  // Restores the global for later tests.
  camera_preset = 0;
}

constexpr int kWidth = 96;
constexpr int kHeight = 64;

class SceneOpsGl : public test_support::GlTest {
 protected:
  SceneOpsGl() : GlTest(kWidth, kHeight) {}
  // Without a GL context the setup stops here and touches no GL state.
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    glViewport(0, 0, kWidth, kHeight);
    // Fog starts off at density 0, so the fades are counted from zero.
    fog_enabled = 0;
    fog_density = 0.0f;
    glDisable(GL_FOG);
  }
  static float gl_fog_density() {
    // The -1 start shows it if the query writes nothing.
    GLfloat density = -1.0f;
    glGetFloatv(GL_FOG_DENSITY, &density);
    return density;
  }
  void clear_to(float grey) {
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
};

TEST_F(SceneOpsGl, ClearWeatherFadeOutIsDoneOnEveryCallAndTheFogStaysOff) {
  for (int i = 0; i < 50; ++i) {
    // With fog off, fade_fog(false) must report the fade done on every call and never switch GL
    // fog on.
    ASSERT_TRUE(fade_fog(false)) << i;
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_EQ(0, fog_enabled);
  }
  EXPECT_LE(fog_density, 0.0f);
  EXPECT_GT(fog_density, -0.001f) << "the density stops falling once it is below 0";
}

TEST_F(SceneOpsGl, FogFadesInOverAbout300CallsAndOutOverAsMany) {
  fog_colour[0] = 0.5f;
  fog_colour[1] = 0.25f;
  fog_colour[2] = 0.125f;
  int calls_in = 0;
  // The cap of 1000 keeps the loop finite if the density never passes 0.06. About 300 calls to
  // pass 0.06 means about 0.0002 added per call.
  while (fog_density <= 0.06f && calls_in < 1000) {
    EXPECT_FALSE(fade_fog(true));
    ++calls_in;
  }
  EXPECT_NEAR(300, calls_in, 3);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_EQ(1, fog_enabled);
  GLint mode = 0;
  glGetIntegerv(GL_FOG_MODE, &mode);
  EXPECT_EQ(GL_EXP2, mode);
  GLfloat colour[4] = {};
  glGetFloatv(GL_FOG_COLOR, colour);
  EXPECT_FLOAT_EQ(0.5f, colour[0]);
  EXPECT_FLOAT_EQ(0.125f, colour[2]);
  // The GL fog density must follow the global on every step.
  EXPECT_FLOAT_EQ(fog_density, gl_fog_density());

  const float top = fog_density;
  for (int i = 0; i < 20; ++i) fade_fog(true);
  EXPECT_FLOAT_EQ(top, fog_density) << "the density stops just above 0.06";

  int calls_out = 0;
  // fade_fog(false) returns true on the call that ends the fade, and GL fog stays on until then.
  while (!fade_fog(false) && calls_out < 1000) {
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    ++calls_out;
  }
  ++calls_out;  // the call that ended the fade
  EXPECT_NEAR(calls_in, calls_out, 3);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_EQ(0, fog_enabled);
}

TEST_F(SceneOpsGl, FogIsSwitchedOnAgainByTheNextFadeIn) {
  fade_fog(true);
  // Clearing fog_enabled as well makes the next fade_fog(true) take the switch-on path again: it
  // enables fog, sets the hint and loads the current density.
  disable_fog();
  fog_enabled = 0;
  fade_fog(true);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_FLOAT_EQ(fog_density, gl_fog_density()) << "the fade's density replaces the start density";
  GLint hint = 0;
  glGetIntegerv(GL_FOG_HINT, &hint);
  EXPECT_EQ(GL_DONT_CARE, hint);
}

TEST_F(SceneOpsGl, MaterialAmbientTakesTheColourWithFullAlpha) {
  const float grey[3] = {0.2f, 0.4f, 0.6f};
  // Only three components are passed; the fourth, alpha, is expected to be 1.
  set_material_ambient(grey);
  GLfloat ambient[4] = {};
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  EXPECT_FLOAT_EQ(0.2f, ambient[0]);
  EXPECT_FLOAT_EQ(0.4f, ambient[1]);
  EXPECT_FLOAT_EQ(0.6f, ambient[2]);
  EXPECT_FLOAT_EQ(1.0f, ambient[3]);
}

struct GlowCase {
  const char* name;
  // The texture, the target rectangle and the alpha are passed, matching the draw(red, rect, 0.5f)
  // call below.
  void (*draw)(GLuint, RectF, float);
  int red, green;  // inside the picture, over grey 0.5
};

// A red picture at alpha 0.5 over grey: the plain glow blends it in and adds
// it again; the shaded glow first takes out the picture's colour from the
// background (red goes, green stays), then adds it.
TEST_F(SceneOpsGl, GlowQuadsBlendThenAddInsideTheirRectangleOnly) {
  // Worked values over grey 128 with red at alpha 0.5. Plain: blending gives 128 + 64 = 192 for
  // red and 64 for green; adding 128 red clamps red to 255. Shaded: red 128 - 128 = 0, then + 128
  // = 128; green keeps 128.
  const GlowCase cases[] = {
      {"plain", draw_glow_quad, 255, 64},
      {"shaded", draw_shaded_glow_quad, 128, 128},
  };
  const GLuint red = scene_test::solid_texture(255, 0, 0);
  for (const GlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_to(0.5f);
    RectF rect;
    rect.x = 20.0f;
    rect.y = 10.0f;
    rect.width = 40.0f;
    rect.height = 30.0f;
    c.draw(red, rect, 0.5f);
    // Both draws must leave blending off afterwards.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    const test_support::Rgb inside = gl->read_pixel(40, 25);
    EXPECT_NEAR(c.red, inside.r, 3);
    EXPECT_NEAR(c.green, inside.g, 3);
    EXPECT_NEAR(c.green, inside.b, 3);
    // One pixel just beyond each edge of the rectangle, which spans 20 to 60 and 10 to 40, must
    // keep the grey.
    for (const auto& p : {std::pair<int, int>{18, 25}, {62, 25}, {40, 8}, {40, 42}}) {
      const test_support::Rgb outside = gl->read_pixel(p.first, p.second);
      EXPECT_NEAR(128, outside.r, 2) << p.first << "," << p.second;
      EXPECT_NEAR(128, outside.g, 2) << p.first << "," << p.second;
    }
  }
  glDeleteTextures(1, &red);
}

TEST_F(SceneOpsGl, ScreenLineRunsBetweenItsEndsInTheCurrentColour) {
  clear_to(0.0f);
  // Lighting and texturing are on beforehand. The line must restore lighting but leave texturing
  // off.
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  lighting_enabled = true;
  glLineWidth(2.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  draw_screen_line(0, 30, kWidth, 30);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << "lighting comes back on";
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  int lit_rows = 0;
  for (int y = 26; y <= 34; ++y)
    if (gl->read_pixel(kWidth / 2, y).r > 200) ++lit_rows;
  // A width-2 line lights exactly two of the nine rows checked around y = 30.
  EXPECT_EQ(2, lit_rows) << "a line of width 2 across the screen";
  // The two rows are summed because which of 29 and 30 gets lit near the ends may vary; the line
  // must reach both screen edges.
  EXPECT_GT(gl->read_pixel(1, 30).r + gl->read_pixel(1, 29).r, 200);
  EXPECT_GT(gl->read_pixel(kWidth - 2, 30).r + gl->read_pixel(kWidth - 2, 29).r, 200);
  EXPECT_EQ(0, gl->read_pixel(kWidth / 2, 10).r);

  clear_to(0.0f);
  glColor3f(0.0f, 1.0f, 0.0f);
  draw_screen_line(20, 5, 20, 50);  // a vertical line, lit in the current colour
  for (int x : {19, 20}) {
    EXPECT_GT(gl->read_pixel(x, 25).g, 200) << x;
    EXPECT_EQ(0, gl->read_pixel(x, 25).r) << x;
  }
  EXPECT_EQ(0, gl->read_pixel(20, 55).g) << "the line ends at its end point";
  glDisable(GL_LIGHTING);
}

}  // namespace
