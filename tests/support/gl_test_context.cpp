/*
 * Sets up SDL video and opens a hidden window with a current context: 8-bit RGB, no alpha, 24-bit
 * depth, double-buffered, compatibility profile. If it fails, SDL's error text is kept and the
 * context stays null, which is what ok() tests. The pixel readers wait for drawing to finish and
 * flip GL's bottom-up rows to top-down order.
 */
#include "tests/support/gl_test_context.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstring>

namespace test_support {

GlTestContext::GlTestContext(int width, int height) : window_width(width), window_height(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    failure = SDL_GetError();
    return;
  }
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
  // This covers a failed window and a failed context alike: either one leaves context null, and
  // SDL_GetError holds the latest cause.
  if (!context) failure = SDL_GetError();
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

Rgb GlTestContext::read_pixel(int x, int y) const {
  glFinish();
  unsigned char c[3] = {};
  // Example: in a window 64 pixels high, y = 0 (the top row) reads GL row 63.
  glReadPixels(x, window_height - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, c);  // GL rows count from the bottom
  return {c[0], c[1], c[2]};
}

std::vector<unsigned char> GlTestContext::read_rgb() const {
  glFinish();
  const std::size_t row = static_cast<std::size_t>(window_width) * 3;
  std::vector<unsigned char> bottom_up(row * window_height);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // Pack alignment 1 makes each row exactly width*3 bytes. With the usual 4, a 10-pixel row of 30
  // bytes would be padded to 32 and overrun the buffer. The caller's alignment is put back
  // afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, window_width, window_height, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  std::vector<unsigned char> rgb(bottom_up.size());
  // Row y of the result is GL row height-1-y, so the top row comes first.
  for (int y = 0; y < window_height; ++y) std::memcpy(&rgb[y * row], &bottom_up[(window_height - 1 - y) * row], row);
  return rgb;
}

unsigned make_rgb_texture(int width, int height, const std::vector<unsigned char>& rgb) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Unpack alignment 1 matches the tightly packed input; it is left set after the call.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return name;
}

}  // namespace test_support
