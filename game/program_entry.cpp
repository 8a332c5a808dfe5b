#include "game/program_entry.h"

#define ENTRY_STATIC __attribute__((init_priority(3000)))

ConfigFile game_config ENTRY_STATIC("gam_config.cfi");
WindowManager window_manager ENTRY_STATIC;
GlWindow* app_window = nullptr;

int win_main() { return 0; }
void game_on_frame() {}
void game_on_mouse_button(int, int, int) {}
void quit_game() { window_manager.quit(); }
