#include "game/combat.h"

#include "game/asset_loading.h"
#include "game/research.h"
#include "game/side_state.h"
#include "game/spells.h"

namespace {

constexpr float WALL_WEAR_PER_TICK = 0.01f;
constexpr int HEAL_PER_MAGE = 9;
constexpr int STRENGTH_FACTOR = 3;
constexpr int CASTLE_DEFENCE_DAMAGE = 10;
constexpr float ACID_REACH_X = -3.3f;    // opponent units left of this are burnt
constexpr float CAUSTIC_REACH_X = 2.7f;  // player units right of this are burnt

// The melee blow on the unit's target; false when the unit is done for this
// tick (its state kept, no castle defences).
bool strike_target(Army& army, Unit& unit) {
  Unit* target = army.target_of(unit);
  if (protection_active && target && target->side == 0) return false;
  if (unit.death_phase != 0) return false;
  use_sheet(unit, SHEET_ATTACK);
  if (!target) return true;
  target->hp -= strength_active && unit.side == 0 ? STRENGTH_FACTOR * unit.damage : unit.damage;
  play_hit_sound(unit);
  if (target->hp <= 0) {
    start_dying(*target);
    play_death_sound();
  }
  return true;
}

// The damage of the unit's state; false when the unit is done for this tick.
bool act_on_state(Army& army, Unit& unit, SideState& opponent) {
  switch (unit.state) {
    case UNIT_AT_WALL:
      if (unit.death_phase != 0) return false;
      use_sheet(unit, SHEET_ATTACK);
      opponent.wall_height -= WALL_WEAR_PER_TICK;
      play_hit_sound(unit);
      return true;
    case UNIT_AT_CASTLE:
      use_sheet(unit, SHEET_ATTACK);
      opponent.castle_hp -= research_fortification && opponent.side == 1 ? unit.damage / 2 : unit.damage;
      play_hit_sound(unit);
      return true;
    case UNIT_IN_MELEE: return strike_target(army, unit);
    case UNIT_PUSHED_BACK: use_sheet(unit, SHEET_WALK); return true;
    case UNIT_SHOOTING:
    case UNIT_FIRING: use_sheet(unit, SHEET_ATTACK); return true;
    default: return true;
  }
}

// Acid from the player's castle and caustic from the opponent's.
void burn_near_castles(Unit& unit) {
  if (research_acid && unit.side == 1 && unit.position.x < ACID_REACH_X) unit.hp -= CASTLE_DEFENCE_DAMAGE;
  if (enemy_caustic && unit.side == 0 && unit.position.x > CAUSTIC_REACH_X && !protection_active)
    unit.hp -= CASTLE_DEFENCE_DAMAGE;
}

}  // namespace

void Army::apply_tick_damage(SideState* opponent) {
  for (Unit& unit : units) {
    if (!unit.alive) continue;
    if (unit.death_phase == 0) use_sheet(unit, SHEET_WALK);
    // The church heals the player's units on their own half, dying ones too.
    if (research_church && opponent->side == 1 && unit.position.x < 0.0f && unit.hp < unit.hp_max) unit.hp += 1;
    // Not clipped: a unit just below its maximum may end above it.
    if (unit.death_phase == 0 && unit.hp < unit.hp_max) unit.hp += HEAL_PER_MAGE * side_record(unit.side).mage_count;
    if (!act_on_state(*this, unit, *opponent)) continue;
    unit.state = UNIT_WALKING;  // the next contact pass sets it again
    burn_near_castles(unit);
  }
}

void play_hit_sound(const Unit& unit) {
  const int striking_from = unit.attack_columns - 4;
  if (unit.frame < striking_from || unit.frame > unit.attack_columns - 2) return;
  static const int BLOW_SOUNDS[] = {EFFECT_UNIT_ATTACK1, EFFECT_UNIT_ATTACK2};
  play_one_of(BLOW_SOUNDS, 2);
}

void play_death_sound() {
  static const int DEATH_SOUNDS[] = {EFFECT_UNIT_DEATH1, EFFECT_UNIT_DEATH2, EFFECT_UNIT_DEATH3};
  play_one_of(DEATH_SOUNDS, 3);
}
