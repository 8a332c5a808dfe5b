// Battle effects: fading sprites (per drawn frame, removal without skipping),
// the drain trails, the castle smoke with the research flags it carries, the
// water and lava planes by level, and the lightning splash.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/random.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/mission_setup.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "tests/game/picture_names.h"
#include "tests/game/scene_test_helpers.h"
#include "tests/support/gl_test.h"
#include "tests/support/gl_test_context.h"

namespace {

// ---------------------------------------------------------------------------
// Fading sprites

class FadingSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override { fading_sprites.clear(); }
  void TearDown() override { fading_sprites.clear(); }
};

TEST_F(FadingSpriteTest, ASpriteIsGoneAfterAboutTwoHundredDrawnFramesAtAnyFrameRate) {
  for (double fps : {15.0, 60.0, 250.0}) {
    frame_timer.fps = fps;
    fading_sprites.clear();
    fading_sprites.add(Vector3(1.0f, 0.5f, -1.5f), 0.9f, 0.9f);
    int frames = 0;
    while (!fading_sprites.sprites.empty() && frames < 1000) {
      fading_sprites.update();
      ++frames;
    }
    EXPECT_NEAR(200, frames, 1) << fps;
  }
}

TEST_F(FadingSpriteTest, TheGlowRisesAsItFades) {
  fading_sprites.add(Vector3(1.0f, 0.5f, -1.5f), 0.9f, 0.8f);
  for (int frame = 0; frame < 10; ++frame) fading_sprites.update();
  const FadingSprite& sprite = fading_sprites.sprites.front();
  EXPECT_NEAR(0.95f, sprite.alpha, 1e-5);
  EXPECT_NEAR(0.55f, sprite.position.y, 1e-5);
  EXPECT_FLOAT_EQ(0.9f, sprite.width);
  EXPECT_FLOAT_EQ(0.8f, sprite.height);
}

TEST_F(FadingSpriteTest, RemovingFadedSpritesSkipsNoUpdateOfTheNext) {
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) fading_sprites.add(Vector3(x, 0, 0), 1, 1);
  // The first, the second right after it, and the last fade out in this update.
  std::vector<FadingSprite*> sprites;
  for (FadingSprite& sprite : fading_sprites.sprites) sprites.push_back(&sprite);
  sprites[0]->alpha = 0.001f;
  sprites[1]->alpha = 0.001f;
  sprites[3]->alpha = 0.001f;
  fading_sprites.update();
  ASSERT_EQ(1u, fading_sprites.sprites.size());
  EXPECT_FLOAT_EQ(3.0f, fading_sprites.sprites.front().position.x);
  EXPECT_NEAR(0.995f, fading_sprites.sprites.front().alpha, 1e-6) << "updated exactly once";
}

// ---------------------------------------------------------------------------
// Drain trails

class SpellEffectTest : public ::testing::Test {
 protected:
  void SetUp() override { spell_effects.clear(); }
  void TearDown() override { spell_effects.clear(); }
};

TEST_F(SpellEffectTest, EachDrainLeavesAPermanentTrailFromItsCastle) {
  spell_effects.spawn(5, -4.5f, 0.015f);
  spell_effects.spawn(6, 3.8f, -0.015f);
  spell_effects.spawn(5, -4.5f, 0.015f);
  ASSERT_EQ(3u, spell_effects.emitters.size());
  const ParticleEmitter& player = spell_effects.emitters.front();
  const ParticleEmitter& enemy = *std::next(spell_effects.emitters.begin());
  EXPECT_EQ(20u, player.particles.size());
  EXPECT_FALSE(player.stopped) << "the trail streams until the level ends";
  EXPECT_FLOAT_EQ(-4.5f, player.spawn_position.x);
  EXPECT_FLOAT_EQ(1.3f, player.spawn_position.y);
  EXPECT_FLOAT_EQ(-1.0f, player.spawn_position.z);
  EXPECT_FLOAT_EQ(90.0f, player.angle);
  EXPECT_FLOAT_EQ(0.015f, player.step);
  EXPECT_FLOAT_EQ(3.0f, player.life);
  EXPECT_FLOAT_EQ(2.0f, player.particle_width);
  EXPECT_EQ(5u, player.texture);
  EXPECT_FLOAT_EQ(-90.0f, enemy.angle);
  EXPECT_FLOAT_EQ(0.015f, enemy.step);
  EXPECT_FLOAT_EQ(3.8f, enemy.spawn_position.x);
  EXPECT_EQ(6u, enemy.texture);
  spell_effects.clear();
  EXPECT_TRUE(spell_effects.emitters.empty());
}

