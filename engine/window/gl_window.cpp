/*
 * Builds the engine's OpenGL window. The constructor sets default callbacks, reads the rectangle,
 * fullscreen flag and colour depth from the settings file, and describes a window class. create
 * registers that class, and create_gl_window makes the native window, device context, pixel format
 * and GL context, then runs on_init and on_resize. Every window shares one static window_proc,
 * which finds its GlWindow by matching the message's handle against gl_window_registry and
 * forwards size, focus, key, timer and mouse messages to that window's callbacks. on_idle, called
 * by the main loop, makes the context current, runs the keys and draw callbacks, swaps buffers and
 * releases the context. The default_ functions serve wherever the program sets no callback of its
 * own.
 */
#include "engine/window/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "engine/core/config_file.h"
#include "engine/core/error_log.h"
#include "engine/core/log_file.h"
#include "engine/core/string_util.h"
#include "engine/platform/clock.h"
#include "engine/platform/message_box.h"
#include "engine/platform/window_system.h"

using namespace platform;

// Every window whose GL context was created, in creation order; window_proc and find_current
// search it by native handle.
std::vector<GlWindow*> gl_window_registry;
// Set at the top of every window_proc call, so find_current, and through it the default callbacks,
// resolve to the window of the latest message handled.
Hwnd current_hwnd = nullptr;
// Raised by WM_CREATE and lowered by the next message that finds its window registered, which then
// starts that window's timer; during WM_CREATE itself the window is not yet in the registry.
bool timer_start_pending = true;
// Counts the described classes: it numbers the default class names and stops new ones at
// MAX_GL_WINDOWS.
int gl_window_count = 0;
bool colour_bits_filled = false;
// One descriptor shared by every window: double-buffered RGBA with a 24-bit depth buffer;
// create_gl_window fills in its colour bits.
PixelFormatDescriptor pixel_format = [] {
  PixelFormatDescriptor pfd;
  pfd.size = 40;
  pfd.version = 1;
  pfd.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.pixel_type = PFD_TYPE_RGBA;
  pfd.depth_bits = 24;
  pfd.layer_type = PFD_MAIN_PLANE;
  return pfd;
}();

namespace {

// The mouse-button messages and the event codes the game receives.
struct MouseMapping {
  unsigned message;
  int code;
};
constexpr MouseMapping kMouseMessages[] = {
    {WM_LBUTTONDOWN, MOUSE_LEFT_DOWN},      {WM_RBUTTONDOWN, MOUSE_RIGHT_DOWN},
    {WM_MBUTTONDOWN, MOUSE_MIDDLE_DOWN},    {WM_LBUTTONDBLCLK, MOUSE_LEFT_DOUBLE},
    {WM_RBUTTONDBLCLK, MOUSE_RIGHT_DOUBLE}, {WM_MBUTTONDBLCLK, MOUSE_MIDDLE_DOUBLE},
    {WM_LBUTTONUP, MOUSE_LEFT_UP},          {WM_RBUTTONUP, MOUSE_RIGHT_UP},
    {WM_MBUTTONUP, MOUSE_MIDDLE_UP},
};

// A linear search of the table; -1 marks a message that is not a mouse button, and window_proc
// then goes on to the default procedure.
int mouse_code(unsigned message) {
  for (const MouseMapping& m : kMouseMessages)
    if (m.message == message) return m.code;
  return -1;
}

// Degrees turned by default_on_draw, one more for each drawn frame.
int frame_counter = 0;

}  // namespace

