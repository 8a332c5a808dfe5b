#include "engine/window/window_manager.h"

#include <cstdlib>

#include "engine/core/error_log.h"
#include "engine/platform/window_system.h"

namespace {

void mark_exiting() { ErrorLog::set_exiting(); }

}  // namespace

WindowManager::WindowManager() = default;

// The manager goes only at exit: from here on a fatal report must not exit again.
WindowManager::~WindowManager() {
  ErrorLog::set_exiting();
  destroy_all();
}

bool WindowManager::add_window(Window* window) {
  window->create();
  windows.push_back(window);
  ++window_count;
  return true;
}

void WindowManager::run() {
  // Registered here, after the statics were built, so it runs before their
  // destructors: a fatal report from a destructor then does not exit again.
  static const bool exit_hook = std::atexit(mark_exiting) == 0;
  (void)exit_hook;
  while (run_pass()) {
  }
}

bool WindowManager::run_pass() {
  bool quit_seen = false;
  if (platform::peek_message(&last_message)) {
    if (last_message.message == platform::WM_QUIT) {
      quit_seen = true;
    } else {
      platform::translate_message(last_message);
      platform::dispatch_message(last_message);
    }
  } else {
    idle_all();
  }
  int live = window_count;
  for (Window* window : windows) {
    window->on_loop();
    if (!platform::is_window(window->get_hwnd())) --live;
  }
  return live > 0 && !quit_seen;
}

void WindowManager::idle_all() {
  for (Window* window : windows) window->on_idle();
}

void WindowManager::quit() {
  window_count = 0;
  platform::post_quit_message(0);
}

platform::Msg WindowManager::destroy_all() {
  for (Window* window : windows) delete window;
  windows.clear();
  return last_message;
}

Window* WindowManager::find_window(platform::Hwnd hwnd) const {
  for (Window* window : windows)
    if (window->get_hwnd() == hwnd) return window;
  return nullptr;
}
