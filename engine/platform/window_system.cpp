#include "engine/platform/window_system.h"

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/input_event_time.h"
#include "engine/platform/native_window.h"
#include "engine/platform/pointer_position.h"
#include "engine/platform/text_encoding.h"

namespace platform {

namespace {

constexpr std::uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickPixels = 4;

struct Timer {
  Hwnd hwnd = nullptr;
  unsigned id = 0;
  unsigned period = 0;
  std::uint32_t last = 0;
};

// Which clock timed a press. Only presses timed by the same clock are compared.
enum class PressClock { program, display_server, sdl };

// When a press was made, by the clock that saw it.
struct PressTime {
  std::uint32_t ms = 0;
  PressClock clock = PressClock::program;
};

// The latest press that may start a double click. Like Windows, only the very
// last press counts: another button or another window in between starts over.
struct LastClick {
  Hwnd hwnd = nullptr;  // null: no press armed
  int button = 0;
  PressTime time;
  int x = 0, y = 0;
};

struct PendingMode {
  bool valid = false;
  SDL_DisplayMode mode{};
};

// Process-wide state. Handles are never freed, so a dead handle stays safe to ask.
struct State {
  std::map<std::string, WindowClass> classes;
  std::vector<NativeWindow*> windows;
  std::deque<Msg> queue;
  std::vector<Timer> timers;
  Hwnd focus = nullptr;
  LastClick last_click;
  PendingMode pending_mode;
  bool video_ready = false;
  bool video_failed = false;
};

State& state() {
  static State* s = new State;
  return *s;
}

bool alive(Hwnd hwnd) {
  if (!hwnd) return false;
  for (NativeWindow* w : state().windows)
    if (w == hwnd) return w->alive;
  return false;
}

Hwnd window_from_sdl_id(std::uint32_t id) {
  for (NativeWindow* w : state().windows)
    if (w->alive && w->sdl_id == id) return w;
  return nullptr;
}

void enqueue(Hwnd hwnd, unsigned message, WParam wparam, LParam lparam) {
  Msg msg{hwnd, message, wparam, lparam, time_get_time()};
  std::deque<Msg>& queue = state().queue;
  // Mouse moves may be coalesced; nothing else is.
  if (message == WM_MOUSEMOVE && !queue.empty() && queue.back().message == WM_MOUSEMOVE && queue.back().hwnd == hwnd) {
    queue.back() = msg;
    return;
  }
  queue.push_back(msg);
}

WParam mouse_key_flags() {
  WParam flags = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) flags |= MK_SHIFT;
    if (mod & KMOD_CTRL) flags |= MK_CONTROL;
  }
  return flags;
}

// A double click is timed from press to press as the user made them, not as
// the loop took them from the queue: presses made while the program was busy
// keep their own times.
bool within_double_click_time(const PressTime& first, const PressTime& second) {
  return first.clock == second.clock && second.ms - first.ms <= kDoubleClickMs;
}

