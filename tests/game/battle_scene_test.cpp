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
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/weather.h"
#include "tests/game/picture_names.h"
#include "tests/game/scene_test_helpers.h"
#include "tests/support/gl_test.h"

namespace {

// ---- wall gates --------------------------------------------------------------------------

class GateFadeTest : public ::testing::Test {
 protected:
  // The gate fade's step is 1.2 divided by the frame rate, so pinning 60 fps makes each call move
  // the opacity by 0.02; frame_timer is global, so every later test also starts from this value.
  void SetUp() override { frame_timer.fps = 60.0; }
};

TEST_F(GateFadeTest, AnOpenGateTurnsSeeThroughToAboutAThirdInSixTenthsOfASecond) {
  GateFade gate;
  // A fresh GateFade starts opaque; the first step down turns blending on and takes the opacity
  // from 1.0 to 0.98.
  fade_down(gate);
  EXPECT_TRUE(gate.blending);
  EXPECT_NEAR(0.98f, gate.opacity, 1e-6);
  int frames = 1;
  // The bound of 1000 ends the loop even if the opacity never falls to 0.3.
  while (gate.opacity > 0.3f && frames < 1000) {
    fade_down(gate);
    ++frames;
  }
  EXPECT_NEAR(35, frames, 1);  // 0.7 / (1.2 / 60) steps: about 0.6 seconds
  // The next call must leave the opacity where the loop stopped, so fade_down holds a floor rather
  // than falling on toward zero.
  const float lowest = gate.opacity;
  fade_down(gate);
  EXPECT_FLOAT_EQ(lowest, gate.opacity) << "it stays at its lowest while the gate is open";
  EXPECT_TRUE(gate.blending);
}

TEST_F(GateFadeTest, AClosedGateTurnsOpaqueAgainAndStopsBlending) {
  // From 0.29 at 0.02 a frame, 36 steps are needed: 35 reach 0.99, and the 36th reaches about
  // 1.01. That is why the end may sit slightly above 1.
  GateFade gate{0.29f, true};
  int frames = 0;
  // The loop ends on blending turning off, the signal that the fade-up has finished.
  while (gate.blending && frames < 1000) {
    fade_up(gate);
    ++frames;
  }
  EXPECT_NEAR(36, frames, 1);
  EXPECT_GE(gate.opacity, 1.0f);
  EXPECT_LT(gate.opacity, 1.02f) << "it may end slightly above 1";
  // Once settled, a further fade_up changes neither the opacity nor blending.
  const float settled = gate.opacity;
  fade_up(gate);
  EXPECT_FLOAT_EQ(settled, gate.opacity);
  EXPECT_FALSE(gate.blending);
}

TEST_F(GateFadeTest, TheFadeFollowsTheFrameRate) {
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
    // Stepping back up by the same size restores 1.0, so both directions use one step length.
    fade_up(gate);
    EXPECT_NEAR(1.0f, gate.opacity, 1e-5) << "one step back up undoes one step down";
  }
}

// ---- survival clock ----------------------------------------------------------------------

TEST(SurvivalClock, ShownAsMinutesAndTwoDigitSeconds) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{300, "5:00"}, {299, "4:59"}, {70, "1:10"}, {69, "1:09"}, {9, "0:09"}, {0, "0:00"}};
  // Seconds are padded to two digits, so 69 shows as "1:09" and 9 as "0:09".
  for (const auto& c : cases) EXPECT_EQ(c.text, survival_clock_text(c.seconds)) << c.seconds;
}

TEST(SurvivalClock, RunningOutWinsTheSurvivalLevelOnly) {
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
    // Each case resets the speed to 0.05, so a drop to 0.005 shows that decide_survival_level
    // changed the result in that call.
    fade_out_speed = 0.05f;
    decide_survival_level();
    EXPECT_EQ(c.after, game_result);
    // The speed changes exactly when the result does. On level 4 with the clock at zero or below,
    // even a LOST turns into WON.
    EXPECT_FLOAT_EQ(c.after == c.before ? 0.05f : 0.005f, fade_out_speed);
  }
}

// ---- burning castles ---------------------------------------------------------------------

