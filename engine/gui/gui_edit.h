// A multi-line text field typed into while it has the focus: keys by
// virtual-key code (letters lower case unless Shift is down), Enter for a line
// break, Backspace, a length limit, wrapping by the widths of the last draw,
// and a blinking caret.
#pragma once

#include "engine/gui/gui_label.h"

constexpr int EDIT_MAX_LENGTH = 255;

class GuiEdit : public GuiLabel {
 public:
  GuiEdit(const std::string& control_name, float left, float top, float control_width, float control_height,
          const std::string& start_text, float font_height, GLuint* glyph_textures, GLuint list_base);

  // Takes the keys it types and clears their entries; refused keys stay set.
  void on_key(KeyStates keys) override;
  void draw(bool focused) override;

  int blink_counter = 0;
  int line_breaks = 0;
  int max_length = EDIT_MAX_LENGTH;
  std::string typed;

 private:
  void draw_caret();
  // Ends a line that the last draw found too wide for the box.
  void wrap_lines();
  void type_characters(KeyStates keys);
  void erase_last();
};