// Button 1 left, 2 middle, 3 right (SDL numbering) to the Windows message triple.
void translate_button(Hwnd hwnd, int button, bool down, int x, int y, PressTime when) {
  static const unsigned downs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const unsigned ups[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const unsigned doubles[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  int index;
  switch (button) {
    case 1: index = 0; break;
    case 3: index = 1; break;
    case 2: index = 2; break;
    default: return;
  }
  const LParam pos = make_lparam(x, y);
  if (!down) {
    enqueue(hwnd, ups[index], mouse_key_flags(), pos);
    return;
  }
  LastClick& click = state().last_click;
  const bool is_double = (hwnd->class_style & CS_DBLCLKS) && click.hwnd == hwnd && click.button == index &&
                         within_double_click_time(click.time, when) && std::abs(x - click.x) <= kDoubleClickPixels &&
                         std::abs(y - click.y) <= kDoubleClickPixels;
  if (is_double) {
    click = LastClick{};  // a third press starts over as a plain down
    enqueue(hwnd, doubles[index], mouse_key_flags(), pos);
  } else {
    click = LastClick{hwnd, index, when, x, y};
    enqueue(hwnd, downs[index], mouse_key_flags(), pos);
  }
}

void translate_key(Hwnd hwnd, int scancode, bool down, bool repeat, bool alt) {
  const int vk = virtual_key_from_scancode(scancode);
  if (vk == 0) return;
  const bool system = alt || vk == VK_MENU || vk == VK_F10;
  unsigned message;
  if (down)
    message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  else
    message = system ? WM_SYSKEYUP : WM_KEYUP;
  std::uint32_t lparam = 1u | (static_cast<std::uint32_t>(scancode & 0xFF) << 16);
  if (alt) lparam |= 1u << 29;
  if (repeat || !down) lparam |= 1u << 30;
  if (!down) lparam |= 1u << 31;
  enqueue(hwnd, message, static_cast<WParam>(vk), static_cast<LParam>(lparam));
}

void translate_focus(Hwnd hwnd, bool gained) {
  State& s = state();
  if (gained) {
    if (s.focus == hwnd) return;
    // The window that had the focus always hears of its loss first, also when
    // the system reports the gain without the loss.
    const Hwnd previous = s.focus;
    if (alive(previous)) enqueue(previous, WM_KILLFOCUS, reinterpret_cast<WParam>(hwnd), 0);
    s.focus = hwnd;
    enqueue(hwnd, WM_SETFOCUS, reinterpret_cast<WParam>(previous), 0);
  } else {
    if (s.focus != hwnd) return;
    s.focus = nullptr;
    enqueue(hwnd, WM_KILLFOCUS, 0, 0);
  }
}

void translate_minimise(Hwnd hwnd, bool minimised) {
  hwnd->minimised = minimised;
  if (minimised) {
    enqueue(hwnd, WM_SIZE, SIZE_MINIMIZED, make_lparam(0, 0));
  } else {
    Rect r;
    get_client_rect(hwnd, &r);
    enqueue(hwnd, WM_SIZE, SIZE_RESTORED, make_lparam(r.right, r.bottom));
  }
}

void translate_window_event(const SDL_WindowEvent& e) {
  Hwnd hwnd = window_from_sdl_id(e.windowID);
  if (!hwnd) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: translate_focus(hwnd, true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: translate_focus(hwnd, false); break;
    case SDL_WINDOWEVENT_MINIMIZED: translate_minimise(hwnd, true); break;
    case SDL_WINDOWEVENT_RESTORED:
      if (hwnd->minimised) translate_minimise(hwnd, false);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      hwnd->width = e.data1;
      hwnd->height = e.data2;
      if (!hwnd->minimised) enqueue(hwnd, WM_SIZE, SIZE_RESTORED, make_lparam(e.data1, e.data2));
      break;
    case SDL_WINDOWEVENT_EXPOSED: request_paint(hwnd); break;
    case SDL_WINDOWEVENT_CLOSE: enqueue(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    default: break;
  }
}

// One event of a pump, with the display server's time of a button or key event.
struct PumpedEvent {
  SDL_Event event;
  bool server_timed = false;
  std::uint32_t server_time = 0;
};

PressTime press_time_of(const PumpedEvent& pumped) {
  if (pumped.server_timed) return PressTime{pumped.server_time, PressClock::display_server};
  return PressTime{pumped.event.button.timestamp, PressClock::sdl};
}

void translate_sdl_event(const PumpedEvent& pumped) {
  const SDL_Event& e = pumped.event;
  follow_pointer(e);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Hwnd hwnd = window_from_sdl_id(e.key.windowID);
      if (!hwnd) hwnd = state().focus;
      if (!alive(hwnd)) return;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      translate_key(hwnd, e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0, alt);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      Hwnd hwnd = window_from_sdl_id(e.button.windowID);
      if (hwnd)
        translate_button(hwnd, e.button.button, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y,
                         press_time_of(pumped));
      break;
    }
    case SDL_MOUSEMOTION: {
      Hwnd hwnd = window_from_sdl_id(e.motion.windowID);
      if (hwnd) enqueue(hwnd, WM_MOUSEMOVE, mouse_key_flags(), make_lparam(e.motion.x, e.motion.y));
      break;
    }
    case SDL_WINDOWEVENT: translate_window_event(e.window); break;
    default: break;  // SDL_QUIT and the rest: closing a window posts no quit message
  }
}

bool is_focus_loss_of(const SDL_Event& e, std::uint32_t window_id) {
  return e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && e.window.windowID == window_id;
}

// When a window loses the keyboard focus SDL releases every key it holds down,
// right before the focus loss and without a key event of the display server.
// Windows sends no such releases (the real release goes to the window that has
// the focus then), so these are dropped: a key held across a focus change stays
// down until it is pressed and released again in this window.
bool is_release_made_up_on_focus_loss(const std::vector<PumpedEvent>& batch, std::size_t i) {
  const SDL_Event& e = batch[i].event;
  if (e.type != SDL_KEYUP || batch[i].server_timed) return false;
  for (std::size_t j = i + 1; j < batch.size(); ++j) {
    const SDL_Event& next = batch[j].event;
    if (next.type == SDL_KEYUP && !batch[j].server_timed && next.key.windowID == e.key.windowID) continue;
    return is_focus_loss_of(next, e.key.windowID);
  }
  return false;
}

bool is_input_event(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
}

// Everything SDL took from the display in one pump, in order. The server's time
// of a button or key event arrives as a system event just before it.
std::vector<PumpedEvent> take_pumped_events() {
  std::vector<PumpedEvent> batch;
  SDL_PumpEvents();
  SDL_Event events[64];
  bool timed = false;
  std::uint32_t time = 0;
  int count;
  // A system event's record is valid only until the next call, so its time is read at once.
  while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
    for (int i = 0; i < count; ++i) {
      if (events[i].type == SDL_SYSWMEVENT) {
        timed = input_event_time(events[i], &time);
        continue;
      }
      const bool input = is_input_event(events[i]);
      batch.push_back(PumpedEvent{events[i], input && timed, input && timed ? time : 0});
      if (input) timed = false;
    }
  }
  return batch;
}

