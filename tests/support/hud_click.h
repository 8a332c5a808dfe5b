// A left click on the centre of a HUD control, through the game's mouse
// callback: for the programs that play a battle in process (tests, benches).
// Header only, like the game code it calls.
#pragma once

#include "engine/gui/gui_control.h"
#include "engine/window/input.h"
#include "game/game_globals.h"
#include "game/program_entry.h"

namespace test_support {

inline void click_hud_control(const char* control_id) {
  const GuiControl* control = hud_screen.get_control(control_id);
  if (!control || !control->visible) return;
  const int x = static_cast<int>(control->x + control->width / 2);
  const int y = static_cast<int>(control->y + control->height / 2);
  game_on_mouse_button(MOUSE_LEFT_DOWN, x, y);
  game_on_mouse_button(MOUSE_LEFT_UP, x, y);
}

}  // namespace test_support
