/*
 * Checks the Army logic without a GL context: the unit table that add_unit fills from each side's
 * levels, walking under the speed modes and mages, animation, dying and fading, the patrol, shots
 * and stones of ranged units, the contact pass against units, walls and castles, the gate test,
 * the marker pulse and the requests of the sprite loaders. Every ArmyTest starts from the fixture,
 * which resets the shared battle globals and gives pictures their names, so sheet expectations are
 * read through picture_names. A battle frame is imitated by calling resolve_contacts and then
 * update with a frame rate. Where a reload is timed, the scripted millisecond clock is moved by
 * hand.
 */
#include "game/army.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "game/prices.h"
#include "tests/game/army_fixture.h"

namespace {

using army_test::ArmyTest;
using army_test::clock_ms;
using army_test::draws_taken;

// ---------------------------------------------------------------- the unit table

struct TypeCase {
  // The code passed to add_unit; type_case finds a row by it.
  int type;
  // The side index the Army is built with, which decides whose levels the unit is built from.
  int army_side;
  int unit_class;
  // The side written into the unit; in every row it equals army_side.
  int side;
  // Only player types gain from the armour research: 900 becomes 1100 and 250 becomes 450, while
  // opponent rows keep one value.
  int hp;           // without the armour research
  int hp_armoured;  // with it
  int damage;
  float size;
  // Speed steps per update; times the unit's speed factor of 0.05 they give distance per second,
  // so a light unit's 20 makes 1.0.
  int walk_speed;
  int sheet_row;
  // Frame counts of the three sheets; the death count sets how long dying plays, about three
  // updates per column at 60 fps.
  int walk_columns, death_columns, attack_columns, rows;
  // Pointer to the SideState counter that add_unit raises for this type; light units and skeletons
  // share light_count, trolls and devils monster_count.
  int SideState::*counter;
  // Indexed with SHEET_WALK, SHEET_DEATH and SHEET_ATTACK; both archer rows name the same three
  // files.
  const char* sheets[3];  // walk, death, attack in Data/Gfx/Postavy
};

// Levels: player smithy 2, armoury 3, range 1, workshop 4, temples 2;
// opponent smithy 1, armoury 2, range 3, workshop 1, temples 4.
// clang-format off
const TypeCase TYPES[] = {
    {UNIT_LIGHT, 0, CLASS_MELEE, 0, 900, 1100, 27, 0.9f, 20, 0, 9, 9, 13, 2, &SideState::light_count,
     {"Dvojak_chuze.BMP", "Dvojak_smrt.BMP", "DVojak_utok.BMP"}},
    {UNIT_SKELETON, 1, CLASS_MELEE, 1, 1040, 1040, 16, 0.9f, 15, 1, 9, 9, 10, 2, &SideState::light_count,
     {"Kostlivec_Chuze.bmp", "Kostlivec_Smrt.bmp", "Kostlivec_Utok.bmp"}},
    {UNIT_HEAVY, 0, CLASS_MELEE, 0, 1320, 1520, 35, 1.2f, 10, 0, 8, 9, 13, 2, &SideState::heavy_count,
     {"DTvojak_chuze.BMP", "DTvojak_smrt.BMP", "DTvojak_utok.BMP"}},
    {UNIT_HEAVY_ENEMY, 1, CLASS_MELEE, 1, 2060, 2060, 20, 1.2f, 15, 1, 8, 9, 13, 2, &SideState::heavy_count,
     {"ZTvojak_chuze.BMP", "ZTvojak_smrt.BMP", "ZTvojak_utok.BMP"}},
    {UNIT_ARCHER, 0, CLASS_ARCHER, 0, 250, 450, 60, 1.0f, 15, 0, 8, 13, 13, 2, &SideState::archer_count,
     {"ArcherCH.BMP", "ArcherS.BMP", "ArcherU.BMP"}},
    {UNIT_ARCHER_ENEMY, 1, CLASS_ARCHER, 1, 350, 350, 135, 1.0f, 15, 1, 8, 13, 13, 2, &SideState::archer_count,
     {"ArcherCH.BMP", "ArcherS.BMP", "ArcherU.BMP"}},
    {UNIT_MAGE, 0, CLASS_MAGE, 0, 250, 450, 20, 1.0f, 15, 0, 8, 13, 13, 2, &SideState::mage_count,
     {"DCarodej_chuze.BMP", "DCarodej_smrt.BMP", "DCarodej_utok.BMP"}},
    {UNIT_MAGE_ENEMY, 1, CLASS_MAGE, 1, 350, 350, 20, 1.0f, 15, 1, 8, 13, 13, 2, &SideState::mage_count,
     {"ZCarodej_chuze.BMP", "ZCarodej_smrt.BMP", "ZCarodej_utok.BMP"}},
    {UNIT_CATAPULT, 0, CLASS_CATAPULT, 0, 600, 600, 40, 1.0f, 10, 0, 8, 8, 8, 1, &SideState::catapult_count,
     {"KD_Pohyb.BMP", "KD_Smrt.BMP", "KD_Utok.BMP"}},
    {UNIT_CATAPULT_ENEMY, 1, CLASS_CATAPULT, 1, 200, 200, 25, 1.0f, 10, 1, 8, 8, 8, 1, &SideState::catapult_count,
     {"KZ_Pohyb.BMP", "KZ_Smrt.BMP", "KZ_Utok.BMP"}},
    {UNIT_TROLL, 0, CLASS_MELEE, 0, 7000, 7000, 350, 1.4f, 10, 0, 8, 8, 8, 1, &SideState::monster_count,
     {"TrollCH.bmp", "TrollSM.bmp", "TrollUT.bmp"}},
    {UNIT_DEVIL, 1, CLASS_MELEE, 1, 6000, 6000, 260, 1.4f, 10, 0, 8, 8, 8, 1, &SideState::monster_count,
     {"DevilCH.BMP", "DevilSM.BMP", "DevilUT.BMP"}},
};
// clang-format on

const TypeCase& type_case(int type) {
  // A linear search by type code; TYPES holds each code once.
  for (const TypeCase& c : TYPES)
    if (c.type == type) return c;
  // An unknown code fails the test but still returns the first row, so the caller always gets a
  // reference to read.
  ADD_FAILURE() << "no type " << type;
  return TYPES[0];
}

// Gives the two sides different building levels, so a unit that took its numbers from the wrong
// side would not match its row.
void set_levels() {
  player_side.smithy_level = 2;
  player_side.armoury_level = 3;
  player_side.range_level = 1;
  player_side.workshop_level = 4;
  player_side.temples = 2;
  enemy_side.smithy_level = 1;
  enemy_side.armoury_level = 2;
  enemy_side.range_level = 3;
  enemy_side.workshop_level = 1;
  enemy_side.temples = 4;
}

// Runs the whole table twice, without and with the armour research, resetting the globals for each
// row because add_unit raises side counters and game statistics.
TEST_F(ArmyTest, AddUnitBuildsEveryTypeFromItsOwnSidesLevels) {
  for (bool armour : {false, true}) {
    for (const TypeCase& c : TYPES) {
      SCOPED_TRACE("type " + std::to_string(c.type) + (armour ? " with armour" : ""));
      army_test::reset_battle_state();
      set_levels();
      // reset_battle_state leaves this flag untouched, so each pass sets it itself.
      research_armour = armour;
      Army army(c.army_side);
      army.add_unit(c.type);
      // ASSERT stops the row before indexing an empty list.
      ASSERT_EQ(army.units.size(), 1u);
      const Unit& u = army.units[0];
      EXPECT_EQ(u.type, c.type);
      EXPECT_EQ(u.unit_class, c.unit_class);
      EXPECT_EQ(u.side, c.side);
      EXPECT_EQ(u.hp, armour ? c.hp_armoured : c.hp);
      EXPECT_EQ(u.hp_max, u.hp);
      EXPECT_EQ(u.damage, c.damage);
      EXPECT_FLOAT_EQ(u.width, c.size);
      EXPECT_FLOAT_EQ(u.height, c.size);
      EXPECT_EQ(u.walk_speed, c.walk_speed);
      EXPECT_EQ(u.sheet_row, c.sheet_row);
      EXPECT_EQ(u.walk_columns, c.walk_columns);
      EXPECT_EQ(u.death_columns, c.death_columns);
      EXPECT_EQ(u.attack_columns, c.attack_columns);
      EXPECT_EQ(u.walk_rows, c.rows);
      EXPECT_EQ(u.death_rows, c.rows);
      EXPECT_EQ(u.attack_rows, c.rows);
      // The type's own three sheets; the walk sheet is current.
      EXPECT_EQ(u.walk_texture, picture_names::sheet(c.sheets[SHEET_WALK]));
      EXPECT_EQ(u.death_texture, picture_names::sheet(c.sheets[SHEET_DEATH]));
      EXPECT_EQ(u.attack_texture, picture_names::sheet(c.sheets[SHEET_ATTACK]));
      // The current columns and rows come from the walk sheet, matching the current texture
      // checked below.
      EXPECT_EQ(u.columns, c.walk_columns);
      EXPECT_EQ(u.rows, c.rows);
      EXPECT_EQ(u.texture, picture_names::sheet(c.sheets[SHEET_WALK]));
      // Start of the army's side.
      EXPECT_FLOAT_EQ(u.position.x, c.army_side == 0 ? -4.55f : 3.5f);
      EXPECT_FLOAT_EQ(u.position.y, 0.0f);
      EXPECT_FLOAT_EQ(u.position.z, -1.5f);
      EXPECT_FLOAT_EQ(u.speed_factor, c.army_side == 0 ? 0.05f : -0.05f);
      EXPECT_TRUE(u.alive);
      EXPECT_EQ(u.state, UNIT_WALKING);
      EXPECT_EQ(u.death_phase, 0);
      EXPECT_FLOAT_EQ(u.alpha, 0.8f);
      EXPECT_FLOAT_EQ(u.frame_duration, 0.3f);
      EXPECT_EQ(u.frame, 0);
      EXPECT_EQ(u.target, NO_TARGET);
      EXPECT_TRUE(u.count_pending);
      EXPECT_FALSE(u.firing);
      // The counter of the unit's own side, and nothing on the other.
      const SideState& own = c.side == 0 ? player_side : enemy_side;
      const SideState& other = c.side == 0 ? enemy_side : player_side;
      // own.*(c.counter) reads the member the row points to: 1 for the one unit added.
      EXPECT_EQ(own.*(c.counter), 1);
      EXPECT_EQ(total_units(own), 1);
      EXPECT_EQ(total_units(other), 0);
      // Only units added to army side 0 count as made.
      EXPECT_EQ(game_stats.units_made, c.army_side == 0 ? 1 : 0);
    }
  }
}

// These codes lie outside the table: neither army gains a unit or a side count, yet units_made is
// 1 after both calls, so only the player's call counts.
TEST_F(ArmyTest, ATypeCodeOutsideTheTableAddsNothingButCountsForThePlayer) {
  for (int code : {0, 9, 12, 19, 22, -1}) {
    SCOPED_TRACE(code);
    army_test::reset_battle_state();
    player.add_unit(code);
    enemy.add_unit(code);
    EXPECT_TRUE(player.units.empty());
    EXPECT_TRUE(enemy.units.empty());
    EXPECT_EQ(game_stats.units_made, 1);
    EXPECT_EQ(total_units(player_side), 0);
    EXPECT_EQ(total_units(enemy_side), 0);
  }
}

// ---------------------------------------------------------------- walking

struct WalkCase {
  const char* name;
  int type;
  int army_side;
  // The speed_mode set on the unit's own side: 0 walks, -1 halves the pace, 1 and -2 stop it, as
  // the rows show.
  int speed_mode;
  int extra_mages;  // mages of the unit's side besides any it is itself
  int walk_speed;   // 0: the type's own
  // Set on the unit before walking; with a walk speed of -20 and a bonus of 20 the light unit
  // covers -2.0 a second, 40 steps of 0.05 backwards.
  int speed_bonus;
  // Distance in x after one second; positive moves the player's units towards the opponent.
  float per_second;
};

// The rows fit each mage of the side adding 3 to the walk speed before the mode scales it: a light
// unit with two mages walks (20 + 6) × 0.05 = 1.3, slowed 0.65; a mage counts itself, (15 + 3) ×
// 0.05 = 0.9.
const WalkCase WALKS[] = {
    {"light", UNIT_LIGHT, 0, 0, 0, 0, 0, 1.0f},
    {"light with two mages", UNIT_LIGHT, 0, 0, 2, 0, 0, 1.3f},
    {"light slowed", UNIT_LIGHT, 0, -1, 0, 0, 0, 0.5f},
    {"light slowed with two mages", UNIT_LIGHT, 0, -1, 2, 0, 0, 0.65f},
    {"light under another mode", UNIT_LIGHT, 0, 1, 0, 0, 0, 0.0f},
    {"light under mode -2", UNIT_LIGHT, 0, -2, 3, 0, 0, 0.0f},
    {"light walking back with a bonus", UNIT_LIGHT, 0, 0, 0, -20, 20, -2.0f},
    {"skeleton", UNIT_SKELETON, 1, 0, 0, 0, 0, -0.75f},
    {"opponent heavy slowed", UNIT_HEAVY_ENEMY, 1, -1, 0, 0, 0, -0.375f},
    {"opponent heavy with a mage", UNIT_HEAVY_ENEMY, 1, 0, 1, 0, 0, -0.9f},
    {"mage counts itself", UNIT_MAGE, 0, 0, 0, 0, 0, 0.9f},
    {"mage slowed", UNIT_MAGE, 0, -1, 0, 0, 0, 0.45f},
    {"troll", UNIT_TROLL, 0, 0, 0, 0, 0, 0.5f},
};

// Fifty updates at 50 fps make one second of walking, so the distance equals per_second.
TEST_F(ArmyTest, WalkingPerSecondFollowsTheSpeedModeAndTheMages) {
  constexpr float FPS = 50.0f;
  for (const WalkCase& c : WALKS) {
    SCOPED_TRACE(c.name);
    army_test::reset_battle_state();
    Army army(c.army_side);
    SideState& own = c.army_side == 0 ? player_side : enemy_side;
    army.add_unit(c.type);
    Unit& u = army.units[0];
    // Zero keeps the type's own walk speed from add_unit.
    if (c.walk_speed != 0) u.walk_speed = c.walk_speed;
    u.speed_bonus = c.speed_bonus;
    // Raised after add_unit, which has already counted a mage unit itself.
    own.mage_count += c.extra_mages;
    own.speed_mode = c.speed_mode;
    const float start = u.position.x;
    for (int frame = 0; frame < 50; ++frame) army.update(&own, FPS);
    EXPECT_NEAR(u.position.x - start, c.per_second, 1e-4);
  }
}

// The state left by the contact pass decides whether update moves the unit: at the castle, in
// melee and while dying it stays; every other listed state walks.
TEST_F(ArmyTest, UnitsAtTheCastleInMeleeOrDyingStandStill) {
  struct StandCase {
    int state;
    int death_phase;
    bool walks;
  };
  const StandCase cases[] = {
      {UNIT_WALKING, 0, true},   {UNIT_AT_WALL, 0, true},     {UNIT_AT_CASTLE, 0, false},
      {UNIT_IN_MELEE, 0, false}, {UNIT_PUSHED_BACK, 0, true}, {UNIT_SHOOTING, 0, true},
      {UNIT_FIRING, 0, true},    {UNIT_WALKING, 1, false},    {UNIT_WALKING, 2, false},
  };
  for (const StandCase& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state) + " death phase " + std::to_string(c.death_phase));
    // The list is emptied before each add, so the returned reference is to the only unit.
    player.clear();
    Unit& u = add(player, UNIT_LIGHT, -3.0f);
    u.state = c.state;
    u.death_phase = c.death_phase;
    // One update at 10 fps moves a walking unit off -3.0.
    player.update(&player_side, 10.0f);
    EXPECT_EQ(u.position.x != -3.0f, c.walks);
  }
}