void pump_sdl_events() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  const std::vector<PumpedEvent> batch = take_pumped_events();
  for (std::size_t i = 0; i < batch.size(); ++i)
    if (!is_release_made_up_on_focus_loss(batch, i)) translate_sdl_event(batch[i]);
}

// A paint message is made when the queue is empty, one per window however
// many requests came in.
bool take_pending_paint(Msg* msg) {
  for (NativeWindow* w : state().windows) {
    if (!w->alive || !w->paint_pending) continue;
    w->paint_pending = false;
    *msg = Msg{w, WM_PAINT, 0, 0, time_get_time()};
    return true;
  }
  return false;
}

// A timer message is made when the queue is empty and a period has passed.
// The periods keep a fixed grid from the timer's start, so frames that end
// after a period's end do not stretch the next period; a stall that spans
// several periods gives one message, not a burst.
bool take_due_timer(Msg* msg) {
  const std::uint32_t now = time_get_time();
  for (Timer& t : state().timers) {
    if (!alive(t.hwnd) || t.period == 0) continue;
    const std::uint32_t elapsed = now - t.last;
    if (elapsed >= t.period) {
      t.last += elapsed / t.period * t.period;
      *msg = Msg{t.hwnd, WM_TIMER, t.id, 0, now};
      return true;
    }
  }
  return false;
}

std::uint32_t sdl_flags_for(const NativeWindow& w) {
  std::uint32_t flags = SDL_WINDOW_HIDDEN;
  if ((w.style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW) flags |= SDL_WINDOW_RESIZABLE;
  if (w.style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  if (w.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
  if (w.opengl) flags |= SDL_WINDOW_OPENGL;
  return flags;
}

bool make_sdl_window(NativeWindow* w) {
  const std::string title = cp1250_to_utf8(w->title);
  SDL_Window* sdl = SDL_CreateWindow(title.c_str(), w->x, w->y, w->width > 0 ? w->width : 1,
                                     w->height > 0 ? w->height : 1, sdl_flags_for(*w));
  if (!sdl) return false;
  if (w->fullscreen) SDL_SetWindowDisplayMode(sdl, &state().pending_mode.mode);
  w->sdl = sdl;
  w->sdl_id = SDL_GetWindowID(sdl);
  return true;
}

}  // namespace

SDL_Window* sdl_window_of(Hwnd hwnd) { return alive(hwnd) ? hwnd->sdl : nullptr; }

bool rebuild_sdl_window(NativeWindow* window, std::uint32_t extra_flags) {
  if (!alive(window)) return false;
  const bool shown = window->sdl && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN);
  if (extra_flags & SDL_WINDOW_OPENGL) window->opengl = true;
  SDL_Window* old = window->sdl;
  if (!make_sdl_window(window)) {
    window->sdl = old;
    return false;
  }
  if (old) SDL_DestroyWindow(old);
  if (shown) SDL_ShowWindow(window->sdl);
  return true;
}

bool init_video() {
  State& s = state();
  if (s.video_ready) return true;
  if (s.video_failed) return false;
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL would turn SIGINT and SIGTERM into a quit event that no window reads,
  // leaving the program deaf to them; keep their ordinary effect.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    s.video_failed = true;
    return false;
  }
  SDL_StopTextInput();
  enable_input_event_times();
  s.video_ready = true;
  return true;
}

