// ParticleEmitter and RippleList drawn on a real context and read back as
// pixels: the particle quad's place, size and texture orientation, its colour
// from birth to death, the blend and alpha-test settings, the GL state left
// behind; the ripple square on the ground, blue and additive.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/effects/particle_emitter.h"
#include "engine/effects/ripple_list.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kUnit = 40.0f;  // pixels per world unit in the test projection

using test_support::Rgb;

bool near(const Rgb& got, const Rgb& want, int tolerance = 2) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

std::string show(const Rgb& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class EffectsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    gl = std::make_unique<test_support::GlTestContext>(kWidth, kHeight);
    ASSERT_TRUE(gl->ok()) << "no GL context";
    glViewport(0, 0, kWidth, kHeight);
    // World x 0..4 and y 0..3 fill the window: 40 pixels per unit.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth / kUnit, 0, kHeight / kUnit, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    clear(0, 0, 0);
  }
  void TearDown() override {
    if (gl && gl->ok())
      for (GLuint name : textures) glDeleteTextures(1, &name);
  }

  static void clear(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The pixel at (x, y) counted from the top left.
  Rgb pixel(int x, int y) const { return gl->read_pixel(x, y); }
  // A nearest-filtered 2 x 2 RGB texture; the first two texels are the row at t = 0.
  GLuint make_texture(const std::vector<unsigned char>& rgb) {
    const GLuint name = test_support::make_rgb_texture(2, 2, rgb);
    glBindTexture(GL_TEXTURE_2D, 0);
    textures.push_back(name);
    return name;
  }
  GLuint white_texture() { return make_texture(std::vector<unsigned char>(12, 255)); }

  // One particle of size 1 x 1.25 whose quad covers pixels x 60..100 and y
  // 20..70 from the top left (emitter at (1.25, 1), spawn position (0.25, 0.25)).
  static ParticleEmitter one_particle(GLuint texture, Color3 start, Color3 end) {
    ParticleEmitter emitter;
    emitter.texture = texture;
    emitter.position = Vector3(1.25f, 1.0f, 0.0f);
    emitter.spawn_position = Vector3(0.25f, 0.25f, 0.0f);
    emitter.particle_width = 1.0f;
    emitter.particle_height = 1.25f;
    emitter.step = 0.02f;
    emitter.life = 1.0f;
    emitter.angle = 0.0f;
    emitter.spread = 0.0f;
    emitter.start_colour = start;
    emitter.end_colour = end;
    emitter.emit(1);
    return emitter;
  }
  Rgb particle_centre() const { return pixel(80, 50); }

  std::unique_ptr<test_support::GlTestContext> gl;
  std::vector<GLuint> textures;
};

// The quad stands at emitter position + particle position; its bottom edge
// takes the texture row at t = 1 and its left edge s = 0.
TEST_F(EffectsGl, ParticleQuadPlaceSizeAndTextureOrientation) {
  const GLuint texture = make_texture({255, 0, 0, 0, 0, 255,        // t = 0: red, blue
                                       0, 255, 0, 255, 255, 255});  // t = 1: green, white
  ParticleEmitter emitter = one_particle(texture, make_color3(1, 1, 1), make_color3(1, 1, 1));
  emitter.draw(0.0f, 0.0f);
  EXPECT_TRUE(near(pixel(70, 60), {0, 255, 0})) << show(pixel(70, 60));      // bottom left
  EXPECT_TRUE(near(pixel(90, 60), {255, 255, 255})) << show(pixel(90, 60));  // bottom right
  EXPECT_TRUE(near(pixel(70, 40), {255, 0, 0})) << show(pixel(70, 40));      // top left
  EXPECT_TRUE(near(pixel(90, 40), {0, 0, 255})) << show(pixel(90, 40));      // top right
  EXPECT_TRUE(near(pixel(70, 23), {255, 0, 0})) << show(pixel(70, 23));      // its height, 50 pixels
  EXPECT_TRUE(near(pixel(97, 23), {0, 0, 255})) << show(pixel(97, 23));      // its width, 40 pixels
  for (const auto& outside :
       {std::make_pair(56, 50), std::make_pair(104, 50), std::make_pair(80, 16), std::make_pair(80, 74)})
    EXPECT_TRUE(near(pixel(outside.first, outside.second), {0, 0, 0}))
        << outside.first << ", " << outside.second << ": " << show(pixel(outside.first, outside.second));
}

struct ColourCase {
  float life;  // remaining, of an initial life of 1
  float r, g, b;
};

