// A push button with normal, hover and pressed pictures and an optional hint
// that it publishes as the tooltip while it is hovered.
#pragma once

#include "engine/gui/gui_control.h"

class GuiButton : public GuiControl {
 public:
  GuiButton(const std::string& control_name, GLuint normal_image, GLuint hover_image, GLuint pressed_image, float left,
            float top, float control_width, float control_height, int red, int green, int blue);

  void on_key(KeyStates keys) override;
  void on_mouse_button(MouseEvent event, int x, int y) override;
  void on_hover(int x, int y) override;
  void on_mouse_move(int x, int y) override;
  void on_mouse_leave() override;
  void draw(bool focused) override;

  void set_hint(const std::string& text);

  bool pressed = false;
  bool hover = false;
  int hover_x = 0;  // read only while hover is set
  int hover_y = 0;
  GLuint current;
  GLuint image1;
  GLuint image2;
  GLuint image3;
  std::string hint;
};
