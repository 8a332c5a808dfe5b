// Extruded 3D outlines of a system font, drawn with a reveal animation: one
// more character every step_delay + 1 frames, the newest flying in from z -15.
#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

#include "engine/platform/win_types.h"

constexpr int OUTLINE_FONT_LISTS = 256;

// One draw as the font was asked for it, kept while the test seam below is on.
struct RecordedOutline {
  std::string text;  // the whole text
  int visible = 0;   // how many of its characters the frame showed
};

class OutlineFont {
 public:
  OutlineFont() = default;
  ~OutlineFont();
  OutlineFont(const OutlineFont&) = delete;
  OutlineFont& operator=(const OutlineFont&) = delete;

  // Builds the outline lists from the window's font (needs its context current).
  void create(platform::Hwnd window);
  // Draws the text with the reveal animation and advances it by one frame.
  void draw(const char* text);

  // What one frame of the animation draws: the first `visible` characters, and
  // when newest_moves, the newest (the last of them) translated by newest_z.
  struct RevealFrame {
    int visible = 0;
    bool newest_moves = false;
    int newest_z = 0;
  };
  // One frame of the schedule for a text of length characters; advances the state.
  RevealFrame next_reveal_frame(int length);

  // Test seam, off (null) by default: while set, every draw appends what it shows.
  static std::vector<RecordedOutline>* draw_record;

  int cycles = 0;
  int step_delay = 15;
  int frame_counter = 0;
  int reveal_index = 0;
  int z_offset = -15;
  GLuint texture = 0;
  GLuint list_base = 0;
};
