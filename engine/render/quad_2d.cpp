/*
 * Draws one rectangle between begin_2d and end_2d under a pushed matrix, switching texturing,
 * alpha test, lighting and blending by the object's flags. Afterwards it disables texturing and
 * alpha test, and disables blending when it enabled it here.
 */
#include "engine/render/quad_2d.h"

#include "engine/core/overlay_2d.h"

Quad2D::Quad2D(float x, float y, float quad_width, float quad_height) : Quad2D(0, x, y, quad_width, quad_height) {}

Quad2D::Quad2D(GLuint quad_texture, float x, float y, float quad_width, float quad_height)
    : position(x, y), width(quad_width), height(quad_height), texture(quad_texture) {}

void Quad2D::draw() {
  glPushMatrix();
  begin_2d();
  glLoadIdentity();
  if (texture != 0) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  if (alpha_test)
    glEnable(GL_ALPHA_TEST);
  else
    glDisable(GL_ALPHA_TEST);
  // Lighting is read before it is switched off, so it is re-enabled at the end only if it was on.
  const bool lighting = glIsEnabled(GL_LIGHTING);
  if (lighting) glDisable(GL_LIGHTING);
  if (blend) {
    glEnable(GL_BLEND);
    // keep_blend_func leaves the caller's blend function in place; otherwise blending is additive,
    // weighted by source alpha.
    if (!keep_blend_func) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  }

  const float x = position.x;
  const float y = position.y;
  glBegin(primitive);
  glTexCoord2i(0, 0);
  glVertex2f(x, y + height);
  glTexCoord2i(1, 0);
  glVertex2f(x + width, y + height);
  glTexCoord2i(1, 1);
  glVertex2f(x + width, y);
  glTexCoord2i(0, 1);
  glVertex2f(x, y);
  glEnd();

  if (blend) glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  if (lighting) glEnable(GL_LIGHTING);
  end_2d();
  glPopMatrix();
}
