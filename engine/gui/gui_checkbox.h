// A two-state picture: one press of the left button toggles it once.
#pragma once

#include "engine/gui/gui_image.h"

// Shared by every check box: set by the press that toggled one, cleared by
// the next left-button up that reaches one.
extern bool checkbox_debounce;

class GuiCheckbox : public GuiImage {
 public:
  GuiCheckbox(const std::string& control_name, GLuint unchecked_image, GLuint checked_image, float left, float top,
              float control_width, float control_height, int red, int green, int blue);

  void on_mouse_button(MouseEvent event, int x, int y) override;
  // The picture of the current state.
  virtual void update_image();
  virtual void set_checked(bool value);
  bool is_checked() const;

  bool checked = false;
  GLuint image_unchecked;
  GLuint image_checked;
};
