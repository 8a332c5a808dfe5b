// A light record; the game fills position and colour and hands them to GL itself.
#pragma once

#include <GL/gl.h>

#include "engine/core/vector.h"

class GlLight {
 public:
  // Stores the light and switches it on.
  void enable(GLenum which);

  GLenum light = GL_LIGHT0;
  Vector4 position;
  Vector3 colour;
};
