/*
 * Checks one army's per-tick damage pass against the other side: melee blows, wall and castle
 * hits, healing by the church and mages, and acid and caustic burns. CombatTest builds on ArmyTest
 * and links the two fixture armies as each other's opponents. Table-driven tests reset the battle
 * globals and clear both armies for every row, because spell and research flags would otherwise
 * carry over from one row to the next. Sounds are counted as random draws through draws_taken.
 * run_battle drives whole frames so that walking, contact, fighting, death and fading can be
 * followed end to end.
 */
#include "game/combat.h"

#include <gtest/gtest.h>

#include <string>

#include "game/prices.h"
#include "tests/game/army_fixture.h"

namespace {

using army_test::ArmyTest;
using army_test::draws_taken;

// Frames where the tick's blow never falls on a striking frame.
constexpr int QUIET_FRAME = 0;

class CombatTest : public ArmyTest {
 protected:
  void SetUp() override {
    ArmyTest::SetUp();
    // The link goes both ways because each side's units attack the other: melee_pair gives both
    // units target 0, which names the first unit of the other army.
    player.opponents = &enemy;
    enemy.opponents = &player;
  }

  // A pair in melee: a player light unit at -1 and a skeleton at -0.8, each
  // the other's target, both in UNIT_IN_MELEE on a quiet frame.
  void melee_pair() {
    Unit& light = add(player, UNIT_LIGHT, -1.0f);
    Unit& skeleton = add(enemy, UNIT_SKELETON, -0.8f);
    light.state = skeleton.state = UNIT_IN_MELEE;
    light.target = skeleton.target = 0;
    light.frame = skeleton.frame = QUIET_FRAME;
  }
  // Assumes the light unit is the first unit added to the player army, as melee_pair adds it.
  Unit& light() { return player.units[0]; }
  // A heavy soldier of the army's side at x.
  Unit& soldier(Army& army, float x) { return add(army, army.side == 0 ? UNIT_HEAVY : UNIT_HEAVY_ENEMY, x); }
  // Side 0 is the player, so its opponent is enemy_side; any other side value maps to player_side.
  static SideState* opponent_of(const Army& army) { return army.side == 0 ? &enemy_side : &player_side; }
  Unit& skeleton() { return enemy.units[0]; }

