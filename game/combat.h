// Melee, wall and castle damage dealt once per game tick (Army::apply_tick_damage,
// defined in combat.cpp), and the blow and death sounds it plays.
#pragma once

#include "game/army.h"

// One of the two blow sounds, when the unit's frame is a striking frame of its
// attack animation (the last four but one).
void play_hit_sound(const Unit& unit);
// One of the three death sounds.
void play_death_sound();
