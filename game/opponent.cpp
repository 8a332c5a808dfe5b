#include "game/opponent.h"

#include "engine/core/random.h"
#include "engine/debug/debug_text_list.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/prices.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/spells.h"

OpponentAi opponent_ai;

int ai_mana_ticks = 0;
int ai_damage_ring[AI_DAMAGE_RING_SIZE] = {};
int ai_ring_index = 0;
int ai_prev_castle_hp = 0;
int ai_castle_hp = 0;
int ai_damage_total = 0;
int ai_damage_rounds = 0;
int ai_building_buys = 0;
bool ai_attack = false;
int ai_wave_step = 0;
int ai_drain_turn = 0;

namespace {

// The opponent's wall grows faster than the player's.
constexpr float OPPONENT_WALL_STEP = 1.2f;
// Mana arrives on every fourth tick.
constexpr int MANA_EVERY_TICKS = 4;
// 12-tick ring totals summed over one building period of 60 ticks.
constexpr int DAMAGE_ROUNDS_PER_PERIOD = 5;

// A purchase that failed ends the running attack wave.
void keep_attacking_if(bool bought) {
  if (!bought) ai_attack = false;
}

}  // namespace

bool OpponentAi::buy_unit(int offer_row, int unit_type) {
  if (!pay_for_unit(*side, UNIT_OFFERS[offer_row].gold_base, GoldTest::ABOVE)) return false;
  enemy_army.add_unit(unit_type);
  return true;
}

bool OpponentAi::buy_building(int offer_row) {
  return buy_building_level(*side, BUILDING_OFFERS[offer_row], GoldTest::ABOVE);
}

bool OpponentAi::pay_spell(int spell) { return pay_from_stock(side->mana, SPELL_TABLE[spell].mana); }

bool OpponentAi::buy_light_unit() { return buy_unit(OFFER_LIGHT, UNIT_SKELETON); }
bool OpponentAi::buy_heavy_unit() { return buy_unit(OFFER_HEAVY, UNIT_HEAVY_ENEMY); }
bool OpponentAi::buy_archer() { return buy_unit(OFFER_ARCHER, UNIT_ARCHER_ENEMY); }
bool OpponentAi::buy_catapult() { return buy_unit(OFFER_CATAPULT, UNIT_CATAPULT_ENEMY); }
bool OpponentAi::buy_gold_mine() { return buy_building(OFFER_GOLD_MINE); }
bool OpponentAi::buy_smithy() { return buy_building(OFFER_SMITHY); }
bool OpponentAi::buy_armoury() { return buy_building(OFFER_ARMOURY); }
bool OpponentAi::buy_range() { return buy_building(OFFER_RANGE); }
bool OpponentAi::buy_workshop() { return buy_building(OFFER_WORKSHOP); }
bool OpponentAi::buy_wall() { return raise_wall(*side, OPPONENT_WALL_STEP, GoldTest::ABOVE); }

bool OpponentAi::cast_resources() {
  if (!pay_spell(SPELL_RESOURCES)) return false;
  cast_resources_spell(side, 1, texture_store.gl_id(tex_flare27));
  return true;
}

bool OpponentAi::cast_fireball() {
  if (!pay_spell(SPELL_FIREBALL)) return false;
  const int along = random_draw() % 100;
  const int up = random_draw() % 20;
  const Vector3 start(static_cast<float>(4.0 - along * 0.001), static_cast<float>(up * 0.1 + 0.5), -1.0f);
  fireballs.launch(texture_store.gl_id(tex_fire_small), start, Vector3(-0.05f, 0.0f, 0.0f), 0.5f, 1);
  return true;
}

bool OpponentAi::cast_drain() {
  if (!pay_spell(SPELL_DRAIN)) return false;
  cast_drain_spell(side, &player_side, 1, texture_store.gl_id(tex_pul));
  return true;
}

bool OpponentAi::summon_monster() {
  if (!pay_spell(SPELL_SUMMON)) return false;
  enemy_army.add_unit(UNIT_DEVIL);
  return true;
}

