/*
 * The picture control draws its texture over its rectangle in its tint inside the 2D overlay and
 * ignores keys, clicks and hover. The check box reuses this draw by changing texture.
 */
#include "engine/gui/gui_image.h"

#include "engine/core/overlay_2d.h"

GuiImage::GuiImage(const std::string& control_name, GLuint picture, float left, float top, float control_width,
                   float control_height, int red, int green, int blue)
    : GuiControl(control_name, left, top, control_width, control_height, red, green, blue), texture(picture) {}

void GuiImage::on_key(KeyStates) {}

void GuiImage::on_mouse_button(MouseEvent, int, int) {}

void GuiImage::on_hover(int, int) {}

void GuiImage::draw(bool) {
  begin_2d();
  glLoadIdentity();
  set_tint(r, g, b);
  draw_picture_quad(texture, x, y, width, height);
  // This turns off the alpha testing that draw_picture_quad leaves on.
  glDisable(GL_ALPHA_TEST);
  end_2d();
}
