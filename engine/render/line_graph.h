// The line graph of the statistics screen: an optional red background, a white
// frame around the inner rectangle and one polyline. Points are pixels from
// the inner rectangle's lower-left corner, y upwards; the caller owns them.
#pragma once

#include "engine/core/vector.h"

class LineGraph {
 public:
  LineGraph() = default;

  void draw();

  const Vector2* points = nullptr;  // point_count (x, y) pairs
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  int point_count = 0;
  int margin = 15;
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  bool background = true;
};
