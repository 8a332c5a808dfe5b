// A hidden window with a current OpenGL compatibility context, for tests that
// draw and read pixels back. SDL is never shut down again: unloading the GL
// driver would leave its memory unaccounted for the leak checker.
#pragma once

#include <string>
#include <vector>

struct SDL_Window;

namespace test_support {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

class GlTestContext {
 public:
  // width x height pixels; a double-buffered RGB window with a 24-bit depth buffer and no alpha.
  explicit GlTestContext(int width = 64, int height = 64);
  ~GlTestContext();
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  bool ok() const { return context != nullptr; }
  // Why the window or context could not be made (empty when ok()).
  const std::string& error() const { return failure; }
  SDL_Window* window() const { return sdl_window; }
  int width() const { return window_width; }
  int height() const { return window_height; }
  void swap();

  // The pixel at (x, y) counted from the window's top left, after all drawing has finished.
  Rgb read_pixel(int x, int y) const;
  // The whole window as RGB bytes, tightly packed, row 0 at the top.
  std::vector<unsigned char> read_rgb() const;

 private:
  SDL_Window* sdl_window = nullptr;
  void* context = nullptr;
  int window_width = 0;
  int window_height = 0;
  std::string failure;
};

// A nearest-filtered RGB texture of width x height texels, tightly packed and
// given from the row at t = 0 up; it is left bound. Needs a current context.
unsigned make_rgb_texture(int width, int height, const std::vector<unsigned char>& rgb);

}  // namespace test_support
