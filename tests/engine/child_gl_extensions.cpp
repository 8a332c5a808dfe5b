// Runs the extension checks the way the program entry does, on a hidden SDL
// OpenGL window, and prints what it found for the test to compare with
// "ExtLog.txt". Argument "nocontext" calls init_glew with no current context.
#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/render/gl_extensions.h"
// Child programs link only the engine, so the shared test context is compiled in here.
#include "tests/support/gl_test_context.h"

int main(int argc, char** argv) {
  const bool with_context = !(argc > 1 && std::strcmp(argv[1], "nocontext") == 0);
  if (!with_context) {
    init_glew();
    std::printf("init returned\n");
    return 0;
  }
  const test_support::GlTestContext gl(64, 64);
  if (!gl.window()) return 3;
  if (!gl.ok()) return 4;

  init_glew();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);

  std::printf("skipped %.1f\n", get_max_anisotropy(1));
  set_texture_anisotropy(1, 8.0f);
  GLfloat value = -5.0f;
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
  std::printf("after skipped set %.1f\n", value);

  // As the program entry does: the driver's largest value, at most 4.0.
  if (is_extension_supported("GL_EXT_texture_filter_anisotropic")) {
    float largest = get_max_anisotropy(0);
    std::printf("largest %.1f\n", largest);
    if (largest > 4.0f) largest = 4.0f;
    set_texture_anisotropy(0, largest);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
    std::printf("applied %.1f\n", value);
  } else {
    std::printf("anisotropy absent\n");
  }
  std::printf("swap control %d\n", is_extension_supported("WGL_EXT_swap_control") ? 1 : 0);
  // What the display says on its own: SDL sets a swap interval only through a swap-control extension.
  std::printf("display swap interval %d\n", SDL_GL_SetSwapInterval(1) == 0 ? 1 : 0);
  std::printf("gl error %d\n", static_cast<int>(glGetError()));
  return 0;  // the GL driver stays loaded, so the leak checker can name its allocations
}
