/*
 * Returns the current framebuffer's alpha bit count as GL reports it, 0 when it reports none.
 */
#include "engine/render/framebuffer_alpha.h"

#include <GL/gl.h>

int framebuffer_alpha_bits() {
  GLint bits = 0;
  glGetIntegerv(GL_ALPHA_BITS, &bits);
  return bits;
}

bool framebuffer_has_no_alpha() { return framebuffer_alpha_bits() == 0; }
