// Fireballs: the launch with its trail emitter, flight, the wall and castle
// tests with their one-time damage, the burst that burns out to state 0, and
// the fireball that stays exploding once the wall it hit is low.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "game/game_globals.h"
#include "game/missiles.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "tests/support/gl_test.h"

namespace {

class FireballTest : public ::testing::Test {
 protected:
  // Both castles start at 10000 so castle damage can be read off. The empty random script and
  // fixed seed make the particle emitters repeatable.
  void SetUp() override {
    player_side = SideState{};
    enemy_side = SideState{};
    player_side.castle_hp = 10000;
    enemy_side.castle_hp = 10000;
    fireballs.clear();
    frame_timer.fps = 60.0;
    script_random_values({});
    seed_random(7);
  }
  void TearDown() override { fireballs.clear(); }

  // The per-frame order of the battle scene: the player's fireballs against
  // the opponent, then the opponent's against the player.
  static void check_both() {
    // The last argument picks the caster whose fireballs are tested, so each fireball meets only
    // its opponent's wall and castle. From the hit table: a centre of 1.8 + 0.25 = 2.05 reaches
    // the wall at 2.0, while 1.95 falls short.
    fireballs.check_hits(2.0f, 4.5f, &enemy_side, 0);
    fireballs.check_hits(-2.0f, -4.5f, &player_side, 1);
  }
  // n frames of the burst (the draw advances the emitters) and the hit tests.
  static void run_frames(int n) {
    for (int frame = 0; frame < n; ++frame) {
      // Advances the emitters directly, as drawing would, so no GL context is needed.
      for (Fireball& fireball : fireballs.fireballs) fireball.emitter.update(60.0f);
      check_both();
    }
  }
  static Fireball& only() { return fireballs.fireballs.at(0); }
};

TEST_F(FireballTest, ALaunchStartsATrailPointingBackwards) {
  // The player's fireball flies towards +x and its trail points backwards at -90 degrees; the
  // opponent's flies towards -x and its trail is at 90 degrees.
  fireballs.launch(11, Vector3(-3.9f, 1.5f, -1.0f), Vector3(0.05f, 0, 0), 0.5f, 0);
  fireballs.launch(11, Vector3(3.9f, 1.0f, -1.0f), Vector3(-0.05f, 0, 0), 0.5f, 1);
  ASSERT_EQ(2u, fireballs.fireballs.size());
  const Fireball& mine = fireballs.fireballs[0];
  const Fireball& theirs = fireballs.fireballs[1];
  EXPECT_EQ(1, mine.state);
  EXPECT_FALSE(mine.hit_applied);
  EXPECT_EQ(60u, mine.emitter.particles.size());
  EXPECT_FALSE(mine.emitter.stopped);
  EXPECT_EQ(11u, mine.emitter.texture);
  EXPECT_NEAR(0.1f, mine.emitter.spawn_position.x, 1e-6);
  EXPECT_FLOAT_EQ(1.5f, mine.emitter.spawn_position.y);
  EXPECT_FLOAT_EQ(-90.0f, mine.emitter.angle);
  EXPECT_FLOAT_EQ(1.2f, mine.emitter.life);
  EXPECT_NEAR(-0.1f, theirs.emitter.spawn_position.x, 1e-6);
  EXPECT_FLOAT_EQ(90.0f, theirs.emitter.angle);
}

TEST_F(FireballTest, AFireballFliesThreeUnitsASecondUntilItHitsSomething) {
  for (double fps : {30.0, 60.0, 120.0}) {
    fireballs.clear();
    fireballs.launch(0, Vector3(-4.0f, 1.0f, -1.0f), Vector3(0.05f, 0, 0), 0.5f, 0);
    // fps frames at fps make one second, so every rate should carry the fireball from -4 to -1.
    for (int frame = 0; frame < static_cast<int>(fps); ++frame) {
      fireballs.move(static_cast<float>(fps));
      check_both();
    }
    EXPECT_EQ(1, only().state) << fps;
    EXPECT_NEAR(-1.0f, only().position.x, 1e-3) << fps;
  }
  fireballs.move(0.0f);
  EXPECT_NEAR(-1.0f, only().position.x, 1e-3) << "a frame rate of 0 moves nothing";
}

struct HitCase {
  const char* what;
  int side;    // the fireball's caster
  float x;     // the fireball's x; its centre is x + 0.25
  float wall;  // the target's wall
  int state;   // after one frame of hit tests
  float wall_after;
  int castle_after;
};

TEST_F(FireballTest, AFireballExplodesOnAWallAboveOneAndAHalfElseOnTheCastle) {
  const HitCase cases[] = {
      {"short of the wall", 0, 1.7f, 3.0f, 1, 3.0f, 10000},
      {"at a high wall", 0, 1.8f, 3.0f, 2, 2.0f, 10000},
      {"past a wall of exactly 1.5", 0, 1.8f, 1.5f, 1, 1.5f, 10000},
      {"at the castle behind a low wall", 0, 4.3f, 1.5f, 2, 1.5f, 10000 - 1300},
      {"the opponent's at the player's wall", 1, -2.3f, 2.0f, 2, 1.0f, 10000},
      {"the opponent's at the player's castle", 1, -4.8f, 0.0f, 2, 0.0f, 10000 - 1200},
  };
  for (const HitCase& c : cases) {
    // SetUp is called by hand because all the rows share one test.
    SetUp();
    // The mage counts differ by side, and the castle losses differ with them: 1300 with the
    // player's three mages and 1200 with the opponent's two.
    player_side.mage_count = 3;
    enemy_side.mage_count = 2;
    SideState& target = c.side == 0 ? enemy_side : player_side;
    const SideState& caster = c.side == 0 ? player_side : enemy_side;
    // Only a wall above 1.5 stops the fireball, and it loses 1.0 (3 becomes 2, 2 becomes 1). A
    // wall of exactly 1.5 lets it pass to the castle.
    player_side.wall_height = enemy_side.wall_height = c.wall;
    fireballs.launch(0, Vector3(c.x, 1.0f, -1.0f), Vector3(), 0.5f, c.side);
    check_both();
    EXPECT_EQ(c.state, only().state) << c.what;
    EXPECT_FLOAT_EQ(c.wall_after, target.wall_height) << c.what;
    EXPECT_EQ(c.castle_after, target.castle_hp) << c.what;
    EXPECT_FLOAT_EQ(c.wall, caster.wall_height) << c.what << ": the caster's own wall stands";
    EXPECT_EQ(10000, caster.castle_hp) << c.what << ": the caster's own castle is spared";
    EXPECT_EQ(c.state == 2, only().hit_applied) << c.what;
    // A second round of hit tests must change nothing, because hit_applied is already set.
    check_both();
    EXPECT_FLOAT_EQ(c.wall_after, target.wall_height) << c.what << ": the damage is dealt once";
    EXPECT_EQ(c.castle_after, target.castle_hp) << c.what << ": the damage is dealt once";
  }
}

TEST_F(FireballTest, TheExplosionIsOneBurstAllRound) {
  enemy_side.wall_height = 3.0f;
  fireballs.launch(0, Vector3(1.8f, 1.0f, -1.0f), Vector3(), 0.5f, 0);
  check_both();
  const ParticleEmitter& burst = only().emitter;
  EXPECT_TRUE(burst.stopped);
  EXPECT_EQ(100u, burst.particles.size());
  EXPECT_FLOAT_EQ(360.0f, burst.spread);
  EXPECT_FLOAT_EQ(0.5f, burst.life);
  check_both();
  // The burst is added once; the hit tests of a later frame do not add another 100 particles.
  EXPECT_EQ(100u, only().emitter.particles.size()) << "no second burst";
}

TEST_F(FireballTest, ABurstOnAHighWallBurnsOutToStateZero) {
  enemy_side.wall_height = 3.0f;
  fireballs.launch(0, Vector3(1.8f, 1.0f, -1.0f), Vector3(), 0.5f, 0);
  int frames = 0;
  // The 1000-frame limit ends the loop even if the state never reaches 0.
  while (only().state != 0 && frames < 1000) {
    run_frames(1);
    ++frames;
  }
  EXPECT_EQ(0, only().state);
  EXPECT_LT(frames, 200) << "the trail and the burst die within a few seconds";
  EXPECT_FLOAT_EQ(2.0f, enemy_side.wall_height);
  check_both();
  EXPECT_EQ(0, only().state) << "a finished fireball is left alone";
}

TEST_F(FireballTest, AFireballThatBroughtTheWallDownToOneAndAHalfStaysExploding) {
  // The hit takes 2.5 down to 1.5. The fireball then stays in state 2 with dead particles for as
  // long as the test runs, and only clear removes it.
  enemy_side.wall_height = 2.5f;
  fireballs.launch(0, Vector3(1.8f, 1.0f, -1.0f), Vector3(), 0.5f, 0);
  run_frames(1000);
  EXPECT_EQ(2, only().state);
  EXPECT_FLOAT_EQ(1.5f, enemy_side.wall_height);
  EXPECT_EQ(10000, enemy_side.castle_hp);
  bool any_alive = false;
  for (const Particle& particle : only().emitter.particles) any_alive = any_alive || particle.alive;
  EXPECT_FALSE(any_alive) << "its burst has burnt out and draws nothing";
  fireballs.clear();
  EXPECT_TRUE(fireballs.fireballs.empty());
}

class FireballDrawTest : public test_support::GlTest {
 protected:
  FireballDrawTest() : GlTest(64, 64) {}
  void TearDown() override {
    game_paused = false;
    fireballs.clear();
    GlTest::TearDown();
  }
};

TEST_F(FireballDrawTest, DrawingPlacesTheTrailAtTheFireballAndAdvancesItUnlessPaused) {
  // The test does nothing when no GL context could be made.
  if (!ready()) return;
  frame_timer.fps = 60.0;
  fireballs.clear();
  fireballs.launch(0, Vector3(-3.0f, 1.0f, -1.0f), Vector3(0.05f, 0, 0), 0.5f, 0);
  fireballs.launch(0, Vector3(-3.0f, 1.0f, -1.0f), Vector3(0.05f, 0, 0), 0.5f, 0);
  // A fireball in state 0 is not drawn, so its emitter keeps position 0.
  fireballs.fireballs[1].state = 0;
  const Vector3 first = fireballs.fireballs[0].emitter.particles[0].position;
  // Fog is switched on so the test can check that drawing leaves it enabled.
  glEnable(GL_FOG);
  game_paused = true;
  fireballs.draw();
  EXPECT_FLOAT_EQ(first.x, fireballs.fireballs[0].emitter.particles[0].position.x) << "paused: not advanced";
  EXPECT_FLOAT_EQ(-3.0f, fireballs.fireballs[0].emitter.position.x);
  game_paused = false;
  // Once unpaused, drawing moves the trail emitter to the fireball's new x of -2.0 and advances
  // its particles.
  fireballs.fireballs[0].position.x = -2.0f;
  fireballs.draw();
  EXPECT_NE(first.x, fireballs.fireballs[0].emitter.particles[0].position.x);
  EXPECT_FLOAT_EQ(-2.0f, fireballs.fireballs[0].emitter.position.x);
  EXPECT_FLOAT_EQ(0.0f, fireballs.fireballs[1].emitter.position.x) << "a finished fireball is not drawn";
  EXPECT_TRUE(glIsEnabled(GL_FOG));
}

}  // namespace