  // One battle tick for both sides, with the player's damage first, as run_battle also applies it
  // on every twelfth frame.
  void tick() {
    player.apply_tick_damage(&enemy_side);
    enemy.apply_tick_damage(&player_side);
  }
};

// death_phase is 0 for a living unit and 1 once its death has started; the row names call phase 2
// fading.
struct MeleeCase {
  const char* name;
  bool strength;
  bool protection;
  int light_death_phase;
  int skeleton_death_phase;
  // Blow values at smithy level 0. With strength the light blow becomes 3 x 17 = 51, and the
  // skeleton's 12 stays unchanged.
  int skeleton_loss;  // light damage 17 at smithy 0
  int light_loss;     // skeleton damage 12
  int light_state_after;
  int skeleton_state_after;
};

// After its blow, a striking unit leaves UNIT_IN_MELEE for UNIT_WALKING. A unit that strikes no
// blow keeps UNIT_IN_MELEE: a dying one, a fading one, or a skeleton held off by protection.
const MeleeCase MELEE[] = {
    {"both strike", false, false, 0, 0, 17, 12, UNIT_WALKING, UNIT_WALKING},
    {"strength triples the player's blows only", true, false, 0, 0, 51, 12, UNIT_WALKING, UNIT_WALKING},
    {"protection spares the player's unit", false, true, 0, 0, 17, 0, UNIT_WALKING, UNIT_IN_MELEE},
    {"a dying player unit strikes no more", false, false, 1, 0, 0, 12, UNIT_IN_MELEE, UNIT_WALKING},
    {"a dying opponent strikes no more", false, false, 0, 1, 17, 0, UNIT_WALKING, UNIT_IN_MELEE},
    {"a fading unit neither", false, false, 2, 0, 0, 12, UNIT_IN_MELEE, UNIT_WALKING},
};

TEST_F(CombatTest, MeleeUnitsStrikeTheirTargetsOncePerTick) {
  for (const MeleeCase& c : MELEE) {
    SCOPED_TRACE(c.name);
    // The strength and protection flags are globals and the armies hold the last row's units, so
    // both are reset before every row.
    army_test::reset_battle_state();
    player.clear();
    enemy.clear();
    melee_pair();
    strength_active = c.strength;
    protection_active = c.protection;
    light().death_phase = c.light_death_phase;
    skeleton().death_phase = c.skeleton_death_phase;
    tick();
    // Measuring against hp_max keeps the expected losses independent of each type's starting hit
    // points.
    EXPECT_EQ(skeleton().hp_max - skeleton().hp, c.skeleton_loss);
    EXPECT_EQ(light().hp_max - light().hp, c.light_loss);
    EXPECT_EQ(light().state, c.light_state_after);
    EXPECT_EQ(skeleton().state, c.skeleton_state_after);
    // A striking unit that is still alive shows its attack sheet; one held
    // off by protection is done for the tick on its walk sheet.
    if (c.light_death_phase == 0) {
      EXPECT_EQ(light().texture, picture_names::sheet("DVojak_utok.BMP"));
      EXPECT_EQ(light().columns, light().attack_columns);
    }
    if (c.skeleton_death_phase == 0) {
      // A skeleton held off by protection ends on its walk sheet and columns; every other living
      // striker ends on its attack sheet.
      EXPECT_EQ(skeleton().texture, picture_names::sheet(c.protection ? "Kostlivec_Chuze.bmp" : "Kostlivec_Utok.bmp"));
      EXPECT_EQ(skeleton().columns, c.protection ? skeleton().walk_columns : skeleton().attack_columns);
    }
  }
}

TEST_F(CombatTest, AKillingBlowStartsTheDeathAtOnceAndEachAttackerSoundsIt) {
  Unit& target = add(enemy, UNIT_SKELETON, -0.8f);
  // 30 hp against two blows of 17: the first leaves 13, the second leaves -4 and starts the death.
  target.hp = 30;
  // Starting at frame 5 makes the reset to frame 0 visible when the death animation begins.
  target.frame = 5;
  for (int i = 0; i < 2; ++i) {
    Unit& attacker = add(player, UNIT_LIGHT, -1.0f);  // damage 17
    attacker.state = UNIT_IN_MELEE;
    attacker.target = 0;
    attacker.frame = QUIET_FRAME;
  }
  // The first blow leaves 13, the second kills: one death sound (one draw).
  EXPECT_EQ(draws_taken([&] { player.apply_tick_damage(&enemy_side); }), 1);
  EXPECT_EQ(target.hp, -4);
  EXPECT_EQ(target.death_phase, 1);
  EXPECT_EQ(target.texture, target.death_texture);
  EXPECT_EQ(target.frame, 0);

  // Next tick both find it at 0 or less: two death sounds, the death goes on.
  for (Unit& attacker : player.units) attacker.state = UNIT_IN_MELEE;
  // A second tick must not restart a death already under way, so frame 3 has to survive it.
  target.frame = 3;
  EXPECT_EQ(draws_taken([&] { player.apply_tick_damage(&enemy_side); }), 2);
  // -4 - 17 - 17 = -38: both attackers still hit a unit that is already dying.
  EXPECT_EQ(target.hp, -38);
  EXPECT_EQ(target.death_phase, 1);
  EXPECT_EQ(target.frame, 3);
}

TEST_F(CombatTest, TheBlowSoundsOnlyOnTheStrikingFramesOfTheAttack) {
  // Light unit: 13 attack columns, striking frames 9, 10 and 11, at the
  // castle, at the wall and at a skeleton that outlives the blow.
  enemy_side.wall_height = 2.0f;
  for (int state : {UNIT_AT_CASTLE, UNIT_AT_WALL, UNIT_IN_MELEE}) {
    for (int frame = 0; frame < 13; ++frame) {
      SCOPED_TRACE("state " + std::to_string(state) + ", frame " + std::to_string(frame));
      player.clear();
      enemy.clear();
      // The skeleton is the target for the melee rows; one blow of 17 cannot kill it, so no death
      // sound adds an extra draw.
      add(enemy, UNIT_SKELETON, 2.2f);
      Unit& unit = add(player, UNIT_LIGHT, 2.0f);
      unit.state = state;
      unit.target = 0;
      unit.frame = frame;
      // Frames 9 to 11 are the last three of the light unit's 13 attack columns.
      const bool striking = frame >= 9 && frame <= 11;
      EXPECT_EQ(draws_taken([&] { player.apply_tick_damage(&enemy_side); }), striking ? 1 : 0);
    }
  }
  // A skeleton's attack has 10 columns: frames 6, 7 and 8.
  for (int frame : {5, 6, 8, 9}) {
    SCOPED_TRACE(frame);
    enemy.clear();
    Unit& unit = add(enemy, UNIT_SKELETON, -2.0f);
    unit.state = UNIT_AT_WALL;
    unit.frame = frame;
    // The skeleton attacks the player's wall, so that wall needs a height as well.
    player_side.wall_height = 2.0f;
    EXPECT_EQ(draws_taken([&] { enemy.apply_tick_damage(&player_side); }), frame >= 6 && frame <= 8 ? 1 : 0);
  }
}

TEST_F(CombatTest, UnitsAtAWallWearItDownUnlessDying) {
  enemy_side.wall_height = 1.0f;
  Unit& unit = add(player, UNIT_HEAVY, 0.8f);
  unit.state = UNIT_AT_WALL;
  player.apply_tick_damage(&enemy_side);
  // One blow takes 0.01 off the wall: 1.0 becomes 0.99.
  EXPECT_NEAR(enemy_side.wall_height, 0.99f, 1e-6);
  EXPECT_EQ(unit.state, UNIT_WALKING);
  EXPECT_EQ(unit.texture, unit.attack_texture);

  unit.state = UNIT_AT_WALL;
  unit.death_phase = 1;
  // x = 3.0 lies past 2.8, the nearest x at which the caustic rows still burn. An unchanged hp
  // therefore shows that the dying unit is skipped for the whole tick.
  unit.position.x = 3.0f;
  enemy_caustic = 1;
  const int hp = unit.hp;
  player.apply_tick_damage(&enemy_side);
  EXPECT_NEAR(enemy_side.wall_height, 0.99f, 1e-6);
  EXPECT_EQ(unit.state, UNIT_AT_WALL);  // done for the tick: state kept, no caustic
  EXPECT_EQ(unit.hp, hp);
}

// Each row is checked against a castle of 1000 hp, so castle_loss is 1000 minus the hp left.
struct CastleCase {
  const char* name;
  int army_side;
  bool fortification;
  int death_phase;
  int damage;
  int castle_loss;
};

// Fortification halves only the player's blow, with integer halving: 27 becomes 13. Unlike the
// wall, the castle is still struck by a dying unit.
const CastleCase CASTLES[] = {
    {"player unit", 0, false, 0, 27, 27},
    {"player unit with fortification", 0, true, 0, 27, 13},
    {"opponent unit with fortification", 1, true, 0, 27, 27},
    {"opponent unit", 1, false, 0, 12, 12},
    {"a dying unit still strikes the castle", 0, false, 1, 27, 27},
};

TEST_F(CombatTest, UnitsAtTheCastleTakeTheirDamageOffIt) {
  for (const CastleCase& c : CASTLES) {
    SCOPED_TRACE(c.name);
    army_test::reset_battle_state();
    research_fortification = c.fortification;
    // A fresh local Army of the row's side, so either side can be tested with the same code.
    Army army(c.army_side);
    SideState& opponent = *opponent_of(army);
    opponent.castle_hp = 1000;
    // Each soldier is placed near the castle of its opponent: 3.5 for the player, -4.5 for the
    // opponent.
    Unit& unit = soldier(army, c.army_side == 0 ? 3.5f : -4.5f);
    unit.damage = c.damage;
    unit.death_phase = c.death_phase;
    unit.state = UNIT_AT_CASTLE;
    army.apply_tick_damage(&opponent);
    EXPECT_EQ(1000 - opponent.castle_hp, c.castle_loss);
    EXPECT_EQ(unit.texture, unit.attack_texture);
    EXPECT_EQ(unit.state, UNIT_WALKING);
  }
}

TEST_F(CombatTest, EachStateShowsItsSheetAndIsClearedForTheNextFrame) {
  struct SheetCase {
    int state;
    bool attack_sheet;
  };
  const SheetCase cases[] = {
      {UNIT_WALKING, false}, {UNIT_PUSHED_BACK, false}, {UNIT_SHOOTING, true}, {UNIT_FIRING, true}};
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.state);
    player.clear();
    Unit& unit = add(player, UNIT_ARCHER, -4.0f);
    // Every unit starts on the other sheet, so the tick's switch to the expected sheet is visible.
    use_sheet(unit, c.attack_sheet ? SHEET_WALK : SHEET_ATTACK);
    unit.state = c.state;
    player.apply_tick_damage(&enemy_side);
    EXPECT_EQ(unit.texture, c.attack_sheet ? unit.attack_texture : unit.walk_texture);
    EXPECT_EQ(unit.columns, c.attack_sheet ? unit.attack_columns : unit.walk_columns);
    EXPECT_EQ(unit.state, UNIT_WALKING);
  }
  // A dying unit keeps its death sheet.
  player.clear();
  Unit& dying = add(player, UNIT_LIGHT, -4.0f);
  start_dying(dying);
  player.apply_tick_damage(&enemy_side);
  EXPECT_EQ(dying.texture, dying.death_texture);
}

