// Arrows and catapult stones: flight, culling, the wall tests and the hit
// boxes on units, walls and castles (edges included), protection, and the
// impact dust. Fireballs are in fireballs_test.cpp.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/random.h"
#include "engine/model/model.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "game/missiles.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "tests/support/gl_test.h"

namespace {

// Infinity is only a direction for nextafter: it walks a float to its neighbour above or below.
constexpr float INF = std::numeric_limits<float>::infinity();

// The next float above v; with below, the cases test an exact edge and the nearest value past it.
float above(float v) { return std::nextafter(v, INF); }
float below(float v) { return std::nextafter(v, -INF); }

// Which side of an edge origin_for aims at: exactly on it, the nearest short of it, or the nearest
// past it.
enum Reach { EXACTLY = 0, SHORT = -1, PAST = 1 };

// A missile coordinate x whose hit point x + offset lies exactly on the edge,
// or is the nearest point the sum can give short of it or past it (NaN when
// no float near it reaches the edge exactly).
float origin_for(float edge, float offset, Reach reach = EXACTLY) {
  // Starts eight floats under edge - offset and tries up to 17 floats upward, because rounding in
  // the float sum can put the exact hit a few steps from the plain difference; for edge 1.0 and
  // offset 0.8 it finds an x near 0.2 with x + 0.8f == 1.0f.
  float x = edge - offset;
  for (int step = 0; step < 8; ++step) x = std::nextafter(x, -INF);
  bool found = false;
  for (int step = 0; step < 17 && !found; ++step)
    if (x + offset == edge)
      found = true;
    else
      x = std::nextafter(x, INF);
  // Callers assert the result is not NaN before using it, so an unreachable edge fails the case
  // instead of testing the wrong point.
  if (!found) return std::numeric_limits<float>::quiet_NaN();
  while (reach == SHORT && !(x + offset < edge)) x = std::nextafter(x, -INF);
  while (reach == PAST && !(x + offset > edge)) x = std::nextafter(x, INF);
  return x;
}

// Units are pushed straight into the armies: the hit tests read only these fields.
Unit make_unit(int side, float x, float y, float width, float height, int hp) {
  // Everything else keeps Unit's defaults; 77 and 9 let a kill be recognised by the death sheet it
  // switches to.
  Unit unit;
  unit.side = side;
  unit.position = Vector3(x, y, -1.5f);
  unit.width = width;
  unit.height = height;
  unit.hp = hp;
  unit.hp_max = hp;
  unit.death_texture = 77;
  unit.death_columns = 9;
  return unit;
}

// The battle lives in globals, so every case, and every row of a table case, starts from empty
// armies, missiles and dust, sides 0 and 1, protection off, 60 fps and no scripted random draws.
void reset_battle() {
  player_side = SideState{};
  enemy_side = SideState{};
  player_side.side = 0;
  enemy_side.side = 1;
  player_army.clear();
  enemy_army.clear();
  arrows.clear();
  catapult_stones.reset();
  impact_dust.clear();
  protection_active = 0;
  frame_timer.fps = 60.0;
  script_random_values({});
}

class MissileTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_battle(); }
  void TearDown() override {
    script_random_values({});
    protection_active = 0;
  }
};

// ---------------------------------------------------------------------------
// Arrows

TEST_F(MissileTest, ArrowsFlySixUnitsASecondAtAnyFrameRate) {
  // Running fps frames is one second at every rate, so each arrow should end 6 units from its
  // start, the player's towards +x and the opponent's towards -x.
  for (double fps : {20.0, 60.0, 144.0}) {
    arrows.clear();
    frame_timer.fps = fps;
    // spawn takes the texture, start, side and damage, as the hit cases below show.
    arrows.spawn(5, Vector3(0.0f, 1.0f, -1.5f), 0, 10);
    arrows.spawn(5, Vector3(0.0f, 1.0f, -1.5f), 1, 10);
    for (int frame = 0; frame < static_cast<int>(fps); ++frame) arrows.move();
    EXPECT_NEAR(6.0f, arrows.arrows[0].position.x, 1e-3) << fps;
    EXPECT_NEAR(-6.0f, arrows.arrows[1].position.x, 1e-3) << fps;
  }
  EXPECT_FLOAT_EQ(0.4f, arrows.arrows[0].width);
  EXPECT_FLOAT_EQ(-0.4f, arrows.arrows[1].width) << "the opponent's arrows are drawn mirrored";
}

