#pragma once

#include <string>
#include <vector>

#include "engine/core/ms_timer.h"

// Counters of the current battle, shown on the statistics screen.
struct GameStats {
  int ticks_played;
  int buildings_built;
  int units_made;
  int spells_cast;
  int units_killed;
  int luck;
  int event_count;  // runs on over every battle of the run
};

extern GameStats game_stats;

// The damage one side has done to the other side's castle: a running total
// and one sample of it per sampling step, oldest first.
struct DamageGraph {
  std::vector<int> samples;
  int total = 0;
};

extern DamageGraph player_graph;
extern DamageGraph enemy_graph;

// The statistics screen's clock of the blinking prompt.
extern MsTimer statistics_timer;
extern int enter_blink_ms;

// Every counter but event_count to 0 (level start).
void reset_battle_stats();
// Both graphs without samples and with totals 0.
void clear_damage_graphs();
// "%dHod, %dMin, %dSek".
std::string format_play_time(unsigned int seconds);
int battle_score(const GameStats& stats);
// luck / event_count x 100 in floating point; an event_count of 0 counts as 1.
double luck_percentage(const GameStats& stats);
// One frame of the statistics screen: outcome 0 victory, 1 defeat.
void render_statistics(int outcome);