struct HealCase {
  const char* name;
  int army_side;
  bool church;
  int player_mages;
  int enemy_mages;
  float x;
  int missing;  // hit points below the maximum
  int death_phase;
  int gain;
};

// One mage heals 9 hp a tick, and only the mages of the army's own side count: 2 give 18, and the
// opponent's 1 gives... (see next) the opponent side with 3 mages gives 27. The church gives 1 hp
// a tick on the own half, not at the centre, and also to dying units, which mages skip. Two mages
// overshoot the maximum. Church plus one mage gives 1 + 9 = 10, but only 1 when one point is
// missing.
const HealCase HEALS[] = {
    {"church on the own half", 0, true, 0, 0, -0.5f, 5, 0, 1},
    {"church at the centre", 0, true, 0, 0, 0.0f, 5, 0, 0},
    {"church at full health", 0, true, 0, 0, -0.5f, 0, 0, 0},
    {"church heals the dying", 0, true, 0, 0, -0.5f, 5, 1, 1},
    {"church not for the opponent", 1, true, 0, 0, -0.5f, 5, 0, 0},
    {"two mages", 0, false, 2, 0, 1.0f, 100, 0, 18},
    {"mages overshoot the maximum", 0, false, 2, 0, 1.0f, 1, 0, 18},
    {"mages of the other side do not heal", 0, false, 0, 3, 1.0f, 100, 0, 0},
    {"opponent mages", 1, false, 1, 3, 1.0f, 100, 0, 27},
    {"mages do not heal the dying", 0, false, 2, 0, 1.0f, 100, 1, 0},
    {"church and mages", 0, true, 1, 0, -1.0f, 100, 0, 10},
    {"church and mages at one below", 0, true, 1, 0, -1.0f, 1, 0, 1},
};

