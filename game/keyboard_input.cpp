#include "game/keyboard_input.h"

int screenshot_counter = 0;

void game_on_keys(KeyStates) {}
