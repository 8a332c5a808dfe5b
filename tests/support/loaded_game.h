// The whole game loaded into a hidden window the way it loads at start (both
// loading phases, then the resize), in a working folder of its own whose Data
// links the generated folder: for tests that run battles on the real assets.
// Header only, like the game code it calls: only game tests include it.
#pragma once

#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>

#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace test_support {

class LoadedGame {
 public:
  // before_loading runs with the context current, right before the loading
  // (a test installs its clocks there, since the loading seeds the random
  // generator from the clock).
  LoadedGame(int width, int height, const std::function<void()>& before_loading = {}) {
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder = std::make_unique<TempDir>();
    link_data_folder();
    gl = std::make_unique<GlTestContext>(width, height);
    if (!gl->ok()) return;
    screen_width = width;
    screen_height = height;
    if (before_loading) before_loading();
    game_on_init();  // the loading picture
    game_on_init();  // everything else
    game_on_resize(width, height);
    loaded = load_phase == 3;
  }

  bool ok() const { return gl->ok() && loaded; }
  // Why the game could not be loaded (empty when ok()).
  std::string error() const { return !gl->ok() ? gl->error() : loaded ? "" : "the assets did not load"; }

  std::unique_ptr<TempDir> folder;
  std::unique_ptr<GlTestContext> gl;
  bool loaded = false;
};

}  // namespace test_support
