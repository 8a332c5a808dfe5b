// The setup dialog's pictures, painted at start: the banner and the normal and
// highlighted save and quit buttons, in the game's look (dark wood, stone, gold).
// Captions are added by the dialog, which has the fonts.
#pragma once

#include <vector>

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // rows from the top, red, green, blue
};

struct Rgb {
  int r;
  int g;
  int b;
};

constexpr int banner_width = 480;
constexpr int banner_height = 150;
constexpr int button_width = 100;
constexpr int button_height = 35;

// Night sky over battlements and a stone wall, with a wooden sign in the middle.
RgbPicture paint_banner();
// A wooden plank button in a bronze frame; the highlighted one lighter, framed in gold.
RgbPicture paint_button(bool highlighted);

// The gold of the captions on the sign and on the buttons.
Rgb caption_gold(bool highlighted);

// The banner's sign, where its caption goes.
struct SignArea {
  int x, y, w, h;
};
constexpr SignArea banner_sign = {110, 52, 260, 62};
