// A program's first press on a check box, before any button release has
// reached one: it says whether the box took it.
#include <cstdio>

#include "engine/gui/gui_checkbox.h"

int main() {
  GuiCheckbox box("ID_C", 21, 22, 0, 0, 10, 10, 255, 255, 255);
  box.on_mouse_button(MOUSE_LEFT_DOWN, 5, 5);
  std::printf("%s\n", box.is_checked() ? "checked" : "unchecked");
  return 0;
}
