/*
 * Maps coordinates of the 640x480 virtual screen onto the real window, multiplying by the window
 * size times each axis's factor.
 */
#include "engine/core/virtual_screen.h"

RectF scale_rect_640x480(float x, float y, float width, float height, int screen_width, int screen_height) {
  RectF rect;
  rect.x = x;
  rect.y = y;
  rect.width = width;
  rect.height = height;
  if (screen_width == 640 && screen_height == 480) return rect;
  // At 1280 wide the factor is 2, so x 100 becomes 200.
  float factor_x = static_cast<float>(screen_width) * VIRTUAL_SCALE_X;
  float factor_y = static_cast<float>(screen_height) * VIRTUAL_SCALE_Y;
  rect.x *= factor_x;
  rect.width *= factor_x;
  rect.y *= factor_y;
  rect.height *= factor_y;
  return rect;
}

int scale_x_640(int x, int screen_width) {
  if (screen_width == 640) return x;
  return static_cast<int>(static_cast<float>(screen_width) * VIRTUAL_SCALE_X * static_cast<float>(x));
}

int scale_y_480(int y, int screen_height) {
  if (screen_height == 480) return y;
  // The product is truncated, so at 960 high y 240 gives 480.
  return static_cast<int>(static_cast<float>(screen_height) * VIRTUAL_SCALE_Y * static_cast<float>(y));
}