// A frame rate of 0 leaves the position, the alpha of a unit fading in death phase 2 and the frame
// clock as they were.
TEST_F(ArmyTest, NoFrameRateYetMovesNothing) {
  Unit& u = add(player, UNIT_LIGHT, -3.0f);
  u.death_phase = 2;
  player.update(&player_side, 0.0f);
  EXPECT_FLOAT_EQ(u.position.x, -3.0f);
  EXPECT_FLOAT_EQ(u.alpha, 0.8f);
  EXPECT_FLOAT_EQ(u.frame_clock, 0.0f);
}

// ---------------------------------------------------------------- animation, dying and fading

TEST_F(ArmyTest, TheFrameAdvancesAboutTwentyTimesASecondAndWraps) {
  // Sixty updates at 60 fps make one second; speed mode 1 keeps the unit in place so only the
  // animation runs.
  Unit& u = add(player, UNIT_LIGHT, -4.0f);
  player_side.speed_mode = 1;  // stands
  int advances = 0;
  int previous = u.frame;
  for (int i = 0; i < 60; ++i) {
    player.update(&player_side, 60.0f);
    if (u.frame != previous) ++advances;
    // The frame never reaches the column count: it wraps to 0.
    EXPECT_LT(u.frame, u.columns);
    previous = u.frame;
  }
  // About 20 frame changes a second, give or take one for where the frame clock starts.
  EXPECT_NEAR(advances, 20, 1);
}

