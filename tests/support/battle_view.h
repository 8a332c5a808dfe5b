// The camera and light that the battle screen sets before the battle scene,
// for the tests and the benchmark that draw battle frames without the game's
// frame routine. Header only: the benchmarks do not link the test library.
#pragma once

#include <GL/gl.h>

#include "game/scene_ops.h"

namespace test_support {

inline void begin_battle_frame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glTranslatef(camera_position.x, camera_position.y, camera_position.z);
  glRotatef(camera_rotation.x, 1.0f, 0.0f, 0.0f);
  glRotatef(camera_rotation.y, 0.0f, 1.0f, 0.0f);
  glRotatef(camera_rotation.z, 0.0f, 0.0f, 1.0f);
  const GLfloat light[] = {0.0f, 10.0f, 0.0f, 5.0f};
  glLightfv(GL_LIGHT1, GL_POSITION, light);
  glColor3f(1.0f, 1.0f, 1.0f);
}

}  // namespace test_support
