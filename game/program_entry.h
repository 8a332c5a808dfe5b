// The seam between the engine and the game: the program entry, the game's
// settings reader, the loop manager, the application window and the two
// callback wrappers the entry installs.
#pragma once

#include "engine/core/config_file.h"
#include "engine/window/gl_window.h"
#include "engine/window/window_manager.h"

// "gam_config.cfi"; nothing is read at construction.
extern ConfigFile game_config;
extern WindowManager window_manager;
// Built after every other static object by the program's main unit; null in
// programs that have no game window (and after a failed allocation).
extern GlWindow* app_window;

// Runs the game; 0 when the message loop ends, 1 when the window could not be
// made (after the engine's report).
int win_main();
// Everything the entry does before the message loop: the game's callbacks in
// app_window, the window created and loading, GLEW and the game settings;
// false when there is no window to run.
bool open_game_window();
// Reads "gam_config.cfi" (a missing file is a fatal report): the filter
// setting, and the anisotropy for the bound texture and for every texture the
// store makes from now on (not on a software renderer). Needs the window's
// context and GLEW.
void apply_game_settings();
// The anisotropy the game asks of a driver that offers at most driver_max.
float game_anisotropy(float driver_max);
// The draw callback: the frame, the screenshots asked for, then the hover
// processing at the cursor.
void game_on_frame();
// The mouse callback.
void game_on_mouse_button(int kind, int x, int y);
// Ends the message loop.
void quit_game();