TEST_F(MissileTest, ArrowsPastEightAreCulledAndLeaveTheList) {
  // Positions exactly at 8 or -8 stay and the next float outward is removed; the texture number
  // tags each arrow so the survivors can be named.
  arrows.spawn(1, Vector3(8.0f, 0, 0), 0, 1);
  arrows.spawn(2, Vector3(above(8.0f), 0, 0), 0, 1);
  arrows.spawn(3, Vector3(-8.0f, 0, 0), 1, 1);
  arrows.spawn(4, Vector3(below(-8.0f), 0, 0), 1, 1);
  arrows.spawn(5, Vector3(9.0f, 0, 0), 1, 1);  // the opponent's arrow flies towards -x
  arrows.cull();
  std::vector<GLuint> left;
  for (const Arrow& arrow : arrows.arrows) left.push_back(arrow.texture);
  EXPECT_EQ((std::vector<GLuint>{1, 3, 5}), left);
}

TEST_F(MissileTest, ZeroFrameRateMovesNothing) {
  frame_timer.fps = 0.0;
  arrows.spawn(1, Vector3(1.0f, 1.0f, 0), 0, 1);
  catapult_stones.spawn(1, Vector3(1.0f, 1.0f, 0), 0);
  // One scripted draw of 5 is left in place: had the stone's move at 0 fps taken a draw,
  // random_draw would not return it.
  script_random_values({5});
  arrows.move();
  catapult_stones.move();
  EXPECT_FLOAT_EQ(1.0f, arrows.arrows[0].position.x);
  EXPECT_FLOAT_EQ(1.0f, catapult_stones.stones[0].position.y);
  EXPECT_EQ(5, random_draw()) << "no draw was taken";
}

struct ArrowWallCase {
  int side;
  float x;
  float wall;
  bool stopped;
};

// Opponent arrows (side 1) meet the player's wall at x -1.4 or less, player arrows once the tip x
// + 0.8 reaches 2.3; only a wall strictly above 0.5 stops them, and each stop takes 0.01 off it.
TEST_F(MissileTest, AWallAboveHalfStopsArrowsAndLosesAHundredth) {
  const ArrowWallCase cases[] = {
      {1, -1.4f, 1.0f, true},
      {1, above(-1.4f), 1.0f, false},
      {1, -3.0f, 0.5f, false},
      {1, -3.0f, above(0.5f), true},
      {0, origin_for(2.3f, 0.8f), 1.0f, true},
      {0, origin_for(2.3f, 0.8f, SHORT), 1.0f, false},
      {0, 2.0f, 0.5f, false},
      {0, 2.0f, above(0.5f), true},
  };
  for (const ArrowWallCase& c : cases) {
    reset_battle();
    // The wall tested is the one of the side the arrow flies at.
    SideState& wall_side = c.side == 1 ? player_side : enemy_side;
    wall_side.wall_height = c.wall;
    arrows.spawn(1, Vector3(c.x, 0.5f, -1.5f), c.side, 10);
    arrows.check_hits(&enemy_army, 1);
    EXPECT_EQ(c.stopped, arrows.arrows.empty()) << c.side << " at " << c.x << " wall " << c.wall;
    EXPECT_FLOAT_EQ(c.stopped ? c.wall - 0.01f : c.wall, wall_side.wall_height);
  }
}

TEST_F(MissileTest, BothWallsAreTestedInEitherCall) {
  player_side.wall_height = 2.0f;
  enemy_side.wall_height = 2.0f;
  arrows.spawn(1, Vector3(-1.5f, 0.5f, 0), 1, 10);
  arrows.spawn(1, Vector3(1.6f, 0.5f, 0), 0, 10);
  // check_hits tests both walls whichever army it is given: this one call stops both arrows.
  arrows.check_hits(&player_army, 0);
  EXPECT_TRUE(arrows.arrows.empty());
  EXPECT_FLOAT_EQ(1.99f, player_side.wall_height);
  EXPECT_FLOAT_EQ(1.99f, enemy_side.wall_height);
}

