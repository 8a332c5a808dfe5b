// A horizontal slider: a track picture with a thumb picture on it; its value
// akt_arr runs from 0 to max_arr, moved by the arrow keys, by holding the left
// button on the track (one step per mouse-move pass towards the cursor) or by
// dragging the thumb.
#pragma once

#include "engine/gui/gui_image.h"

class GuiSlider : public GuiImage {
 public:
  // An initial value of -1 starts the slider in the middle (max_arr / 2).
  GuiSlider(const std::string& control_name, GLuint track_image, GLuint thumb_image, float left, float top,
            float control_width, float control_height, int steps, int thumb_pixels, int value);

  // One step per call while an arrow key is held; the value is limited by draw.
  void on_key(KeyStates keys) override;
  void on_mouse_button(MouseEvent event, int x, int y) override;
  void on_mouse_button_all(MouseEvent event, int x, int y) override;
  void on_hover(int x, int y) override;
  void on_mouse_move(int x, int y) override;
  // Limits the value and places the thumb.
  void draw(bool focused) override;

  GLuint track;
  GLuint thumb;
  int max_arr;
  int hod_arr;
  int akt_arr;
  float thumb_x = 0.0f;
  float thumb_y = 0.0f;
  float thumb_width;
  float thumb_height = 0.0f;
  bool pressed = false;
  bool dragging = false;

 private:
  // max_arr as the divisor of the arithmetic: never below 1.
  int steps() const;
  // Whole pixels per step of the press creep.
  double truncated_pixels_per_step() const;
  // Moves the value by one step, stopping at the ends of the int range.
  void step(int delta);
  void limit_value();
};
