// Drawing a model with client vertex arrays, read back from a real GL context.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <vector>

#include "engine/model/model.h"
#include "tests/support/test_support.h"

namespace {

constexpr int SIZE = 32;

// A hidden window with a current compatibility context, for the test's life.
class GlContext {
 public:
  GlContext() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("model", 0, 0, SIZE, SIZE, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (context) SDL_GL_MakeCurrent(window, context);
  }
  ~GlContext() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // No SDL_Quit: unloading the GL driver would hide its allocations from the leak checker.
  }
  bool ok() const { return context != nullptr; }

 private:
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

GLuint solid_texture(unsigned char r, unsigned char g, unsigned char b) {
  const unsigned char pixel[4] = {r, g, b, 255};
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return id;
}

// A triangle that covers the whole viewport in identity matrices.
MeshObject covering_triangle(int material) {
  MeshObject o;
  o.name = "t";
  o.vertices = {Vector3(-1, -1, 0), Vector3(3, -1, 0), Vector3(-1, 3, 0)};
  o.uvs = {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
  o.vertex_count = 3;
  o.material = material;
  o.has_uv = true;
  return o;
}

std::vector<unsigned char> centre_pixel() {
  std::vector<unsigned char> rgb(3);
  glReadPixels(SIZE / 2, SIZE / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

class ModelDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    gl = std::make_unique<GlContext>();
    if (!gl->ok()) GTEST_SKIP() << "no GL context";
    glViewport(0, 0, SIZE, SIZE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    red = solid_texture(255, 0, 0);
    green = solid_texture(0, 255, 0);
  }
  std::unique_ptr<GlContext> gl;
  GLuint red = 0;
  GLuint green = 0;
};

}  // namespace

TEST_F(ModelDraw, MaterialTextureOrTheCallersTexture) {
  const struct {
    const char* what;
    int material;
    std::vector<unsigned char> colour;
  } cases[] = {
      {"material 0 binds its texture", 0, {0, 255, 0}},
      {"material -1 keeps the caller's texture", -1, {255, 0, 0}},
      {"material past the list keeps the caller's texture", 1, {255, 0, 0}},
  };
  for (const auto& c : cases) {
    Model model;
    ModelMaterial m;
    m.gl_id = green;
    model.materials.push_back(m);
    model.objects.push_back(covering_triangle(c.material));
    glBindTexture(GL_TEXTURE_2D, red);
    glEnable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT);
    model.draw();
    EXPECT_EQ(centre_pixel(), c.colour) << c.what;
  }
}

TEST_F(ModelDraw, LeavesArraysOffCullingOffAndAlphaTestOn) {
  Model model;
  model.objects.push_back(covering_triangle(-1));
  glEnable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  glColor3f(0, 0, 1);
  model.draw();
  EXPECT_EQ(centre_pixel(), (std::vector<unsigned char>{0, 0, 255}));
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));  // no material: texture state as the caller left it

  Model no_alpha;
  no_alpha.alpha_test = false;
  no_alpha.objects.push_back(covering_triangle(-1));
  glDisable(GL_ALPHA_TEST);
  no_alpha.draw();
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

// Lists shorter than the declared vertex count are never read past their end
// (the sanitizer build sees any overread).
TEST_F(ModelDraw, ShortListsAreNotReadPastTheirEnd) {
  Model model;
  MeshObject o = covering_triangle(0);
  o.vertex_count = 300;
  o.uvs.resize(1);
  o.normals = {Vector3(0, 0, 1)};
  o.has_normals = true;
  model.objects.push_back(o);
  ModelMaterial m;
  m.gl_id = green;
  model.materials.push_back(m);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_TEXTURE_2D);
  glColor3f(1, 1, 1);
  model.draw();
  glFinish();
  // The three real vertices still cover the viewport, textured by the material.
  EXPECT_EQ(centre_pixel(), (std::vector<unsigned char>{0, 255, 0}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
