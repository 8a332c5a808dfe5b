#include "game/game_stats.h"

GameStats game_stats;
