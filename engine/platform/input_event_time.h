// The time at which the display server saw an input event. SDL 2 stamps its
// events when the program takes them from the server, so presses made while
// the program was busy all carry the same stamp; the server's own time of a
// button or key event comes with the system event that SDL sends just before it.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// Asks SDL to pass the server's events on as system events.
void enable_input_event_times();

// For a system event that carries a button or key event of the server: its
// time in the server's milliseconds. False for every other event.
bool input_event_time(const SDL_Event& event, std::uint32_t* time);

}  // namespace platform
