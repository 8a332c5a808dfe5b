/*
 * Reads the X server's timestamp of a button or key event from the SDL system event that carries
 * it. SDL passes such events on only after enable_input_event_times.
 */
#include "engine/platform/input_event_time.h"

#include <SDL_syswm.h>

namespace platform {

void enable_input_event_times() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

bool input_event_time(const SDL_Event& event, std::uint32_t* time) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  const SDL_SysWMmsg& msg = *event.syswm.msg;
  if (msg.subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = msg.msg.x11.event;
  switch (x.type) {
    case ButtonPress:
    case ButtonRelease: *time = static_cast<std::uint32_t>(x.xbutton.time); return true;
    case KeyPress:
    case KeyRelease: *time = static_cast<std::uint32_t>(x.xkey.time); return true;
    default: return false;
  }
#else
  (void)time;
  return false;
#endif
}

}  // namespace platform
