// The weather cycle of every kind, the requests that change it, the storm's
// lightning, the overlays, and the rain field's drops.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/random.h"
#include "game/game_globals.h"
#include "game/scene_ops.h"
#include "game/weather.h"
#include "tests/game/picture_names.h"
#include "tests/game/scene_test_helpers.h"
#include "tests/support/gl_test.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrameLimit = 2000;

// Weather, fog and rain as at the start of a run, at 60 frames per second.
void reset_weather() {
  weather = Weather();
  rain_count = 0;
  fog_wanted = 0;
  fog_cleared = 0;
  fog_enabled = 0;
  fog_density = 0.0f;
  rain_step = 0.0f;
  bolt_active = 0;
  bolt_time = 0.0f;
  lightning_flash = 0;
  flare_alpha = rainbow_alpha = 0.0f;
  flare_fade_in_step = flare_fade_out_step = 0.0f;
  rainbow_fade_in_step = rainbow_fade_out_step = 0.0f;
  frame_timer.fps = 60.0;
  screen_width = kWidth;
  screen_height = kHeight;
}

// What an unpaused battle frame does with the weather: the fog fade the
// weather asks for, then the weather itself.
void battle_frame() {
  fog_cleared = fade_fog(fog_wanted != 0) ? 1 : 0;
  weather.update();
}

// Frames until the condition holds (kFrameLimit when it never does).
int frames_until(const std::function<bool()>& done) {
  int frames = 0;
  while (!done() && frames < kFrameLimit) {
    battle_frame();
    ++frames;
  }
  return frames;
}

class WeatherGl : public test_support::GlTest {
 protected:
  WeatherGl() : GlTest(kWidth, kHeight) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    glViewport(0, 0, kWidth, kHeight);
    reset_weather();
    seed_random(7);
    // Clear weather runs for a while first, as in a battle.
    for (int i = 0; i < 5; ++i) battle_frame();
  }
  void TearDown() override {
    script_random_values({});
    picture_names::take_back();
    GlTest::TearDown();
  }
};

struct CycleCase {
  const char* name;
  int mode;
  int fade_in_min, fade_in_max;  // frames from the request to steady
  int steady_rain;               // drops once steady (after a while for the storm)
  bool fog;
  int fade_out_min, fade_out_max;  // frames from set_next(0) to clear weather
};

// At 60 frames per second: rain adds a drop every second frame, heavy rain
// one per frame; a fog is steady at once after clear weather (its density
// keeps growing) and done when its density is back at 0, about 300 frames;
// the overlays change by 0.02 every second frame (a step more or less where
// the sum of the steps misses 1.0).
const CycleCase CYCLES[] = {
    {"black fog", WEATHER_FOG_A, 2, 2, 0, true, 298, 306},
    {"grey fog", WEATHER_FOG_B, 2, 2, 0, true, 298, 306},
    {"rain", WEATHER_RAIN, 180, 182, 90, false, 90, 92},
    {"heavy rain", WEATHER_HEAVY_RAIN, 200, 202, 200, false, 201, 203},
    {"storm", WEATHER_STORM, 2, 2, 250, true, 298, 306},
    {"sun flare", WEATHER_SUN_FLARE, 100, 104, 0, false, 100, 106},
    {"rainbow", WEATHER_RAINBOW, 100, 104, 0, false, 100, 106},
};

TEST_F(WeatherGl, EveryKindFadesInHoldsAndWindsDownToClear) {
  for (const CycleCase& c : CYCLES) {
    SCOPED_TRACE(c.name);
    reset_weather();
    for (int i = 0; i < 5; ++i) battle_frame();
    weather.set_next(c.mode);
    const int fade_in = frames_until([] { return weather.phase == PHASE_STEADY; });
    EXPECT_EQ(c.mode, weather.mode);
    EXPECT_GE(fade_in, c.fade_in_min);
    EXPECT_LE(fade_in, c.fade_in_max);

    for (int i = 0; i < 400; ++i) battle_frame();  // steady: the kind stays
    EXPECT_EQ(PHASE_STEADY, weather.phase);
    EXPECT_EQ(c.mode, weather.mode);
    EXPECT_EQ(c.steady_rain, rain_count);
    EXPECT_EQ(c.fog, glIsEnabled(GL_FOG) == GL_TRUE);
    EXPECT_EQ(c.fog, fog_density > 0.06f);
    EXPECT_EQ(c.mode == WEATHER_SUN_FLARE, flare_alpha >= 1.0f);
    EXPECT_EQ(c.mode == WEATHER_RAINBOW, rainbow_alpha >= 1.0f);

    weather.set_next(WEATHER_CLEAR);
    const int fade_out = frames_until([] { return weather.mode == WEATHER_CLEAR; });
    EXPECT_GE(fade_out, c.fade_out_min);
    EXPECT_LE(fade_out, c.fade_out_max);
    battle_frame();
    EXPECT_EQ(PHASE_DONE, weather.phase);
    EXPECT_LE(rain_count, 0);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_LE(flare_alpha, 0.0f + 1e-6f);
    EXPECT_LE(rainbow_alpha, 0.0f + 1e-6f);
  }
}