struct ArrowHitCase {
  const char* what;
  float x;  // the arrow's tail; its tip is x + 0.8
  float y;
  bool hit;
};

// The unit's box is x 1.0 to 1.5 (half its width) and y 0 to 1.0.
TEST_F(MissileTest, AnArrowHitsWithItsTailOrTipInsideHalfTheUnitEdgesIncluded) {
  // Hits need the tail x or the tip x + 0.8 within 1.0 to 1.5 and y within 0 to 1.0, both ends
  // included; 30 damage takes 100 to 70.
  const ArrowHitCase cases[] = {
      {"tail on the left edge", 1.0f, 0.5f, true},
      {"tail on the right edge", 1.5f, 0.5f, true},
      {"tail past the right edge", above(1.5f), 0.5f, false},
      {"tip on the left edge", origin_for(1.0f, 0.8f), 0.5f, true},
      {"tip short of the left edge", origin_for(1.0f, 0.8f, SHORT), 0.5f, false},
      {"on the top edge", 1.2f, 1.0f, true},
      {"above the top", 1.2f, above(1.0f), false},
      {"on the bottom edge", 1.2f, 0.0f, true},
      {"below the bottom", 1.2f, below(0.0f), false},
  };
  for (const ArrowHitCase& c : cases) {
    ASSERT_FALSE(std::isnan(c.x)) << c.what;
    reset_battle();
    enemy_army.units.push_back(make_unit(1, 1.0f, 0.0f, 1.0f, 1.0f, 100));
    arrows.spawn(1, Vector3(c.x, c.y, -1.5f), 0, 30);
    arrows.check_hits(&enemy_army, 1);
    EXPECT_EQ(c.hit, arrows.arrows.empty()) << c.what;
    EXPECT_EQ(c.hit ? 70 : 100, enemy_army.units[0].hp) << c.what;
  }
}

TEST_F(MissileTest, AnArrowHitsOneUnitAndSeveralArrowsMayHitOne) {
  enemy_army.units.push_back(make_unit(1, 1.0f, 0.0f, 1.0f, 1.0f, 100));
  enemy_army.units.push_back(make_unit(1, 1.0f, 0.0f, 1.0f, 1.0f, 100));
  // Both arrows hit only the first of the two overlapping units, 10 + 15 = 25 off; the side-1
  // arrow is not tested against side 1's army.
  arrows.spawn(1, Vector3(1.2f, 0.5f, 0), 0, 10);
  arrows.spawn(1, Vector3(1.2f, 0.5f, 0), 0, 15);
  arrows.spawn(1, Vector3(1.2f, 0.5f, 0), 1, 15);  // the opponent's own arrow passes its units
  arrows.check_hits(&enemy_army, 1);
  EXPECT_EQ(75, enemy_army.units[0].hp);
  EXPECT_EQ(100, enemy_army.units[1].hp);
  ASSERT_EQ(1u, arrows.arrows.size());
  EXPECT_EQ(1, arrows.arrows[0].side);
}

TEST_F(MissileTest, AnArrowThatKillsStartsTheDeathAtOnce) {
  enemy_army.units.push_back(make_unit(1, 1.0f, 0.0f, 1.0f, 1.0f, 30));
  enemy_army.units[0].frame = 5;
  arrows.spawn(1, Vector3(1.2f, 0.5f, 0), 0, 30);
  // A kill switches the unit to its death sheet (77) at frame 0 in death phase 1 within the same
  // call.
  arrows.check_hits(&enemy_army, 1);
  const Unit& unit = enemy_army.units[0];
  EXPECT_EQ(0, unit.hp);
  EXPECT_EQ(1, unit.death_phase);
  EXPECT_EQ(77u, unit.texture) << "the death sheet is current";
  EXPECT_EQ(0, unit.frame);
}

