/*
 * The label prints its text at its own text position with its own TextureFont, in text_color,
 * which starts as red. Its control rectangle and tint are all zero, and it ignores input. set_text
 * only stores the string, which appears at the next draw_text.
 */
#include "engine/gui/gui_label.h"

GuiLabel::GuiLabel(const std::string& control_name, float font_height, GLuint* glyph_textures, GLuint list_base,
                   float left, float top, const std::string& label_text)
    : GuiControl(control_name, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0),
      text(label_text),
      text_color(make_color3(1.0f, 0.0f, 0.0f)),
      text_x(left),
      text_y(top) {
  font.take_glyphs(font_height, glyph_textures, list_base);
}

void GuiLabel::on_key(KeyStates) {}

void GuiLabel::on_mouse_button(MouseEvent, int, int) {}

void GuiLabel::on_hover(int, int) {}

void GuiLabel::draw(bool) { draw_text(); }

void GuiLabel::set_text(const std::string& value) { text = value; }

void GuiLabel::draw_text() {
  glColor3f(text_color.r, text_color.g, text_color.b);
  font.print(text_x, text_y, "%s", text.c_str());
}
