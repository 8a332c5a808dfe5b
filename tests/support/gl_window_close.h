// Takes away an application window that a case made. The program keeps its one
// window to the end; a test program makes windows in every case, and one left
// open would take the messages, the focus and the timer's start meant for the
// next case's (the engine starts the timer of the window that gets the first
// message after a creation, any window of its registry).
#pragma once

#include <algorithm>

#include "engine/platform/window_system.h"
#include "engine/window/gl_window.h"

namespace test_support {

// Out of the registry, its context deleted with the object (while its native
// window is still there), then the native window destroyed and every message
// still queued dropped. delete_window deletes the object (its owner's way).
inline void close_gl_window(
    GlWindow* window, void (*delete_window)(GlWindow*) = [](GlWindow* w) { delete w; }) {
  if (!window) return;
  gl_window_registry.erase(std::remove(gl_window_registry.begin(), gl_window_registry.end(), window),
                           gl_window_registry.end());
  const platform::Hwnd hwnd = window->get_hwnd();
  if (current_hwnd == hwnd) current_hwnd = nullptr;
  delete_window(window);
  if (hwnd) platform::destroy_window(hwnd);
  platform::reset_message_queue();
}

}  // namespace test_support
