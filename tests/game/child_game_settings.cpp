// A program that applies the game settings of its working folder with a
// context of its own and prints the anisotropy every later texture gets, so
// that a test can start it on a driver whose extension list it chooses (Mesa
// reads its override of the list once in a process).
#include <cstdio>

#include "engine/render/gl_extensions.h"
#include "game/game_globals.h"
#include "game/program_entry.h"
#include "tests/support/gl_test_context.h"

int main() {
  test_support::GlTestContext gl(64, 64);
  if (!gl.ok()) return 2;
  init_glew();
  set_test_renderer_name("Test graphics card");  // the test display's llvmpipe stands for one
  apply_game_settings();
  std::printf("anisotropy %g\n", texture_store.get_anisotropy());
  return 0;
}
