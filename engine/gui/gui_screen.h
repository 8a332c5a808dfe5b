// One screen of the GUI toolkit: the controls of one screen script in script
// order (drawn first to last, hit-tested last to first), one keyboard focus,
// the scaling of the script's 640 x 480 space to the window, and the tooltip.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log_file.h"
#include "engine/core/vector.h"
#include "engine/gui/gui_control.h"
#include "engine/gui/gui_script.h"

class TextureSource;

// find_control's answer for an id the screen does not hold; never a dispatch result.
constexpr int GUI_NO_CONTROL = -2;
// A dispatch that hit no control.
constexpr int GUI_NO_HIT = -1;

// The number of the next screen's log ("GuiLog%d.txt").
extern int gui_log_counter;

class GuiScreen {
 public:
  GuiScreen();
  ~GuiScreen();
  GuiScreen(const GuiScreen&) = delete;
  GuiScreen& operator=(const GuiScreen&) = delete;

  // The window size the script is scaled to; set it before load.
  void set_screen_size(float width, float height);
  // Reads a script (a file that cannot be opened is a fatal report) and, given
  // a texture store, builds the controls it added. The store may be any
  // texture source; the program passes its TextureStore.
  bool load(const std::string& path, TextureSource* textures, int filter);
  // Builds the descriptions not built yet, in order.
  void build_controls(TextureSource* textures, int filter);

  RectF scale_rect(float x, float y, float width, float height) const;
  int scale_x(int x) const;
  int scale_y(int y) const;

  // Drops the controls (without deleting them) and the descriptions, and the focus.
  void clear();
  // Index of the first control with exactly this id, or GUI_NO_CONTROL.
  int find_control(const std::string& id) const;
  GuiControl* get_control(const std::string& id) const;

  void draw();
  // Prints the published tooltip with the font the program handed over, then withdraws it.
  void draw_tooltip();
  void on_key(KeyStates keys);
  // Index of the control that a left-button down or up hit, or GUI_NO_HIT.
  int on_mouse_button(MouseEvent event, int x, int y);
  // Index of the topmost visible control under the cursor, or GUI_NO_HIT.
  int on_mouse_move(int x, int y);
  // No control is hovered any more, as if the cursor had left them all.
  void clear_hover();

  std::vector<GuiControl*> controls;
  std::vector<GuiControlDesc> descriptions;
  GuiControl* focused = nullptr;
  float screen_width = 0.0f;
  float screen_height = 0.0f;
  LogFile log;

 private:
  GuiControl* build_control(const GuiControlDesc& desc, TextureSource* textures, int filter) const;
  // Descriptions [0, built) have their controls.
  std::size_t built = 0;
};
