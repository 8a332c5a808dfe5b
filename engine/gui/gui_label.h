// A fixed text printed in red with a font of its own.
#pragma once

#include "engine/core/vector.h"
#include "engine/gui/gui_control.h"
#include "engine/render/texture_font.h"

class GuiLabel : public GuiControl {
 public:
  // The glyph set (height, glyph textures, first display list) is that of a
  // loaded font; the label keeps it for the rest of the run.
  GuiLabel(const std::string& control_name, float font_height, GLuint* glyph_textures, GLuint list_base, float left,
           float top, const std::string& label_text);

  void on_key(KeyStates keys) override;
  void on_mouse_button(MouseEvent event, int x, int y) override;
  void on_hover(int x, int y) override;
  void draw(bool focused) override;

  void set_text(const std::string& value);
  // Prints the text as it stands: a percent sign in it is no format.
  void draw_text();

  std::string text;
  Color3 text_color;
  float text_x;
  float text_y;
  TextureFont font;
};