void OpponentAi::collect_income() {
  side->gold += side->gold_mines * gold_per_mine;
  side->stone += side->quarries * stone_per_quarry;
  if (ai_mana_ticks == MANA_EVERY_TICKS) {
    side->mana += side->temples * mana_per_temple;
    ai_mana_ticks = 0;
  }
  ai_mana_ticks += 1;
  side->research_points += side->science_centres;
}

// A castle below a quarter of its hit points buys defenders, from level 5 on
// heavy ones, and those only against a player with melee units.
void OpponentAi::buy_emergency_unit() {
  if (side->castle_hp >= side->castle_hp_max / 4 || random_draw() % 10 == 0) return;
  if (current_level < 5) {
    buy_light_unit();
  } else if (total_units(player_side) >
             player_side.catapult_count + player_side.mage_count + player_side.archer_count) {
    buy_heavy_unit();
  }
}

void OpponentAi::buy_military_buildings() {
  const int level = current_level;
  if (level == 4 && buy_smithy()) ai_building_buys += 1;
  if (level >= 6 && random_draw() % 6 == 1 && buy_workshop()) ai_building_buys += 1;
  if (level >= 5 && buy_range()) ai_building_buys += 1;
  bool armoury_bought = false;
  if (level >= 3) {
    armoury_bought = buy_armoury();
    if (armoury_bought) ai_building_buys += 1;
  }
  if (!armoury_bought && level >= 0 && level < 5 && buy_smithy()) ai_building_buys += 1;
  debug_text_list.add_number("Pokus o koupeni VOJENSKYCH BUDOV", ai_damage_total);
}

// Every 60 ticks: a castle that lost little while the player has few units
// invests, every third time in a gold mine, otherwise in military buildings.
void OpponentAi::buy_buildings() {
  if (ai_damage_total < 50 * current_level + 600 && total_units(player_side) < 4) {
    if (ai_building_buys % 3 == 0) {
      if (buy_gold_mine()) ai_building_buys += 1;
      debug_text_list.add_line("Pokus o koupeni dolu");
    } else {
      buy_military_buildings();
    }
  }
  ai_damage_rounds = 0;
  ai_damage_total = 0;
}

void OpponentAi::watch_castle_damage() {
  ai_castle_hp = side->castle_hp;
  int loss = 0;
  if (ai_prev_castle_hp != 0) {
    loss = ai_prev_castle_hp - ai_castle_hp;
    if (loss < 0) loss = 0;
  }
  ai_damage_ring[ai_ring_index] = loss;
  ai_ring_index += 1;
  if (ai_ring_index < AI_DAMAGE_RING_SIZE) return;

  ai_ring_index = 0;
  int ring_total = 0;
  for (int slot : ai_damage_ring) ring_total += slot;
  // A whole castle under attack by a lone player unit while no defender is out.
  if (ring_total > 30 && side->castle_hp > 3 * (side->castle_hp_max / 4) && total_units(*side) == 0 &&
      total_units(player_side) == 1 && random_draw() % 2 == 1) {
    if (current_level < 5) {
      buy_light_unit();
    } else {
      buy_heavy_unit();
      debug_text_list.add_line("Grcakkkkk");
    }
  }
  ai_damage_total += ring_total;
  ai_damage_rounds += 1;
  if (ai_damage_rounds == DAMAGE_ROUNDS_PER_PERIOD) buy_buildings();
}

// The richer the opponent is for its mines, the likelier a wave starts.
void OpponentAi::trigger_attack() {
  const int gold = side->gold;
  const int mines = side->gold_mines;
  if (gold > 300 * mines && random_draw() % 30 == 1 && current_level == SURVIVAL_LEVEL) ai_attack = true;
  if (gold > 700 * mines && random_draw() % 110 == 1) {
    ai_attack = true;
    debug_text_list.add_line("GO GO GO");
  }
  if (gold > 1300 * mines && random_draw() % 20 == 1) ai_attack = true;
}