TEST_F(MissileTest, DyingAndFadedUnitsAreNotHit) {
  // Units already dying (death_phase 1) or no longer alive are passed over, so the arrow stays in
  // the list.
  enemy_army.units.push_back(make_unit(1, 1.0f, 0.0f, 1.0f, 1.0f, 0));
  enemy_army.units[0].death_phase = 1;
  enemy_army.units.push_back(make_unit(1, 1.0f, 0.0f, 1.0f, 1.0f, 50));
  enemy_army.units[1].alive = false;
  arrows.spawn(1, Vector3(1.2f, 0.5f, 0), 0, 30);
  arrows.check_hits(&enemy_army, 1);
  EXPECT_EQ(1u, arrows.arrows.size());
  EXPECT_EQ(50, enemy_army.units[1].hp);
}

// Protection covers only side 0's units: both of the opponent's missiles still disappear, while
// the player's arrow and stone take 30 + 600 off the enemy unit, the stone dealing 600 at the
// player's workshop level 2.
TEST_F(MissileTest, ProtectionSparesPlayerUnitsButSpendsTheMissile) {
  protection_active = 1;
  player_army.units.push_back(make_unit(0, 1.0f, 0.0f, 1.0f, 1.5f, 100));
  enemy_army.units.push_back(make_unit(1, 1.0f, 0.0f, 1.0f, 1.5f, 100));
  enemy_side.workshop_level = 1;
  player_side.workshop_level = 2;
  arrows.spawn(1, Vector3(1.2f, 0.5f, 0), 1, 30);
  arrows.spawn(1, Vector3(1.2f, 0.5f, 0), 0, 30);
  arrows.check_hits(&enemy_army, 1);
  arrows.check_hits(&player_army, 0);
  catapult_stones.spawn(1, Vector3(1.2f, 0.5f, 0), 1);
  catapult_stones.spawn(1, Vector3(1.2f, 0.5f, 0), 0);
  // The wall pointer is tested against stones of the side given, the army against the other side's
  // stones, as the stone cases below bear out.
  catapult_stones.check_unit_and_wall_hits(&player_army, 0, &enemy_side.wall_height);
  catapult_stones.check_unit_and_wall_hits(&enemy_army, 1, &player_side.wall_height);
  EXPECT_TRUE(arrows.arrows.empty());
  EXPECT_TRUE(catapult_stones.stones.empty());
  EXPECT_EQ(100, player_army.units[0].hp);
  EXPECT_EQ(100 - 30 - 600, enemy_army.units[0].hp) << "the opponent's units are not protected";
}

// ---------------------------------------------------------------------------
// Catapult stones

// Growth draws of 0: the angle grows 60 degrees per second.
TEST_F(MissileTest, AStoneRisesTurnsOverAndFliesOnUntilItPassesEight) {
  for (double fps : {30.0, 60.0, 144.0}) {
    reset_battle();
    frame_timer.fps = fps;
    // Enough zero draws for every frame; with draws of 0 the flight angle grows 60 degrees a
    // second.
    script_random_values(std::vector<int>(2000, 0));
    catapult_stones.spawn(9, Vector3(-4.0f, 1.0f, -1.5f), 0);
    // The first frame lifts the stone 0.1 at 60 fps, scaled by 60 / fps for other rates.
    const float first_rise = 0.1f * 60.0f / static_cast<float>(fps);
    float top = 1.0f;
    double top_time = 0.0;
    int frames = 0;
    while (!catapult_stones.stones.empty() && frames < 10000) {
      const float y_before = catapult_stones.stones[0].position.y;
      catapult_stones.move();
      catapult_stones.cull();
      ++frames;
      if (frames == 1) {
        EXPECT_NEAR(first_rise, catapult_stones.stones[0].position.y - y_before, 1e-6) << fps;
      }
      if (catapult_stones.stones.empty()) break;
      if (catapult_stones.stones[0].position.y > top) {
        top = catapult_stones.stones[0].position.y;
        top_time = frames / fps;
      }
    }
    // 6 units per second along a cosine of 60 degrees per second.
    EXPECT_NEAR(1.5, top_time, 0.05) << fps;
    // Rising at 6 cos(angle) units a second with the angle growing pi / 3 a second, the stone tops
    // out at 90 degrees after 1.5 s, 6 / (pi / 3), about 5.73, above its start; it then needs 12 /
    // 2.7, about 4.4 s, to pass 8.
    EXPECT_NEAR(1.0f + 6.0f / (60.0f * 3.141592f / 180.0f), top, 0.1f) << fps;
    // From x -4 to past 8 at 2.7 units per second.
    EXPECT_NEAR(12.0 / 2.7, frames / fps, 2.0 / fps) << fps;
  }
}

