// The battle as it is wired: the game's own frames of the battle screen
// (render_frame, which runs the battle scene in its order) with the two sides
// set apart. Each side's arrows, stones and fireballs fly at the other side's
// soldier, wall and castle; each side's soldier walks to the other side's wall
// and castle and opens the gates it comes near; a crate goes to the side whose
// soldier reaches it; each castle burns by its own hit points; and each side's
// castle, wall, soldier and slow marker is drawn at its own place. What the
// thrower owns stays as it was. The view is the battlefield from the front,
// x -7 to 7 and y -1 to 6, ten pixels a unit.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "game/army.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/battle_scene.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "game/weather.h"
#include "tests/game/scene_test_helpers.h"
#include "tests/game/screen_test_support.h"
#include "tests/game/side_records.h"

namespace {

constexpr int WIDTH = 140;
constexpr int HEIGHT = 70;
// Clear weather, no water plane, and the player's castle stands set back.
constexpr int LEVEL = 7;

// The soldiers of the tests, from the unit table with the sides' smithy levels 4 and 5.
constexpr int PLAYER_SOLDIER_HP = 700 + 100 * 4;  // a light soldier
constexpr int ENEMY_SOLDIER_HP = 900 + 140 * 5;   // a skeleton
constexpr float SOLDIER_SIZE = 0.9f;

// A castle as one wall across the battle axis (the castles stand turned by
// 90 degrees): the model's z from near_z to far_z, up to height.
MeshObject castle_wall(float near_z, float far_z, float height) {
  MeshObject wall;
  wall.vertices = {Vector3(0.0f, 0.0f, near_z), Vector3(0.0f, 0.0f, far_z),   Vector3(0.0f, height, far_z),
                   Vector3(0.0f, 0.0f, near_z), Vector3(0.0f, height, far_z), Vector3(0.0f, height, near_z)};
  wall.vertex_count = 6;
  return wall;
}

class BattleSides : public screen_test::ScreenTest {
 protected:
  BattleSides() : ScreenTest(WIDTH, HEIGHT) {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (!ready()) return;
    load_phase = 3;
    screen_state = SCREEN_BATTLE;
    last_drawn_screen = SCREEN_BATTLE;
    last_music_screen = SCREEN_BATTLE;  // the battle's track plays already
    current_level = LEVEL;
    game_paused = false;
    briefing_visible = false;
    game_result = RESULT_RUNNING;
    fade_mode = 0;
    fade_target = 0;
    weather = Weather();
    rain_count = 0;
    fog_wanted = 0;
    fog_density = 0.0f;
    lightning_flash = 0;
    bolt_active = 0;
    enemy_caustic = 0;
    protection_active = 0;
    strength_active = 0;
    forgetfulness_active = 0;
    research_acid = research_armour = research_church = research_fortification = false;
    camera_position = Vector3(0.0f, 0.0f, 0.0f);
    camera_rotation = Vector3(0.0f, 0.0f, 0.0f);
    // The castles differ in shape, so a castle drawn or hit with the other's model shows.
    player_castle_model.clear();
    enemy_castle_model.clear();
    player_castle_model.objects.push_back(castle_wall(-0.75f, 2.0f, 3.0f));
    enemy_castle_model.objects.push_back(castle_wall(-1.5f, 1.0f, 2.0f));
    reset_battle();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-7.0, 7.0, -1.0, 6.0, -20.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The game's depth test and battle light.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_AMBIENT, white);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
  }

  void TearDown() override {
    reset_battle();
    player_castle_model.clear();
    enemy_castle_model.clear();
    current_level = 0;
    lighting_enabled = true;
    ScreenTest::TearDown();
  }

  // Both sides set apart, nothing on the battlefield (no dust of earlier
  // impacts either), both gates shut.
  static void reset_battle() {
    side_records::set_apart();
    player_army.clear();
    enemy_army.clear();
    arrows.clear();
    catapult_stones.reset();
    fireballs.clear();
    impact_dust.particles.clear();
    bonus_crate.reset();
    message_log.clear();
    info_boxes.boxes.clear();
    player_gate_fade = GateFade{};
    enemy_gate_fade = GateFade{};
    player_castle_fire.burning = 0;
    enemy_castle_fire.burning = 0;
  }

