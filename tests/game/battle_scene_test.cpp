// The battle frame's own rules: the wall-gate fades, the burning castles, the
// survival clock and its decision, and what a frame runs while the briefing
// pauses the battle.
#include "game/battle_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/frame_timer.h"
#include "game/army.h"
#include "game/battle_outcome.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/mission_setup.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/weather.h"
#include "tests/support/gl_test.h"

namespace {

// ---- wall gates --------------------------------------------------------------------------

class GateFadeTest : public ::testing::Test {
 protected:
  void SetUp() override { frame_timer.fps = 60.0; }
};

TEST_F(GateFadeTest, AnOpenGateTurnsSeeThroughToAboutAThirdInSixTenthsOfASecond)
{
  GateFade gate;
  fade_down(gate);
  EXPECT_TRUE(gate.blending);
  EXPECT_NEAR(0.98f, gate.opacity, 1e-6);
  int frames = 1;
  while (gate.opacity > 0.3f && frames < 1000) {
    fade_down(gate);
    ++frames;
  }
  EXPECT_NEAR(35, frames, 1);  // 0.7 / (1.2 / 60) steps: about 0.6 seconds
  const float lowest = gate.opacity;
  fade_down(gate);
  EXPECT_FLOAT_EQ(lowest, gate.opacity) << "it stays at its lowest while the gate is open";
  EXPECT_TRUE(gate.blending);
}

TEST_F(GateFadeTest, AClosedGateTurnsOpaqueAgainAndStopsBlending)
{
  GateFade gate{0.29f, true};
  int frames = 0;
  while (gate.blending && frames < 1000) {
    fade_up(gate);
    ++frames;
  }
  EXPECT_NEAR(36, frames, 1);
  EXPECT_GE(gate.opacity, 1.0f);
  EXPECT_LT(gate.opacity, 1.02f) << "it may end slightly above 1";
  const float settled = gate.opacity;
  fade_up(gate);
  EXPECT_FLOAT_EQ(settled, gate.opacity);
  EXPECT_FALSE(gate.blending);
}

TEST_F(GateFadeTest, TheFadeFollowsTheFrameRate)
{
  const struct {
    double fps;
    float after_one_step;
  } cases[] = {{30.0, 0.96f}, {60.0, 0.98f}, {120.0, 0.99f}, {0.0, 1.0f}, {-5.0, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps);
    frame_timer.fps = c.fps;
    GateFade gate;
    fade_down(gate);
    EXPECT_NEAR(c.after_one_step, gate.opacity, 1e-6);
    EXPECT_TRUE(gate.blending);
    fade_up(gate);
    EXPECT_NEAR(1.0f, gate.opacity, 1e-5) << "one step back up undoes one step down";
  }
}

// ---- survival clock ----------------------------------------------------------------------

TEST(SurvivalClock, ShownAsMinutesAndTwoDigitSeconds)
{
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{300, "5:00"}, {299, "4:59"}, {70, "1:10"}, {69, "1:09"}, {9, "0:09"}, {0, "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, survival_clock_text(c.seconds)) << c.seconds;
}

TEST(SurvivalClock, RunningOutWinsTheSurvivalLevelOnly)
{
  const struct {
    const char* name;
    int level;
    int clock;
    GameResult before;
    GameResult after;
  } cases[] = {
      {"clock out on level 4", 4, 0, RESULT_RUNNING, RESULT_WON},
      {"clock out after the castle fell", 4, 0, RESULT_LOST, RESULT_WON},
      {"clock below zero", 4, -1, RESULT_RUNNING, RESULT_WON},
      {"one second left", 4, 1, RESULT_RUNNING, RESULT_RUNNING},
      {"one second left, castle fallen", 4, 1, RESULT_LOST, RESULT_LOST},
      {"another level", 3, 0, RESULT_RUNNING, RESULT_RUNNING},
      {"another level after a defeat", 5, 0, RESULT_LOST, RESULT_LOST},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    current_level = c.level;
    survival_clock = c.clock;
    game_result = c.before;
    fade_out_speed = 0.05f;
    decide_survival_level();
    EXPECT_EQ(c.after, game_result);
    EXPECT_FLOAT_EQ(c.after == c.before ? 0.05f : 0.005f, fade_out_speed);
  }
}

// ---- burning castles ---------------------------------------------------------------------

class CastleFireTest : public test_support::GlTest {
 protected:
  CastleFireTest() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    frame_timer.fps = 60.0;
    player_castle_model.clear();
    enemy_castle_model.clear();
    player_side = SideState{};
    enemy_side = SideState{};
  }
};

// The two members share one behaviour, each with its own side, model and emitters.
struct CastleCase {
  const char* name;
  std::function<void()> draw;
  SideState* side;
  Model* model;
  CastleFire* record;
};
const CastleCase CASTLES[] = {
    {"player", draw_player_castle_fire, &player_side, &player_castle_model, &player_castle_fire},
    {"enemy", draw_enemy_castle_fire, &enemy_side, &enemy_castle_model, &enemy_castle_fire},
};

TEST_F(CastleFireTest, BurnsBelowAThirdHarderBelowAQuarterAndStopsWhenLiftedAgain)
{
  for (const CastleCase& c : CASTLES) {
    SCOPED_TRACE(c.name);
    c.side->castle_hp_max = 10000;
    c.side->castle_hp = 3333;
    c.draw();
    ASSERT_TRUE(c.record->smoke && c.record->fire) << "made on the first call";
    EXPECT_FALSE(c.record->burning) << "a third of 10000 is 3333";

    c.side->castle_hp = 3332;
    c.draw();
    ASSERT_TRUE(c.record->burning);
    const ParticleEmitter& smoke = *c.record->smoke;
    const ParticleEmitter& fire = *c.record->fire;
    EXPECT_EQ(30u, smoke.particles.size());
    EXPECT_EQ(30u, fire.particles.size());
    EXPECT_FLOAT_EQ(0.8f, smoke.life);
    EXPECT_FLOAT_EQ(40.0f, smoke.spread);
    EXPECT_FLOAT_EQ(0.5f, fire.life);
    EXPECT_FLOAT_EQ(30.0f, fire.spread);
    EXPECT_FLOAT_EQ(0.01f, smoke.step);
    EXPECT_FLOAT_EQ(0.6f, smoke.particle_width);
    EXPECT_EQ(static_cast<GLenum>(GL_ZERO), smoke.blend_src);
    EXPECT_EQ(static_cast<GLenum>(GL_ONE_MINUS_SRC_COLOR), smoke.blend_dst);
    EXPECT_EQ(static_cast<GLenum>(GL_SRC_ALPHA), fire.blend_src) << "the fire keeps additive blending";
    EXPECT_EQ(static_cast<GLenum>(GL_ONE), fire.blend_dst);

    c.side->castle_hp = 2500;  // a quarter: not yet the bigger fire
    c.draw();
    EXPECT_FLOAT_EQ(0.8f, smoke.life);
    c.side->castle_hp = 2499;
    c.draw();
    EXPECT_FLOAT_EQ(1.0f, smoke.life);
    EXPECT_FLOAT_EQ(0.7f, fire.life);
    EXPECT_EQ(30u, smoke.particles.size()) << "burning on, not started again";

    c.side->castle_hp = 3333;  // regeneration lifted it back to a third
    c.draw();
    EXPECT_FALSE(c.record->burning);

    c.side->castle_hp = 1000;  // burns again: started afresh
    c.draw();
    EXPECT_TRUE(c.record->burning);
    EXPECT_EQ(30u, smoke.particles.size());
    EXPECT_FLOAT_EQ(1.0f, smoke.life) << "below a quarter the bigger fire follows the start at once";
  }
}

TEST_F(CastleFireTest, BurnsAtTheFirePointOrAtTheOriginWithoutOne)
{
  for (const CastleCase& c : CASTLES) {
    SCOPED_TRACE(c.name);
    c.side->castle_hp_max = 9000;
    c.side->castle_hp = 100;
    c.record->burning = 0;
    c.draw();
    EXPECT_FLOAT_EQ(-0.3f, c.record->smoke->spawn_position.x);
    EXPECT_FLOAT_EQ(0.0f, c.record->smoke->spawn_position.y);
    EXPECT_FLOAT_EQ(0.0f, c.record->fire->spawn_position.z);

    ModelPoint point;
    point.name = "POINT_OHEN";
    point.position = Vector3(1.0f, 2.0f, 3.0f);
    c.model->points.push_back(point);
    c.record->burning = 0;
    c.draw();
    for (const ParticleEmitter* emitter : {c.record->smoke.get(), c.record->fire.get()}) {
      EXPECT_FLOAT_EQ(0.7f, emitter->spawn_position.x);
      EXPECT_FLOAT_EQ(2.0f, emitter->spawn_position.y);
      EXPECT_FLOAT_EQ(3.0f, emitter->spawn_position.z);
    }
  }
}

TEST_F(CastleFireTest, TheTwoCastlesBurnApart)
{
  player_side.castle_hp_max = enemy_side.castle_hp_max = 10000;
  player_side.castle_hp = 100;
  enemy_side.castle_hp = 10000;
  draw_player_castle_fire();
  draw_enemy_castle_fire();
  EXPECT_TRUE(player_castle_fire.burning);
  EXPECT_FALSE(enemy_castle_fire.burning);
  EXPECT_NE(player_castle_fire.smoke.get(), enemy_castle_fire.smoke.get());
}

// ---- one frame while paused and while running ----------------------------------------------

class BattleFrameTest : public test_support::GlTest {
 protected:
  BattleFrameTest() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    frame_timer.fps = 60.0;
    current_level = 0;
    player_side = SideState{};
    enemy_side = SideState{};
    player_side.castle_hp = player_side.castle_hp_max = 6000;
    enemy_side.castle_hp = enemy_side.castle_hp_max = 6000;
    game_result = RESULT_RUNNING;
    fade_mode = 0;
    fade_target = 0;
    player_gate_fade = GateFade{0.5f, true};
    enemy_gate_fade = GateFade{0.5f, true};
    player_army.clear();
    enemy_army.clear();
  }
};