TEST_F(WeatherGl, HeavyRainWindsDownToMinusOneWhichDrawsNothing) {
  weather.set_next(WEATHER_HEAVY_RAIN);
  frames_until([] { return weather.phase == PHASE_STEADY; });
  weather.set_next(WEATHER_CLEAR);
  frames_until([] { return weather.mode == WEATHER_CLEAR; });
  EXPECT_EQ(-1, rain_count);
}

TEST_F(WeatherGl, ARequestDuringAFadeInWaitsUntilTheKindIsSteady) {
  weather.set_next(WEATHER_RAIN);
  for (int i = 0; i < 21; ++i) battle_frame();
  ASSERT_EQ(PHASE_FADE_IN, weather.phase);
  weather.set_next(WEATHER_HEAVY_RAIN);
  while (rain_count < 90) {
    ASSERT_EQ(WEATHER_RAIN, weather.mode);
    ASSERT_EQ(PHASE_FADE_IN, weather.phase) << rain_count;
    battle_frame();
  }
  EXPECT_EQ(PHASE_FADE_OUT, weather.phase) << "steady and asked to change in the same frame";
  const int fade_out = frames_until([] { return weather.mode == WEATHER_HEAVY_RAIN; });
  EXPECT_NEAR(90, fade_out, 1);
  EXPECT_EQ(PHASE_FADE_IN, weather.phase);
}

TEST_F(WeatherGl, ARequestForTheCurrentKindChangesNothing) {
  weather.set_next(WEATHER_RAIN);
  frames_until([] { return weather.phase == PHASE_STEADY; });
  weather.set_next(WEATHER_RAIN);
  for (int i = 0; i < 300; ++i) {
    battle_frame();
    ASSERT_EQ(PHASE_STEADY, weather.phase);
  }
  EXPECT_EQ(90, rain_count);
}

TEST_F(WeatherGl, AfterTheLevelStartTheRainThinsOutAndNewWeatherComesLater) {
  weather.set_next(WEATHER_RAIN);
  frames_until([] { return weather.phase == PHASE_STEADY; });
  // What the level start asks of the weather.
  weather.set_next(WEATHER_CLEAR);
  rain_count = 0;
  EXPECT_EQ(2, frames_until([] { return weather.mode == WEATHER_CLEAR; }))
      << "no drops left: the rain is over in the next frame";
  script_random_values({10, 4});  // a request on the next tick: 4 % 7 + 1
  weather.maybe_change();
  const int fade_in = frames_until([] { return weather.phase == PHASE_STEADY; });
  EXPECT_EQ(WEATHER_STORM, weather.mode);
  EXPECT_LE(fade_in, 3);
}

struct ChangeCase {
  std::vector<int> draws;
  int next_mode;
  int draws_taken;
};

TEST(WeatherChange, OneTickInAHundredAsksForAnyKindButClear) {
  const ChangeCase cases[] = {
      {{10, 0}, WEATHER_FOG_A, 2}, {{10, 6}, WEATHER_RAINBOW, 2}, {{110, 13}, WEATHER_RAINBOW, 2},
      {{11}, WEATHER_CLEAR, 1},    {{0}, WEATHER_CLEAR, 1},       {{99}, WEATHER_CLEAR, 1},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.draws[0]);
    weather = Weather();
    EXPECT_EQ(c.draws_taken, scene_test::draws_taken(c.draws, [] { weather.maybe_change(); }));
    EXPECT_EQ(c.next_mode, weather.next_mode);
    EXPECT_EQ(WEATHER_CLEAR, weather.mode) << "the weather itself changes only in its frames";
  }
}

