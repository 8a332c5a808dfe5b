/*
 * Radio buttons coordinate only through the global registry. Selecting a button unchecks every
 * registered button with the same group name, appends the selecting button and then checks it. A
 * button that has never been selected is missing from the registry, so its group's selections
 * leave it unchecked state as it is.
 */
#include "engine/gui/gui_radio_button.h"

std::vector<GuiRadioButton*> radio_registry;

GuiRadioButton::GuiRadioButton(const std::string& control_name, GLuint unchecked_image, GLuint checked_image,
                               float left, float top, float control_width, float control_height,
                               const std::string& group_name, int red, int green, int blue)
    : GuiCheckbox(control_name, unchecked_image, checked_image, left, top, control_width, control_height, red, green,
                  blue),
      group(group_name) {}

void GuiRadioButton::uncheck_group(const std::string& group_name) {
  // By index: the registry may grow while it is walked.
  for (std::size_t i = 0; i < radio_registry.size(); ++i)
    if (radio_registry[i]->group == group_name) radio_registry[i]->set_checked(false);
}

void GuiRadioButton::select() {
  uncheck_group(group);
  radio_registry.push_back(this);
}

// Every event the screen passes, left down and left up alike, selects again, so one click appends
// the button twice.
void GuiRadioButton::on_mouse_button(MouseEvent, int, int) {
  select();
  set_checked(true);
}

// Unchecking from code touches neither the group nor the registry.
void GuiRadioButton::set_checked_in_group(bool value) {
  if (value) select();
  set_checked(value);
}
