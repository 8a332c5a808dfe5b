// ParticleEmitter without a display: the step and direction draws of a birth
// (in that order, through the program's generator), life and frame-rate
// scaling, rebirth, and a stopped emitter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/effects/particle_emitter.h"

namespace {

constexpr double PI = 3.14159265358979;
// A value the generator never gives by itself: it shows which draw comes next.
constexpr int SENTINEL = 40000;

ParticleEmitter make_emitter(float step, float life, float angle, float spread) {
  ParticleEmitter emitter;
  emitter.step = step;
  emitter.life = life;
  emitter.angle = angle;
  emitter.spread = spread;
  return emitter;
}

class ParticleEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script_random_values({});
    seed_random(1);
  }
  void TearDown() override { script_random_values({}); }

  // The frame in which each particle dies, the emitter stopped so none is reborn.
  static std::vector<int> death_frames(ParticleEmitter& emitter, float fps) {
    emitter.stopped = true;
    std::vector<int> frames(emitter.particles.size(), 0);
    for (int frame = 1; frame < 100000; ++frame) {
      bool any_alive = false;
      emitter.update(fps);
      for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!emitter.particles[i].alive && frames[i] == 0) frames[i] = frame;
        any_alive = any_alive || emitter.particles[i].alive;
      }
      if (!any_alive) break;
    }
    return frames;
  }
};

struct BirthCase {
  float step;
  float angle;
  float spread;
  std::vector<int> draws;  // the values the birth takes, step first
  float expected_step;
  int expected_degrees;
};

// Each birth takes exactly the draws it needs: one for the step unless half
// the step is under one unit, one for the direction unless the fan is narrower
// than a degree.
TEST_F(ParticleEmitterTest, BirthDrawsStepThenDirection) {
  const BirthCase cases[] = {
      {0.02f, 0.0f, 90.0f, {0, 0}, 0.01f, -45},
      {0.02f, 0.0f, 90.0f, {999, 89}, 0.01999f, 44},
      {0.02f, 0.0f, 90.0f, {1000, 90}, 0.01f, -45},
      {0.02f, 0.0f, 90.0f, {1234, 32767}, 0.01234f, -38},
      {0.02f, 0.0f, 45.0f, {0, 43}, 0.01f, 21},  // lo, hi truncate towards 0: -22, 22
      {0.02f, 90.7f, 0.0f, {5}, 0.01005f, 90},
      {0.02f, -190.0f, 20.0f, {0, 5}, 0.01f, -195},
      {0.02f, 0.0f, 360.0f, {0, 359}, 0.01f, 179},
      {0.0f, 0.0f, 90.0f, {10}, 0.0f, -35},
      {0.00001f, 0.0f, 90.0f, {10}, 0.000005f, -35},
      {0.0f, 30.0f, 0.5f, {0}, 0.0f, 29},  // lo 29, hi 30
      {0.0f, 30.4f, 0.5f, {}, 0.0f, 30},   // lo = hi = 30
  };
  for (const BirthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << ", angle " << c.angle << ", spread " << c.spread);
    std::vector<int> script = c.draws;
    script.push_back(SENTINEL);
    script_random_values(script);
    ParticleEmitter emitter = make_emitter(c.step, 1.0f, c.angle, c.spread);
    emitter.emit(1);
    ASSERT_EQ(emitter.particles.size(), 1u);
    EXPECT_EQ(random_draw(), SENTINEL) << "the birth took a different number of draws";
    const Particle& p = emitter.particles[0];
    EXPECT_NEAR(p.step, c.expected_step, 1e-7f);
    const double radians = c.expected_degrees * PI / 180.0;
    EXPECT_NEAR(p.velocity.x, 2.0 * std::sin(radians), 1e-4);
    EXPECT_NEAR(p.velocity.y, 2.0 * std::cos(radians), 1e-4);
  }
}

