// The software mouse cursor: a picture drawn last in every frame with its
// top-left corner at the mouse position, while the system cursor is hidden.
#pragma once

#include <GL/gl.h>

#include "engine/platform/win_types.h"

class MouseCursor {
 public:
  // Reads the cursor position in the window's client pixels and draws the picture there.
  void draw(platform::Hwnd window);
  // Shows or hides the system cursor, whatever its display count was before.
  static void show_system_cursor(bool show);

  float x = 0.0f;  // the last drawn position
  float y = 0.0f;
  float width = 32.0f;
  float height = 32.0f;
  GLuint texture = 0;
};
