// The game program Dravik1.

#include <new>

#include "engine/platform/exe_path.h"
#include "game/program_entry.h"

namespace {

// Before every static object: the settings, logs and Data folder lie beside the program.
struct ProgramFolder {
  ProgramFolder() { platform::change_to_executable_folder(); }
} program_folder __attribute__((init_priority(101)));

// The application window, built after every other static object; its
// constructor reads "eng_config.cfi" and ends the program when it cannot.
struct AppWindowBuilder {
  AppWindowBuilder() { app_window = new (std::nothrow) GlWindow("Dravik - Ustel 2", nullptr); }
} app_window_builder __attribute__((init_priority(3001)));

}  // namespace

int main() { return win_main(); }
