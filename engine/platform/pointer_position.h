// Where the pointer is, from what SDL has seen of it.
//
// Over a window, and while a button pressed in it is held, SDL follows the
// pointer through the window's own motion events. Elsewhere SDL has only its
// global position, which it renews on the raw events of input devices alone:
// a warped pointer (remote desktops, xdotool mousemove) leaves it where the
// last click was. So the global position counts once it has changed since
// the pointer left a window; until then the pointer is taken to be just past
// the edge where it left.
#pragma once

#include <SDL.h>

#include "engine/platform/win_types.h"

namespace platform {

// Follows the pointer through an event that SDL took from the display.
void follow_pointer(const SDL_Event& event);

// The pointer's position in desktop pixels.
Point pointer_on_desktop();

}  // namespace platform