TEST_F(MissileTest, TheOpponentsStonesFlyTowardsMinusXAndAreCulledPastMinusEight) {
  // The stone at 7 stays, the one exactly at -8 stays and the one just below -8 is culled.
  catapult_stones.spawn(9, Vector3(7.0f, 1.0f, -1.5f), 1);
  catapult_stones.spawn(9, Vector3(-8.0f, 1.0f, -1.5f), 1);
  catapult_stones.spawn(9, Vector3(below(-8.0f), 1.0f, -1.5f), 1);
  catapult_stones.cull();
  ASSERT_EQ(2u, catapult_stones.stones.size());
  // 120 draws cover the two stones for 60 frames; a draw of 9 makes 69 degrees a second, against
  // 60 for a draw of 0.
  script_random_values(std::vector<int>(120, 9));  // 69 degrees per second
  for (int frame = 0; frame < 60; ++frame) catapult_stones.move();
  EXPECT_NEAR(7.0f - 2.7f, catapult_stones.stones[0].position.x, 1e-3);
  EXPECT_NEAR(69.0f, catapult_stones.stones[0].flight_angle, 1e-3);
}

struct StoneUnitCase {
  const char* what;
  float point_x;  // the stone's hit point (x + 0.15, y + 0.15)
  Reach reach_x;
  float point_y;
  Reach reach_y;
  bool hit;
};

// The unit's box is x 1.0 to 2.0 (its width) and y 0 to 1.0 (two thirds of 1.5).
TEST_F(MissileTest, AStoneHitsAUnitWithinItsWidthAndTwoThirdsOfItsHeight) {
  // Each row aims the hit point x + 0.15, y + 0.15 exactly on an edge of the box or one float
  // beyond it.
  const StoneUnitCase cases[] = {
      {"left edge", 1.0f, EXACTLY, 0.5f, EXACTLY, true},     {"left of it", 1.0f, SHORT, 0.5f, EXACTLY, false},
      {"right edge", 2.0f, EXACTLY, 0.5f, EXACTLY, true},    {"right of it", 2.0f, PAST, 0.5f, EXACTLY, false},
      {"two thirds up", 1.5f, EXACTLY, 1.0f, EXACTLY, true}, {"above two thirds", 1.5f, EXACTLY, 1.0f, PAST, false},
      {"at the feet", 1.5f, EXACTLY, 0.0f, EXACTLY, true},   {"below the feet", 1.5f, EXACTLY, 0.0f, SHORT, false},
  };
  for (const StoneUnitCase& c : cases) {
    reset_battle();
    // At workshop level 2 a hit takes 600, 1000 to 400, and raises 10 dust particles.
    player_side.workshop_level = 2;
    enemy_army.units.push_back(make_unit(1, 1.0f, 0.0f, 1.0f, 1.5f, 1000));
    const float x = origin_for(c.point_x, 0.15f, c.reach_x), y = origin_for(c.point_y, 0.15f, c.reach_y);
    ASSERT_FALSE(std::isnan(x) || std::isnan(y)) << c.what;
    catapult_stones.spawn(9, Vector3(x, y, -1.5f), 0);
    catapult_stones.check_unit_and_wall_hits(&enemy_army, 1, &player_side.wall_height);
    EXPECT_EQ(c.hit, catapult_stones.stones.empty()) << c.what;
    EXPECT_EQ(c.hit ? 400 : 1000, enemy_army.units[0].hp) << c.what;
    EXPECT_EQ(c.hit ? 10u : 0u, impact_dust.particles.size()) << c.what;
  }
}

// 300 damage at level 1 takes the unit to -200 but leaves death_phase at 0; the player's stone is
// not tested against side 0's army.
TEST_F(MissileTest, AStoneNeverStartsADeathItself) {
  enemy_side.workshop_level = 1;
  player_army.units.push_back(make_unit(0, 1.0f, 0.0f, 1.0f, 1.5f, 100));
  catapult_stones.spawn(9, Vector3(1.2f, 0.3f, -1.5f), 1);
  catapult_stones.spawn(9, Vector3(1.2f, 0.3f, -1.5f), 0);  // the player's own stone passes
  catapult_stones.check_unit_and_wall_hits(&player_army, 0, &enemy_side.wall_height);
  EXPECT_EQ(-200, player_army.units[0].hp);
  EXPECT_EQ(0, player_army.units[0].death_phase);
  ASSERT_EQ(1u, catapult_stones.stones.size());
  EXPECT_EQ(0, catapult_stones.stones[0].side);
}

