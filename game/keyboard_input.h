// The key callback: FPS and lighting toggles, ESC by screen, camera presets,
// screenshots, quick spells and ENTER after a battle.
#pragma once

#include "engine/window/input.h"

extern int screenshot_counter;

void game_on_keys(KeyStates keys);
