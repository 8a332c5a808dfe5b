#include "tests/support/gl_test_context.h"

#include <SDL.h>

namespace test_support {

GlTestContext::GlTestContext(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  sdl_window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (sdl_window) context = SDL_GL_CreateContext(sdl_window);
  if (context) SDL_GL_MakeCurrent(sdl_window, context);
}

GlTestContext::~GlTestContext() {
  if (context) {
    SDL_GL_MakeCurrent(sdl_window, nullptr);
    SDL_GL_DeleteContext(context);
  }
  if (sdl_window) SDL_DestroyWindow(sdl_window);
}

void GlTestContext::swap() {
  if (sdl_window) SDL_GL_SwapWindow(sdl_window);
}

}  // namespace test_support