bool register_class(const WindowClass& window_class) {
  if (window_class.class_name.empty() || !window_class.proc) return false;
  auto& classes = state().classes;
  if (classes.count(window_class.class_name)) return false;
  classes[window_class.class_name] = window_class;
  return true;
}

bool is_class_registered(const std::string& class_name) { return state().classes.count(class_name) != 0; }

Hwnd create_window(std::uint32_t ex_style, const std::string& class_name, const std::string& title, std::uint32_t style,
                   int x, int y, int width, int height) {
  State& s = state();
  auto it = s.classes.find(class_name);
  if (it == s.classes.end() || !init_video()) return nullptr;
  NativeWindow* w = new NativeWindow;
  w->class_name = class_name;
  w->class_style = it->second.style;
  w->proc = it->second.proc;
  w->title = title;
  w->style = style;
  w->ex_style = ex_style;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  w->fullscreen =
      (style & WS_POPUP) && s.pending_mode.valid && s.pending_mode.mode.w == width && s.pending_mode.mode.h == height;
  if (!make_sdl_window(w)) {
    delete w;
    return nullptr;
  }
  s.windows.push_back(w);
  w->proc(w, WM_CREATE, 0, 0);
  return w;
}

bool destroy_window(Hwnd hwnd) {
  if (!alive(hwnd)) return false;
  hwnd->proc(hwnd, WM_DESTROY, 0, 0);
  State& s = state();
  if (s.focus == hwnd) s.focus = nullptr;
  hwnd->alive = false;
  if (hwnd->sdl) SDL_DestroyWindow(hwnd->sdl);
  hwnd->sdl = nullptr;
  hwnd->sdl_id = 0;
  return true;
}

bool is_window(Hwnd hwnd) { return alive(hwnd); }

bool set_window_text(Hwnd hwnd, const std::string& text_cp1250) {
  if (!alive(hwnd)) return false;
  hwnd->title = text_cp1250;
  if (hwnd->sdl) SDL_SetWindowTitle(hwnd->sdl, cp1250_to_utf8(text_cp1250).c_str());
  return true;
}

std::string get_window_text(Hwnd hwnd) { return alive(hwnd) ? hwnd->title : std::string(); }

bool show_window(Hwnd hwnd, int show_command) {
  if (!alive(hwnd) || !hwnd->sdl) return false;
  if (show_command == SW_HIDE)
    SDL_HideWindow(hwnd->sdl);
  else
    SDL_ShowWindow(hwnd->sdl);
  return true;
}

bool update_window(Hwnd hwnd) {
  if (!alive(hwnd)) return false;
  hwnd->proc(hwnd, WM_PAINT, 0, 0);
  return true;
}

bool set_foreground_window(Hwnd hwnd) {
  if (!alive(hwnd) || !hwnd->sdl) return false;
  SDL_RaiseWindow(hwnd->sdl);
  return true;
}

Hwnd set_focus(Hwnd hwnd) {
  State& s = state();
  Hwnd previous = s.focus;
  if (!alive(hwnd) || previous == hwnd) return previous;
  s.focus = hwnd;
  if (alive(previous)) previous->proc(previous, WM_KILLFOCUS, reinterpret_cast<WParam>(hwnd), 0);
  hwnd->proc(hwnd, WM_SETFOCUS, reinterpret_cast<WParam>(previous), 0);
  if (hwnd->sdl && (SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_SHOWN)) SDL_SetWindowInputFocus(hwnd->sdl);
  return previous;
}

Hwnd get_focus() { return state().focus; }

bool get_client_rect(Hwnd hwnd, Rect* rect) {
  if (!alive(hwnd)) return false;
  *rect = Rect{};
  if (hwnd->minimised) return true;
  int w = hwnd->width, h = hwnd->height;
  if (hwnd->sdl) SDL_GetWindowSize(hwnd->sdl, &w, &h);
  rect->right = w;
  rect->bottom = h;
  return true;
}

