// Whether a screen still holds a hovered button: a hovered button shows its
// hover picture and publishes its hint when drawn.
#pragma once

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_screen.h"

namespace test_support {

inline bool any_button_hovered(const GuiScreen& screen) {
  for (GuiControl* control : screen.controls) {
    auto* button = dynamic_cast<GuiButton*>(control);
    if (button && button->hover) return true;
  }
  return false;
}

}  // namespace test_support