struct DeathCase {
  int type;
  int army_side;
  // The side counter the death must lower.
  int SideState::*counter;
  int counter_after;  // starts at 1 (the unit itself)
  // The expected game_stats.units_killed: only opponent units count as killed.
  int killed;
};

// Trolls and devils keep their monster_count at 1 after dying; every other type's counter drops to
// 0.
const DeathCase DEATHS[] = {
    {UNIT_LIGHT, 0, &SideState::light_count, 0, 0},
    {UNIT_HEAVY, 0, &SideState::heavy_count, 0, 0},
    {UNIT_ARCHER, 0, &SideState::archer_count, 0, 0},
    {UNIT_MAGE, 0, &SideState::mage_count, 0, 0},
    {UNIT_CATAPULT, 0, &SideState::catapult_count, 0, 0},
    {UNIT_TROLL, 0, &SideState::monster_count, 1, 0},
    {UNIT_SKELETON, 1, &SideState::light_count, 0, 1},
    {UNIT_HEAVY_ENEMY, 1, &SideState::heavy_count, 0, 1},
    {UNIT_ARCHER_ENEMY, 1, &SideState::archer_count, 0, 1},
    {UNIT_MAGE_ENEMY, 1, &SideState::mage_count, 0, 1},
    {UNIT_CATAPULT_ENEMY, 1, &SideState::catapult_count, 0, 1},
    {UNIT_DEVIL, 1, &SideState::monster_count, 1, 1},
};