bool get_cursor_pos_client(Hwnd hwnd, Point* point) {
  if (!alive(hwnd) || !hwnd->sdl) return false;
  const Point pointer = pointer_on_desktop();
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(hwnd->sdl, &wx, &wy);
  point->x = pointer.x - wx;
  point->y = pointer.y - wy;
  return true;
}

std::string get_class_name(Hwnd hwnd) { return alive(hwnd) ? hwnd->class_name : std::string(); }

bool peek_message(Msg* msg) {
  pump_sdl_events();
  std::deque<Msg>& queue = state().queue;
  if (!queue.empty()) {
    *msg = queue.front();
    queue.pop_front();
    return true;
  }
  return take_pending_paint(msg) || take_due_timer(msg);
}

bool request_paint(Hwnd hwnd) {
  if (!alive(hwnd)) return false;
  hwnd->paint_pending = true;
  return true;
}

bool post_message(Hwnd hwnd, unsigned message, WParam wparam, LParam lparam) {
  if (hwnd && !alive(hwnd)) return false;
  enqueue(hwnd, message, wparam, lparam);
  return true;
}

LResult send_message(Hwnd hwnd, unsigned message, WParam wparam, LParam lparam) {
  if (!alive(hwnd)) return 0;
  return hwnd->proc(hwnd, message, wparam, lparam);
}

void post_quit_message(int exit_code) { enqueue(nullptr, WM_QUIT, static_cast<WParam>(exit_code), 0); }

// Characters are not needed: the engine reads virtual-key codes only.
bool translate_message(const Msg&) { return false; }

LResult dispatch_message(const Msg& msg) {
  if (!alive(msg.hwnd)) return 0;
  return msg.hwnd->proc(msg.hwnd, msg.message, msg.wparam, msg.lparam);
}

LResult def_window_proc(Hwnd hwnd, unsigned message, WParam wparam, LParam) {
  switch (message) {
    case WM_CLOSE: destroy_window(hwnd); return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE) send_message(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      if (wparam == 0x73) post_message(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4
      return 0;
    default: return 0;
  }
}

bool set_timer(Hwnd hwnd, unsigned id, unsigned period_ms) {
  if (!alive(hwnd)) return false;
  for (Timer& t : state().timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.period = period_ms;
      t.last = time_get_time();
      return true;
    }
  }
  state().timers.push_back(Timer{hwnd, id, period_ms, time_get_time()});
  return true;
}

bool kill_timer(Hwnd hwnd, unsigned id) {
  auto& timers = state().timers;
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id) {
      timers.erase(it);
      return true;
    }
  }
  return false;
}

bool change_display_settings(int width, int height, int bits_per_pixel) {
  (void)bits_per_pixel;  // the display keeps its own depth; the GL format asks for the bits
  State& s = state();
  s.pending_mode.valid = false;
  if (!init_video()) return false;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height) {
      s.pending_mode.valid = true;
      s.pending_mode.mode = mode;
      return true;
    }
  }
  return false;
}

void inject_message(const Msg& msg) { enqueue(msg.hwnd, msg.message, msg.wparam, msg.lparam); }

void inject_mouse_button(Hwnd hwnd, int button, bool down, int x, int y) {
  if (alive(hwnd)) translate_button(hwnd, button, down, x, y, PressTime{time_get_time(), PressClock::program});
}

void inject_key(Hwnd hwnd, int sdl_scancode, bool down, bool repeat, bool alt) {
  if (alive(hwnd)) translate_key(hwnd, sdl_scancode, down, repeat, alt);
}

void inject_focus(Hwnd hwnd, bool gained) {
  if (alive(hwnd)) translate_focus(hwnd, gained);
}

void inject_minimise(Hwnd hwnd, bool minimised) {
  if (alive(hwnd)) translate_minimise(hwnd, minimised);
}

void reset_message_queue() {
  pump_sdl_events();
  state().queue.clear();
  state().timers.clear();
  for (NativeWindow* w : state().windows) w->paint_pending = false;
}

