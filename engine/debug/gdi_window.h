// A plain (non-OpenGL) window with its rectangle from "eng_config.cfi" section
// WIN_APP. Its default procedure paints the engine's version text and answers a
// left click with a box titled with its class name.
#pragma once

#include <vector>

#include "engine/window/window.h"

// Classes prepared at most; a later window's class stays empty and its creation fails.
constexpr int MAX_GDI_WINDOWS = 10;

class GdiWindow : public Window {
 public:
  // procedure: replaces the default one (null keeps it); title and class name
  // may be null (default caption, class "win_<n>").
  GdiWindow(platform::WindowProc procedure, const char* title, const char* class_name);
  ~GdiWindow() override;
  // Registers the class (fatal report 4 on failure), creates and shows the window.
  bool create() override;

  static platform::LResult default_window_proc(platform::Hwnd hwnd, unsigned message, platform::WParam wparam,
                                               platform::LParam lparam);

  // Read-only views for the program and tests.
  int get_x() const { return x; }
  int get_y() const { return y; }
  int get_width() const { return width; }
  int get_height() const { return height; }
  const platform::WindowClass& get_window_class() const { return window_class; }

 private:
  void load_settings();
  void prepare_class(const char* title_text, const char* class_name);
};

// Globals of the GDI window code.
extern std::vector<GdiWindow*> gdi_window_registry;
extern int gdi_window_count;
