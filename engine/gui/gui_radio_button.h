// A check box that belongs to a named group: selecting one unchecks the other
// registered buttons of the group.
#pragma once

#include <vector>

#include "engine/gui/gui_checkbox.h"

class GuiRadioButton;

// Every selection appends its button (the same one may stand here many
// times); nothing is ever removed. A button takes part in its group only once
// it stands here.
extern std::vector<GuiRadioButton*> radio_registry;

class GuiRadioButton : public GuiCheckbox {
 public:
  GuiRadioButton(const std::string& control_name, GLuint unchecked_image, GLuint checked_image, float left, float top,
                 float control_width, float control_height, const std::string& group_name, int red, int green,
                 int blue);

  void on_mouse_button(MouseEvent event, int x, int y) override;
  // Selects the button from code.
  virtual void set_checked_in_group(bool value);
  // Unchecks the registered buttons whose group is exactly this one.
  static void uncheck_group(const std::string& group_name);

  std::string group;

 private:
  void select();
};