TEST_F(WeatherGl, StormBoltStartsOnADrawOfOneAndLightsTheCastlesWhileItShows) {
  weather.mode = WEATHER_STORM;
  weather.next_mode = WEATHER_STORM;
  weather.phase = PHASE_STEADY;
  fog_wanted = 1;
  frame_timer.fps = 10.0;  // a bolt lasts two frames at 10 frames per second

  EXPECT_EQ(1, scene_test::draws_taken({2}, [] { weather.update(); }));
  EXPECT_EQ(0, bolt_active);
  EXPECT_EQ(0, lightning_flash);

  // Bolt frames draw the bolt's picture too (one more draw of its own).
  script_random_values({1, 50, 30, 0});
  weather.update();
  EXPECT_EQ(1, bolt_active);
  EXPECT_EQ(1, lightning_flash);
  EXPECT_FLOAT_EQ(-5.0f, bolt_position.x);
  EXPECT_FLOAT_EQ(0.0f, bolt_position.y);
  EXPECT_FLOAT_EQ(-19.0f, bolt_position.z);

  // A second bolt cannot start while one shows; this one ends now.
  script_random_values({1, 0});
  weather.update();
  EXPECT_FLOAT_EQ(-5.0f, bolt_position.x);
  EXPECT_FLOAT_EQ(-19.0f, bolt_position.z);
  EXPECT_EQ(1, lightning_flash);
  EXPECT_EQ(0, bolt_active);
  EXPECT_FLOAT_EQ(0.0f, bolt_time);

  script_random_values({0});
  weather.update();
  EXPECT_EQ(0, lightning_flash);
}

TEST_F(WeatherGl, StormEndingOnABoltFrameLeavesTheFlashOn) {
  weather.mode = WEATHER_STORM;
  weather.next_mode = WEATHER_CLEAR;
  weather.phase = PHASE_FADE_OUT;
  fog_cleared = 1;  // the fog has just cleared
  script_random_values({1, 0, 99, 0});
  weather.update();
  EXPECT_EQ(WEATHER_CLEAR, weather.mode);
  EXPECT_EQ(1, lightning_flash);
  EXPECT_FLOAT_EQ(-10.0f, bolt_position.x);
  EXPECT_FLOAT_EQ(-25.9f, bolt_position.z);
  for (int i = 0; i < 10; ++i) battle_frame();
  EXPECT_EQ(1, lightning_flash) << "only a storm frame writes the flash";
}

TEST_F(WeatherGl, StormRainFollowsTheFogRequest) {
  weather.mode = WEATHER_STORM;
  weather.next_mode = WEATHER_STORM;
  weather.phase = PHASE_STEADY;
  script_random_values(std::vector<int>(20, 0));
  fog_wanted = 1;
  rain_count = 249;
  weather.update();
  weather.update();
  EXPECT_EQ(250, rain_count);
  fog_wanted = 0;
  rain_count = 1;
  weather.update();
  weather.update();
  EXPECT_EQ(0, rain_count);
  EXPECT_FLOAT_EQ(0.1f, fog_colour[2]);
}

TEST_F(WeatherGl, SunFlareAndRainbowCoverTheWholeWindowWithTheirPicturesAtTheirOpacity) {
  picture_names::store(tex_lens_flare, "lens flare", scene_test::solid_texture(255, 0, 0));
  picture_names::store(tex_rainbow, "rainbow", scene_test::solid_texture(0, 0, 255));
  const struct {
    const char* name;
    int mode;
    float* alpha;
    test_support::Rgb colour;  // the picture at half opacity over black
  } cases[] = {
      {"sun flare", WEATHER_SUN_FLARE, &flare_alpha, {128, 0, 0}},
      {"rainbow", WEATHER_RAINBOW, &rainbow_alpha, {0, 0, 128}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    weather.mode = c.mode;
    weather.next_mode = c.mode;
    weather.phase = PHASE_STEADY;
    *c.alpha = 0.5f;
    weather.update();
    for (const auto& p : {std::pair<int, int>{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}}) {
      const test_support::Rgb pixel = gl->read_pixel(p.first, p.second);
      EXPECT_NEAR(c.colour.r, pixel.r, 2);
      EXPECT_NEAR(c.colour.g, pixel.g, 2);
      EXPECT_NEAR(c.colour.b, pixel.b, 2);
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    *c.alpha = 0.0f;
  }
}

// The rain field of the game globals: 250 drops between 8.0 + 2 and -0.2.
class RainDrops : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_timer.fps = 60.0;
    picture_names::give();
  }
  void TearDown() override {
    script_random_values({});
    picture_names::take_back();
  }
};

struct RespawnCase {
  std::vector<int> draws;  // x, z, size, speed in this order
  float x, z, size, speed;
};

