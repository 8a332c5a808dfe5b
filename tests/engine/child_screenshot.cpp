// Saves a screenshot of a small window cleared to red under the name given
// (a JPEG for a name ending in ".jpg", a BMP otherwise), so tests can run the
// save as a user whose file permissions count. Prints "saved" or "refused".
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "engine/render/texture_store.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int kBmp = 0;
constexpr int kJpeg = 4;

bool is_jpeg(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  test_support::GlTestContext gl(32, 32);
  if (!gl.ok()) {
    std::printf("no context: %s\n", gl.error().c_str());
    return 3;
  }
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  TextureStore store;
  const std::string name = argv[1];
  std::puts(store.save_screenshot(name, 32, 32, is_jpeg(name) ? kJpeg : kBmp) ? "saved" : "refused");
  return 0;
}
