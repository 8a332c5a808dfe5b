#include "engine/gui/gui_slider.h"

#include <climits>
#include <cmath>

#include "engine/core/overlay_2d.h"
#include "engine/core/vector.h"
#include "engine/platform/win_types.h"

GuiSlider::GuiSlider(const std::string& control_name, GLuint track_image, GLuint thumb_image, float left, float top,
                     float control_width, float control_height, int steps_value, int thumb_pixels, int value)
    : GuiImage(control_name, track_image, left, top, control_width, control_height, 255, 255, 255),
      track(track_image),
      thumb(thumb_image),
      max_arr(steps_value),
      hod_arr(thumb_pixels),
      akt_arr(value == -1 ? steps_value / 2 : value),
      thumb_width(static_cast<float>(thumb_pixels)) {}

int GuiSlider::steps() const { return max_arr < 1 ? 1 : max_arr; }

double GuiSlider::truncated_pixels_per_step() const {
  const float pixels = width / static_cast<float>(steps());
  // Truncated like an int conversion, without its overflow for a huge track.
  return std::trunc(static_cast<double>(pixels));
}

void GuiSlider::limit_value() {
  if (akt_arr < 0) akt_arr = 0;
  if (akt_arr > steps()) akt_arr = steps();
}

void GuiSlider::step(int delta) {
  // A value from a script may sit at the end of the int range.
  if ((delta > 0 && akt_arr == INT_MAX) || (delta < 0 && akt_arr == INT_MIN)) return;
  akt_arr += delta;
}

void GuiSlider::on_key(KeyStates keys) {
  if (keys[platform::VK_RIGHT]) step(1);
  if (keys[platform::VK_LEFT]) step(-1);
}

void GuiSlider::on_mouse_button(MouseEvent event, int, int) {
  if (event == MOUSE_LEFT_DOWN) pressed = true;
  if (event == MOUSE_LEFT_UP) pressed = false;
}

void GuiSlider::on_mouse_button_all(MouseEvent event, int cx, int cy) {
  if (event == MOUSE_LEFT_DOWN && point_in_rect(cx, cy, thumb_x, thumb_y, thumb_width, thumb_height)) {
    dragging = true;
    pressed = false;
  }
  if (event == MOUSE_LEFT_UP) {
    dragging = false;
    pressed = false;
  }
}

void GuiSlider::on_hover(int, int) {}

void GuiSlider::on_mouse_move(int cx, int cy) {
  (void)cy;
  const double pixels_per_step = truncated_pixels_per_step();
  const float thumb_step = (width - thumb_width) / static_cast<float>(steps());
  if (pressed) {
    // The value's pixel offset in double: the product of two ints may not fit an int.
    const double cursor = cx;
    if (cursor > x + static_cast<double>(akt_arr) * pixels_per_step) step(1);
    if (cursor < x + static_cast<double>(akt_arr) * pixels_per_step) step(-1);
  }
  if (dragging) {
    // A track no wider than its thumb has no positions to drag over.
    if (static_cast<float>(cx) > x && thumb_step > 0.0f) {
      double value = (static_cast<float>(cx) - thumb_width / 2.0f - x) / thumb_step;
      // Limited before the conversion, which a far cursor (or a not-a-number
      // from an infinite track) would overflow; the limits below decide anyway.
      if (!(value > -1.0)) value = -1.0;
      if (value > steps()) value = steps();
      akt_arr = static_cast<int>(value);
    }
    limit_value();
  }
}

void GuiSlider::draw(bool) {
  begin_2d();
  glEnable(GL_ALPHA_TEST);
  if (track != 0)
    glEnable(GL_TEXTURE_2D);
  else
    glDisable(GL_TEXTURE_2D);
  glLoadIdentity();
  set_tint(r, g, b);
  glBindTexture(GL_TEXTURE_2D, track);
  emit_picture_vertices(x, y, width, height);
  limit_value();
  if (thumb != 0)
    glEnable(GL_TEXTURE_2D);
  else
    glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, thumb);
  thumb_x = x + ((width - thumb_width) / static_cast<float>(steps())) * static_cast<float>(akt_arr);
  thumb_y = y;
  thumb_height = height;
  thumb_width = static_cast<float>(hod_arr);
  emit_picture_vertices(thumb_x, thumb_y, thumb_width, height);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  end_2d();
}