class CastleFireTest : public test_support::GlTest {
 protected:
  CastleFireTest() : GlTest(64, 64) {}
  // The models are cleared so the fires find no fire point and use their default spot. Both sides
  // are reset so each case starts with no maximum or hit points left over.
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

TEST_F(CastleFireTest, BurnsBelowAThirdHarderBelowAQuarterAndStopsWhenLiftedAgain) {
  for (const CastleCase& c : CASTLES) {
    SCOPED_TRACE(c.name);
    c.side->castle_hp_max = 10000;
    // In integer division 10000 / 3 is 3333, so 3333 is not below a third and must not burn, while
    // 3332 does.
    c.side->castle_hp = 3333;
    c.draw();
    // Both emitters are made on the first draw even when the castle is not burning, so later
    // dereferences of smoke and fire are valid.
    ASSERT_TRUE(c.record->smoke && c.record->fire) << "made on the first call";
    EXPECT_FALSE(c.record->burning) << "a third of 10000 is 3333";

    c.side->castle_hp = 3332;
    c.draw();
    ASSERT_TRUE(c.record->burning);
    const ParticleEmitter& smoke = *c.record->smoke;
    const ParticleEmitter& fire = *c.record->fire;
    // Starting the fire fills each emitter with 30 particles.
    EXPECT_EQ(30u, smoke.particles.size());
    EXPECT_EQ(30u, fire.particles.size());
    EXPECT_FLOAT_EQ(0.8f, smoke.life);
    EXPECT_FLOAT_EQ(40.0f, smoke.spread);
    EXPECT_FLOAT_EQ(0.5f, fire.life);
    EXPECT_FLOAT_EQ(30.0f, fire.spread);
    EXPECT_FLOAT_EQ(0.01f, smoke.step);
    EXPECT_FLOAT_EQ(0.6f, smoke.particle_width);
    // The smoke blends with GL_ZERO and GL_ONE_MINUS_SRC_COLOR, so it darkens what lies behind it
    // instead of adding light as the fire does.
    EXPECT_EQ(static_cast<GLenum>(GL_ZERO), smoke.blend_src);
    EXPECT_EQ(static_cast<GLenum>(GL_ONE_MINUS_SRC_COLOR), smoke.blend_dst);
    EXPECT_EQ(static_cast<GLenum>(GL_SRC_ALPHA), fire.blend_src) << "the fire keeps additive blending";
    EXPECT_EQ(static_cast<GLenum>(GL_ONE), fire.blend_dst);

    // 2500 is exactly a quarter and still gives the smaller fire. 2499 switches the smoke life
    // from 0.8 to 1.0 and the fire life from 0.5 to 0.7.
    c.side->castle_hp = 2500;  // a quarter: not yet the bigger fire
    c.draw();
    EXPECT_FLOAT_EQ(0.8f, smoke.life);
    c.side->castle_hp = 2499;
    c.draw();
    EXPECT_FLOAT_EQ(1.0f, smoke.life);
    EXPECT_FLOAT_EQ(0.7f, fire.life);
    // Crossing into the bigger fire only changes the lifetimes; the 30 particles are not refilled.
    EXPECT_EQ(30u, smoke.particles.size()) << "burning on, not started again";

    c.side->castle_hp = 3333;  // regeneration lifted it back to a third
    c.draw();
    EXPECT_FALSE(c.record->burning);

    // Falling straight from 3333 to 1000 restarts the fire and applies the below-a-quarter
    // lifetimes in the same call.
    c.side->castle_hp = 1000;  // burns again: started afresh
    c.draw();
    EXPECT_TRUE(c.record->burning);
    EXPECT_EQ(30u, smoke.particles.size());
    EXPECT_FLOAT_EQ(1.0f, smoke.life) << "below a quarter the bigger fire follows the start at once";
  }
}

TEST_F(CastleFireTest, BurnsAtTheFirePointOrAtTheOriginWithoutOne) {
  for (const CastleCase& c : CASTLES) {
    SCOPED_TRACE(c.name);
    c.side->castle_hp_max = 9000;
    c.side->castle_hp = 100;
    // Burning is cleared so the draw starts the fire afresh, which is where the test reads the
    // spawn position.
    c.record->burning = 0;
    c.draw();
    // With no fire point, the smoke spawns 0.3 left of the model's origin.
    EXPECT_FLOAT_EQ(-0.3f, c.record->smoke->spawn_position.x);
    EXPECT_FLOAT_EQ(0.0f, c.record->smoke->spawn_position.y);
    EXPECT_FLOAT_EQ(0.0f, c.record->fire->spawn_position.z);

    // The point's x is moved 0.3 left, just as the origin is: 1.0 - 0.3 gives 0.7. Its y and z are
    // used as given, for both emitters.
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

TEST_F(CastleFireTest, TheTwoCastlesBurnApart) {
  player_side.castle_hp_max = enemy_side.castle_hp_max = 10000;
  player_side.castle_hp = 100;
  enemy_side.castle_hp = 10000;
  draw_player_castle_fire();
  draw_enemy_castle_fire();
  EXPECT_TRUE(player_castle_fire.burning);
  EXPECT_FALSE(enemy_castle_fire.burning);
  // Each castle has its own emitters, so one burning castle does not light the other.
  EXPECT_NE(player_castle_fire.smoke.get(), enemy_castle_fire.smoke.get());
}

// ---- where the player's castle stands ---------------------------------------------------

// The player's castle as one lit wall in its model's z-y plane, which the
// castle's turn shows face on along the battle axis: x -5.75 to -3.0 and y 0
// to 3 where it stands at -4.9. The view spans x -7 to -1 and y -1 to 4.
// The opponent's stones hit the castle in the box that the modelview of the
// drawn castle places, so both the picture and the hits show where it stands.
class CastlePlaceTest : public test_support::GlTest {
 protected:
  CastlePlaceTest() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    frame_timer.fps = 60.0;
    player_side = SideState{};
    enemy_side = SideState{};
    player_side.castle_hp = player_side.castle_hp_max = 10000;
    enemy_side.castle_hp = enemy_side.castle_hp_max = 10000;
    // At workshop level 1 an opponent's stone takes 100 off a castle, so a single hit leaves 9900
    // of 10000.
    enemy_side.workshop_level = 1;
    catapult_stones.reset();
    player_castle_model.clear();
    enemy_castle_model.clear();
    MeshObject wall;
    wall.vertices = {Vector3(0.0f, 0.0f, -0.75f), Vector3(0.0f, 0.0f, 2.0f), Vector3(0.0f, 3.0f, 2.0f),
                     Vector3(0.0f, 0.0f, -0.75f), Vector3(0.0f, 3.0f, 2.0f), Vector3(0.0f, 3.0f, -0.75f)};
    wall.vertex_count = 6;
    player_castle_model.objects.push_back(wall);
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 64 pixels span 6 units of x, and the middle row 32 lies at y 1.5, well inside the 3-high
    // wall.
    glOrtho(-7.0, -1.0, -1.0, 4.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHT0);  // white, from the viewer
    glClearColor(0, 0, 0, 1);
  }
  void TearDown() override {
    catapult_stones.reset();
    player_castle_model.clear();
    current_level = 0;
    GlTest::TearDown();
  }
  // Whether the castle covers world x at mid height.
  bool castle_at(float x) const { return gl->read_pixel(static_cast<int>((x + 7.0f) / 6.0f * 64.0f), 32).r > 0; }
};

TEST_F(CastlePlaceTest, FromLevelSixOnThePlayersCastleStandsFourTenthsFurtherLeft) {
  if (!ready()) return;
  // Set back by 0.4 the castle spans -6.15 to -3.4.
  constexpr float ONLY_IN_PLACE = -3.2f;
  constexpr float ONLY_SET_BACK = -5.95f;
  const struct {
    int level;
    bool set_back;
  } cases[] = {{0, false}, {5, false}, {6, true}, {7, true}, {11, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    current_level = c.level;
    catapult_stones.reset();
    player_side.castle_hp = 10000;
    // Both stones belong to the opponent (side 1) and start 0.15 left of a probe at mid height.
    // Only the one inside the castle's current place should hit.
    for (float x : {ONLY_IN_PLACE, ONLY_SET_BACK}) catapult_stones.spawn(9, Vector3(x - 0.15f, 0.85f, -1.5f), 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // draw_castles both draws the castle and resolves stone hits against the place it draws it at.
    draw_castles();
    EXPECT_TRUE(castle_at(-4.5f)) << "drawn where both places overlap";
    EXPECT_EQ(!c.set_back, castle_at(ONLY_IN_PLACE));
    EXPECT_EQ(c.set_back, castle_at(ONLY_SET_BACK));
    EXPECT_EQ(9900, player_side.castle_hp) << "one stone hit";
    // The stone that missed stays in flight. Its x tells which of the two places the castle took
    // this frame.
    ASSERT_EQ(1u, catapult_stones.stones.size());
    EXPECT_FLOAT_EQ((c.set_back ? ONLY_IN_PLACE : ONLY_SET_BACK) - 0.15f, catapult_stones.stones[0].position.x)
        << "the stone that missed";
  }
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
    // Half-faded gates with blending on let one frame's fade step show as a move to 0.52.
    player_gate_fade = GateFade{0.5f, true};
    enemy_gate_fade = GateFade{0.5f, true};
    player_army.clear();
    enemy_army.clear();
  }
};

TEST_F(BattleFrameTest, ThePauseStopsTheFogFadeButNotTheGatesOrTheDecision) {
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    game_paused = paused;
    fog_cleared = 0;
    fog_wanted = 0;
    player_gate_fade = GateFade{0.5f, true};
    enemy_gate_fade = GateFade{0.5f, true};
    game_result = RESULT_RUNNING;
    fade_mode = 0;
    // The opponent's castle below zero makes this frame decide a win.
    enemy_side.castle_hp = -1;
    render_battle();
    // The fog step runs only while the battle is not paused.
    EXPECT_EQ(paused ? 0 : 1, fog_cleared) << "clear weather ends a fog fade-out at once";
    // The gates and the decision run even while paused: 0.5 plus one 0.02 step gives 0.52.
    EXPECT_NEAR(0.52f, player_gate_fade.opacity, 1e-6) << "no unit near: the gate closes";
    EXPECT_NEAR(0.52f, enemy_gate_fade.opacity, 1e-6) << "no unit near: the gate closes";
    EXPECT_EQ(RESULT_WON, game_result);
    EXPECT_EQ(1, fade_mode) << "the decision picture starts the fade to the statistics";
    EXPECT_EQ(1, fade_target);
  }
}

TEST_F(BattleFrameTest, TheSurvivalClockDecidesInTheFrameAlsoAfterTheCastleFell) {
  // The frame draws the survival clock on level 4 with this font, so the font must exist before
  // render_battle runs.
  outline_font.create(nullptr);  // the clock's font, made as the game makes it while loading
  current_level = 4;
  survival_clock = 1;
  // With a second left, the fallen castle decides the frame as lost. At zero the clock overrides
  // that loss with a win.
  player_side.castle_hp = -5;
  render_battle();
  EXPECT_EQ(RESULT_LOST, game_result);
  survival_clock = 0;
  render_battle();
  EXPECT_EQ(RESULT_WON, game_result);
  EXPECT_FLOAT_EQ(0.005f, fade_out_speed);
  EXPECT_EQ(1, fade_target);
}

TEST_F(BattleFrameTest, AWonBattleShowsTheVictoryCaptionAndALostOneTheDefeatCaption) {
  if (!ready()) return;
  // screen_width and screen_height are globals, saved here and restored after the loop so later
  // tests keep their size.
  const int width = screen_width, height = screen_height;
  screen_width = screen_height = 64;
  glViewport(0, 0, 64, 64);
  // Solid textures stand in for the caption pictures, so the caption's colour is known; take_back
  // at the end undoes the stores.
  picture_names::store(tex_victory_caption, "victory", scene_test::solid_texture(0, 255, 0));
  picture_names::store(tex_defeat_caption, "defeat", scene_test::solid_texture(255, 0, 0));
  const struct {
    const char* name;
    int player_castle;
    int enemy_castle;
    test_support::Rgb caption;  // additive at alpha 0.9 over black
  } cases[] = {
      {"won", 6000, -1, {0, 229, 0}},
      {"lost", -1, 6000, {229, 0, 0}},
      {"running", 6000, 6000, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game_result = RESULT_RUNNING;
    player_side.castle_hp = c.player_castle;
    enemy_side.castle_hp = c.enemy_castle;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    render_battle();
    // The caption's rectangle (170, 140, 300, 100) of 640 x 480 is x 17 to 47, y 19 to 32 here.
    const test_support::Rgb centre = gl->read_pixel(32, 25);
    EXPECT_NEAR(c.caption.r, centre.r, 2);
    EXPECT_NEAR(c.caption.g, centre.g, 2);
    EXPECT_NEAR(c.caption.b, centre.b, 2);
  }
  picture_names::take_back();
  screen_width = width;
  screen_height = height;
}

TEST_F(BattleFrameTest, NoDecisionNoFade) {
  game_paused = false;
  render_battle();
  // Both castles stand at 6000, so the frame reaches no result and starts no fade.
  EXPECT_EQ(RESULT_RUNNING, game_result);
  EXPECT_EQ(0, fade_mode);
}

TEST_F(BattleFrameTest, AWallOfHeightZeroStillFades) {
  player_side.wall_height = 0.0f;
  enemy_side.wall_height = 0.0f;
  // The opponent's gate starts settled and opaque. The frame must keep it so, while the player's
  // blending gate still steps from 0.5 to 0.52.
  enemy_gate_fade = GateFade{1.0f, false};
  render_battle();
  EXPECT_NEAR(0.52f, player_gate_fade.opacity, 1e-6);
  EXPECT_FALSE(enemy_gate_fade.blending);
  // Drawing walls of zero height must raise no GL error.
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

}  // namespace
