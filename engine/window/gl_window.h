// The engine's application window: a native window with an OpenGL context,
// settings from "eng_config.cfi", messages turned into application callbacks,
// and one frame drawn whenever the main loop is idle.
#pragma once

#include <vector>

#include "engine/platform/gl_context.h"
#include "engine/window/input.h"
#include "engine/window/window.h"

using InitCallback = bool (*)();
using ResizeCallback = void (*)(int width, int height);
using KeysCallback = void (*)(KeyStates keys);
using DrawCallback = void (*)();
using MouseCallback = void (*)(int event, int x, int y);
using TimerCallback = void (*)();

constexpr unsigned APP_TIMER_ID = 10;
constexpr int MAX_GL_WINDOWS = 10;

class GlWindow : public Window {
 public:
  GlWindow(const char* title, const char* class_name);
  ~GlWindow() override;
  bool create() override;
  void on_idle() override;

  bool create_gl_window(int bits, int client_width, int client_height, bool full);
  void kill_gl_context();
  void make_current();
  void release_current();

  static platform::LResult window_proc(platform::Hwnd hwnd, unsigned message, platform::WParam wparam,
                                       platform::LParam lparam);
  static GlWindow* find_current();

  KeysCallback on_keys = nullptr;
  MouseCallback on_mouse = nullptr;
  DrawCallback on_draw = nullptr;
  TimerCallback on_timer = nullptr;
  unsigned timer_interval_ms = 0;
  InitCallback on_init = nullptr;
  ResizeCallback on_resize = nullptr;
  bool inactive = false;
  KeyStates keys = {};
  platform::Hdc hdc = nullptr;
  platform::Hglrc hglrc = nullptr;
  int bpp = 16;
  bool fullscreen = false;
  unsigned char projection_mode = 1;

  // Read-only views for the program and tests.
  int get_x() const { return x; }
  int get_y() const { return y; }
  int get_width() const { return width; }
  int get_height() const { return height; }
  std::string get_loading_title() const { return loading_title; }

 private:
  void load_settings();
  void prepare_class(const char* title_text, const char* class_name);
  void handle_focus(bool gained);
  void call_resize(platform::Hwnd window);
};

// Globals of the GL window code.
extern std::vector<GlWindow*> gl_window_registry;
extern platform::Hwnd current_hwnd;
extern bool timer_start_pending;
extern int gl_window_count;
// The first window's creation fills the colour bits of pixel_format; later ones keep them.
extern bool colour_bits_filled;
extern platform::PixelFormatDescriptor pixel_format;

bool default_on_init();
void default_on_resize(int width, int height);
void default_on_keys(KeyStates keys);
void default_on_draw();
void default_on_mouse(int event, int x, int y);
