// The computer opponent: once per game tick it collects its income, buys
// emergency units, watches its castle's losses, buys buildings, launches
// attack waves, raises its wall and casts spells, by fixed rules per level.
#pragma once

#include "game/side_state.h"

class OpponentAi {
 public:
  // One tick of the opponent; with reset (level start) its running counters
  // are zeroed after the tick.
  void tick(bool reset);

  // Each pays and acts when the side can pay (gold strictly above the price,
  // stone and mana at least the price), and answers whether it did.
  bool buy_light_unit();
  bool buy_heavy_unit();
  bool buy_archer();
  bool buy_catapult();
  bool buy_gold_mine();
  bool buy_smithy();
  bool buy_armoury();
  bool buy_range();
  bool buy_workshop();
  // Also paid for when the wall already stands at its full height.
  bool buy_wall();
  bool cast_resources();
  bool cast_fireball();
  bool cast_drain();
  bool summon_monster();

  SideState* side = nullptr;  // bound to enemy_side while the game loads

 private:
  bool buy_unit(int offer_row, int unit_type);
  bool buy_building(int offer_row);
  bool pay_spell(int spell);
  void collect_income();
  void buy_emergency_unit();
  void watch_castle_damage();
  void buy_buildings();
  void buy_military_buildings();
  void trigger_attack();
  void run_attack_wave();
  void buy_wave_unit(int level);
  void go_for_crate();
  void raise_walls();
  void cast_spells();
};

extern OpponentAi opponent_ai;

// The opponent's counters (module-level, read and set by the tests). The ring
// of castle losses, the damage total and rounds, the building purchases and
// the drain turn carry over from level to level; the rest is zeroed by the
// level start's tick.
constexpr int AI_DAMAGE_RING_SIZE = 12;
extern int ai_mana_ticks;
extern int ai_damage_ring[AI_DAMAGE_RING_SIZE];
extern int ai_ring_index;
extern int ai_prev_castle_hp;
extern int ai_castle_hp;
extern int ai_damage_total;
extern int ai_damage_rounds;
extern int ai_building_buys;
extern bool ai_attack;
extern int ai_wave_step;
extern int ai_drain_turn;
