/*
 * Brackets 2D drawing: begin_2d pushes both matrices and end_2d pops them, so each begin needs
 * exactly one end.
 */
#include "engine/core/overlay_2d.h"

#include <GL/gl.h>
#include <GL/glu.h>

void begin_2d() {
  glDisable(GL_DEPTH_TEST);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // The height as bottom and viewport[1] as top make y grow downwards.
  gluOrtho2D(viewport[0], viewport[2], viewport[3], viewport[1]);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void end_2d() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_DEPTH_TEST);
}