// Each row sets hp to 0 on a standing unit and follows it through the death sheet, the fade and
// the dead record, checking that the side counter and kill count change just once.
TEST_F(ArmyTest, ADeathPlaysOnceThenFadesAndIsCountedExactlyOnce) {
  constexpr float FPS = 60.0f;
  for (const DeathCase& c : DEATHS) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    army_test::reset_battle_state();
    Army army(c.army_side);
    SideState& own = c.army_side == 0 ? player_side : enemy_side;
    own.speed_mode = 1;  // nobody walks
    army.add_unit(c.type);
    Unit& u = army.units[0];
    const float x = c.army_side == 0 ? -4.0f : 4.0f;
    const TypeCase& type = type_case(c.type);
    u.position.x = x;
    // A frame other than 0 shows that switching to the death sheet resets the frame.
    u.frame = 3;
    u.hp = 0;

    army.update(&own, FPS);
    EXPECT_EQ(u.death_phase, 1);
    EXPECT_EQ(u.texture, picture_names::sheet(type.sheets[SHEET_DEATH]));
    EXPECT_EQ(u.columns, type.death_columns);
    EXPECT_EQ(u.frame, 0);

    // The death sheet plays once: columns steps of three frames each.
    int frames = 1;
    // The bound of 1000 ends the loop should the phase never change, so the checks below can
    // report it.
    while (u.death_phase == 1 && frames < 1000) {
      army.update(&own, FPS);
      ++frames;
      if (u.death_phase == 1) {
        // The counter changes only when fading starts, not while the death sheet plays.
        EXPECT_EQ(own.*(c.counter), 1) << "counted before fading";
      }
    }
    // Three updates per column at 60 fps: a light unit's 9 death columns take about 27 updates.
    EXPECT_NEAR(frames, 3 * type.death_columns, 3);
    EXPECT_EQ(u.death_phase, 2);
    EXPECT_EQ(u.frame, type.death_columns - 1);
    EXPECT_EQ(own.*(c.counter), c.counter_after);
    EXPECT_EQ(game_stats.units_killed, c.killed);
    // The end of the death sheet leaves one fading sprite at the unit's place and size.
    ASSERT_EQ(fading_sprites.sprites.size(), 1u);
    EXPECT_FLOAT_EQ(fading_sprites.sprites.front().position.x, x);
    EXPECT_FLOAT_EQ(fading_sprites.sprites.front().width, type.size);
    EXPECT_FLOAT_EQ(fading_sprites.sprites.front().height, type.size);

    // alpha 0.8 falls 0.6 a second: gone after about 1.33 s; the last frame is held.
    frames = 0;
    // The fade ends by clearing alive; until then the last death column is held.
    while (u.alive && frames < 1000) {
      army.update(&own, FPS);
      ++frames;
      if (u.alive) {
        EXPECT_EQ(u.frame, type.death_columns - 1);
      }
    }
    EXPECT_NEAR(frames, 80, 1);
    EXPECT_EQ(own.*(c.counter), c.counter_after);
    EXPECT_EQ(game_stats.units_killed, c.killed);
    // Fading adds no second sprite.
    EXPECT_EQ(fading_sprites.sprites.size(), 1u);

    // A record no longer alive is skipped.
    u.hp = 0;
    army.update(&own, FPS);
    EXPECT_FLOAT_EQ(u.position.x, x);
    EXPECT_EQ(fading_sprites.sprites.size(), 1u);
    EXPECT_EQ(army.units.size(), 1u);
  }
}

// ---------------------------------------------------------------- the ranged step

struct PatrolCase {
  const char* name;
  int army_side;
  float x;
  // Set on the unit before the update; its sign gives the direction the unit walks.
  int walk_speed;
  // Wall height of the unit's own side; at 0 the wall is fallen and no longer turns the unit.
  float own_wall;
  // Position after one update at 60 fps with the side standing still.
  float x_after;
  // A turn flips the sign of the walk speed.
  int walk_speed_after;
  int bonus_after;  // the bonus starts at 7
};

// Player: back at -6.5 walking backwards it is set to -6.0, turned forward and loses its bonus;
// with its wall standing it is pulled from -2.5 to -3.0 and turned whichever way it walked; it
// turns at -0.4 but not -0.5. The opponent mirrors this with 6.0, 2.3 and a turn at -0.1 but not
// 0.0.
const PatrolCase PATROLS[] = {
    {"player back edge", 0, -6.5f, -15, 0.0f, -6.0f, 15, 0},
    {"player behind the back edge walking on", 0, -6.5f, 15, 0.0f, -6.5f, 15, 7},
    {"player at its own wall", 0, -2.5f, 15, 1.0f, -3.0f, -15, 7},
    {"player at its own wall walking back", 0, -2.5f, -15, 1.0f, -3.0f, 15, 7},
    {"player past a fallen wall", 0, -2.5f, 15, 0.0f, -2.5f, 15, 7},
    {"player at the centre line", 0, -0.4f, 15, 0.0f, -0.4f, -15, 7},
    {"player short of the centre line", 0, -0.5f, 15, 0.0f, -0.5f, 15, 7},
    {"player past the centre walking back", 0, -0.4f, -15, 0.0f, -0.4f, -15, 7},
    {"opponent back edge", 1, 6.5f, -15, 0.0f, 6.0f, 15, 0},
    {"opponent at its own wall", 1, 2.0f, 15, 1.0f, 2.3f, -15, 7},
    {"opponent past a fallen wall", 1, 2.0f, 15, 0.0f, 2.0f, 15, 7},
    {"opponent at the centre line", 1, -0.1f, 15, 0.0f, -0.1f, -15, 7},
    {"opponent on the centre line", 1, 0.0f, 15, 0.0f, 0.0f, 15, 7},
};

TEST_F(ArmyTest, RangedUnitsPatrolBetweenTheBackEdgeAndTheirWall) {
  // Archers, mages and catapults of each side all follow the same rows.
  for (int type_index = 0; type_index < 3; ++type_index) {
    for (const PatrolCase& c : PATROLS) {
      const int player_types[] = {UNIT_ARCHER, UNIT_MAGE, UNIT_CATAPULT};
      const int enemy_types[] = {UNIT_ARCHER_ENEMY, UNIT_MAGE_ENEMY, UNIT_CATAPULT_ENEMY};
      const int type = c.army_side == 0 ? player_types[type_index] : enemy_types[type_index];
      SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(type));
      army_test::reset_battle_state();
      Army army(c.army_side);
      SideState& own = c.army_side == 0 ? player_side : enemy_side;
      own.speed_mode = 1;  // the patrol rules alone move the unit
      own.wall_height = c.own_wall;
      army.add_unit(type);
      Unit& u = army.units[0];
      u.position.x = c.x;
      u.walk_speed = c.walk_speed;
      u.speed_bonus = 7;
      // One update applies the patrol rules.
      army.update(&own, 60.0f);
      EXPECT_FLOAT_EQ(u.position.x, c.x_after);
      EXPECT_EQ(u.walk_speed, c.walk_speed_after);
      EXPECT_EQ(u.speed_bonus, c.bonus_after);
    }
  }
}

// Runs frames of contacts and update until the unit's frame has wrapped
// `cycles` times; the state comes from the contact pass as in a battle.
void run_cycles(Army& army, Army& opposing, SideState& own, SideState& other, Unit& u, int cycles) {
  // A wrap shows as the frame falling below its value before the update; the bound of 2000 keeps
  // the loop finite and the ASSERT reports a unit that never completed its cycles.
  int wraps = 0;
  for (int i = 0; i < 2000 && wraps < cycles; ++i) {
    const int before = u.frame;
    // The gate passed is 2.0 for the player and -2.0 for the opponent, as in the contact tests.
    army.resolve_contacts(army.side == 0 ? 2.0f : -2.0f, &other, &opposing);
    army.update(&own, 60.0f);
    if (u.frame < before) ++wraps;
  }
  ASSERT_EQ(wraps, cycles);
}