TEST_F(CombatTest, TheChurchAndTheMagesHealEveryTick) {
  for (const HealCase& c : HEALS) {
    SCOPED_TRACE(c.name);
    army_test::reset_battle_state();
    research_church = c.church;
    Army army(c.army_side);
    Unit& unit = soldier(army, c.x);
    // Both sides get mage counts, so each row shows which side's mages do the healing.
    player_side.mage_count = c.player_mages;
    enemy_side.mage_count = c.enemy_mages;
    unit.hp = unit.hp_max - c.missing;
    unit.death_phase = c.death_phase;
    army.apply_tick_damage(opponent_of(army));
    EXPECT_EQ(unit.hp - (unit.hp_max - c.missing), c.gain);
  }
}

struct BurnCase {
  const char* name;
  int army_side;
  bool acid;
  bool caustic;
  bool protection;
  float x;
  int loss;
};

// Acid burns opponent units at x <= -3.4 only when researched; caustic burns player units at x >=
// 2.8 only when enemy_caustic is set. Each burn costs 10 hp, and protection stops the caustic but
// not the acid.
const BurnCase BURNS[] = {
    {"acid at the player's castle", 1, true, false, false, -3.4f, 10},
    {"acid out of reach", 1, true, false, false, -3.3f, 0},
    {"no acid research", 1, false, true, false, -3.4f, 0},
    {"acid spares the player's units", 0, true, true, false, -3.4f, 0},
    {"caustic at the opponent's castle", 0, false, true, false, 2.8f, 10},
    {"caustic out of reach", 0, false, true, false, 2.7f, 0},
    {"caustic under protection", 0, false, true, true, 2.8f, 0},
    {"caustic spares the opponent's units", 1, true, true, false, 2.8f, 0},
    {"protection does not stop the acid", 1, true, false, true, -3.4f, 10},
};

