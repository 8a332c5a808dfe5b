/*
 * Builds plain GDI windows: the constructor sets defaults, takes the rectangle from the config and
 * prepares a window class; create registers that class, opens the window and adds it to a
 * registry, which the default procedure scans to find the object behind a handle. The class
 * counter is shared by all windows and numbers their default class names.
 */
#include "engine/debug/gdi_window.h"

#include "engine/core/config_file.h"
#include "engine/core/error_log.h"
#include "engine/core/string_util.h"
#include "engine/platform/gdi_paint.h"
#include "engine/platform/message_box.h"
#include "engine/platform/window_system.h"

using namespace platform;

std::vector<GdiWindow*> gdi_window_registry;
int gdi_window_count = 0;

namespace {

constexpr int kShowNormal = 1;  // SW_SHOWNORMAL
constexpr const char* kVersionText = "Olvo Engine ver. 1.0.0.0";

// Linear scan returning the first match; a handle not yet registered, as during create_window,
// gives null.
GdiWindow* find_registered(Hwnd hwnd) {
  for (GdiWindow* window : gdi_window_registry)
    if (window->get_hwnd() == hwnd) return window;
  return nullptr;
}

void paint_version(Hwnd hwnd) {
  PaintDc dc = get_paint_dc(hwnd);
  Rect client;
  get_client_rect(hwnd, &client);
  draw_text_centred(dc, client, kVersionText);
  release_paint_dc(hwnd, dc);
}

}  // namespace

GdiWindow::GdiWindow(WindowProc procedure, const char* title_text, const char* class_name) {
  // Defaults come first, so a failed config load leaves the rectangle at 0, 0 with size 320 by
  // 240.
  load_settings();
  if (!engine_config.load()) {
    error_log.report(0, true, true, "Nemuzu nacist configuracni soubor", "Chyba v programu");
  } else {
    engine_config.get_int("WIN_APP", "rectL", &x);
    engine_config.get_int("WIN_APP", "rectT", &y);
    engine_config.get_int("WIN_APP", "rectR", &width);
    engine_config.get_int("WIN_APP", "rectB", &height);
  }
  title = "Engine Base Code by Olvo";
  inactive_title = "z Z z";
  loading_title = "Loading............";
  // Must follow load_settings, which resets message_proc to the default procedure.
  if (procedure) message_proc = procedure;
  prepare_class(title_text, class_name);
}

GdiWindow::~GdiWindow() = default;

void GdiWindow::load_settings() {
  message_proc = GdiWindow::default_window_proc;
  x = 0;
  y = 0;
  width = 320;
  height = 240;
}

void GdiWindow::prepare_class(const char* title_text, const char* class_name) {
  if (gdi_window_count >= MAX_GDI_WINDOWS) return;  // the class stays empty: registration fails
  if (title_text) title = title_text;
  // The count before its increment numbers the class: the third prepared window gets win_2.
  const std::string name = class_name ? std::string(class_name) : format_string("win_%d", gdi_window_count);
  // White background and the standard icon are the painting layer's defaults.
  describe_class(name, CS_HREDRAW | CS_VREDRAW);
  ++gdi_window_count;
}

bool GdiWindow::create() {
  if (!register_class(window_class)) {
    error_log.report(4, true, true, name_class, "Nepodařilo se zaregistrovat třídu");
    return false;  // reached only while the program is already exiting
  }
  Hwnd created = create_window(0, name_class, title, WS_OVERLAPPEDWINDOW, x, y, width, height);
  show_window(created, kShowNormal);
  update_window(created);
  hwnd = created;
  // Registered here so default_window_proc can map clicks on this handle back to the object.
  gdi_window_registry.push_back(this);
  return created != nullptr;
}

LResult GdiWindow::default_window_proc(Hwnd hwnd, unsigned message, WParam wparam, LParam lparam) {
  switch (message) {
    case WM_PAINT: paint_version(hwnd); return 0;
    case WM_LBUTTONDOWN:
      if (GdiWindow* window = find_registered(hwnd)) message_box("", window->get_class_name(), MB_OK);
      return 0;
    case WM_CREATE:
    // Both are answered with 0; WM_DESTROY does nothing further here.
    case WM_DESTROY: return 0;
    default: return def_window_proc(hwnd, message, wparam, lparam);
  }
}