namespace {

// The code of a key by its place on a US keyboard.
int positional_virtual_key(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
  // clang-format off
  static const struct {
    int scancode;
    int vk;
  } table[] = {
      {SDL_SCANCODE_RETURN, VK_RETURN},     {SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDL_SCANCODE_ESCAPE, VK_ESCAPE},     {SDL_SCANCODE_BACKSPACE, VK_BACK},
      {SDL_SCANCODE_TAB, VK_TAB},           {SDL_SCANCODE_SPACE, VK_SPACE},
      {SDL_SCANCODE_MINUS, VK_OEM_MINUS},   {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
      {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4}, {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
      {SDL_SCANCODE_BACKSLASH, VK_OEM_5},   {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
      {SDL_SCANCODE_SEMICOLON, VK_OEM_1},   {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
      {SDL_SCANCODE_GRAVE, VK_OEM_3},       {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
      {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD}, {SDL_SCANCODE_SLASH, VK_OEM_2},
      {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},  {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
      {SDL_SCANCODE_PRINTSCREEN, 0x2C},     {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
      {SDL_SCANCODE_PAUSE, VK_PAUSE},       {SDL_SCANCODE_INSERT, VK_INSERT},
      {SDL_SCANCODE_HOME, VK_HOME},         {SDL_SCANCODE_PAGEUP, VK_PRIOR},
      {SDL_SCANCODE_DELETE, VK_DELETE},     {SDL_SCANCODE_END, VK_END},
      {SDL_SCANCODE_PAGEDOWN, VK_NEXT},     {SDL_SCANCODE_RIGHT, VK_RIGHT},
      {SDL_SCANCODE_LEFT, VK_LEFT},         {SDL_SCANCODE_DOWN, VK_DOWN},
      {SDL_SCANCODE_UP, VK_UP},             {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
      {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},  {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
      {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
      {SDL_SCANCODE_KP_0, VK_NUMPAD0},      {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
      {SDL_SCANCODE_LCTRL, VK_CONTROL},     {SDL_SCANCODE_RCTRL, VK_CONTROL},
      {SDL_SCANCODE_LSHIFT, VK_SHIFT},      {SDL_SCANCODE_RSHIFT, VK_SHIFT},
      {SDL_SCANCODE_LALT, VK_MENU},         {SDL_SCANCODE_RALT, VK_MENU},
      {SDL_SCANCODE_LGUI, 0x5B},            {SDL_SCANCODE_RGUI, 0x5C},
      {SDL_SCANCODE_APPLICATION, 0x5D},
  };
  // clang-format on
  for (const auto& entry : table)
    if (entry.scancode == sc) return entry.vk;
  return 0;
}

bool is_letter_or_digit_key(int vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

// The keys of the main block that print a character, whose labels the layout decides.
bool is_character_key(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_0) return true;
  return (sc >= SDL_SCANCODE_MINUS && sc <= SDL_SCANCODE_SLASH) || sc == SDL_SCANCODE_NONUSBACKSLASH;
}

// The code Windows gives the punctuation characters of a US keyboard.
int punctuation_virtual_key(SDL_Keycode key) {
  static const struct {
    SDL_Keycode key;
    int vk;
  } table[] = {
      {';', VK_OEM_1},      {'=', VK_OEM_PLUS}, {',', VK_OEM_COMMA}, {'-', VK_OEM_MINUS},
      {'.', VK_OEM_PERIOD}, {'/', VK_OEM_2},    {'`', VK_OEM_3},     {'[', VK_OEM_4},
      {'\\', VK_OEM_5},     {']', VK_OEM_6},    {'\'', VK_OEM_7},
  };
  for (const auto& entry : table)
    if (entry.key == key) return entry.vk;
  return VK_OEM_8;
}

// Letters and digits follow the keyboard layout, as on Windows: on a French
// layout the key labelled A gives 'A' wherever it lies. A key whose US letter
// or digit went elsewhere gives the code of the character it prints instead,
// so no two keys share a letter; every other key keeps its place's code.
int layout_virtual_key(int sc, int positional) {
  if (!is_character_key(sc) || !SDL_WasInit(SDL_INIT_VIDEO)) return positional;
  const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
  if (key >= 'a' && key <= 'z') return 'A' + (key - 'a');
  if (key >= '0' && key <= '9') return key;
  if (!is_letter_or_digit_key(positional)) return positional;
  return punctuation_virtual_key(key);
}

}  // namespace

int virtual_key_from_scancode(int sc) { return layout_virtual_key(sc, positional_virtual_key(sc)); }

}  // namespace platform
