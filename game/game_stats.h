#pragma once

#include <vector>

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
