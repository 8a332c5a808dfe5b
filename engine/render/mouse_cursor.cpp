#include "engine/render/mouse_cursor.h"

#include "engine/platform/system_cursor.h"
#include "engine/platform/window_system.h"
#include "engine/render/quad_2d.h"

void MouseCursor::draw(platform::Hwnd window) {
  platform::Point point{};
  platform::get_cursor_pos_client(window, &point);
  x = static_cast<float>(point.x);
  y = static_cast<float>(point.y);
  Quad2D quad(texture, x, y, width, height);
  quad.draw();
}

// The display count may stand anywhere (other code may have shown or hidden the
// cursor), so it is stepped until it is on the asked side.
void MouseCursor::show_system_cursor(bool show) {
  if (show) {
    while (platform::show_cursor(true) < 1) {
    }
  } else {
    while (platform::show_cursor(false) > -1) {
    }
  }
}
