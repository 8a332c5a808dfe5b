// Debug text lines collected from the engine and the game and painted into a
// plain (non-OpenGL) window; switched off through enabled.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/win_types.h"

class DebugTextList {
 public:
  DebugTextList();
  ~DebugTextList();

  // While enabled: appends the line and asks the attached window for a repaint
  // (requests merge into one paint).
  void add_line(const std::string& text);
  // While enabled: appends the text followed by the number in decimal.
  void add_number(const std::string& text, int number);
  // While enabled: paints the lines into the window, the last 10 in view.
  void draw(platform::Hwnd handle);

  std::vector<std::string> lines;
  platform::Hwnd window;
  bool enabled;

 private:
  void repaint();
};

extern DebugTextList debug_text_list;
