// begin_2d / end_2d on a real context: pixel coordinates from the top left,
// and both matrices, the depth test and the matrix mode restored afterwards.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "engine/core/overlay_2d.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class Overlay2dTest : public test_support::GlTest {
 protected:
  Overlay2dTest() : GlTest(kWidth, kHeight) {}

  static void read_matrix(GLenum which, GLdouble* m) { glGetDoublev(which, m); }
  static GLint matrix_mode() {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode;
  }
};

TEST_F(Overlay2dTest, SetsAPixelProjectionWithTheOriginAtTheTopLeft) {
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0.0f, 0.0f, -5.0f);  // would push the quad out of view if kept

  begin_2d();
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(matrix_mode(), GL_MODELVIEW);
  GLdouble modelview[16];
  read_matrix(GL_MODELVIEW_MATRIX, modelview);
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(modelview[i], (i % 5 == 0) ? 1.0 : 0.0) << i;
  glColor3f(1, 1, 1);
  glBegin(GL_QUADS);  // a 10 x 10 square at the top left, in pixels
  glVertex2f(0, 0);
  glVertex2f(10, 0);
  glVertex2f(10, 10);
  glVertex2f(0, 10);
  glEnd();
  end_2d();
  glFinish();

  EXPECT_EQ(gl->read_pixel(2, 2).r, 255);          // top left
  EXPECT_EQ(gl->read_pixel(2, kHeight - 3).r, 0);  // bottom left
}

TEST_F(Overlay2dTest, ProjectionFollowsTheViewportOrigin) {
  glViewport(10, 20, 100, 80);
  begin_2d();
  GLdouble projection[16];
  read_matrix(GL_PROJECTION_MATRIX, projection);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(10, 100, 80, 20);  // left x, right width, bottom height, top y
  GLdouble expected[16];
  read_matrix(GL_PROJECTION_MATRIX, expected);
  glMatrixMode(GL_MODELVIEW);
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(projection[i], expected[i]) << i;
  end_2d();
}

TEST_F(Overlay2dTest, EndRestoresBothMatricesAndTheDepthTest) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 4.0 / 3.0, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1.0f, 2.0f, -3.0f);
  glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
  GLdouble projection_before[16], modelview_before[16];
  read_matrix(GL_PROJECTION_MATRIX, projection_before);
  read_matrix(GL_MODELVIEW_MATRIX, modelview_before);
  // Called with the projection matrix current, end_2d still leaves modelview current.
  glMatrixMode(GL_PROJECTION);

  for (int round = 0; round < 3; ++round) {  // repeated pairs neither leak nor overflow the stacks
    begin_2d();
    glTranslatef(5.0f, 5.0f, 0.0f);
    end_2d();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(matrix_mode(), GL_MODELVIEW);
    GLdouble projection_after[16], modelview_after[16];
    read_matrix(GL_PROJECTION_MATRIX, projection_after);
    read_matrix(GL_MODELVIEW_MATRIX, modelview_after);
    for (int i = 0; i < 16; ++i) {
      EXPECT_DOUBLE_EQ(projection_after[i], projection_before[i]) << i;
      EXPECT_DOUBLE_EQ(modelview_after[i], modelview_before[i]) << i;
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
