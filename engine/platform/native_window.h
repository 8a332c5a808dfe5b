// The record behind a window handle. Only code inside engine/platform/ sees it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/platform/win_types.h"

namespace platform {

struct NativeWindow {
  std::string class_name;
  unsigned class_style = 0;
  WindowProc proc = nullptr;
  SDL_Window* sdl = nullptr;
  std::uint32_t sdl_id = 0;
  bool alive = true;
  bool minimised = false;
  bool opengl = false;
  bool fullscreen = false;
  std::string title;  // code page 1250
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  int swaps = 0;
  bool paint_pending = false;  // an invalid area waits for its WM_PAINT
};

// The SDL window of a live handle, or null.
SDL_Window* sdl_window_of(Hwnd hwnd);
// Creates the SDL window of a record again with extra flags (used when a
// window becomes an OpenGL window); keeps the handle. False when SDL refuses.
bool rebuild_sdl_window(NativeWindow* window, std::uint32_t extra_flags);

}  // namespace platform
