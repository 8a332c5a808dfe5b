#include "game/battle_scene.h"

GateFade player_gate_fade;
GateFade enemy_gate_fade;

void render_battle() {}
void fade_down(GateFade&) {}
void fade_up(GateFade&) {}
void draw_player_castle_fire() {}
void draw_enemy_castle_fire() {}