// Start colour at birth, end colour at death, a straight mix between; the
// alpha is the remaining life.
TEST_F(EffectsGl, ParticleColourFollowsItsLife) {
  const ColourCase cases[] = {
      {1.0f, 1.0f, 0.5f, 0.0f},
      {0.25f, 0.25f, 0.3125f, 0.75f},
      {0.0f, 0.0f, 0.25f, 1.0f},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "life " << c.life);
    clear(0, 0, 0);
    // Untextured: neither blending nor the alpha test is set up, so the quad
    // shows its colour as it is, even at alpha 0.
    ParticleEmitter emitter = one_particle(0, make_color3(1.0f, 0.5f, 0.0f), make_color3(0.0f, 0.25f, 1.0f));
    emitter.alpha_test = true;
    emitter.particles[0].life = c.life;
    emitter.draw(0.0f, 0.0f);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0], c.r, 1e-6f);
    EXPECT_NEAR(colour[1], c.g, 1e-6f);
    EXPECT_NEAR(colour[2], c.b, 1e-6f);
    EXPECT_NEAR(colour[3], c.life, 1e-6f);
    const Rgb want{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                   static_cast<int>(c.b * 255 + 0.5f)};
    EXPECT_TRUE(near(particle_centre(), want)) << show(particle_centre());
  }
}

struct BlendCase {
  const char* name;
  bool blend;
  GLenum src, dst;
  bool alpha_test;
  float life;
  int grey;  // the result over a background of 0.5 for a particle of colour 0.25
};

TEST_F(EffectsGl, ParticleBlendAndAlphaTestSettings) {
  const BlendCase cases[] = {
      {"additive default", true, GL_SRC_ALPHA, GL_ONE, false, 1.0f, 191},
      {"additive at half life", true, GL_SRC_ALPHA, GL_ONE, false, 0.5f, 159},
      {"smoke", true, GL_ZERO, GL_ONE_MINUS_SRC_COLOR, false, 1.0f, 96},
      {"no blending", false, GL_SRC_ALPHA, GL_ONE, false, 1.0f, 64},
      {"no blending, dead alpha drawn", false, GL_SRC_ALPHA, GL_ONE, false, 0.0f, 64},
      {"alpha test drops alpha 0", false, GL_SRC_ALPHA, GL_ONE, true, 0.0f, 128},
  };
  const GLuint texture = white_texture();
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear(0.5f, 0.5f, 0.5f);
    const Color3 grey = make_color3(0.25f, 0.25f, 0.25f);
    ParticleEmitter emitter = one_particle(texture, grey, grey);
    emitter.blend = c.blend;
    emitter.blend_src = c.src;
    emitter.blend_dst = c.dst;
    emitter.alpha_test = c.alpha_test;
    emitter.particles[0].life = c.life;
    emitter.draw(0.0f, 0.0f);
    EXPECT_TRUE(near(particle_centre(), {c.grey, c.grey, c.grey})) << show(particle_centre());
  }
}

// Fog and lighting are off while the particles draw and on again afterwards;
// blending and the alpha test end off; a textured draw leaves texturing on.
TEST_F(EffectsGl, ParticleDrawSuspendsFogAndLighting) {
  for (bool textured : {true, false}) {
    SCOPED_TRACE(textured ? "textured" : "untextured");
    clear(0, 0, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_FOG);
    const GLfloat fog_colour[4] = {1, 0, 0, 1};
    glFogfv(GL_FOG_COLOR, fog_colour);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 0.001f);  // everything fully fogged red while fog is on
    ParticleEmitter emitter = one_particle(textured ? white_texture() : 0, make_color3(0, 1, 0), make_color3(0, 1, 0));
    emitter.position.z = -5.0f;  // 5 units from the eye: fully fogged if fog stayed on
    emitter.alpha_test = true;
    emitter.draw(0.0f, 0.0f);
    EXPECT_TRUE(near(particle_centre(), {0, 255, 0})) << show(particle_centre());
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), textured ? GL_TRUE : GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
  }
}

TEST_F(EffectsGl, DeadParticlesAreNotDrawn) {
  ParticleEmitter emitter = one_particle(0, make_color3(1, 1, 1), make_color3(1, 1, 1));
  emitter.particles[0].alive = false;
  emitter.draw(0.0f, 0.0f);
  EXPECT_TRUE(near(particle_centre(), {0, 0, 0})) << show(particle_centre());
}

