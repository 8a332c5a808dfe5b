// The figures of a battle (the counters of game_stats and the damage graphs of
// both sides), the score and play time made from them, and the statistics
// screen that shows them once the battle is decided.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ms_timer.h"
#include "engine/core/vector.h"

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

// The level of the battle started last. Its statistics show that level's
// bonus while ENTER's booking has already moved current_level on.
extern int battle_level;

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

// Every counter but event_count to 0, and the battle not booked yet (level start).
void reset_battle_stats();
// Both graphs without samples and with totals 0.
void clear_damage_graphs();
// "%dHod, %dMin, %dSek".
std::string format_play_time(unsigned int seconds);
// luck + 5 x (units + 4 x kills + 6 x spells + 12 x buildings) - seconds played.
int battle_score(const GameStats& stats);
// luck / event_count x 100 in floating point; an event_count of 0 counts as 1.
double luck_percentage(const GameStats& stats);
// The points of one damage curve in a graph of that size with that margin:
// spread over the inner width, each curve squeezed to the inner height only
// when its largest sample exceeds it. Fewer than two samples draw no curve.
std::vector<Vector2> damage_graph_points(const std::vector<int>& samples, float width, float height, int margin);
// One frame of the statistics screen: outcome 0 victory, 1 defeat.
void render_statistics(int outcome);
