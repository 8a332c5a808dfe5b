/*
 * These are the stored members every control shares, plus helpers that the picture controls use to
 * draw a textured quad. The default all-events, move and leave handlers do nothing, so only
 * controls that override them react.
 */
#include "engine/gui/gui_control.h"

GuiControl::GuiControl(const std::string& control_name, float left, float top, float control_width,
                       float control_height, int red, int green, int blue)
    : x(left), y(top), width(control_width), height(control_height), r(red), g(green), b(blue), name(control_name) {}

GuiControl::~GuiControl() = default;

void GuiControl::on_mouse_button_all(MouseEvent, int, int) {}

void GuiControl::on_mouse_move(int, int) {}

void GuiControl::on_mouse_leave() {}

void GuiControl::set_name(const std::string& control_name) { name = control_name; }

std::string GuiControl::get_name() const { return name; }

void GuiControl::set_enabled(bool value) { enabled = value; }

void set_tint(int r, int g, int b) {
  // The casts keep the low 8 bits of each component; for example, 300 becomes 44 and -1 becomes
  // 255.
  glColor3ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b));
}

void emit_picture_vertices(float x, float y, float width, float height) {
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(x, y);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(x + width, y);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(x + width, y + height);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(x, y + height);
  glEnd();
}

// Texturing is switched before binding, so a zero name draws a plain quad in the current colour.
void draw_picture_quad(GLuint texture, float x, float y, float width, float height) {
  if (texture != 0)
    glEnable(GL_TEXTURE_2D);
  else
    glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_ALPHA_TEST);
  emit_picture_vertices(x, y, width, height);
  // Alpha testing is left on here; GuiImage::draw turns it off itself after calling this.
  glDisable(GL_TEXTURE_2D);
}
