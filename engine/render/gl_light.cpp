/*
 * Records which GL light is used and enables it in GL.
 */
#include "engine/render/gl_light.h"

void GlLight::enable(GLenum which) {
  light = which;
  glEnable(light);
}