// ---------------------------------------------------------------------------
// Left castle smoke and the research flags

TEST(LeftCastleSmokeTest, TheSetUpClearsTheTwelveResearchFlagsAndEmitsTheSmoke) {
  for (bool& flag : left_castle_smoke.research_flags) flag = true;
  left_castle_smoke.emitter.clear();
  left_castle_smoke.set_up(23);
  for (bool flag : left_castle_smoke.research_flags) EXPECT_FALSE(flag);
  EXPECT_FALSE(research_acid);
  EXPECT_FALSE(research_temple);
  const ParticleEmitter& smoke = left_castle_smoke.emitter;
  EXPECT_EQ(30u, smoke.particles.size());
  EXPECT_EQ(23u, smoke.texture);
  EXPECT_FLOAT_EQ(-4.2f, smoke.spawn_position.x);
  EXPECT_FLOAT_EQ(2.7f, smoke.spawn_position.y);
  EXPECT_FLOAT_EQ(-190.0f, smoke.angle);
  EXPECT_FLOAT_EQ(0.6f, smoke.particle_width);
  EXPECT_FLOAT_EQ(1.3f, smoke.life);
  research_acid = true;
  EXPECT_TRUE(left_castle_smoke.research_flags[RESEARCH_ACID]) << "the flags live in the smoke object";
  research_acid = false;
}

// ---------------------------------------------------------------------------
// Water and lava

struct PlaneCase {
  int level;
  WaterPlaneKind kind;
  float height;
};

TEST(WaterPlaneTest, FiveLevelsHaveAPlaneWaterUpToLevelSixLavaAbove) {
  const PlaneCase cases[] = {
      {0, PLANE_NONE, 0.0f},  {1, PLANE_NONE, 0.0f},   {2, PLANE_WATER, -1.0f}, {3, PLANE_NONE, 0.0f},
      {4, PLANE_NONE, 0.0f},  {5, PLANE_WATER, -0.1f}, {6, PLANE_NONE, 0.0f},   {7, PLANE_NONE, 0.0f},
      {8, PLANE_NONE, 0.0f},  {9, PLANE_LAVA, -0.1f},  {10, PLANE_LAVA, -0.2f}, {11, PLANE_LAVA, -2.0f},
      {12, PLANE_NONE, 0.0f}, {-1, PLANE_NONE, 0.0f},
  };
  for (const PlaneCase& c : cases) {
    EXPECT_EQ(c.kind, water_plane_kind(c.level)) << c.level;
    EXPECT_FLOAT_EQ(c.height, water_plane_height(c.level)) << c.level;
  }
}

// The plane seen from above: an orthographic view over x -25..25 and z -50..50.
class EffectDrawTest : public test_support::GlTest {
 protected:
  EffectDrawTest() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    frame_timer.fps = 60.0;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-30.0, 30.0, -60.0, 60.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);  // y up becomes towards the viewer
  }
  void TearDown() override {
    current_level = 0;
    script_random_values({});
    picture_names::take_back();
    GlTest::TearDown();
  }
  int centre_red() const { return gl->read_pixel(32, 32).r; }
};

struct PlaneDrawCase {
  int level;
  test_support::Rgb colour;  // the picture at the plane's alpha over black
};

