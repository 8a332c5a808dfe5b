// A textured box in 3D: the face at z alone, or all six faces. The extents are
// signed, so the opposite corner is (x + width, y + height, z + depth).
#pragma once

#include <GL/gl.h>

class Box3D {
 public:
  Box3D(GLuint box_texture, float box_x, float box_y, float box_z, float box_width, float box_height, float box_depth);

  virtual void draw();

  float x;
  float y;
  float z;
  float width;
  float height;
  float depth;
  float r = 1.0f;  // stored only; draw uses white
  float g = 1.0f;
  float alpha = 1.0f;
  GLuint texture;
  GLenum primitive = GL_QUADS;
  bool all_faces = false;
  bool alpha_test = false;
  bool blend = false;
  bool drawn = false;
  int texture_repeat = 1;  // the largest texture coordinate on each face
};