TEST_F(ParticleEmitterTest, BirthTakesTheEmitterSettings) {
  script_random_values({0, 0});
  ParticleEmitter emitter = make_emitter(0.02f, 1.2f, 0.0f, 30.0f);
  emitter.spawn_position = Vector3(-1.8f, -1.4f, -5.0f);
  emitter.velocity = Vector3(9.0f, 9.0f, 0.25f);
  emitter.particle_width = 0.4f;
  emitter.particle_height = 0.3f;
  emitter.emit(1);
  const Particle& p = emitter.particles[0];
  EXPECT_TRUE(p.alive);
  EXPECT_FLOAT_EQ(p.position.x, -1.8f);
  EXPECT_FLOAT_EQ(p.position.y, -1.4f);
  EXPECT_FLOAT_EQ(p.position.z, -5.0f);
  EXPECT_FLOAT_EQ(p.velocity.z, 0.25f);  // x and y come from the direction
  EXPECT_NEAR(p.velocity.x, 2.0 * std::sin(-15 * PI / 180), 1e-4);
  EXPECT_FLOAT_EQ(p.width, 0.4f);
  EXPECT_FLOAT_EQ(p.height, 0.3f);
  EXPECT_FLOAT_EQ(p.life, 1.2f);
  EXPECT_FLOAT_EQ(p.initial_life, 1.2f);
}

// With the real generator: angle 0 and spread 90 fan out between -45 and 44
// degrees and reach both ends; step 0.02 gives steps from 0.01 to 0.02.
TEST_F(ParticleEmitterTest, SeededBirthsStayInTheirRanges) {
  ParticleEmitter emitter = make_emitter(0.02f, 1.0f, 0.0f, 90.0f);
  emitter.emit(3000);
  const float min_x = static_cast<float>(2 * std::sin(-45 * PI / 180));
  const float max_x = static_cast<float>(2 * std::sin(44 * PI / 180));
  float lowest_x = 10, highest_x = -10, lowest_step = 1, highest_step = 0;
  for (const Particle& p : emitter.particles) {
    lowest_x = std::fmin(lowest_x, p.velocity.x);
    highest_x = std::fmax(highest_x, p.velocity.x);
    lowest_step = std::fmin(lowest_step, p.step);
    highest_step = std::fmax(highest_step, p.step);
    EXPECT_GE(p.velocity.y, 1.414f - 1e-3f);
    EXPECT_LE(p.velocity.y, 2.0f + 1e-6f);
  }
  EXPECT_NEAR(lowest_x, min_x, 1e-4f);
  EXPECT_NEAR(highest_x, max_x, 1e-4f);
  EXPECT_GE(lowest_step, 0.01f - 1e-7f);
  EXPECT_LT(lowest_step, 0.0101f);
  EXPECT_LT(highest_step, 0.02f);
  EXPECT_GT(highest_step, 0.0199f);
}

struct LifeCase {
  float life;
  float fps;
  int frames;
};

// Step 1/32 gives the particle step 1/64 for the draw 0: every figure is exact.
TEST_F(ParticleEmitterTest, LifeRunsOutScaledByTheFrameRate) {
  const LifeCase cases[] = {
      {1.0f, 60.0f, 64}, {1.0f, 30.0f, 32}, {1.0f, 120.0f, 128}, {0.5f, 60.0f, 32}, {2.0f, 15.0f, 32},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "life " << c.life << " at " << c.fps << " fps");
    script_random_values({0, 0});
    ParticleEmitter emitter = make_emitter(1.0f / 32, c.life, 0.0f, 0.0f);
    emitter.emit(1);
    EXPECT_EQ(death_frames(emitter, c.fps)[0], c.frames);
  }
}

// Step 0.02 and life 1: 50 to 100 frames at 60 fps, half as many at 30 fps.
TEST_F(ParticleEmitterTest, SeededLivesHalveAtHalfTheFrameRate) {
  ParticleEmitter at_60 = make_emitter(0.02f, 1.0f, 0.0f, 90.0f);
  at_60.emit(200);
  ParticleEmitter at_30 = at_60;
  const std::vector<int> frames_60 = death_frames(at_60, 60.0f);
  const std::vector<int> frames_30 = death_frames(at_30, 30.0f);
  for (std::size_t i = 0; i < frames_60.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "particle " << i);
    EXPECT_GE(frames_60[i], 50);
    EXPECT_LE(frames_60[i], 101);
    EXPECT_NEAR(frames_30[i], frames_60[i] / 2.0, 1.0);
  }
}

