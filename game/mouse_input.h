// Mouse buttons and hovering: the click on the current screen's GUI and the
// action of the control hit, and the hover state of the level-select and
// research screens.
#pragma once

extern bool research_hint_pending;  // true at start
extern bool research_hover;
extern bool slider_test_armed;
extern int help_page;  // 0 to 2

void handle_mouse_button(int kind, int x, int y);
void handle_cursor(int kind, int x, int y);
