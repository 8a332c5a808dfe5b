// Builds application windows the way the program does, for tests that need a
// whole process: a missing settings file, or one window class too many.
#include <cstring>

#include "engine/window/gl_window.h"
#include "engine/window/window_manager.h"

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  WindowManager manager;
  if (std::strcmp(mode, "eleven") == 0) {
    for (int i = 0; i < 10; ++i) new GlWindow(nullptr, nullptr);
    manager.add_window(new GlWindow(nullptr, nullptr));
    return 0;
  }
  manager.add_window(new GlWindow(nullptr, nullptr));
  return 0;
}