TEST_F(ParticleEmitterTest, UpdateMovesByVelocityTimesTheScaledStep) {
  script_random_values({0});
  ParticleEmitter emitter = make_emitter(1.0f / 32, 1.0f, 90.0f, 0.0f);
  emitter.spawn_position = Vector3(1.0f, 2.0f, 3.0f);
  emitter.velocity = Vector3(0.0f, 0.0f, 0.5f);
  emitter.emit(1);
  const Particle before = emitter.particles[0];
  emitter.update(30.0f);  // k = 1/64 x 60 / 30 = 1/32
  const Particle& p = emitter.particles[0];
  const float k = 1.0f / 32;
  EXPECT_FLOAT_EQ(p.position.x, 1.0f + before.velocity.x * k);
  EXPECT_FLOAT_EQ(p.position.y, 2.0f + before.velocity.y * k);
  EXPECT_FLOAT_EQ(p.position.z, 3.0f + 0.5f * k);
  EXPECT_FLOAT_EQ(p.life, 1.0f - k);
}

TEST_F(ParticleEmitterTest, UpdateWithoutAFrameRateDoesNothing) {
  for (float fps : {0.0f, -60.0f, std::nanf("")}) {
    SCOPED_TRACE(testing::Message() << "fps " << fps);
    ParticleEmitter emitter = make_emitter(0.02f, 1.0f, 0.0f, 90.0f);
    emitter.emit(3);
    const std::vector<Particle> before = emitter.particles;
    emitter.update(fps);
    for (std::size_t i = 0; i < before.size(); ++i) {
      const Particle& p = emitter.particles[i];
      EXPECT_TRUE(p.alive);
      EXPECT_EQ(p.position.x, before[i].position.x);
      EXPECT_EQ(p.position.y, before[i].position.y);
      EXPECT_EQ(p.life, before[i].life);
    }
  }
}

// A running emitter brings a spent particle back at the spawn position with
// its full life and fresh draws for step and direction.
TEST_F(ParticleEmitterTest, SpentParticleIsRebornWithFreshDraws) {
  script_random_values({0, 0, 3, 10, SENTINEL});
  ParticleEmitter emitter = make_emitter(1.0f / 32, 1.0f, 0.0f, 90.0f);
  emitter.spawn_position = Vector3(0.5f, 0.0f, -1.0f);
  emitter.emit(1);
  for (int frame = 0; frame < 64; ++frame) emitter.update(60.0f);
  EXPECT_EQ(random_draw(), SENTINEL);
  const Particle& p = emitter.particles[0];
  EXPECT_TRUE(p.alive);
  EXPECT_FLOAT_EQ(p.life, 1.0f);
  EXPECT_FLOAT_EQ(p.position.x, 0.5f);
  EXPECT_FLOAT_EQ(p.position.y, 0.0f);
  EXPECT_FLOAT_EQ(p.position.z, -1.0f);
  EXPECT_NEAR(p.step, 1.0f / 64 + 3 * 0.00001f, 1e-7f);
  EXPECT_NEAR(p.velocity.x, 2.0 * std::sin(-35 * PI / 180), 1e-4);
}

TEST_F(ParticleEmitterTest, StoppedEmitterIgnoresEmit) {
  script_random_values({SENTINEL});
  ParticleEmitter emitter = make_emitter(0.02f, 1.0f, 0.0f, 90.0f);
  emitter.stopped = true;
  emitter.emit(5);
  EXPECT_TRUE(emitter.particles.empty());
  EXPECT_EQ(random_draw(), SENTINEL);
}

// Stopping lets the living run out; the dead stay in the list, unmoved, until clear.
TEST_F(ParticleEmitterTest, StoppedParticlesStayDeadUntilClear) {
  script_random_values({0, 0, 0, 0});
  ParticleEmitter emitter = make_emitter(1.0f / 32, 1.0f, 0.0f, 0.0f);
  emitter.emit(2);
  emitter.particles[1].life = 0.5f;  // runs out first
  emitter.stopped = true;
  for (int frame = 0; frame < 32; ++frame) emitter.update(60.0f);
  EXPECT_FALSE(emitter.particles[1].alive);
  EXPECT_TRUE(emitter.particles[0].alive);
  const float dead_y = emitter.particles[1].position.y;
  for (int frame = 0; frame < 100; ++frame) emitter.update(60.0f);
  ASSERT_EQ(emitter.particles.size(), 2u);
  EXPECT_FALSE(emitter.particles[0].alive);
  EXPECT_FALSE(emitter.particles[1].alive);
  EXPECT_EQ(emitter.particles[1].position.y, dead_y);
  emitter.clear();
  EXPECT_TRUE(emitter.particles.empty());
}

}  // namespace
