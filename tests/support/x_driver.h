// Driving a program under X the way a player does: xdotool for the pointer
// and the keys, ImageMagick's import for a picture of a window.
#pragma once

#include <string>
#include <vector>

#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace test_support {

// Runs xdotool with the arguments (at most 20 s).
ChildResult xdotool(const std::vector<std::string>& args);

// A picture of an X window as 8-bit RGB, rows from the top; empty when it
// could not be taken.
struct WindowPicture {
  int width = 0;
  int height = 0;
  std::string rgb;
  bool empty() const { return rgb.empty(); }
  Rgb at(int x, int y) const;
};

// Takes the picture through a PPM file of the given path.
WindowPicture take_window_picture(const std::string& window, const std::string& file);
// A picture file of any type ImageMagick reads, through a PPM file of the given path.
WindowPicture read_picture(const std::string& picture, const std::string& file);

}  // namespace test_support