// Arrow damage grows with the range level: the player's level 2 gives (35 + 25 × 2) + 25 × 2 =
// 135, the opponent's level 3 gives (45 + 30 × 3) + 30 × 3 = 225.
TEST_F(ArmyTest, ArchersShootOncePerAnimationCycleWithTheRangeBonus) {
  player_side.range_level = 2;
  enemy_side.range_level = 3;
  // Both sides stand, so every arrow starts from the same place.
  player_side.speed_mode = enemy_side.speed_mode = 1;
  player_side.wall_height = enemy_side.wall_height = 1.0f;  // a wall to shoot at
  Unit& archer = add(player, UNIT_ARCHER, -4.0f);
  use_sheet(archer, SHEET_ATTACK);  // as the tick leaves a shooting archer
  Unit& opponent_archer = add(enemy, UNIT_ARCHER_ENEMY, 4.0f);
  use_sheet(opponent_archer, SHEET_ATTACK);

  // Three wraps of the player's archer yield three arrows: one per animation cycle.
  run_cycles(player, enemy, player_side, enemy_side, archer, 3);
  ASSERT_EQ(arrows.arrows.size(), 3u);
  for (const Arrow& arrow : arrows.arrows) {
    EXPECT_EQ(arrow.side, 0);
    EXPECT_EQ(arrow.damage, (35 + 25 * 2) + 25 * 2);
    // The player's arrow starts 1.0 ahead of the archer, the opponent's 0.8 ahead on its side, at
    // height 0.5 and depth -1.5.
    EXPECT_FLOAT_EQ(arrow.position.x, -4.0f + 1.0f);
    EXPECT_FLOAT_EQ(arrow.position.y, 0.5f);
    EXPECT_FLOAT_EQ(arrow.position.z, -1.5f);
    EXPECT_EQ(arrow.texture, picture_names::name_of(tex_arrow));
  }

  // Cleared so the opponent's arrows are counted alone.
  arrows.clear();
  run_cycles(enemy, player, enemy_side, player_side, opponent_archer, 2);
  ASSERT_EQ(arrows.arrows.size(), 2u);
  for (const Arrow& arrow : arrows.arrows) {
    EXPECT_EQ(arrow.side, 1);
    EXPECT_EQ(arrow.damage, (45 + 30 * 3) + 30 * 3);
    EXPECT_FLOAT_EQ(arrow.position.x, 4.0f - 0.8f);
    EXPECT_EQ(arrow.texture, picture_names::name_of(tex_arrow));
  }
}

// A shooting archer on frame 8 fires, taking exactly one random draw, and its frame reads 9 after
// the update.
TEST_F(ArmyTest, AShotTakesOneDrawForItsSoundAndSkipsAFrame) {
  Unit& archer = add(player, UNIT_ARCHER, -4.0f);
  player_side.speed_mode = 1;
  use_sheet(archer, SHEET_ATTACK);
  archer.state = UNIT_SHOOTING;
  archer.frame = 8;
  EXPECT_EQ(draws_taken([&] { player.update(&player_side, 60.0f); }), 1);
  EXPECT_EQ(archer.frame, 9);
  EXPECT_EQ(arrows.arrows.size(), 1u);

  // Not shooting, or on another frame: no shot, no draw.
  archer.frame = 8;
  archer.state = UNIT_WALKING;
  EXPECT_EQ(draws_taken([&] { player.update(&player_side, 60.0f); }), 0);
  archer.state = UNIT_SHOOTING;
  archer.frame = 7;
  EXPECT_EQ(draws_taken([&] { player.update(&player_side, 60.0f); }), 0);
  EXPECT_EQ(arrows.arrows.size(), 1u);
}

// Under forgetfulness the opponent's archers fire no arrows and end pushed back, while the
// player's archer still shoots once per cycle.
TEST_F(ArmyTest, ForgetfulnessStopsTheOpponentsArchersButNotThePlayers) {
  forgetfulness_active = 1;
  player_side.speed_mode = enemy_side.speed_mode = 1;
  player_side.wall_height = enemy_side.wall_height = 1.0f;
  Unit& archer = add(player, UNIT_ARCHER, -4.0f);
  use_sheet(archer, SHEET_ATTACK);
  Unit& opponent_archer = add(enemy, UNIT_ARCHER_ENEMY, 4.0f);
  use_sheet(opponent_archer, SHEET_ATTACK);

  run_cycles(enemy, player, enemy_side, player_side, opponent_archer, 2);
  EXPECT_TRUE(arrows.arrows.empty());
  EXPECT_EQ(opponent_archer.state, UNIT_PUSHED_BACK);

  run_cycles(player, enemy, player_side, enemy_side, archer, 1);
  EXPECT_EQ(arrows.arrows.size(), 1u);
}

// Frames of 20 ms at 50 fps on the test clock.
void run_clocked(Army& army, SideState& own, int frames) {
  for (int i = 0; i < frames; ++i) {
    army.update(&own, 50.0f);
    clock_ms += 20;
  }
}

// The reload is measured on the clock: 175 frames of 20 ms make 3.50 s, not yet enough; two more
// pass 3.5 s and the firing animation starts on the attack sheet.
TEST_F(ArmyTest, ACatapultReloadsForThreeAndAHalfSecondsThenFiresOneStone) {
  player_side.speed_mode = 1;
  player_side.workshop_level = 1;
  Unit& catapult = add(player, UNIT_CATAPULT, -4.0f);

  // The first step has no previous time: it adds nothing to the reload.
  run_clocked(player, player_side, 1);
  EXPECT_FLOAT_EQ(catapult.reload_time, 0.0f);
  run_clocked(player, player_side, 175);  // 3.50 s
  EXPECT_NEAR(catapult.reload_time, 3.5f, 1e-3);
  EXPECT_FALSE(catapult.firing);
  EXPECT_TRUE(catapult_stones.stones.empty());

  EXPECT_EQ(catapult.texture, picture_names::sheet("KD_Pohyb.BMP"));
  run_clocked(player, player_side, 2);  // past 3.5 s: the firing starts
  EXPECT_TRUE(catapult.firing);
  EXPECT_EQ(catapult.state, UNIT_FIRING);
  EXPECT_EQ(catapult.texture, picture_names::sheet("KD_Utok.BMP"));
  // Firing starts with the frame at 0 or 1.
  EXPECT_LE(catapult.frame, 1);

  int frames = 0;
  // The bound of 200 frames ends the wait if firing never ends.
  while (catapult.firing && frames < 200) {
    run_clocked(player, player_side, 1);
    ++frames;
  }
  ASSERT_FALSE(catapult.firing);
  // After firing the catapult returns to its walk sheet in the pushed-back state.
  EXPECT_EQ(catapult.state, UNIT_PUSHED_BACK);
  EXPECT_EQ(catapult.texture, picture_names::sheet("KD_Pohyb.BMP"));
  // The reload has started again and holds one frame's 20 ms.
  EXPECT_NEAR(catapult.reload_time, 0.02f, 1e-4);
  ASSERT_EQ(catapult_stones.stones.size(), 1u);
  const CatapultStone& stone = catapult_stones.stones[0];
  EXPECT_EQ(stone.side, 0);
  // The stone starts 0.3 ahead of the catapult and 0.3 below height 1.
  EXPECT_FLOAT_EQ(stone.position.x, -4.0f + 0.3f);
  EXPECT_FLOAT_EQ(stone.position.y, 1.0f - 0.3f);
  EXPECT_FLOAT_EQ(stone.position.z, -1.5f);
  EXPECT_EQ(stone.texture, picture_names::name_of(tex_catapult_stone));

  // The next stone after another full reload.
  run_clocked(player, player_side, 170);
  EXPECT_EQ(catapult_stones.stones.size(), 1u);
  run_clocked(player, player_side, 30);
  EXPECT_EQ(catapult_stones.stones.size(), 2u);
}

