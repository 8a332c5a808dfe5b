// The base of every GUI control: a rectangle in window pixels, a tint, an id
// from the screen script, and the input and drawing operations that a screen
// calls on it.
#pragma once

#include <GL/gl.h>

#include <string>

#include "engine/window/input.h"

class GuiControl {
 public:
  GuiControl(const std::string& control_name, float left, float top, float control_width, float control_height, int red,
             int green, int blue);
  virtual ~GuiControl();

  // Keyboard input; the screen sends it to its focused control only. A control
  // may clear the entries of the keys it takes.
  virtual void on_key(KeyStates keys) = 0;
  // A left-button down or up that hit this control (after it took the focus).
  virtual void on_mouse_button(MouseEvent event, int x, int y) = 0;
  // Every event, to every control the screen visits while looking for the hit.
  virtual void on_mouse_button_all(MouseEvent event, int x, int y);
  // The cursor is over this control, and it is the topmost visible one there.
  virtual void on_hover(int x, int y) = 0;
  // The cursor position, to every control visited while looking for the hovered one.
  virtual void on_mouse_move(int x, int y);
  // The cursor is no longer over this control, wherever it is now.
  virtual void on_mouse_leave();
  virtual void draw(bool focused) = 0;

  void set_name(const std::string& control_name);
  std::string get_name() const;
  void set_enabled(bool value);

  float x;
  float y;
  float width;
  float height;
  int r;
  int g;
  int b;
  std::string name;
  bool enabled = true;
  bool visible = true;
};

// Applies the tint; only the low 8 bits of each component count.
void set_tint(int r, int g, int b);
// One quad over the rectangle with the texture's first row at the bottom, so a
// picture whose first row is its bottom stands upright.
void emit_picture_vertices(float x, float y, float width, float height);
// Texturing by the picture (off for 0), the picture bound, alpha testing on,
// the quad, texturing off. Alpha testing stays on.
void draw_picture_quad(GLuint texture, float x, float y, float width, float height);