struct StoneWallCase {
  int side;       // the stone's side; it is tested against the other side's wall
  float point_x;  // the stone's hit point (x + 0.3, y + 0.3)
  Reach reach_x;
  float point_y;
  Reach reach_y;
  float wall;
  bool hit;
};

// Side 0 stones hit the opponent's wall with x + 0.3 in 2.0 to 2.3, side 1 stones the player's
// wall with x + 0.3 in -2.0 to -1.7; y + 0.3 must lie between 0 and the wall height. A wall of
// 0.25 that is hit drops to 0, not -0.05.
TEST_F(MissileTest, AStoneHitsTheOtherSidesWallWithinItsWidthAndHeight) {
  const StoneWallCase cases[] = {
      {0, 2.0f, EXACTLY, 1.0f, EXACTLY, 2.0f, true},         {0, 2.0f, SHORT, 1.0f, EXACTLY, 2.0f, false},
      {0, 2.0f + 0.3f, EXACTLY, 2.0f, EXACTLY, 2.0f, true},  {0, 2.0f + 0.3f, PAST, 1.0f, EXACTLY, 2.0f, false},
      {0, 2.125f, EXACTLY, 2.0f, PAST, 2.0f, false},         {0, 2.125f, EXACTLY, 0.125f, EXACTLY, 0.25f, true},
      {1, -2.0f, EXACTLY, 1.0f, EXACTLY, 2.0f, true},        {1, -2.0f, SHORT, 1.0f, EXACTLY, 2.0f, false},
      {1, -2.0f + 0.3f, EXACTLY, 0.0f, EXACTLY, 2.0f, true}, {1, -1.875f, EXACTLY, 0.0f, SHORT, 2.0f, false},
  };
  for (const StoneWallCase& c : cases) {
    reset_battle();
    SideState& wall_side = c.side == 0 ? enemy_side : player_side;
    // The target army is the stone's own, so no unit can be hit and only the wall counts.
    Army& target = c.side == 0 ? player_army : enemy_army;
    wall_side.wall_height = c.wall;
    const float x = origin_for(c.point_x, 0.3f, c.reach_x), y = origin_for(c.point_y, 0.3f, c.reach_y);
    ASSERT_FALSE(std::isnan(x) || std::isnan(y)) << c.point_x << " " << c.point_y;
    catapult_stones.spawn(9, Vector3(x, y, -1.5f), c.side);
    catapult_stones.check_unit_and_wall_hits(&target, c.side, &wall_side.wall_height);
    EXPECT_EQ(c.hit, catapult_stones.stones.empty()) << c.side << " " << c.point_x << " " << c.point_y;
    // 0.3 off the wall, never below 0.
    EXPECT_FLOAT_EQ(c.hit ? std::max(0.0f, c.wall - 0.3f) : c.wall, wall_side.wall_height);
    // A wall hit raises 15 dust particles, a unit hit 10.
    EXPECT_EQ(c.hit ? 15u : 0u, impact_dust.particles.size());
  }
}

TEST_F(MissileTest, ResetAndClearEmptyTheLists) {
  arrows.spawn(1, Vector3(), 0, 1);
  catapult_stones.spawn(1, Vector3(), 0);
  arrows.clear();
  catapult_stones.reset();
  EXPECT_TRUE(arrows.arrows.empty());
  EXPECT_TRUE(catapult_stones.stones.empty());
}

// ---------------------------------------------------------------------------
// Impact dust

