// The whole game in a hidden window, loaded the way it loads at start (both
// loading phases, then the resize), in a working folder of its own whose Data
// links the generated folder: for tests and benchmarks that run battles on the
// real assets. Header only, like the game code it calls: only programs linked
// with the game include it.
#pragma once

#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>

#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "game/research.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace test_support {

// Forgets what a load before left in the game's objects, so that the next
// load starts as the program's first: the program loads once, but a test
// program loads again in every case, each in a context of its own (the
// textures of the one before went with its context), and the screens are
// laid out for the window size when they load. Called before anything is
// made in the new context.
inline void forget_loaded_game() {
  texture_store.delete_all();
  texture_store.set_anisotropy(0.0f);
  for (GuiScreen* screen : {&main_menu_screen, &hud_screen, &level_select_screen, &briefing_screen, &settings_screen,
                            &research_screen, &help_screen})
    screen->clear();
  for (Model& model : bonus_models) model.clear();     // the model readers add to them
  for (std::string& text : level_texts) text.clear();  // and so does the text reader
  load_phase = 0;
}

// The folder and the window with its current context; the game is not loaded
// yet (load_phase 0), so a benchmark can time the phases one by one.
class GameWindow {
 public:
  GameWindow(int width, int height) {
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder = std::make_unique<TempDir>();
    link_data_folder();
    gl = std::make_unique<GlTestContext>(width, height);
    if (!gl->ok()) return;
    forget_loaded_game();
    screen_width = width;
    screen_height = height;
  }

  bool ok() const { return gl->ok(); }
  // Both loading phases and the resize, as the game loads at start.
  bool load_game() {
    if (!gl->ok()) return false;
    game_on_init();  // the loading picture
    game_on_init();  // everything else
    game_on_resize(screen_width, screen_height);
    return load_phase == 3;
  }
  // Shows the drawn frame, as the game's window does after each frame.
  void swap() { gl->swap(); }

  std::unique_ptr<TempDir> folder;
  std::unique_ptr<GlTestContext> gl;
};

class LoadedGame : public GameWindow {
 public:
  // before_loading runs with the context current, right before the loading
  // (a test installs its clocks there, since the loading seeds the random
  // generator from the clock).
  LoadedGame(int width, int height, const std::function<void()>& before_loading = {}) : GameWindow(width, height) {
    if (!gl->ok()) return;
    if (before_loading) before_loading();
    loaded = load_game();
  }

  bool ok() const { return gl->ok() && loaded; }
  // Why the game could not be loaded (empty when ok()).
  std::string error() const {
    if (!gl->ok()) return gl->error();
    return loaded ? "" : "the assets did not load: the loading stopped in phase " + std::to_string(load_phase);
  }

  bool loaded = false;
};

}  // namespace test_support
