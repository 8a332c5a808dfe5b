/*
 * A check box flips its state on a left press and shows the matching picture by swapping the
 * texture that GuiImage::draw uses. One shared debounce flag lets a press toggle only one box,
 * once, until any box receives a left-button up.
 */
#include "engine/gui/gui_checkbox.h"

bool checkbox_debounce = false;

GuiCheckbox::GuiCheckbox(const std::string& control_name, GLuint unchecked_image, GLuint checked_image, float left,
                         float top, float control_width, float control_height, int red, int green, int blue)
    : GuiImage(control_name, unchecked_image, left, top, control_width, control_height, red, green, blue),
      image_unchecked(unchecked_image),
      image_checked(checked_image) {}

void GuiCheckbox::on_mouse_button(MouseEvent event, int, int) {
  if (event == MOUSE_LEFT_DOWN && !checkbox_debounce) {
    checked = !checked;
    checkbox_debounce = true;
  }
  if (event == MOUSE_LEFT_UP) checkbox_debounce = false;
  // This runs for every event, so a direct write to checked shows at the next mouse event reaching
  // the box, even one that does not toggle it.
  update_image();
}

void GuiCheckbox::update_image() { texture = checked ? image_checked : image_unchecked; }

void GuiCheckbox::set_checked(bool value) {
  checked = value;
  update_image();
}

bool GuiCheckbox::is_checked() const { return checked; }
