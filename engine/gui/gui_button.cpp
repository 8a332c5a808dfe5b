/*
 * The button chooses which of its three pictures to draw from the mouse events the screen sends.
 * Hovering shows the hover picture and leaving restores the normal one. A left press marks it
 * pressed, and draw then switches to the pressed picture. While disabled, draw greys it and uses
 * the normal picture. While hovered with a non-empty hint, draw publishes the hint and the hover
 * position as the tooltip, which GuiScreen::draw_tooltip prints and withdraws afterwards.
 */
#include "engine/gui/gui_button.h"

#include "engine/core/overlay_2d.h"
#include "engine/core/vector.h"
#include "engine/gui/gui_tooltip.h"

GuiButton::GuiButton(const std::string& control_name, GLuint normal_image, GLuint hover_image, GLuint pressed_image,
                     float left, float top, float control_width, float control_height, int red, int green, int blue)
    : GuiControl(control_name, left, top, control_width, control_height, red, green, blue),
      current(normal_image),
      image1(normal_image),
      image2(hover_image),
      image3(pressed_image) {}

void GuiButton::on_key(KeyStates) {}

void GuiButton::on_mouse_button(MouseEvent event, int, int) {
  // A disabled button ignores clicks, so it can never enter the pressed state.
  if (!enabled) return;
  if (event == MOUSE_LEFT_DOWN) pressed = true;
  if (event == MOUSE_LEFT_UP) pressed = false;
}

void GuiButton::on_hover(int cx, int cy) {
  hover_x = cx;
  hover_y = cy;
  hover = true;
  if (enabled) current = image2;
}

// The screen calls this on each control it visits, so a cursor anywhere outside the rectangle
// counts as leaving, even for a button that was not hovered.
void GuiButton::on_mouse_move(int cx, int cy) {
  if (!point_in_rect(cx, cy, x, y, width, height)) on_mouse_leave();
}

void GuiButton::on_mouse_leave() {
  hover = false;
  if (enabled) {
    pressed = false;
    current = image1;
  }
}

void GuiButton::draw(bool) {
  if (!visible) return;
  begin_2d();
  glLoadIdentity();
  set_tint(r, g, b);
  // Texturing follows the picture shown so far, before press and disabling change it.
  if (current != 0)
    glEnable(GL_TEXTURE_2D);
  else
    glDisable(GL_TEXTURE_2D);
  // Current keeps the pressed picture after release until the next on_hover or on_mouse_leave
  // replaces it.
  if (pressed) current = image3;
  if (!enabled) {
    // This replaces the colour set_tint applied above, so a disabled button ignores its tint.
    glColor3f(0.4f, 0.4f, 0.4f);
    current = image1;
  }
  glBindTexture(GL_TEXTURE_2D, current);
  glEnable(GL_ALPHA_TEST);
  emit_picture_vertices(x, y, width, height);
  glDisable(GL_TEXTURE_2D);
  if (hover && !hint.empty()) {
    tooltip_text = hint;
    tooltip_x = hover_x;
    tooltip_y = hover_y;
    tooltip_visible = true;
  }
  end_2d();
}

void GuiButton::set_hint(const std::string& text) { hint = text; }