  // A soldier of the side, a light one of the player's or a skeleton, at x.
  static Unit& add_soldier(int side, float x) {
    Army& army = side == 0 ? player_army : enemy_army;
    army.add_unit(side == 0 ? UNIT_LIGHT : UNIT_SKELETON);
    army.units.back().position.x = x;
    return army.units.back();
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) render_frame();
  }

  // The pixel at a point of the battlefield.
  test_support::Rgb at(float x, float y) const {
    return gl->read_pixel(static_cast<int>((x + 7.0f) * 10.0f), static_cast<int>((6.0f - y) * 10.0f));
  }
};

// ---- missiles ------------------------------------------------------------------------------

enum Missile { ARROW, STONE, FIREBALL };
enum Target { SOLDIER, WALL, CASTLE };

// Arrow damage of the shots, by side.
constexpr int ARROW_DAMAGE[2] = {111, 77};

struct Shot {
  const char* name;
  int thrower;
  Missile missile;
  Vector3 start;
  Target target;  // of the other side
  float target_wall;
  float after;  // the target's soldier hit points, wall or castle hit points after the hit
};

// The rules: an arrow takes its damage off a soldier and 0.01 off a wall
// above 0.5; a stone 300 x its side's workshop level (2 and 3) off a soldier,
// 0.3 off a wall and 100 x the level off a castle; a fireball 1 off a wall
// above 1.5, else 1000 + 100 x its side's mages (1 and 2) off the castle. A
// fireball starts 0.45 short of its wall or castle and flies 0.1 a frame.
// The castles stand at 7100 and 9600.
const Shot SHOTS[] = {
    {"player's arrow at the opponent's soldier", 0, ARROW, {-0.5f, 0.4f, -1.5f}, SOLDIER, 1.8f, ENEMY_SOLDIER_HP - 111},
    {"opponent's arrow at the player's soldier", 1, ARROW, {-0.1f, 0.5f, -1.5f}, SOLDIER, 2.5f, PLAYER_SOLDIER_HP - 77},
    {"player's arrow at the opponent's wall", 0, ARROW, {1.45f, 1.0f, -1.5f}, WALL, 1.8f, 1.79f},
    {"opponent's arrow at the player's wall", 1, ARROW, {-1.35f, 1.0f, -1.5f}, WALL, 2.5f, 2.49f},
    {"player's stone at the opponent's soldier", 0, STONE, {-0.3f, 0.1f, -1.5f}, SOLDIER, 1.8f, ENEMY_SOLDIER_HP - 600},
    {"opponent's stone at the player's soldier", 1, STONE, {0.0f, 0.1f, -1.5f}, SOLDIER, 2.5f, PLAYER_SOLDIER_HP - 900},
    {"player's stone at the opponent's wall", 0, STONE, {1.8f, 0.9f, -1.5f}, WALL, 1.8f, 1.5f},
    // Above the opponent's own wall height: it must meet the player's wall.
    {"opponent's stone at the player's wall", 1, STONE, {-2.1f, 1.6f, -1.5f}, WALL, 2.5f, 2.2f},
    {"player's stone at the opponent's castle", 0, STONE, {3.65f, 0.85f, -1.5f}, CASTLE, 1.8f, 9600 - 200},
    // Above the opponent's castle height: it must meet the player's castle.
    {"opponent's stone at the player's castle", 1, STONE, {-4.15f, 2.35f, -1.5f}, CASTLE, 2.5f, 7100 - 300},
    {"player's fireball at the opponent's wall", 0, FIREBALL, {1.3f, 1.0f, -1.0f}, WALL, 1.8f, 0.8f},
    {"opponent's fireball at the player's wall", 1, FIREBALL, {-1.8f, 1.0f, -1.0f}, WALL, 2.5f, 1.5f},
    // Over the target's wall, 1.5 high or lower, to its castle.
    {"player's fireball at the opponent's castle", 0, FIREBALL, {3.8f, 1.0f, -1.0f}, CASTLE, 1.2f, 9600 - 1100},
    {"opponent's fireball at the player's castle", 1, FIREBALL, {-4.3f, 1.0f, -1.0f}, CASTLE, 1.4f, 7100 - 1200},
};

