// Scaling from the 640x480 virtual screen of the GUI and HUD to the window.
#pragma once

#include "engine/core/vector.h"

// Single-precision factors slightly above 1/640 and 1/480, so a position that
// maps onto a whole pixel is never truncated one short.
constexpr float VIRTUAL_SCALE_X = 0.0015625f;
constexpr float VIRTUAL_SCALE_Y = 0.0020833334f;

// Unchanged at exactly 640 x 480; otherwise x, width by the width factor and
// y, height by the height factor.
RectF scale_rect_640x480(float x, float y, float width, float height, int screen_width, int screen_height);
int scale_x_640(int x, int screen_width);
int scale_y_480(int y, int screen_height);