// load_settings runs first, so the values read from the file override its defaults, and a failed
// load leaves all of the defaults in place.
GlWindow::GlWindow(const char* title_text, const char* class_name) {
  load_settings();
  if (!engine_config.load()) {
    error_log.report(0, true, true, "Nemuzu nacist configuracni soubor", "Chyba v programu");
  } else {
    // get_int fills an int, so the bool goes through one seeded with its current value; any
    // non-zero value means fullscreen.
    int full = fullscreen ? 1 : 0;
    engine_config.get_int("GL_APP", "rectL", &x);
    engine_config.get_int("GL_APP", "rectT", &y);
    engine_config.get_int("GL_APP", "rectR", &width);
    engine_config.get_int("GL_APP", "rectB", &height);
    engine_config.get_int("GL_APP", "fullscreen", &full);
    engine_config.get_int("GL_APP", "bpp", &bpp);
    fullscreen = full != 0;
  }
  // prepare_class, which runs last, replaces this caption with title_text when one is given.
  title = "Engine Base Code by Olvo";
  inactive_title = "z Z z";
  loading_title = "Loading............";
  on_init = default_on_init;
  on_resize = default_on_resize;
  // 1 gives the perspective view of default_on_resize, 0 its top-left pixel projection.
  projection_mode = 1;
  inactive = false;
  for (unsigned char& k : keys) k = 0;
  prepare_class(title_text, class_name);
}

GlWindow::~GlWindow() { kill_gl_context(); }

// message_proc must be set before prepare_class, because describe_class copies it into the class
// description.
void GlWindow::load_settings() {
  message_proc = GlWindow::window_proc;
  on_keys = default_on_keys;
  on_mouse = default_on_mouse;
  on_draw = default_on_draw;
  on_timer = nullptr;
  timer_interval_ms = 0;
  x = 0;
  y = 0;
  width = 320;
  height = 240;
  bpp = 16;
  fullscreen = false;
}

// Without a class_name the window gets "gl_" and the current count, e.g. "gl_2" for the third one
// prepared. CS_DBLCLKS lets the double-click messages of the mouse table arrive, and CS_OWNDC
// keeps the device context taken later valid for the window's life.
void GlWindow::prepare_class(const char* title_text, const char* class_name) {
  engine_log.write("Create GL okno ....");
  if (gl_window_count >= MAX_GL_WINDOWS) return;  // the class stays empty: registration fails
  if (title_text) title = title_text;
  const std::string name = class_name ? std::string(class_name) : format_string("gl_%d", gl_window_count);
  describe_class(name, CS_HREDRAW | CS_VREDRAW | CS_OWNDC | CS_DBLCLKS);
  ++gl_window_count;
  engine_log.write_line("OK");
}

bool GlWindow::create() {
  if (!register_class(window_class)) {
    error_log.report(4, true, true, name_class, "Nepodařilo se zaregistrovat třídu");
    return false;  // reached only while the program is already exiting
  }
  create_gl_window(bpp, width, height, fullscreen);
  return true;
}

