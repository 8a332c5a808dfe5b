// The whole game in the engine's own application window, opened as the
// program opens it (in a working folder of its own, with the settings files
// that ship) and run pass by pass as its message loop runs it. The X server's
// clicks and keys, made with xdotool, and the timer reach the game from the
// window procedure between frames, where no GL context is current; every
// frame makes the context current and releases it again. Header only, like
// the game code it calls: only programs linked with the game include it.
#pragma once

#include <GL/gl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/gui/gui_screen.h"
#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "game/program_entry.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_window_close.h"
#include "tests/support/loaded_game.h"
#include "tests/support/menu_screen_state.h"
#include "tests/support/test_support.h"
#include "tests/support/x_driver.h"

namespace test_support {

// Closes the game's window (owned by the window manager) once the game's
// objects have let go of what they made in its context, so that the next
// case opens and loads the game as the program does.
inline void close_game_window() {
  if (!app_window) return;
  if (app_window->hglrc) app_window->make_current();
  forget_loaded_game();
  if (app_window->hglrc) app_window->release_current();
  close_gl_window(app_window, [](GlWindow*) { window_manager.destroy_all(); });
  app_window = nullptr;
  main_hwnd = nullptr;
}

class WindowedGame {
 public:
  // Runs in every frame with the context current: before the game's frame
  // (before = true) and after it, before the buffers are swapped.
  using FrameProbe = std::function<void(bool before)>;

  // unlocks: the lines of "Data/data1.txt", the levels open to the player.
  explicit WindowedGame(const std::string& unlocks) {
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder = std::make_unique<TempDir>();
    link_data_folder();
    for (const char* name : {"eng_config.cfi", "gam_config.cfi"})
      write_file(name, read_file(std::string(DRAVIK_SOURCE_DIR) + "/data/" + name));
    write_file("Data/data1.txt", unlocks);
    if (!display_available()) return;
    // What a case before left (its window closed: no context is current, and
    // the textures went with that context).
    close_game_window();
    forget_loaded_game();
    MENU_SCREENS_AT_START.restore();  // the logos come first, as at the program's start
    instance = this;
    app_window = new GlWindow("Dravik - Ustel 2", nullptr);
    if (!open_game_window()) return;
    app_window->on_draw = probed_frame;
    app_window->on_mouse = counted_mouse;
    x_id = find_x_window();
    if (x_id.empty()) return;
    xdotool({"windowfocus", "--sync", x_id});
    loaded = run_until([] { return load_phase == 3 && !app_window->inactive; });
  }
  ~WindowedGame() {
    close_game_window();
    instance = nullptr;
  }

  bool ok() const { return loaded; }
  int frames() const { return frame_count; }

  // Every wait ends on what it waits for (frames drawn, messages received);
  // the clock only ends a hung one, and no load of the machine reaches it.
  static constexpr int HANG_SECONDS = 300;

  // Passes of the message loop until done() holds; false for a hang.
  bool run_until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(HANG_SECONDS);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      window_manager.run_pass();
    }
    return true;
  }
  // Until the game has drawn n more frames.
  bool run_frames(int n) {
    const int target = frame_count + n;
    return run_until([this, target] { return frame_count >= target; });
  }

  // The pointer onto the middle of a control, then two frames drawn with it there.
  void point_at(const GuiScreen& screen, const char* id) {
    const GuiControl* control = screen.get_control(id);
    if (!control) return;
    xdotool({"mousemove", "--window", x_id, std::to_string(static_cast<int>(control->x + control->width / 2)),
             std::to_string(static_cast<int>(control->y + control->height / 2))});
    run_frames(2);
  }
  // A left click there; answers once both of its button messages have reached the game.
  bool click(const GuiScreen& screen, const char* id) {
    point_at(screen, id);
    const int target = mouse_count + 2;
    xdotool({"click", "1"});
    return run_until([this, target] { return mouse_count >= target; }) && run_frames(2);
  }
  // A key held while the game draws two frames, as the game reads its keys once a frame.
  void press(const char* key) {
    xdotool({"keydown", key});
    run_frames(2);
    xdotool({"keyup", key});
    run_frames(2);
  }

  FrameProbe probe;

 private:
  static void probed_frame() {
    if (instance && instance->probe) instance->probe(true);
    game_on_frame();
    if (instance && instance->probe) instance->probe(false);
    if (instance) ++instance->frame_count;
  }
  static void counted_mouse(int kind, int x, int y) {
    game_on_mouse_button(kind, x, y);
    if (instance) ++instance->mouse_count;
  }
  std::string find_x_window() {
    std::string id;
    run_until([&] {
      const ChildResult found = xdotool({"search", "--pid", std::to_string(getpid())});
      id = found.exit_status == 0 ? found.output : "";
      return id.find('\n') != std::string::npos;
    });
    return id.substr(0, id.find('\n'));
  }

  static inline WindowedGame* instance = nullptr;
  std::unique_ptr<TempDir> folder;
  std::string x_id;
  bool loaded = false;
  int frame_count = 0;
  int mouse_count = 0;
};

}  // namespace test_support
