#include "game/game_stats.h"

GameStats game_stats;
int enter_blink_ms = 0;

void reset_battle_stats() {}
void clear_damage_graphs() {}
std::string format_play_time(unsigned int) { return std::string(); }
int battle_score(const GameStats&) { return 0; }
double luck_percentage(const GameStats&) { return 0.0; }
void render_statistics(int) {}
