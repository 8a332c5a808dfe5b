#include "game/game_stats.h"

GameStats game_stats;
DamageGraph player_graph;
DamageGraph enemy_graph;