TEST_F(MissileTest, ImpactDustIsOneBurstAtThePointThatIsNotReborn) {
  // The dust takes its texture from fire_small_gl_id, set here to a marker and back to 0 after the
  // case.
  fire_small_gl_id = 42;
  raise_impact_dust(Vector3(1.0f, 2.0f, -1.5f), 0.4f, 50);
  EXPECT_EQ(50u, impact_dust.particles.size());
  EXPECT_TRUE(impact_dust.stopped);
  EXPECT_TRUE(impact_dust.blend);
  EXPECT_EQ(42u, impact_dust.texture);
  EXPECT_FLOAT_EQ(0.4f, impact_dust.particle_width);
  EXPECT_FLOAT_EQ(360.0f, impact_dust.spread);
  EXPECT_FLOAT_EQ(0.4f, impact_dust.particles[0].life);
  EXPECT_FLOAT_EQ(2.0f, impact_dust.particles[0].position.y);
  fire_small_gl_id = 0;
}

TEST_F(MissileTest, BurntOutDustMakesRoomForTheNextImpact) {
  // A hundred impacts, each followed by 100 updates that burn its particles out, must not leave
  // more than one burst's 10 particles behind.
  for (int impact = 0; impact < 100; ++impact) {
    raise_impact_dust(Vector3(), 0.1f, 10);
    for (int frame = 0; frame < 100; ++frame) impact_dust.update(60.0f);
  }
  EXPECT_LE(impact_dust.particles.size(), 10u) << "the emitter does not grow over a long battle";
}

// ---------------------------------------------------------------------------
// Castle hits and drawing, with a GL context

class CastleHitTest : public test_support::GlTest {
 protected:
  // A GL context is needed because check_castle_hits reads the current modelview translation, as
  // the second castle case shows.
  CastleHitTest() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    reset_battle();
    // x from -1 to 1, y from -0.5 to 3, z from -0.75 to 2: the z extent lies along the battle axis.
    MeshObject mesh;
    mesh.vertices = {Vector3(-1.0f, -0.5f, -0.75f), Vector3(1.0f, 3.0f, 2.0f), Vector3(0.0f, 1.0f, 0.0f)};
    mesh.vertex_count = 3;
    castle.objects.push_back(mesh);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Moves the castle 5 along x and -2 along z; the hit box follows this matrix.
    glTranslatef(5.0f, 0.0f, -2.0f);
  }
  // A stone whose centre (x + 0.15, y + 0.15) is the point.
  static void stone_centred_at(float x, float y, int side) {
    // spawn takes the stone's corner, so the 0.15 by which its hit point lies off the corner is
    // subtracted.
    catapult_stones.spawn(9, Vector3(x - 0.15f, y - 0.15f, -1.5f), side);
  }
  Model castle;
};

struct CastleHitCase {
  const char* what;
  float x;
  float y;
  bool hit;
};

// The box: x from -0.75 + 5 - 0.1 = 4.15 to 4.15 + 2.75 = 6.9, y from 0 to 3.
TEST_F(CastleHitTest, AStoneHitsTheCastleBoxTurnedAndShiftedByTheModelview) {
  if (!ready()) return;
  const CastleHitCase cases[] = {
      {"inside the left edge", 4.151f, 1.0f, true},  {"left of it", 4.149f, 1.0f, false},
      {"inside the right edge", 6.899f, 1.0f, true}, {"right of it", 6.901f, 1.0f, false},
      {"under the top", 5.0f, 2.999f, true},         {"over the top", 5.0f, 3.001f, false},
      {"just above ground", 5.0f, 0.001f, true},     {"below ground", 5.0f, -0.001f, false},
  };
  for (const CastleHitCase& c : cases) {
    catapult_stones.reset();
    impact_dust.clear();
    // Workshop level 3 makes a castle hit take 300, 10000 to 9700, and raise 50 dust particles.
    enemy_side.castle_hp = 10000;
    player_side.workshop_level = 3;
    stone_centred_at(c.x, c.y, 0);
    catapult_stones.check_castle_hits(castle, &enemy_side, 0);
    EXPECT_EQ(c.hit, catapult_stones.stones.empty()) << c.what;
    EXPECT_EQ(c.hit ? 9700 : 10000, enemy_side.castle_hp) << c.what;
    EXPECT_EQ(c.hit ? 50u : 0u, impact_dust.particles.size()) << c.what;
  }
}