TEST_F(BattleFrameTest, ThePauseStopsTheFogFadeButNotTheGatesOrTheDecision)
{
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    game_paused = paused;
    fog_cleared = 0;
    fog_wanted = 0;
    player_gate_fade = GateFade{0.5f, true};
    game_result = RESULT_RUNNING;
    fade_mode = 0;
    enemy_side.castle_hp = -1;
    render_battle();
    EXPECT_EQ(paused ? 0 : 1, fog_cleared) << "clear weather ends a fog fade-out at once";
    EXPECT_NEAR(0.52f, player_gate_fade.opacity, 1e-6) << "no unit near: the gate closes";
    EXPECT_EQ(RESULT_WON, game_result);
    EXPECT_EQ(1, fade_mode) << "the decision picture starts the fade to the statistics";
    EXPECT_EQ(1, fade_target);
  }
}

TEST_F(BattleFrameTest, TheSurvivalClockDecidesInTheFrameAlsoAfterTheCastleFell)
{
  outline_font.create(nullptr);  // the clock's font, made as the game makes it while loading
  current_level = 4;
  survival_clock = 1;
  player_side.castle_hp = -5;
  render_battle();
  EXPECT_EQ(RESULT_LOST, game_result);
  survival_clock = 0;
  render_battle();
  EXPECT_EQ(RESULT_WON, game_result);
  EXPECT_FLOAT_EQ(0.005f, fade_out_speed);
  EXPECT_EQ(1, fade_target);
}

TEST_F(BattleFrameTest, NoDecisionNoFade)
{
  game_paused = false;
  render_battle();
  EXPECT_EQ(RESULT_RUNNING, game_result);
  EXPECT_EQ(0, fade_mode);
}

TEST_F(BattleFrameTest, AWallOfHeightZeroStillFades)
{
  player_side.wall_height = 0.0f;
  enemy_side.wall_height = 0.0f;
  enemy_gate_fade = GateFade{1.0f, false};
  render_battle();
  EXPECT_NEAR(0.52f, player_gate_fade.opacity, 1e-6);
  EXPECT_FALSE(enemy_gate_fade.blending);
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

}  // namespace