TEST_F(ArmyTest, AnOpponentCatapultUnderForgetfulnessFiresWithoutAStone) {
  forgetfulness_active = 1;
  enemy_side.speed_mode = 1;
  Unit& catapult = add(enemy, UNIT_CATAPULT_ENEMY, 4.0f);
  // 3.6 s is already past 3.5, so the first frame starts firing.
  catapult.reload_time = 3.6f;
  run_clocked(enemy, enemy_side, 1);
  EXPECT_EQ(catapult.state, UNIT_FIRING);
  EXPECT_TRUE(catapult.firing);
  EXPECT_EQ(catapult.texture, picture_names::sheet("KZ_Utok.BMP"));
  int frames = 0;
  bool passed_launch_frame = false;
  while (catapult.firing && frames < 200) {
    run_clocked(enemy, enemy_side, 1);
    // Frame 5 of the attack sheet is passed, yet no stone is made.
    if (catapult.frame == 5) passed_launch_frame = true;
    ++frames;
  }
  EXPECT_TRUE(passed_launch_frame);
  EXPECT_FALSE(catapult.firing);
  EXPECT_EQ(catapult.texture, picture_names::sheet("KZ_Pohyb.BMP"));
  EXPECT_TRUE(catapult_stones.stones.empty());
}

// A catapult with its reload done and hp 0 enters death phase 1 and keeps the death sheet
// throughout, yet one stone is still launched.
TEST_F(ArmyTest, ADyingCatapultWithItsReloadDoneStillLaunches) {
  player_side.speed_mode = 1;
  Unit& catapult = add(player, UNIT_CATAPULT, -4.0f);
  catapult.reload_time = 3.6f;
  catapult.hp = 0;
  run_clocked(player, player_side, 1);
  EXPECT_EQ(catapult.death_phase, 1);
  EXPECT_EQ(catapult.texture, picture_names::sheet("KD_Smrt.BMP"));
  int frames = 0;
  while (catapult.death_phase == 1 && frames < 200) {
    run_clocked(player, player_side, 1);
    EXPECT_EQ(catapult.texture, picture_names::sheet("KD_Smrt.BMP"));
    ++frames;
  }
  EXPECT_EQ(catapult_stones.stones.size(), 1u);
}

// ---------------------------------------------------------------- contacts

struct TouchCase {
  const char* name;
  float other_x;  // the unit stands at 0 with width 1, the other has width 1
  bool touches;
};

// A touch holds for the other's x from -0.5 to 0.5 inclusive; 1/1024 is exact in float, so the
// rows one step outside test the bounds exactly.
const TouchCase TOUCHES[] = {
    {"same place", 0.0f, true},
    {"other starts at the unit's centre", 0.5f, true},
    {"other starts just past the unit's centre", 0.5f + 1.0f / 1024, false},
    {"other's centre at the unit's left edge", -0.5f, true},
    {"other's centre just left of the unit", -0.5f - 1.0f / 1024, false},
    {"overlapping from the right", 0.25f, true},
    {"overlapping from the left", -0.25f, true},
    {"far away", 3.0f, false},
};

// Both directions: the player's light unit against a skeleton and the reverse. A touch sets
// UNIT_IN_MELEE, the target index and target_of, and the contact pass takes no hit points from a
// melee unit.
TEST_F(ArmyTest, MeleeUnitsTouchWhenTheLeftHalvesOfTheirSpritesOverlap) {
  for (int army_side : {0, 1}) {
    for (const TouchCase& c : TOUCHES) {
      SCOPED_TRACE(std::string(c.name) + (army_side == 0 ? ", player" : ", opponent"));
      army_test::reset_battle_state();
      Army own(army_side);
      Army other(1 - army_side);
      Unit& u = add(own, army_side == 0 ? UNIT_LIGHT : UNIT_SKELETON, 0.0f);
      u.width = 1.0f;
      Unit& o = add(other, army_side == 0 ? UNIT_SKELETON : UNIT_LIGHT, c.other_x);
      o.width = 1.0f;
      // The gate x is 2.0 or -2.0 by side; the side record passed is the other side's.
      own.resolve_contacts(army_side == 0 ? 2.0f : -2.0f, army_side == 0 ? &enemy_side : &player_side, &other);
      EXPECT_EQ(u.state, c.touches ? UNIT_IN_MELEE : UNIT_WALKING);
      EXPECT_EQ(u.target, c.touches ? 0 : NO_TARGET);
      EXPECT_EQ(own.target_of(u), c.touches ? &other.units[0] : nullptr);
      EXPECT_EQ(u.hp, u.hp_max);
    }
  }
}

// Index 0 is dead, 1 dying and 2 out of reach, so the first touching living unit is index 3 at
// 0.2, although index 4 at 0.1 stands nearer.
TEST_F(ArmyTest, TheFirstLivingUnitTouchedInListOrderIsTheTarget) {
  Unit& u = add(player, UNIT_LIGHT, 0.0f);
  add(enemy, UNIT_SKELETON, 0.1f).alive = false;
  add(enemy, UNIT_SKELETON, 0.1f).death_phase = 1;
  add(enemy, UNIT_SKELETON, 3.0f);
  add(enemy, UNIT_SKELETON, 0.2f);
  add(enemy, UNIT_SKELETON, 0.1f);
  player.resolve_contacts(2.0f, &enemy_side, &enemy);
  EXPECT_EQ(u.target, 3);
  // The contact pass records the army it searched.
  EXPECT_EQ(player.opponents, &enemy);

  // Dying or faded units look for no contact.
  Unit& dying = add(player, UNIT_LIGHT, 0.0f);
  dying.death_phase = 1;
  player.resolve_contacts(2.0f, &enemy_side, &enemy);
  EXPECT_EQ(dying.target, NO_TARGET);
  EXPECT_EQ(dying.state, UNIT_WALKING);
}