TEST_F(EffectDrawTest, ThePlaneIsDrawnOnItsLevelsOnlyWithTheAlphaOfWaterOrLava) {
  if (!ready()) return;
  picture_names::store(tex_water, "water", scene_test::solid_texture(0, 0, 255));
  picture_names::store(tex_lava, "lava", scene_test::solid_texture(255, 0, 0));
  const PlaneDrawCase cases[] = {{3, {0, 0, 0}},   {2, {0, 0, 179}},  {5, {0, 0, 179}},
                                 {9, {227, 0, 0}}, {11, {227, 0, 0}}, {0, {0, 0, 0}}};
  for (const PlaneDrawCase& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    current_level = c.level;
    draw_water_plane();
    const test_support::Rgb centre = gl->read_pixel(32, 32);
    EXPECT_NEAR(c.colour.r, centre.r, 2) << c.level;
    EXPECT_NEAR(c.colour.g, centre.g, 2) << c.level;
    EXPECT_NEAR(c.colour.b, centre.b, 2) << c.level;
  }
  EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "the enable state comes back";
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// Eight by eight texels, red where the column and the row add up to an even
// number, blue elsewhere; nearest texel, repeated. A tenth of a picture is
// most of a texel.
constexpr int CHECKER_TEXELS = 8;
GLuint checker_texture() {
  std::vector<unsigned char> pixels;
  for (int row = 0; row < CHECKER_TEXELS; ++row)
    for (int column = 0; column < CHECKER_TEXELS; ++column) {
      const bool red = (row + column) % 2 == 0;
      pixels.insert(pixels.end(),
                    {static_cast<unsigned char>(red ? 255 : 0), 0, static_cast<unsigned char>(red ? 0 : 255)});
    }
  const GLuint name = test_support::make_rgb_texture(CHECKER_TEXELS, CHECKER_TEXELS, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

struct PlanePixels {
  int checked = 0;
  int wrong = 0;
};

// The 64 by 64 pixels of the plane against the checker picture lying three
// times along the plane's 100 of z and three times across its 50 of x, as one
// surface shifted by the wobble (v along z, u along x, in pictures). Pixels
// near a texel's edge are not read.
PlanePixels read_plane(const std::vector<unsigned char>& rgb, double v, double u) {
  PlanePixels read;
  for (int row = 0; row < 64; ++row) {
    for (int column = 0; column < 64; ++column) {
      // The pixel's centre on the plane: x to the right, z down the window.
      const double x = (column + 0.5) * 60.0 / 64.0 - 30.0;
      const double z = 60.0 - (63.5 - row) * 120.0 / 64.0;
      if (std::abs(x) > 24.0 || std::abs(z) > 49.0) continue;
      const double s = CHECKER_TEXELS * (3.0 * (z + 50.0) / 100.0 - v);  // in texels
      const double t = CHECKER_TEXELS * (3.0 * (x + 25.0) / 50.0 + u);
      const double s_in = s - std::floor(s);
      const double t_in = t - std::floor(t);
      if (s_in < 0.15 || s_in > 0.85 || t_in < 0.15 || t_in > 0.85) continue;
      const bool red = (static_cast<int>(std::floor(s)) + static_cast<int>(std::floor(t))) % 2 == 0;
      const unsigned char* pixel = &rgb[(static_cast<std::size_t>(row) * 64 + column) * 3];
      const int shown = red ? pixel[0] : pixel[2];
      const int other = red ? pixel[2] : pixel[0];
      ++read.checked;
      if (std::abs(shown - 179) > 2 || other != 0) ++read.wrong;  // the texel at the water's 0.7
    }
  }
  return read;
}

// A corner with a wrong coordinate breaks the pattern along the quad's diagonal.
TEST_F(EffectDrawTest, ThePlaneRepeatsItsPictureThreeTimesEachWayAsOneSurface) {
  if (!ready()) return;
  picture_names::store(tex_water, "water", checker_texture());
  current_level = 2;
  frame_timer.fps = 0.0;  // no wobble: after one frame the picture stands at its centre
  draw_water_plane();
  glClear(GL_COLOR_BUFFER_BIT);
  draw_water_plane();
  const PlanePixels read = read_plane(gl->read_rgb(), 0.0, 0.0);
  EXPECT_GT(read.checked, 1000);
  EXPECT_EQ(0, read.wrong) << "of " << read.checked << " pixels";
}

// The wobble moves the whole picture on a circle of 3.6 pictures a second
// over the frame rate, at a whole degree that a frame moves on by one: at 18
// frames a second 0.2 of a picture, so a corner that moves against the rest
// shears the pattern.
TEST_F(EffectDrawTest, TheWobbleShiftsThePictureAsOneSurface) {
  if (!ready()) return;
  picture_names::store(tex_water, "water", checker_texture());
  current_level = 2;
  frame_timer.fps = 18.0;
  draw_water_plane();
  glClear(GL_COLOR_BUFFER_BIT);
  draw_water_plane();
  const std::vector<unsigned char> rgb = gl->read_rgb();
  PlanePixels best;
  best.wrong = 64 * 64;
  for (int angle = 0; angle < 360; ++angle) {
    const double radians = angle * 3.141592 / 180.0;
    const PlanePixels read = read_plane(rgb, 0.2 * std::cos(radians), 0.2 * std::sin(radians));
    if (read.checked > 1000 && read.wrong < best.wrong) best = read;
  }
  EXPECT_EQ(0, best.wrong) << "no degree of the wobble shows the picture whole, at best wrong in " << best.wrong
                           << " of " << best.checked << " pixels";
}

TEST_F(EffectDrawTest, ASplashTakesOneDrawForItsBoltAndKeepsTheFog) {
  if (!ready()) return;
  // The three bolts in red, green and blue: the draw modulo 3 picks one.
  picture_names::store(bolt_textures[0], "bolt 1", scene_test::solid_texture(255, 0, 0));
  picture_names::store(bolt_textures[1], "bolt 2", scene_test::solid_texture(0, 255, 0));
  picture_names::store(bolt_textures[2], "bolt 3", scene_test::solid_texture(0, 0, 255));
  glLoadIdentity();
  const struct {
    int draw;
    test_support::Rgb colour;  // blended (source alpha, destination alpha) at 0.5 over black
  } cases[] = {{2, {0, 0, 128}}, {3, {128, 0, 0}}, {7, {0, 128, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_FOG);
    script_random_values({c.draw, 12345});
    draw_random_splash(Vector3(-10.0f, -10.0f, 0.0f), 20.0f, 20.0f, 0.5f);
    EXPECT_EQ(12345, random_draw());
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    glDisable(GL_FOG);
    const test_support::Rgb centre = gl->read_pixel(32, 32);
    EXPECT_NEAR(c.colour.r, centre.r, 2);
    EXPECT_NEAR(c.colour.g, centre.g, 2);
    EXPECT_NEAR(c.colour.b, centre.b, 2);
  }
}

TEST_F(EffectDrawTest, FadingSpritesDrawWithTheirAlphaAndWithoutFog) {
  if (!ready()) return;
  glLoadIdentity();
  glEnable(GL_FOG);
  fading_sprites.clear();
  fading_sprites.add(Vector3(-10.0f, -10.0f, 0.0f), 20.0f, 20.0f);
  fading_sprites.sprites.front().alpha = 0.5f;
  fading_sprites.draw();
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  glDisable(GL_FOG);
  // Untextured white at alpha 0.5, blended (source alpha, destination alpha) over black.
  EXPECT_NEAR(128, centre_red(), 2);
  fading_sprites.clear();
}

TEST_F(EffectDrawTest, TheRightCastleSmokeIsSetUpOnItsFirstCallAndDrawnFromTheSecond) {
  if (!ready()) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(3.0, 5.0, 2.0, 4.0, -5.0, 5.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The smoke's picture in pure red: its greenish particles show red only through it.
  picture_names::store(tex_smoke, "smoke", scene_test::solid_texture(255, 0, 0));
  draw_right_castle_smoke();
  int lit = 0;
  for (unsigned char byte : gl->read_rgb()) lit += byte != 0;
  EXPECT_EQ(0, lit) << "the first call draws nothing";
  draw_right_castle_smoke();
  const std::vector<unsigned char> rgb = gl->read_rgb();
  int red = 0, other = 0;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    red += rgb[i] != 0;
    other += rgb[i + 1] != 0 || rgb[i + 2] != 0;
  }
  EXPECT_GT(red, 0);
  EXPECT_EQ(0, other) << "drawn with the smoke picture";
}

TEST_F(EffectDrawTest, TheLeftCastleSmokeMovesOnlyWhileTheAcidRuns) {
  if (!ready()) return;
  left_castle_smoke.emitter.clear();
  left_castle_smoke.set_up(0);
  const float y = left_castle_smoke.emitter.particles[0].position.y;
  left_castle_smoke.draw();
  EXPECT_FLOAT_EQ(y, left_castle_smoke.emitter.particles[0].position.y);
  research_acid = true;
  left_castle_smoke.draw();
  EXPECT_NE(y, left_castle_smoke.emitter.particles[0].position.y);
  research_acid = false;
}

TEST_F(EffectDrawTest, DrainTrailsAdvanceEvenWhilePaused) {
  if (!ready()) return;
  spell_effects.clear();
  spell_effects.spawn(0, -4.5f, 0.015f);
  const float x = spell_effects.emitters.front().particles[0].position.x;
  game_paused = true;
  spell_effects.draw_all();
  game_paused = false;
  EXPECT_NE(x, spell_effects.emitters.front().particles[0].position.x);
  spell_effects.clear();
}

}  // namespace