// Particles are drawn in list order, each with its own colour and place:
// without blending the later one covers the earlier where they overlap, a
// dead one between them leaves no trace. The caller's vertex arrays (here a
// normal array without data) neither disturb the draw nor lose their state.
TEST_F(EffectsGl, ParticlesDrawInListOrderAndKeepTheCallersArrays) {
  ParticleEmitter emitter = one_particle(0, make_color3(1, 0, 0), make_color3(1, 0, 0));
  emitter.blend = false;
  emitter.emit(2);
  emitter.particles[1].alive = false;  // would be white: end colour at life 0
  emitter.particles[1].life = 0.0f;
  emitter.particles[2].position = Vector3(0.75f, 0.25f, 0.0f);  // half a quad to the right: x 80..120
  emitter.particles[2].life = 0.5f;                             // half way: the colour of the mix below
  emitter.start_colour = make_color3(0, 1, 0);
  emitter.end_colour = make_color3(0, 0, 1);
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  emitter.draw(0.0f, 0.0f);
  EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  glDisableClientState(GL_NORMAL_ARRAY);
  const Rgb first{0, 255, 0};     // life 1 of 1: the start colour (now green)
  const Rgb second{0, 128, 128};  // life 0.5: half green, half blue
  EXPECT_TRUE(near(pixel(70, 50), first)) << show(pixel(70, 50));
  EXPECT_TRUE(near(pixel(90, 50), second)) << show(pixel(90, 50));  // the later one on top
  EXPECT_TRUE(near(pixel(110, 50), second)) << show(pixel(110, 50));
  EXPECT_TRUE(near(pixel(124, 50), {0, 0, 0})) << show(pixel(124, 50));
  GLfloat colour[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, colour);  // the last drawn particle's
  EXPECT_NEAR(colour[1], 0.5f, 1e-6f);
  EXPECT_NEAR(colour[2], 0.5f, 1e-6f);
  EXPECT_NEAR(colour[3], 0.5f, 1e-6f);
}

// Seen from above (screen x = world x, screen up = world -z), a ripple at
// (2, 0.1, -1.5) of size 1 covers pixels x 60..100 and y 40..80 from the top.
TEST_F(EffectsGl, RippleLiesOnTheGroundBlueAndAdditive) {
  glRotatef(90, 1, 0, 0);
  const GLuint texture = make_texture({255, 255, 255, 255, 255, 170,  // t = 0: s = 0, s = 1
                                       255, 255, 85, 255, 255, 0});   // t = 1
  glEnable(GL_LIGHTING);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);  // would drop the ripple's alpha 0.3
  RippleList ripples;
  ripples.add(texture, 2.0f, 0.1f, -1.5f, 1.0f, 0.25f, 0.01f);
  ripples.draw();
  const auto blue = [](int texel) { return Rgb{0, 0, static_cast<int>(texel * 0.3f + 0.5f)}; };
  EXPECT_TRUE(near(pixel(70, 50), blue(255))) << show(pixel(70, 50));  // s 0, t 0: far left
  EXPECT_TRUE(near(pixel(90, 50), blue(170))) << show(pixel(90, 50));  // s 1, t 0: far right
  EXPECT_TRUE(near(pixel(70, 70), blue(85))) << show(pixel(70, 70));   // s 0, t 1: near left
  EXPECT_TRUE(near(pixel(90, 70), blue(0))) << show(pixel(90, 70));    // s 1, t 1: near right
  // The texture's middle lines lie on the ripple's (x 80, y 60; it covers x
  // 60..100, y 40..80): a pixel and a half to either side, all along them, the
  // texels of the halves show.
  for (int i = 2; i < 40; i += 4) {
    const bool far = 40 + i < 60, left = 60 + i < 80;
    EXPECT_TRUE(near(pixel(78, 40 + i), blue(far ? 255 : 85))) << "left of the middle, y " << 40 + i;
    EXPECT_TRUE(near(pixel(81, 40 + i), blue(far ? 170 : 0))) << "right of the middle, y " << 40 + i;
    EXPECT_TRUE(near(pixel(60 + i, 58), blue(left ? 255 : 170))) << "beyond the middle, x " << 60 + i;
    EXPECT_TRUE(near(pixel(60 + i, 61), blue(left ? 85 : 0))) << "before the middle, x " << 60 + i;
  }
  EXPECT_TRUE(near(pixel(56, 60), {0, 0, 0})) << show(pixel(56, 60));
  EXPECT_TRUE(near(pixel(104, 60), {0, 0, 0})) << show(pixel(104, 60));
  // The enable bits come back; the blend function stays additive.
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(src, GL_SRC_ALPHA);
  EXPECT_EQ(dst, GL_ONE);
}

TEST_F(EffectsGl, RipplesAddUp) {
  glRotatef(90, 1, 0, 0);
  const GLuint texture = white_texture();
  RippleList ripples;
  ripples.add(texture, 2.0f, 0.1f, -1.5f, 1.0f, 0.0f, 0.0f);
  ripples.add(texture, 2.0f, 0.1f, -1.5f, 0.5f, 0.0f, 0.0f);
  ripples.draw();
  EXPECT_TRUE(near(pixel(80, 60), {0, 0, 153})) << show(pixel(80, 60));  // both: 2 x 0.3
  EXPECT_TRUE(near(pixel(65, 60), {0, 0, 77})) << show(pixel(65, 60));   // the larger one only
}

}  // namespace
