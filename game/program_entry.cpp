#include "game/program_entry.h"

#include "engine/core/error_log.h"
#include "engine/core/log_file.h"
#include "engine/debug/debug_text_list.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/window_system.h"
#include "engine/render/framebuffer_alpha.h"
#include "engine/render/gl_extensions.h"
#include "game/asset_loading.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/keyboard_input.h"
#include "game/mouse_input.h"

// After every other static object of the game; app_window comes last of all,
// from the program's main unit.
#define ENTRY_STATIC __attribute__((init_priority(3000)))

ConfigFile game_config ENTRY_STATIC("gam_config.cfi");
WindowManager window_manager ENTRY_STATIC;
GlWindow* app_window = nullptr;

namespace {

constexpr unsigned TICK_INTERVAL_MS = 200;
constexpr float MAX_ANISOTROPY = 4.0f;

void install_callbacks(GlWindow& window) {
  window.on_init = game_on_init;
  window.on_resize = game_on_resize;
  window.on_draw = game_on_frame;
  window.on_keys = game_on_keys;
  window.on_mouse = game_on_mouse_button;
  window.on_timer = game_on_timer;
  window.timer_interval_ms = TICK_INTERVAL_MS;
}

// The water plane blends with the destination alpha, which a framebuffer
// without alpha bits keeps at 1.
void note_framebuffer_alpha() {
  if (!framebuffer_has_no_alpha()) engine_log.write_line("The framebuffer has alpha bits");
}

}  // namespace

float game_anisotropy(float driver_max) { return driver_max > MAX_ANISOTROPY ? MAX_ANISOTROPY : driver_max; }

void apply_game_settings() {
  if (!game_config.load())
    error_log.report(0, true, true, "Configuracni soubor", "Nebyl nalezen conf. soubor gam_config.cfi");
  game_config.get_int("SETGFX", "gfx", &gfx_setting);
  int anisotropic = 0;
  game_config.get_int("SETGFX", "anisotropic", &anisotropic);
  if (anisotropic == 0 || !is_extension_supported("GL_EXT_texture_filter_anisotropic")) return;
  if (is_software_renderer()) return;  // its anisotropic filter can take seconds a frame
  const float value = game_anisotropy(get_max_anisotropy(0));
  set_texture_anisotropy(0, value);
  texture_store.set_anisotropy(value);
}

int win_main() {
  if (!open_game_window()) return 1;
  window_manager.run();
  return 0;
}

bool open_game_window() {
  // A window object that could not be made, or a window that could not be
  // created, has had its report; the game never runs without its window.
  if (!app_window) return false;
  install_callbacks(*app_window);
  screen_width = app_window->get_width();
  screen_height = app_window->get_height();
  window_manager.add_window(app_window);
  if (!platform::is_window(app_window->get_hwnd())) return false;
  note_framebuffer_alpha();
  debug_text_list.enabled = false;
  main_hwnd = app_window->get_hwnd();
  platform::set_focus(main_hwnd);
  init_glew();
  apply_game_settings();
  if (is_extension_supported("WGL_EXT_swap_control")) platform::set_swap_interval(1);
  return true;
}

void game_on_frame() {
  render_frame();
  save_pending_screenshots();
  int x = 0;
  int y = 0;
  cursor_position(&x, &y);
  handle_cursor(last_mouse_kind, x, y);
}

void game_on_mouse_button(int kind, int x, int y) {
  last_mouse_kind = kind;
  handle_mouse_button(kind, x, y);
}

void quit_game() { window_manager.quit(); }
