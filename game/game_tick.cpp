#include "game/game_tick.h"

unsigned char frame_drawn = 1;
int frames_since_tick = 0;
int fps_estimate = 0;
int load_ticks = 0;
int survival_clock = 300;
int survival_step_counter = 0;
int mana_tick_counter = 0;
int science_tick_counter = 0;
int level_research_points = 0;
int previous_player_castle_hp = 0;
int previous_enemy_castle_hp = 0;
int player_castle_loss = 0;
int enemy_castle_loss = 0;
int graph_tick_counter = 0;

void game_on_timer() {}
void reset_damage_sampling() {}
