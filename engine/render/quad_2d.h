// A textured screen rectangle in viewport pixels (origin top left, y down),
// usually built on the stack for one draw. It takes the caller's current colour.
#pragma once

#include <GL/gl.h>

#include "engine/core/vector.h"

class Quad2D {
 public:
  Quad2D(float x, float y, float quad_width, float quad_height);
  Quad2D(GLuint quad_texture, float x, float y, float quad_width, float quad_height);

  // The bottom edge of the texture lies at the bottom of the rectangle, so a
  // texture whose first row is the picture's bottom shows upright.
  virtual void draw();

  Vector2 position;
  float width;
  float height;
  float r = 1.0f;  // stored only; draw uses the caller's colour
  float g = 1.0f;
  float b = 1.0f;
  GLuint texture = 0;
  GLenum primitive = GL_QUADS;
  bool alpha_test = true;
  bool blend = false;
  bool keep_blend_func = false;
};