void throw_missile(const Shot& s) {
  switch (s.missile) {
    case ARROW: arrows.spawn(0, s.start, s.thrower, ARROW_DAMAGE[s.thrower]); break;
    case STONE: catapult_stones.spawn(0, s.start, s.thrower); break;
    case FIREBALL:
      fireballs.launch(0, s.start, Vector3(s.thrower == 0 ? 0.1f : -0.1f, 0.0f, 0.0f), 0.5f, s.thrower);
      break;
  }
}

// Both soldiers stand in melee between the walls, where the shots at soldiers
// fly through both of them; the other shots pass far from them.
TEST_F(BattleSides, EachSidesMissilesHitTheOtherSideAndLeaveTheThrowersOwnAsTheyWere) {
  if (!ready()) return;
  for (const Shot& s : SHOTS) {
    SCOPED_TRACE(s.name);
    reset_battle();
    add_soldier(0, -0.45f);
    add_soldier(1, -0.45f);
    ASSERT_EQ(PLAYER_SOLDIER_HP, player_army.units[0].hp);
    ASSERT_EQ(ENEMY_SOLDIER_HP, enemy_army.units[0].hp);
    const int target_side = 1 - s.thrower;
    side_record(target_side).wall_height = s.target_wall;
    const SideState before[2] = {player_side, enemy_side};
    throw_missile(s);

    render_frame();
    if (s.missile == FIREBALL) {
      SCOPED_TRACE("still short of its target after the first frame");
      side_records::expect_record("player_side", before[0], player_side);
      side_records::expect_record("enemy_side", before[1], enemy_side);
    }
    frames(7);

    SideState expected[2] = {before[0], before[1]};
    int soldier_hp[2] = {PLAYER_SOLDIER_HP, ENEMY_SOLDIER_HP};
    switch (s.target) {
      case SOLDIER: soldier_hp[target_side] = static_cast<int>(s.after); break;
      case WALL: expected[target_side].wall_height = s.after; break;
      case CASTLE: expected[target_side].castle_hp = static_cast<int>(s.after); break;
    }
    side_records::expect_record("player_side", expected[0], player_side);
    side_records::expect_record("enemy_side", expected[1], enemy_side);
    EXPECT_EQ(soldier_hp[0], player_army.units[0].hp) << "the player's soldier";
    EXPECT_EQ(soldier_hp[1], enemy_army.units[0].hp) << "the opponent's soldier";
  }
}

// ---- soldiers and gates ----------------------------------------------------------------------

// A step of a frame at 60 fps: (walk speed + 3 per mage of the soldier's own
// side) x 0.05, halved while the side is slowed (the opponent is).
constexpr float PLAYER_STEP = (20 + 3 * 1) * 0.05f / 60.0f;
constexpr float ENEMY_STEP = (15 + 3 * 2) * 0.05f * 0.5f / 60.0f;

struct March {
  const char* name;
  int side;
  float start_x;
  int frames;
  float player_wall;
  float enemy_wall;
  float x_after;
  int state_after;
  bool player_gate_open;  // the wall at x = -2
  bool enemy_gate_open;   // the wall at x = 2
};

