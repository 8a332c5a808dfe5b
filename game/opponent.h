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
  // stone at least the price), and answers whether it did.
  bool buy_light_unit();
  bool buy_heavy_unit();
  bool buy_archer();
  bool buy_catapult();
  bool buy_gold_mine();
  bool buy_smithy();
  bool buy_armoury();
  bool buy_range();
  bool buy_workshop();
  bool buy_wall();
  bool cast_resources();
  bool cast_fireball();
  bool cast_drain();
  bool summon_monster();

  SideState* side = nullptr;  // bound to enemy_side while the game loads
};

extern OpponentAi opponent_ai;