TEST_F(CombatTest, AcidAndCausticBurnUnitsCloseToTheCastles) {
  for (const BurnCase& c : BURNS) {
    SCOPED_TRACE(c.name);
    army_test::reset_battle_state();
    research_acid = c.acid;
    enemy_caustic = c.caustic;
    protection_active = c.protection;
    Army army(c.army_side);
    Unit& unit = soldier(army, c.x);
    army.apply_tick_damage(opponent_of(army));
    EXPECT_EQ(unit.hp_max - unit.hp, c.loss);
  }
}

TEST_F(CombatTest, AnOpponentHeldOffByProtectionIsNotBurntByAcid) {
  research_acid = 1;
  protection_active = 1;
  melee_pair();
  // -3.5 lies inside the acid reach (-3.4 burns in the burn table), so an unburnt skeleton shows
  // that protection keeps it out of the acid.
  skeleton().position.x = -3.5f;
  tick();
  EXPECT_EQ(skeleton().hp, skeleton().hp_max - 17);  // the light unit's blow only
  EXPECT_EQ(skeleton().state, UNIT_IN_MELEE);
  EXPECT_EQ(light().hp, light().hp_max);
}

TEST_F(CombatTest, AcidKillsStartInTheNextFrame) {
  research_acid = 1;
  Unit& unit = add(enemy, UNIT_SKELETON, -4.0f);
  unit.hp = 5;
  enemy.apply_tick_damage(&player_side);
  // 5 - 10 = -5. The tick only lowers the hp; the death starts on the next update.
  EXPECT_EQ(unit.hp, -5);
  EXPECT_EQ(unit.death_phase, 0);
  enemy.update(&enemy_side, 60.0f);
  EXPECT_EQ(unit.death_phase, 1);
}

// Frames at 60 fps, with a tick every twelfth frame, as the battle drives them.
void run_battle(Army& player_army_, Army& enemy_army_, int frames) {
  for (int frame = 1; frame <= frames; ++frame) {
    player_army_.resolve_contacts(2.0f, &enemy_side, &enemy_army_);
    player_army_.update(&player_side, 60.0f);
    enemy_army_.resolve_contacts(-2.0f, &player_side, &player_army_);
    enemy_army_.update(&enemy_side, 60.0f);
    if (frame % 12 == 0) {
      player_army_.apply_tick_damage(&enemy_side);
      enemy_army_.apply_tick_damage(&player_side);
    }
  }
}

TEST_F(CombatTest, TwoSoldiersMeetFightAndTheLoserFadesAndIsCountedOnce) {
  Unit& light = add(player, UNIT_LIGHT, -1.5f);      // 700 hp, 17 damage
  Unit& skeleton = add(enemy, UNIT_SKELETON, 1.0f);  // 900 hp, 12 damage
  skeleton.hp = 100;
  // 1.0 + 0.75 units a second close the gap of about 2 in a little over a second.
  run_battle(player, enemy, 90);
  EXPECT_EQ(light.state, UNIT_IN_MELEE);
  EXPECT_EQ(light.target, 0);
  EXPECT_EQ(skeleton.target, 0);
  const float light_x = light.position.x;
  const float skeleton_x = skeleton.position.x;
  // 24 frames contain two ticks, and neither position may change while the units fight.
  run_battle(player, enemy, 24);
  EXPECT_FLOAT_EQ(light.position.x, light_x);  // fighting, not walking
  EXPECT_FLOAT_EQ(skeleton.position.x, skeleton_x);
  EXPECT_LT(skeleton.hp, 100);
  EXPECT_LT(light.hp, light.hp_max);

  // 100 hp fall in six blows of 17; then the death plays and the body fades.
  run_battle(player, enemy, 12 * 6 + 3 * 9 + 90);
  EXPECT_FALSE(skeleton.alive);
  EXPECT_EQ(enemy_side.light_count, 0);
  EXPECT_EQ(player_side.light_count, 1);
  EXPECT_EQ(game_stats.units_killed, 1);
  EXPECT_EQ(fading_sprites.sprites.size(), 1u);
  // The winner walks on.
  const float x = light.position.x;
  // Twelve more frames bring one more tick, and it must not count the kill a second time.
  run_battle(player, enemy, 12);
  EXPECT_GT(light.position.x, x);
  EXPECT_EQ(game_stats.units_killed, 1);
}

}  // namespace
