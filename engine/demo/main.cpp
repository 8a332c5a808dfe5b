// The engine on its own: the application window with its default callbacks
// (a turning triangle on cyan; ESC closes the window and ends the loop).
#include "engine/window/gl_window.h"
#include "engine/window/window_manager.h"

WindowManager demo_window_manager;
GlWindow* demo_window = new GlWindow(nullptr, nullptr);

int main() {
  demo_window_manager.add_window(demo_window);
  demo_window_manager.run();
  return 0;
}
