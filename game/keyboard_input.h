// The key callback: FPS and lighting toggles, ESC by screen, camera presets,
// screenshots, quick spells and ENTER after a battle.
#pragma once

#include "engine/window/input.h"

extern int screenshot_counter;

void game_on_keys(KeyStates keys);
// Writes the screenshots that P asked for since the last drawn frame, from the
// frame just drawn (before it is shown): the back buffer holds a defined
// picture only until the swap, and a front buffer is not readable everywhere.
void save_pending_screenshots();
