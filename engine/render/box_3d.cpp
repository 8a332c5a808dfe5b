#include "engine/render/box_3d.h"

namespace {

// A corner picks, per axis, the near (0) or the far (1) coordinate.
struct Corner {
  int x, y, z;
};

struct Face {
  float nx, ny, nz;
  Corner corners[4];
};

// Front first: it is the only face drawn without all_faces.
constexpr Face kFaces[] = {
    {0, 0, 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},   // front (at z)
    {0, 0, -1, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},  // back
    {-1, 0, 0, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},  // left
    {1, 0, 0, {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}}},   // right
    {0, -1, 0, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}},  // bottom
    {0, 1, 0, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},   // top
};

// Texture coordinates of the four corners, in units of texture_repeat.
constexpr int kTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

Box3D::Box3D(GLuint box_texture, float box_x, float box_y, float box_z, float box_width, float box_height,
             float box_depth)
    : x(box_x), y(box_y), z(box_z), width(box_width), height(box_height), depth(box_depth), texture(box_texture) {}

void Box3D::draw() {
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  if (texture != 0)
    glEnable(GL_TEXTURE_2D);
  else
    glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  const bool lighting = glIsEnabled(GL_LIGHTING);
  glDisable(GL_BLEND);
  if (blend) {
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    glEnable(GL_BLEND);
    if (lighting) glDisable(GL_LIGHTING);
  }
  glDisable(GL_ALPHA_TEST);
  if (alpha_test) glEnable(GL_ALPHA_TEST);

  drawn = true;
  const float xs[2] = {x, x + width};
  const float ys[2] = {y, y + height};
  const float zs[2] = {z, z + depth};
  const int t = texture_repeat;
  const int face_count = all_faces ? 6 : 1;
  glBegin(primitive);
  for (int f = 0; f < face_count; ++f) {
    const Face& face = kFaces[f];
    glNormal3f(face.nx, face.ny, face.nz);
    for (int i = 0; i < 4; ++i) {
      const Corner& c = face.corners[i];
      glTexCoord2i(kTexCoords[i][0] * t, kTexCoords[i][1] * t);
      glVertex3f(xs[c.x], ys[c.y], zs[c.z]);
    }
  }
  glEnd();

  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  if (lighting) glEnable(GL_LIGHTING);
}
