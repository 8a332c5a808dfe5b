/*
 * Draws the statistics graph in 2D overlay mode with lighting off. The red background covers the
 * whole x, y, width, height rectangle, while the frame and the polyline use the inner rectangle,
 * shrunk by margin on each side.
 */
#include "engine/render/line_graph.h"

#include <GL/gl.h>

#include "engine/core/overlay_2d.h"

namespace {

// The frame stands this many pixels outside the inner rectangle.
constexpr float kFrameGap = 7.0f;

}  // namespace

void LineGraph::draw() {
  glDisable(GL_LIGHTING);
  begin_2d();
  glLoadIdentity();
  if (background) {
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x, y + height);
    glVertex2f(x + width, y + height);
    glVertex2f(x + width, y);
    glEnd();
  }
  const float left = x + margin;
  const float top = y + margin;
  const float right = x + width - margin;
  const float bottom = y + height - margin;

  glLineWidth(3.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_LINE_LOOP);
  glVertex2f(left - kFrameGap, top - kFrameGap);
  glVertex2f(left - kFrameGap, bottom + kFrameGap);
  glVertex2f(right + kFrameGap, bottom + kFrameGap);
  glVertex2f(right + kFrameGap, top - kFrameGap);
  glEnd();

  glLineWidth(2.0f);
  glColor3f(r, g, b);
  for (int i = 0; i + 1 < point_count; ++i) {
    const Vector2& from = points[i];
    const Vector2& to = points[i + 1];
    glBegin(GL_LINES);
    // Screen y grows downwards, so a point's y is subtracted from the inner bottom edge. With x
    // 100, y 100, height 200 and margin 15, left is 115 and bottom is 285, so the point (10, 20)
    // lands at (125, 265).
    glVertex2f(left + from.x, bottom - from.y);
    glVertex2f(left + to.x, bottom - to.y);
    glEnd();
  }
  end_2d();
}
