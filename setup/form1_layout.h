// Where the controls of the setup dialog stand, in twips as the form was laid out
// (15 twips per pixel at 96 dots per inch).
#pragma once

#include <array>

struct TwipRect {
  int left;
  int top;
  int width;
  int height;
};

struct PixelRect {
  int x;
  int y;
  int w;
  int h;
};

constexpr int twips_per_pixel = 15;

constexpr PixelRect to_pixels(const TwipRect& r) {
  return {r.left / twips_per_pixel, r.top / twips_per_pixel, r.width / twips_per_pixel, r.height / twips_per_pixel};
}

namespace form1_layout {

constexpr TwipRect form = {0, 0, 7200, 5550};  // client area
constexpr TwipRect picture1 = {0, 0, 7200, 2250};
constexpr std::array<TwipRect, 5> labels = {{
    {750, 2625, 1500, 375},
    {750, 3150, 1695, 375},
    {750, 3675, 2175, 495},
    {750, 4200, 1935, 375},
    {750, 4725, 2055, 375},
}};
constexpr std::array<TwipRect, 5> combos = {{
    {3225, 2625, 1695, 315},
    {3225, 3150, 1695, 315},
    {3225, 3675, 1695, 315},
    {3225, 4200, 1695, 315},
    {3225, 4725, 1695, 315},
}};
constexpr TwipRect nulovani = {5040, 2760, 2055, 2775};
// Inside nulovani: each normal picture with its highlighted one on top.
constexpr TwipRect save_button = {360, 1440, 1500, 525};
constexpr TwipRect quit_button = {360, 2040, 1500, 525};

}  // namespace form1_layout