void OpponentAi::buy_wave_unit(int level) {
  if (level == 0 || level == 4) {
    keep_attacking_if(buy_light_unit());
  } else if (level == 1) {
    keep_attacking_if(buy_heavy_unit());
  } else if (level == 2) {
    keep_attacking_if(buy_heavy_unit());
    keep_attacking_if(buy_light_unit());
  } else if (level == 3) {
    // Archer, heavy, light, then nothing more in this wave.
    if (ai_wave_step == 0)
      keep_attacking_if(buy_archer());
    else if (ai_wave_step == 1)
      keep_attacking_if(buy_heavy_unit());
    else if (ai_wave_step == 2)
      keep_attacking_if(buy_light_unit());
    ai_wave_step += 1;
  } else if (level >= 5) {
    // Heavy, light, now and then a catapult, archer, and round again.
    if (ai_wave_step == 0)
      keep_attacking_if(buy_heavy_unit());
    else if (ai_wave_step == 1)
      keep_attacking_if(buy_light_unit());
    else if (ai_wave_step == 2 && random_draw() % 5 == 1)
      keep_attacking_if(buy_catapult());
    else if (ai_wave_step == 3)
      keep_attacking_if(buy_archer());
    ai_wave_step += 1;
    if (ai_wave_step > 3) ai_wave_step = 0;
  }
}

void OpponentAi::run_attack_wave() {
  if (!ai_attack) {
    ai_wave_step = 0;
    return;
  }
  buy_wave_unit(current_level);
  if (!ai_attack) ai_wave_step = 0;
}

// A crate that has landed while the player has no unit out is fetched; any
// crate in play keeps the wave going.
void OpponentAi::go_for_crate() {
  if (total_units(player_side) < 1 && bonus_crate.state == CRATE_LANDED) {
    if (current_level >= 5) buy_light_unit();
    buy_heavy_unit();
    if (random_draw() % 6 == 3) ai_attack = true;
  } else if (bonus_crate.state > CRATE_NONE) {
    ai_attack = true;
  }
}

void OpponentAi::raise_walls() {
  const int level = current_level;
  if (level < 5) return;
  SideState& own = *side;
  if ((own.archer_count > 0 || own.catapult_count > 0) && own.wall_height < 1.0f) buy_wall();
  if (own.wall_height < 2.0f && own.castle_hp < 3000) buy_wall();
  if (own.wall_height <= 3.0f && level >= 6 && own.castle_hp < 4000 && player_side.catapult_count > 0) buy_wall();
  if (own.wall_height <= 3.6f && level >= 7 && player_side.catapult_count > 0 &&
      (own.archer_count >= 3 || own.catapult_count >= 2))
    buy_wall();
}

void OpponentAi::cast_spells() {
  const int level = current_level;
  const SideState& player = player_side;
  if (level <= 1) return;
  if (level == 2 && random_draw() % 5 == 1 && cast_resources()) ai_attack = true;
  if (level > 2 && level < 5 && random_draw() % 5 == 1) cast_fireball();
  if (player.castle_hp <= 1000 || (player.castle_hp <= 5000 && total_units(*side) > 2)) cast_fireball();
  // A rich or hurt player is drained and then, in turn, the opponent fills its own stock.
  if (level > 3 && (player.gold > 4000 || player.stone > 3000 || player.mana > 500 || player.castle_hp < 3000) &&
      random_draw() % 5 == 1) {
    if (ai_drain_turn == 0 && cast_drain()) ai_drain_turn = 1;
    if (ai_drain_turn == 1 && cast_resources()) ai_drain_turn = 0;
  }
  if (level > 7 && (random_draw() % 20 == 1 || side->gold > 6000) && summon_monster() && side->gold > 6000)
    ai_attack = true;
  // Now and then the opponent fills its own stock against a poor player.
  if (level >= 2 && random_draw() % 50 == 1 && player.gold < 6000 && player.stone < 8000 && player.mana < 600 &&
      cast_resources())
    ai_attack = true;
}

void OpponentAi::tick(bool reset) {
  if (side) {
    collect_income();
    buy_emergency_unit();
    watch_castle_damage();
    trigger_attack();
    run_attack_wave();
    if (random_draw() % 100 == 10 && current_level >= 0 && current_level < 4) buy_light_unit();
    go_for_crate();
    raise_walls();
    cast_spells();
    ai_prev_castle_hp = ai_castle_hp;
  }
  if (!reset) return;
  ai_mana_ticks = 0;
  ai_ring_index = 0;
  ai_prev_castle_hp = 0;
  ai_castle_hp = 0;
  ai_wave_step = 0;
  ai_attack = false;
}