TEST_F(RainDrops, RespawnDrawsPositionSizeAndSpeedInTheirRanges) {
  const RespawnCase cases[] = {
      {{0, 0, 0, 0}, -7.0f, -20.0f, 0.25f, 0.15f},
      {{18999, 17999, 5, 9}, 11.999f, -2.001f, 0.75f, 0.24f},
      {{19000, 18000, 6, 10}, -7.0f, -20.0f, 0.25f, 0.15f},
      {{9500, 9000, 2, 4}, 2.5f, -11.0f, 0.45f, 0.19f},
  };
  for (const RespawnCase& c : cases) {
    RainDrop drop;
    EXPECT_EQ(4, scene_test::draws_taken(c.draws, [&] { rain.respawn_drop(drop); }));
    EXPECT_NEAR(c.x, drop.position.x, 1e-4);
    EXPECT_FLOAT_EQ(10.0f, drop.position.y);
    EXPECT_NEAR(c.z, drop.position.z, 1e-4);
    EXPECT_NEAR(c.size, drop.size, 1e-6);
    EXPECT_NEAR(c.speed, drop.speed, 1e-6);
    EXPECT_EQ(picture_names::name_of(tex_raindrop), drop.texture);
  }
}

TEST_F(RainDrops, InitMakesTheWholeFieldAndUpdateRemakesDropsBelowTheFloor) {
  seed_random(3);
  rain.init();
  ASSERT_EQ(250u, rain.drops.size());
  for (const RainDrop& d : rain.drops) {
    EXPECT_GE(d.position.x, -7.0f);
    EXPECT_LT(d.position.x, 12.0f);
    EXPECT_GE(d.position.z, -20.0f);
    EXPECT_LT(d.position.z, -2.0f);
  }
  rain.init();
  EXPECT_EQ(250u, rain.drops.size()) << "a second init does not add drops";

  for (RainDrop& d : rain.drops) {
    d.position.y = 5.0f;
    d.speed = 0.2f;
    d.size = 0.5f;
  }
  rain.drops[1].position.y = -0.6f;  // -1.0 + 0.5 falls below the floor
  rain.drops[2].position.y = -0.2f;  // -0.6 + 0.5 stays above it
  script_random_values({100, 200, 3, 5});
  rain.update(30.0f);  // twice the distance of a frame at 60
  EXPECT_FLOAT_EQ(4.6f, rain.drops[0].position.y);
  EXPECT_FLOAT_EQ(10.0f, rain.drops[1].position.y) << "remade at the top";
  EXPECT_NEAR(-6.9f, rain.drops[1].position.x, 1e-4);
  EXPECT_NEAR(0.55f, rain.drops[1].size, 1e-6);
  EXPECT_NEAR(-0.6f, rain.drops[2].position.y, 1e-5);
  EXPECT_EQ(250u, rain.drops.size());

  rain.update(0.0f);
  EXPECT_FLOAT_EQ(4.6f, rain.drops[0].position.y) << "no frame rate yet: nothing falls";
}

class RainGl : public test_support::GlTest {
 protected:
  RainGl() : GlTest(kWidth, kHeight) {}
  void TearDown() override {
    script_random_values({});
    GlTest::TearDown();
  }
  // One drop straight ahead of the eye (the field is drawn 2 further in).
  void look_at_one_drop() {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    rain.init();
    rain.drops[0].texture = 0;
    rain.drops[0].position = Vector3(-0.08f, -0.4f, -3.0f);
    rain.drops[0].size = 0.5f;
  }
};

TEST_F(RainGl, DrawsTheFirstCountDropsAndKeepsTheFog) {
  look_at_one_drop();
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_EXP2);
  glFogf(GL_FOG_DENSITY, 0.0f);
  rain.draw(0);
  EXPECT_EQ(0, gl->read_pixel(kWidth / 2, kHeight / 2).r);
  EXPECT_TRUE(glIsEnabled(GL_FOG));

  script_random_values({0});  // alpha 0.3 for the one drop
  rain.draw(1);
  const test_support::Rgb c = gl->read_pixel(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(77, c.r, 3);
  EXPECT_TRUE(glIsEnabled(GL_FOG)) << "fog is back on after the drops";
  EXPECT_EQ(0, gl->read_pixel(2, 2).r) << "one drop covers only the middle";

  glDisable(GL_FOG);
  rain.draw(1000);  // more than the field holds: the whole field and no more
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(1, depth);
}

}  // namespace