// A ranged unit touched by an opponent loses half the opponent's damage per contact pass, rounded
// down: 25 gives 12, then 24 after a second pass. It turns to flee: the walk speed becomes minus
// the type's own and the bonus equals it.
TEST_F(ArmyTest, ARangedUnitInContactLosesHalfTheOthersDamageEachFrameAndFlees) {
  struct RangedCase {
    int type;
    int state_after;
    int walk_speed;  // the type's own
  };
  const RangedCase cases[] = {
      {UNIT_ARCHER, UNIT_PUSHED_BACK, 15}, {UNIT_MAGE, UNIT_PUSHED_BACK, 15}, {UNIT_CATAPULT, UNIT_PUSHED_BACK, 10}};
  for (const RangedCase& c : cases) {
    SCOPED_TRACE(c.type);
    army_test::reset_battle_state();
    player.clear();
    enemy.clear();
    Unit& u = add(player, c.type, 0.0f);
    Unit& o = add(enemy, UNIT_HEAVY_ENEMY, 0.2f);
    o.damage = 25;
    const int hp = u.hp;
    player.resolve_contacts(2.0f, &enemy_side, &enemy);
    EXPECT_EQ(u.hp, hp - 12);
    EXPECT_EQ(u.state, c.state_after);
    EXPECT_EQ(u.walk_speed, -c.walk_speed);
    EXPECT_EQ(u.speed_bonus, c.walk_speed);
    EXPECT_EQ(u.target, 0);
    player.resolve_contacts(2.0f, &enemy_side, &enemy);
    EXPECT_EQ(u.hp, hp - 24);
    EXPECT_LT(u.walk_speed, 0);  // stays fleeing

    // Behind the briefing panel: the contact holds, no hit points go.
    game_paused = true;
    u.state = UNIT_WALKING;
    player.resolve_contacts(2.0f, &enemy_side, &enemy);
    EXPECT_EQ(u.hp, hp - 24);
    EXPECT_EQ(u.state, c.state_after);
    game_paused = false;
  }

  // An opponent archer flees towards its own castle.
  player.clear();
  enemy.clear();
  Unit& archer = add(enemy, UNIT_ARCHER_ENEMY, 0.0f);
  add(player, UNIT_LIGHT, 0.2f);
  enemy.resolve_contacts(-2.0f, &player_side, &player);
  EXPECT_EQ(archer.walk_speed, -15);
  EXPECT_EQ(archer.speed_bonus, 15);
  enemy_side.speed_mode = 0;
  const float x = archer.position.x;
  enemy.update(&enemy_side, 10.0f);
  EXPECT_NEAR(archer.position.x - x, 30 * 0.05f / 10.0f, 1e-5);
}

// An archer shoots when the opponent's wall is above 0.5, or when the opponent both counts a unit
// and has one in its list, even out of reach; a count without a listed unit, or a listed unit not
// counted, is not enough.
TEST_F(ArmyTest, ArchersShootAtAHighWallOrWhenTheOpponentHasUnits) {
  struct SightCase {
    const char* name;
    float wall;
    int opposing_units;  // alive, out of reach
    int counted_units;   // the opponent's unit counters
    bool shooting;
  };
  const SightCase cases[] = {
      {"high wall, nobody", 0.6f, 0, 0, true},
      {"wall of 0.5, nobody", 0.5f, 0, 0, false},
      {"no wall, a unit in sight", 0.0f, 1, 1, true},
      {"no wall, a unit not counted", 0.0f, 1, 0, false},
      {"no wall, counted but none in the list", 0.0f, 0, 1, false},
  };
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    army_test::reset_battle_state();
    player.clear();
    enemy.clear();
    Unit& archer = add(player, UNIT_ARCHER, -4.0f);
    for (int i = 0; i < c.opposing_units; ++i) add(enemy, UNIT_SKELETON, 3.0f);
    // The side record is rebuilt after the skeletons were added, so the counter holds only the
    // row's count.
    enemy_side = SideState{};
    enemy_side.side = 1;
    enemy_side.light_count = c.counted_units;
    enemy_side.wall_height = c.wall;
    player.resolve_contacts(2.0f, &enemy_side, &enemy);
    EXPECT_EQ(archer.state, c.shooting ? UNIT_SHOOTING : UNIT_WALKING);
  }
}

struct WallCase {
  const char* name;
  int army_side;
  float wall;
  float x;
  float x_after;
  int state_after;
  // Wall height after the pass; a negative height comes back as 0.
  float wall_after;
};

// With the gate at 2.0 the player is held at x 1.0 while the wall stands: from 1.5 or 1.9 it is
// put back to 1.0 in UNIT_AT_WALL, at exactly 1.0 or past the wall at 2.3 it walks on, and it
// reaches the castle at 3.2 but not 3.0. The opponent, gate -2.0, is held at -1.7 and reaches its
// castle at -4.2.
const WallCase WALLS[] = {
    {"player at the wall", 0, 1.0f, 1.5f, 1.0f, UNIT_AT_WALL, 1.0f},
    {"player at a low wall", 0, 0.01f, 1.9f, 1.0f, UNIT_AT_WALL, 0.01f},
    {"player at a fallen wall", 0, 0.0f, 1.5f, 1.5f, UNIT_WALKING, 0.0f},
    {"player at a wall worn below 0", 0, -0.01f, 1.5f, 1.5f, UNIT_WALKING, 0.0f},
    {"player touching the wall", 0, 1.0f, 1.0f, 1.0f, UNIT_WALKING, 1.0f},
    {"player past the wall", 0, 1.0f, 2.3f, 2.3f, UNIT_WALKING, 1.0f},
    {"player at the castle", 0, 0.0f, 3.2f, 3.2f, UNIT_AT_CASTLE, 0.0f},
    {"player short of the castle", 0, 0.0f, 3.0f, 3.0f, UNIT_WALKING, 0.0f},
    {"opponent at the wall", 1, 1.0f, -1.9f, -1.7f, UNIT_AT_WALL, 1.0f},
    {"opponent at a fallen wall", 1, 0.0f, -1.9f, -1.9f, UNIT_WALKING, 0.0f},
    {"opponent at a wall worn below 0", 1, -0.5f, -1.9f, -1.9f, UNIT_WALKING, 0.0f},
    {"opponent touching the wall", 1, 1.0f, -1.7f, -1.7f, UNIT_WALKING, 1.0f},
    {"opponent past the wall", 1, 1.0f, -2.5f, -2.5f, UNIT_WALKING, 1.0f},
    {"opponent at the castle", 1, 0.0f, -4.2f, -4.2f, UNIT_AT_CASTLE, 0.0f},
    {"opponent short of the castle", 1, 0.0f, -4.0f, -4.0f, UNIT_WALKING, 0.0f},
};

TEST_F(ArmyTest, MeleeUnitsStopAtAStandingWallAndAttackTheCastleBeyondIt) {
  for (const WallCase& c : WALLS) {
    SCOPED_TRACE(c.name);
    army_test::reset_battle_state();
    Army own(c.army_side);
    Army other(1 - c.army_side);
    SideState& opponent = c.army_side == 0 ? enemy_side : player_side;
    opponent.wall_height = c.wall;
    Unit& u = add(own, c.army_side == 0 ? UNIT_LIGHT : UNIT_SKELETON, c.x);
    u.width = 1.0f;
    own.resolve_contacts(c.army_side == 0 ? 2.0f : -2.0f, &opponent, &other);
    EXPECT_FLOAT_EQ(u.position.x, c.x_after);
    EXPECT_EQ(u.state, c.state_after);
    EXPECT_FLOAT_EQ(opponent.wall_height, c.wall_after);
  }
}