TEST_F(CastleHitTest, OnlyTheShootersStonesCountAndTheTranslationIsReadAtTheCall) {
  if (!ready()) return;
  player_side.castle_hp = 10000;
  enemy_side.workshop_level = 1;
  // Only side 1's stones count against the player's castle; at enemy workshop level 1 a hit takes
  // 100.
  stone_centred_at(5.0f, 1.0f, 0);
  stone_centred_at(5.0f, 1.0f, 1);
  catapult_stones.check_castle_hits(castle, &player_side, 1);
  EXPECT_EQ(9900, player_side.castle_hp);
  ASSERT_EQ(1u, catapult_stones.stones.size());
  EXPECT_EQ(0, catapult_stones.stones[0].side);

  // Moving the matrix between calls moves the box with it, so the stone at -5 now hits and the one
  // at 5 stays, beside the side 0 stone left from before.
  glLoadIdentity();
  glTranslatef(-5.0f, 0.0f, -2.0f);  // the box is now x -5.85 to -3.1
  stone_centred_at(-5.0f, 1.0f, 1);
  stone_centred_at(5.0f, 1.0f, 1);
  catapult_stones.check_castle_hits(castle, &player_side, 1);
  EXPECT_EQ(9800, player_side.castle_hp);
  EXPECT_EQ(2u, catapult_stones.stones.size());
}

class MissileDrawTest : public test_support::GlTest {
 protected:
  MissileDrawTest() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    reset_battle();
    // An orthographic view of -1 to 1 on both axes maps world x and y straight onto the 64-pixel
    // window, as pixel_x assumes.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -5.0, 5.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

// Pixel x of a world x in the 64-pixel view of -1 to 1.
int pixel_x(float x) { return static_cast<int>((x + 1.0f) * 32.0f); }

TEST_F(MissileDrawTest, ArrowsDrawAsBoxesMirroredForTheOpponentAndLeaveTheStateAsFound) {
  if (!ready()) return;
  // Lighting is switched on first to check that draw leaves it on, and alpha test off, after
  // drawing its boxes unlit.
  lighting_enabled = true;
  glEnable(GL_LIGHTING);
  arrows.spawn(0, Vector3(0.0f, 0.0f, 0.0f), 0, 1);
  arrows.spawn(0, Vector3(0.0f, -0.5f, 0.0f), 1, 1);
  arrows.spawn(0, Vector3(-0.8f, 0.5f, 0.0f), 0, 1);
  arrows.arrows.back().alive = false;  // not drawn
  arrows.draw();
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  glDisable(GL_LIGHTING);
  // Window rows count down from the top, so a world y maps to 64 minus its pixel row; the rows
  // read sit 0.08 above each arrow's y.
  const int row_player = 64 - static_cast<int>((0.08f + 1.0f) * 32.0f);
  const int row_enemy = 64 - static_cast<int>((-0.42f + 1.0f) * 32.0f);
  // The player's box reaches to +x of its start and the opponent's, with width -0.4, to -x.
  EXPECT_EQ(255, gl->read_pixel(pixel_x(0.2f), row_player).r) << "unlit white";
  EXPECT_EQ(0, gl->read_pixel(pixel_x(-0.2f), row_player).r);
  EXPECT_EQ(255, gl->read_pixel(pixel_x(-0.2f), row_enemy).r) << "the opponent's arrow reaches back";
  EXPECT_EQ(0, gl->read_pixel(pixel_x(0.2f), row_enemy).r);
  EXPECT_EQ(0, gl->read_pixel(pixel_x(-0.6f), 64 - static_cast<int>((0.58f + 1.0f) * 32.0f)).r);
}

TEST_F(MissileDrawTest, StonesDrawAsBoxes) {
  if (!ready()) return;
  catapult_stones.spawn(0, Vector3(-0.5f, -0.5f, 0.0f), 0);
  catapult_stones.draw();
  // The stone's box covers (-0.35, -0.35), near its corner at -0.5, and leaves the far point
  // (0.35, 0.35) black.
  EXPECT_EQ(255, gl->read_pixel(pixel_x(-0.35f), 64 - pixel_x(-0.35f)).r);
  EXPECT_EQ(0, gl->read_pixel(pixel_x(0.35f), 64 - pixel_x(0.35f)).r);
}

}  // namespace