bool GlWindow::create_gl_window(int bits, int client_width, int client_height, bool full) {
  // When the display mode cannot be set, the user chooses between a window and giving up; giving
  // up returns false before any window exists.
  if (full && !change_display_settings(client_width, client_height, bits)) {
    const int answer = message_box(
        "Tento mod neni podporovan vasi grafickou kartou. Zmente nastaveni v Setupu. \n Chcete spustit program v okne?",
        "Dravik", MB_YESNO | MB_ICONEXCLAMATION);
    if (answer != IDYES) return false;
    full = false;
  }
  std::uint32_t ex_style, style;
  int left = x, top = y;
  // Fullscreen puts the window at the origin and stores the requested size as the window's own; a
  // window that is not fullscreen keeps the position read from the settings.
  if (full) {
    ex_style = WS_EX_APPWINDOW;
    style = WS_POPUP;
    left = top = 0;
    x = y = 0;
    width = client_width;
    height = client_height;
  } else {
    ex_style = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    style = WS_OVERLAPPEDWINDOW;
  }
  style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  Hwnd created = create_window(ex_style, name_class, title, style, left, top, client_width, client_height);

  // Only the first window sets the shared colour bits: with a first window at 16 bits and a second
  // at 32, both get 16.
  if (!colour_bits_filled) {
    pixel_format.color_bits = static_cast<std::uint8_t>(bits);
    colour_bits_filled = true;
  }

  // Each step runs only after the previous one worked, and the first failure picks the message;
  // kill_gl_context then deletes any context made before a failed activation.
  const char* failure = nullptr;
  hdc = created ? get_dc(created) : nullptr;
  int format = 0;
  if (!hdc) {
    failure = "Can't Create A GL Device Context.";
  } else if ((format = choose_pixel_format(hdc, pixel_format)) == 0) {
    failure = "Can't Find A Suitable PixelFormat.";
  } else if (!set_pixel_format(hdc, format, pixel_format)) {
    failure = "Can't Set The PixelFormat.";
  } else if ((hglrc = create_context(hdc)) == nullptr) {
    failure = "Can't Create A GL Rendering Context.";
  } else if (!platform::make_current(hdc, hglrc)) {
    failure = "Can't Activate The GL Rendering Context.";
  }
  if (failure) {
    kill_gl_context();
    message_box(failure, "ERROR", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }

  // The window joins the registry only here, so messages sent by show_window and set_focus find no
  // GlWindow and their size and focus changes are not forwarded; the call_resize at the end makes
  // up for the size.
  hwnd = created;
  show_window(hwnd, SW_SHOW);
  update_window(hwnd);
  set_foreground_window(hwnd);
  set_focus(hwnd);
  gl_window_registry.push_back(this);

  // time_get_time counts milliseconds, so 1500 ms between the two calls logs "1.500000s".
  const std::uint32_t start = time_get_time();
  if (on_init) on_init();
  const std::uint32_t finish = time_get_time();
  engine_log.write("OnInit time loding : ");
  engine_log.write_line(format_string("%fs", (finish - start) * 0.001));

  call_resize(hwnd);
  return true;
}

// Passes the client area's size, e.g. 640 by 480 for a rectangle from 0,0 to 640,480.
void GlWindow::call_resize(Hwnd window) {
  Rect rect;
  get_client_rect(window, &rect);
  if (on_resize) on_resize(rect.right - rect.left, rect.bottom - rect.top);
}

// hglrc is cleared even when deletion fails, so a second call, such as the destructor's after a
// failed creation, returns at once; fullscreen is cleared in every case.
void GlWindow::kill_gl_context() {
  fullscreen = false;
  if (!hglrc) return;
  platform::make_current(hdc, hglrc);
  const bool deleted = delete_context(hglrc);
  hglrc = nullptr;
  if (!deleted) error_log.report(0, true, true, "SHUTDOWN ERROR", "Release Rendering Context Failed");
}

void GlWindow::make_current() { platform::make_current(hdc, hglrc); }

void GlWindow::release_current() { platform::make_current(nullptr, nullptr); }

// The first registered window holding the handle of the latest message, or null when none matches.
GlWindow* GlWindow::find_current() {
  for (GlWindow* window : gl_window_registry)
    if (window->hwnd == current_hwnd) return window;
  return nullptr;
}

// While inactive, on_idle skips on_draw but still swaps buffers.
void GlWindow::handle_focus(bool gained) {
  set_window_text(hwnd, gained ? title : inactive_title);
  inactive = !gained;
}

// current_hwnd is set before anything else so that find_current and the callbacks see this
// message's window.
LResult GlWindow::window_proc(Hwnd window, unsigned message, WParam wparam, LParam lparam) {
  current_hwnd = window;
  GlWindow* self = find_current();
  if (self && timer_start_pending) {
    timer_start_pending = false;
    // An interval of 0 starts no timer.
    if (self->timer_interval_ms != 0) set_timer(window, APP_TIMER_ID, self->timer_interval_ms);
  }

  switch (message) {
    case WM_CREATE: timer_start_pending = true; return 0;
    case WM_SIZE:
      if (self) self->call_resize(window);
      return 0;
    case WM_SETFOCUS:
      if (self) self->handle_focus(true);
      break;
    case WM_KILLFOCUS:
      if (self) self->handle_focus(false);
      break;
    case WM_KEYDOWN:
      // Masking keeps the index within the 256 entries of keys.
      if (self) self->keys[wparam & 0xFF] = 1;
      return 0;
    case WM_KEYUP:
      if (self) self->keys[wparam & 0xFF] = 0;
      return 0;
    case WM_SYSCOMMAND:
      // Returning 0 here keeps the screen saver and the monitor power-off from starting while the
      // program runs.
      if (wparam == SC_SCREENSAVE || wparam == SC_MONITORPOWER) return 0;
      break;
    case WM_TIMER:
      if (wparam == APP_TIMER_ID && self && self->on_timer) self->on_timer();
      return 0;
    default: {
      const int code = mouse_code(message);
      if (code < 0) break;
      // The low word of lparam is the cursor's x and the high word its y, in client coordinates.
      if (self && self->on_mouse) self->on_mouse(code, low_word(lparam), high_word(lparam));
      // A left double-click also goes on to the default procedure; every other mouse message ends
      // here.
      if (message != WM_LBUTTONDBLCLK) return 0;
      break;
    }
  }
  return def_window_proc(window, message, wparam, lparam);
}

// Called by the main loop when no message waits; the context is released at the end so that
// another window's on_idle can make its own context current.
void GlWindow::on_idle() {
  if (!hglrc) return;  // a window whose creation failed draws nothing
  platform::make_current(hdc, hglrc);
  // Keys are handled before drawing, so a key that closes the window also stops the draw.
  if (on_keys) on_keys(keys);
  if (is_window(hwnd)) {  // the keys callback may have closed the window
    if (!inactive && on_draw) on_draw();
    swap_buffers(hdc);
  }
  platform::make_current(nullptr, nullptr);
}

// Clears to cyan, with a depth test that also passes equal depths.
bool default_on_init() {
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 1.0f, 1.0f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  return true;
}

// The callback receives no window, so it uses the window of the latest message; a projection_mode
// other than 0 or 1 leaves the GL state alone.
void default_on_resize(int width, int height) {
  GlWindow* window = GlWindow::find_current();
  if (!window) return;
  if (window->projection_mode == 0) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Gives pixel coordinates with the origin at the top left and y growing downward: with height
    // 480, the translate and the flipped scale send y 0 to 480 (the top) and y 480 to 0.
    glOrtho(0, width, 0, height, -1, 1);
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, static_cast<float>(-height), 0.0f);
    glMatrixMode(GL_MODELVIEW);
  } else if (window->projection_mode == 1) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A minimised window reports a height of 0: use 1 for the aspect.
    gluPerspective(45.0, static_cast<double>(width) / (height == 0 ? 1 : height), 0.1, 300.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
}

// Escape sends WM_CLOSE to the window of the latest message, which on_idle then notices through
// is_window.
void default_on_keys(KeyStates keys) {
  if (!keys[VK_ESCAPE]) return;
  GlWindow* window = GlWindow::find_current();
  if (window) send_message(window->get_hwnd(), WM_CLOSE, 0, 0);
}

// A triangle five units down the negative z axis, turned about that axis one degree more each
// frame.
void default_on_draw() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  ++frame_counter;
  glRotatef(static_cast<float>(frame_counter), 0.0f, 0.0f, 1.0f);
  glBegin(GL_TRIANGLES);
  glColor3ub(0, 255, 0);
  glVertex3f(0.0f, 0.0f, -5.0f);
  glColor3ub(0, 0, 255);
  glVertex3f(-1.0f, -1.0f, -5.0f);
  glColor3ub(255, 0, 0);
  glVertex3f(-1.0f, 0.0f, -5.0f);
  glEnd();
}

void default_on_mouse(int, int, int) {}
