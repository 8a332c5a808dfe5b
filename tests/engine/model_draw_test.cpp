// Drawing a model with client vertex arrays, read back from a real GL context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "engine/model/model.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace {

constexpr int SIZE = 32;

GLuint solid_texture(unsigned char r, unsigned char g, unsigned char b) {
  return test_support::make_rgb_texture(1, 1, {r, g, b});
}

// Two texels side by side: a decoy at s = 0, the colour at s = 1/2 .. 1.
GLuint two_texel_texture(unsigned char r, unsigned char g, unsigned char b) {
  return test_support::make_rgb_texture(2, 1, {255, 255, 255, r, g, b});
}

// A triangle that covers the whole viewport in identity matrices; its texture
// coordinates put s = 3/4 at the centre, so the centre shows the colour of a
// two-texel texture only when the coordinates are drawn.
MeshObject covering_triangle(int material) {
  MeshObject o;
  o.name = "t";
  o.vertices = {Vector3(-1, -1, 0), Vector3(3, -1, 0), Vector3(-1, 3, 0)};
  o.uvs = {Vector2(0.5f, 0.5f), Vector2(1.5f, 0.5f), Vector2(0.5f, 1.5f)};
  o.vertex_count = 3;
  o.material = material;
  o.has_uv = true;
  return o;
}

class ModelDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    gl = std::make_unique<test_support::GlTestContext>(SIZE, SIZE);
    ASSERT_TRUE(gl->ok()) << gl->error();
    glViewport(0, 0, SIZE, SIZE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    red = two_texel_texture(255, 0, 0);
    green = two_texel_texture(0, 255, 0);
  }
  std::vector<unsigned char> centre_pixel() const {
    const test_support::Rgb c = gl->read_pixel(SIZE / 2, SIZE / 2);
    return {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b)};
  }
  std::unique_ptr<test_support::GlTestContext> gl;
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
  m.gl_id = solid_texture(0, 255, 0);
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
