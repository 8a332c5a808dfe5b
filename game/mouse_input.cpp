#include "game/mouse_input.h"

bool research_hint_pending = true;
bool research_hover = false;
bool slider_test_armed = false;
int help_page = 0;

void handle_mouse_button(int, int, int) {}
void handle_cursor(int, int, int) {}