// A soldier stops where it touches the other side's standing wall (the
// player's at 2 - its size, the opponent's at -2 + 0.3) and steps on from
// there every frame; it passes a fallen wall, stands at the other side's
// castle line (4.1) and opens the gate of a wall within 1.5.
const March MARCHES[] = {
    {"player's soldier on its own half", 0, -2.9f, 3, 2.5f, 1.8f, -2.9f + 3 * PLAYER_STEP, UNIT_WALKING, true, false},
    {"opponent's soldier on its own half", 1, 2.6f, 3, 2.5f, 1.8f, 2.6f - 3 * ENEMY_STEP, UNIT_WALKING, false, true},
    {"player's soldier at the opponent's wall", 0, 1.0f, 10, 2.5f, 1.8f, 2.0f - SOLDIER_SIZE + PLAYER_STEP,
     UNIT_AT_WALL, false, true},
    {"opponent's soldier at the player's wall", 1, -1.6f, 16, 2.5f, 1.8f, -1.7f - ENEMY_STEP, UNIT_AT_WALL, true,
     false},
    {"player's soldier where the opponent's wall fell", 0, 1.0f, 10, 2.5f, 0.0f, 1.0f + 10 * PLAYER_STEP, UNIT_WALKING,
     false, true},
    {"opponent's soldier where the player's wall fell", 1, -1.6f, 16, 0.0f, 1.8f, -1.6f - 16 * ENEMY_STEP, UNIT_WALKING,
     true, false},
    {"player's soldier at the opponent's castle", 0, 3.3f, 3, 2.5f, 1.8f, 3.3f, UNIT_AT_CASTLE, false, true},
    {"opponent's soldier at the player's castle", 1, -4.2f, 3, 2.5f, 1.8f, -4.2f, UNIT_AT_CASTLE, true, false},
};

TEST_F(BattleSides, EachSidesSoldierWalksToTheOtherSidesWallAndCastleAndOpensTheGatesItComesNear) {
  if (!ready()) return;
  for (const March& m : MARCHES) {
    SCOPED_TRACE(m.name);
    reset_battle();
    player_side.wall_height = m.player_wall;
    enemy_side.wall_height = m.enemy_wall;
    const Unit& soldier = add_soldier(m.side, m.start_x);
    const SideState before[2] = {player_side, enemy_side};
    player_gate_fade = GateFade{0.6f, true};
    enemy_gate_fade = GateFade{0.6f, true};

    frames(m.frames);

    EXPECT_NEAR(m.x_after, soldier.position.x, 1e-4);
    EXPECT_EQ(m.state_after, soldier.state);
    EXPECT_EQ(m.player_gate_open, player_gate_fade.opacity < 0.6f) << player_gate_fade.opacity;
    EXPECT_EQ(m.enemy_gate_open, enemy_gate_fade.opacity < 0.6f) << enemy_gate_fade.opacity;
    side_records::expect_record("player_side", before[0], player_side);
    side_records::expect_record("enemy_side", before[1], enemy_side);
  }
}

// ---- the crate -----------------------------------------------------------------------------