TEST_F(ArmyTest, AUnitIsNearAGateWhenItsSpriteReachesWithinOneAndAHalf) {
  struct NearCase {
    float x;
    bool alive;
    int mode;
    bool fallback;
    bool near;
  };
  // Gate at -2.0. Mode 0 needs x below gate + 1.5, so -0.51 is near and -0.5 is not; mode 1 needs
  // x plus the light width 0.9 above gate - 1.5, so -3.4 is near and -4.5 is not. The dead unit is
  // not near, and mode 2 is near only with the fallback.
  const NearCase cases[] = {
      {-0.51f, true, 0, false, true},  {-0.5f, true, 0, false, false},  // x < gate + 1.5
      {-3.4f, true, 1, false, true},   {-4.5f, true, 1, false, false},  // x + 0.9 > gate - 1.5
      {-2.0f, false, 0, false, false}, {-2.0f, true, 2, false, false},
      {-2.0f, true, 2, true, true},    {-5.0f, true, 0, true, true},
  };
  for (const NearCase& c : cases) {
    SCOPED_TRACE(c.x);
    player.clear();
    Unit& u = add(player, UNIT_LIGHT, c.x);
    u.alive = c.alive;
    EXPECT_EQ(player.is_unit_near(-2.0f, c.mode, c.fallback), c.near);
  }
  // A dying unit still opens the gate.
  player.clear();
  // Death phase 1 still counts as near.
  add(player, UNIT_LIGHT, -2.0f).death_phase = 1;
  EXPECT_TRUE(player.is_unit_near(-2.0f, 0, false));
}

TEST_F(ArmyTest, ClearEmptiesTheList) {
  add(player, UNIT_LIGHT, 0.0f);
  add(player, UNIT_HEAVY, 0.0f);
  player.clear();
  EXPECT_TRUE(player.units.empty());
}

// The pulse starts at 0.8 and steps by 0.01, turning between 0.59 and 0.91; a swing of 0.32 takes
// 32 steps, so 200 steps show at least 6 turns, each seen as a change of step.
TEST(MarkerPulse, SwingsBetweenAboutSixAndNineTenths) {
  MarkerPulse pulse;
  float low = pulse.value;
  float high = pulse.value;
  int turns = 0;
  float previous_step = pulse.step;
  for (int i = 0; i < 200; ++i) {
    pulse.advance();
    low = std::min(low, pulse.value);
    high = std::max(high, pulse.value);
    if (pulse.step != previous_step) ++turns;
    previous_step = pulse.step;
  }
  EXPECT_NEAR(low, 0.59f, 1e-4);
  EXPECT_NEAR(high, 0.91f, 1e-4);
  EXPECT_GE(turns, 6);
  // The first steps go down by 0.01.
  MarkerPulse fresh;
  fresh.advance();
  EXPECT_NEAR(fresh.value, 0.79f, 1e-6);
}

// ---------------------------------------------------------------- the sprite loaders

struct SheetFiles {
  void (*loader)();
  const char* files[3];
  // The colour key the loader sets for these three files.
  int key_r, key_g, key_b;
  // True when the loader leaves the store's tolerance as it found it; the others set it to 0.
  bool keeps_tolerance;
};

// In the order of the requests: the legend loader gives devil then troll sheets, the light, heavy,
// catapult and mage loaders two sets each, archers one set shared by both sides.
const SheetFiles LOADERS[] = {
    {load_legend_sprites, {"DevilCH.BMP", "DevilSM.BMP", "DevilUT.BMP"}, 0, 255, 0, false},
    {load_legend_sprites, {"TrollCH.bmp", "TrollSM.bmp", "TrollUT.bmp"}, 0, 255, 0, false},
    {load_light_sprites, {"Dvojak_chuze.BMP", "Dvojak_smrt.BMP", "DVojak_utok.BMP"}, 106, 76, 48, false},
    {load_light_sprites, {"Kostlivec_Chuze.bmp", "Kostlivec_Smrt.bmp", "Kostlivec_Utok.bmp"}, 106, 76, 48, false},
    {load_heavy_sprites, {"ZTvojak_chuze.BMP", "ZTvojak_smrt.BMP", "ZTvojak_utok.BMP"}, 105, 74, 46, false},
    {load_heavy_sprites, {"DTvojak_chuze.BMP", "DTvojak_smrt.BMP", "DTvojak_utok.BMP"}, 111, 79, 51, false},
    {load_catapult_sprites, {"KD_Pohyb.BMP", "KD_Smrt.BMP", "KD_Utok.BMP"}, 255, 0, 255, false},
    {load_catapult_sprites, {"KZ_Pohyb.BMP", "KZ_Smrt.BMP", "KZ_Utok.BMP"}, 255, 0, 255, false},
    {load_archer_sprites, {"ArcherCH.BMP", "ArcherS.BMP", "ArcherU.BMP"}, 105, 74, 46, true},
    {load_mage_sprites, {"DCarodej_chuze.BMP", "DCarodej_smrt.BMP", "DCarodej_utok.BMP"}, 255, 0, 255, false},
    {load_mage_sprites, {"ZCarodej_chuze.BMP", "ZCarodej_smrt.BMP", "ZCarodej_utok.BMP"}, 255, 0, 255, false},
};

// The store records one entry per sheet with the key and tolerance in force when it was requested.
TEST(SpriteLoaders, RequestTheSheetsWithTheirColourKeysInOrder) {
  constexpr unsigned char TOLERANCE_BEFORE = 7;
  texture_store.delete_all();  // requests of a case before (none was loaded: no context here)
  // Entries already in the store are skipped by counting from here.
  const std::size_t first = texture_store.get_entries().size();
  // The loading order of the game; the store's tolerance is 7 before each loader.
  for (void (*loader)() : {load_legend_sprites, load_light_sprites, load_heavy_sprites, load_catapult_sprites,
                           load_archer_sprites, load_mage_sprites}) {
    // Key (1, 2, 3) and tolerance 7 before each loader, so an entry still carrying them shows a
    // loader that set no key of its own.
    texture_store.set_color_key(1, 2, 3, TOLERANCE_BEFORE);
    loader();
  }
  const std::vector<TextureEntry>& entries = texture_store.get_entries();
  // Eleven sets of three sheets.
  ASSERT_EQ(entries.size() - first, 33u);
  std::size_t next = first;
  for (const SheetFiles& set : LOADERS) {
    for (const char* file : set.files) {
      SCOPED_TRACE(file);
      const TextureEntry& e = entries[next++];
      EXPECT_EQ(e.file_name, std::string("Data/Gfx/Postavy/") + file);
      EXPECT_EQ(e.filter, 0x1100);
      EXPECT_EQ(e.key_r, set.key_r);
      EXPECT_EQ(e.key_g, set.key_g);
      EXPECT_EQ(e.key_b, set.key_b);
      EXPECT_EQ(e.key_tolerance, set.keeps_tolerance ? TOLERANCE_BEFORE : 0);
    }
  }
}

}  // namespace
