#include "engine/platform/pointer_position.h"

#include <cstdint>

namespace platform {

namespace {

struct Trail {
  std::uint32_t window_id = 0;  // the window of the last motion event
  int x = 0, y = 0;             // where that event put the pointer, in the window's client pixels
  bool left = false;            // the pointer left a window at `out`
  Point out;                    // desktop pixels
  Point global;                 // SDL's global position as the pointer left
};

Trail& trail() {
  static Trail t;
  return t;
}

Point global_position() {
  Point p;
  SDL_GetGlobalMouseState(&p.x, &p.y);
  return p;
}

// SDL keeps the last position inside a window that the pointer left, on the
// edge it crossed; one pixel past that edge is where the pointer went out.
int past_edge(int v, int size) {
  if (v == 0) return -1;
  if (v == size - 1) return size;
  return v;
}

void note_leaving(std::uint32_t window_id) {
  Trail& t = trail();
  SDL_Window* window = SDL_GetWindowFromID(window_id);
  t.left = window && window_id == t.window_id;
  if (!t.left) return;
  int wx = 0, wy = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  SDL_GetWindowSize(window, &width, &height);
  t.out = Point{wx + past_edge(t.x, width), wy + past_edge(t.y, height)};
  t.global = global_position();
}

}  // namespace

void follow_pointer(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    Trail& t = trail();
    t.window_id = e.motion.windowID;
    t.x = e.motion.x;
    t.y = e.motion.y;
  }
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) note_leaving(e.window.windowID);
}

Point pointer_on_desktop() {
  if (SDL_Window* over = SDL_GetMouseFocus()) {
    Point p, window;
    SDL_GetMouseState(&p.x, &p.y);
    SDL_GetWindowPosition(over, &window.x, &window.y);
    return Point{window.x + p.x, window.y + p.y};
  }
  const Point global = global_position();
  const Trail& t = trail();
  if (t.left && global.x == t.global.x && global.y == t.global.y) return t.out;
  return global;
}

}  // namespace platform
