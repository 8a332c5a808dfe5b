#include "engine/platform/system_cursor.h"

#include <SDL.h>

namespace platform {

namespace {

int display_count = 0;  // a mouse is present: the cursor starts visible

}  // namespace

int show_cursor(bool show) {
  display_count += show ? 1 : -1;
  // Without a video subsystem there is no cursor to change; the count still counts.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(display_count >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return display_count;
}

int cursor_display_count() { return display_count; }

}  // namespace platform
