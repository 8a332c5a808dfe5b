// A hidden window with a current OpenGL compatibility context, for tests that
// draw and read pixels back. SDL is never shut down again: unloading the GL
// driver would leave its memory unaccounted for the leak checker.
#pragma once

struct SDL_Window;

namespace test_support {

class GlTestContext {
 public:
  // width x height pixels; a double-buffered RGB window with a 24-bit depth buffer and no alpha.
  explicit GlTestContext(int width = 64, int height = 64);
  ~GlTestContext();
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  bool ok() const { return context != nullptr; }
  SDL_Window* window() const { return sdl_window; }
  void swap();

 private:
  SDL_Window* sdl_window = nullptr;
  void* context = nullptr;
};

}  // namespace test_support