TEST_F(BattleSides, ALandedCrateGoesToTheSideWhoseSoldierReachesIt) {
  if (!ready()) return;
  constexpr int GOLD_BONUS = 1000 + 500 * LEVEL;
  const struct {
    const char* name;
    int collector;
    int player_gold;
    int enemy_gold;
    const char* news;
    float red, green;
  } cases[] = {
      {"the player's soldier", 0, 1300 + GOLD_BONUS, 2100, "Ziskal jsi bonus + 4500 zlata", 0.0f, 1.0f},
      {"the opponent's soldier", 1, 1300, 2100 + GOLD_BONUS, "Nepritel ziskal bonus + 4500 zlata", 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_battle();
    add_soldier(c.collector, -0.45f);
    add_soldier(1 - c.collector, c.collector == 0 ? 5.0f : -5.0f);  // far behind its own wall
    bonus_crate.active = true;
    bonus_crate.state = CRATE_LANDED;
    bonus_crate.type = BONUS_GOLD;
    bonus_crate.position = Vector3(0.0f, 0.0f, -2.5f);
    SideState expected[2] = {player_side, enemy_side};
    expected[0].gold = c.player_gold;
    expected[1].gold = c.enemy_gold;

    render_frame();

    EXPECT_EQ(CRATE_COLLECTED, bonus_crate.state);
    side_records::expect_record("player_side", expected[0], player_side);
    side_records::expect_record("enemy_side", expected[1], enemy_side);
    ASSERT_EQ(1u, message_log.lines.size());
    EXPECT_EQ(c.news, message_log.lines[0].text);
    EXPECT_FLOAT_EQ(c.red, message_log.lines[0].r);
    EXPECT_FLOAT_EQ(c.green, message_log.lines[0].g);
  }
}

// ---- castles -------------------------------------------------------------------------------

// Below a third of its maximum a castle burns, below a quarter harder (its
// smoke lives 1 second instead of 0.8).
TEST_F(BattleSides, EachCastleBurnsByItsOwnHitPoints) {
  if (!ready()) return;
  player_side.castle_hp = 2400;  // of 9000: burning
  enemy_side.castle_hp = 2900;   // of 12000: burning harder
  render_frame();
  ASSERT_TRUE(player_castle_fire.burning);
  ASSERT_TRUE(enemy_castle_fire.burning);
  EXPECT_FLOAT_EQ(0.8f, player_castle_fire.smoke->life);
  EXPECT_FLOAT_EQ(1.0f, enemy_castle_fire.smoke->life);
}

// ---- what the frame shows --------------------------------------------------------------------

// Unlit (the lighting setting off), so that a wall shows white where it
// stands opaque and grey while its gate is open. Both sides are slowed: each
// soldier carries the blue slow marker. The player's soldier stands near its
// own wall and keeps that gate open; the opponent's stands above its castle.
TEST_F(BattleSides, EachSidesCastleWallSoldierAndSlowMarkerAreDrawnAtItsOwnPlace) {
  if (!ready()) return;
  lighting_enabled = false;
  player_side.speed_mode = -1;
  Unit& player_soldier = add_soldier(0, -3.2f);
  Unit& enemy_soldier = add_soldier(1, 3.6f);
  enemy_soldier.position.y = 2.6f;
  const GLuint yellow = scene_test::solid_texture(255, 255, 0);
  const GLuint red = scene_test::solid_texture(255, 0, 0);
  for (Unit* u : {&player_soldier, &enemy_soldier})
    u->texture = u->walk_texture = u->attack_texture = u->death_texture = u == &player_soldier ? yellow : red;
  player_gate_fade = GateFade{0.4f, true};
  render_frame();
  glFinish();

  // The player's castle, 3 high, from x -6.05 to -3.3; the opponent's, 2 high, from 4.0 to 6.5.
  EXPECT_GT(at(-4.5f, 2.5f).r, 40) << "the player's castle";
  EXPECT_EQ(at(-3.5f, 3.4f).r, 0) << "above the player's castle (the cursor stands left of it)";
  EXPECT_GT(at(5.5f, 1.5f).r, 40) << "the opponent's castle";
  EXPECT_GT(at(6.3f, 1.0f).r, 40) << "the opponent's castle at its far end";
  EXPECT_EQ(at(5.5f, 2.4f).r, 0) << "above the opponent's castle";

  // The player's wall 2.5 high with its gate open (opacity 0.38), the opponent's 1.8 high and opaque.
  const test_support::Rgb player_wall = at(-1.85f, 2.2f);
  EXPECT_NEAR(player_wall.r, 97, 12) << "the player's wall";
  EXPECT_NEAR(player_wall.b, 97, 12);
  EXPECT_EQ(at(-1.85f, 2.8f).r, 0) << "above the player's wall";
  EXPECT_GT(at(2.15f, 1.5f).r, 240) << "the opponent's wall";
  EXPECT_EQ(at(2.15f, 2.2f).r, 0) << "above the opponent's wall";

  // Yellow and red soldiers, each with the blue marker added.
  const test_support::Rgb player = at(player_soldier.position.x + 0.45f, 0.45f);
  EXPECT_GT(player.r, 200) << "the player's soldier";
  EXPECT_GT(player.g, 200);
  EXPECT_GT(player.b, 120) << "the player's slow marker";
  const test_support::Rgb enemy = at(enemy_soldier.position.x + 0.45f, 3.05f);
  EXPECT_GT(enemy.r, 200) << "the opponent's soldier";
  EXPECT_LT(enemy.g, 60);
  EXPECT_GT(enemy.b, 120) << "the opponent's slow marker";
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

}  // namespace
