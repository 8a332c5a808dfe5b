#include "game/combat.h"

void Army::apply_tick_damage(SideState*) {}

void play_hit_sound(const Unit&) {}
void play_death_sound() {}
