// The list of the program's windows and the one message loop that runs them.
#pragma once

#include <vector>

#include "engine/platform/win_types.h"
#include "engine/window/window.h"

class WindowManager {
 public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Creates the window (whatever that gives) and takes ownership; always true.
  bool add_window(Window* window);
  // The main loop: one message or one frame per pass, until WM_QUIT or no live window.
  void run();
  // One pass of it: one message handled, or a frame of every window when none
  // waits; false when the loop ends there.
  bool run_pass();
  void idle_all();
  // Ends the loop at the end of the pass in progress and posts the quit message.
  void quit();
  platform::Msg destroy_all();
  Window* find_window(platform::Hwnd hwnd) const;

  int get_window_count() const { return window_count; }
  const platform::Msg& get_last_message() const { return last_message; }

 private:
  std::vector<Window*> windows;
  platform::Msg last_message;
  int window_count = 0;
};
