// A picture control; the base of the check box and the slider.
#pragma once

#include "engine/gui/gui_control.h"

class GuiImage : public GuiControl {
 public:
  GuiImage(const std::string& control_name, GLuint picture, float left, float top, float control_width,
           float control_height, int red, int green, int blue);

  void on_key(KeyStates keys) override;
  void on_mouse_button(MouseEvent event, int x, int y) override;
  void on_hover(int x, int y) override;
  // The picture over the rectangle in the tint; the focus changes nothing.
  void draw(bool focused) override;

  GLuint texture;
};
