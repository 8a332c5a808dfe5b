/*
 * Arithmetic, builders and hit tests for the small value types; every rectangle test ends in
 * point_in_rect_f.
 */
#include "engine/core/vector.h"

#include <cmath>

Vector3 Vector3::operator+(const Vector3& other) const { return Vector3(x + other.x, y + other.y, z + other.z); }

Vector3 Vector3::operator*(const float& factor) const { return Vector3(x * factor, y * factor, z * factor); }

Vector3 Vector3::operator/(float divisor) const { return Vector3(x / divisor, y / divisor, z / divisor); }

Color3 make_color3(float r, float g, float b) {
  Color3 color;
  color.r = r;
  color.g = g;
  color.b = b;
  return color;
}

Vector2 make_vec2(float x, float y) { return Vector2(x, y); }

Box make_box(float min_x, float min_y, float min_z, float max_x, float max_y, float max_z) {
  Box box;
  box.x = min_x;
  box.y = min_y;
  box.z = min_z;
  // Example: min_x -1 and max_x 3 give x -1 and width 4; min_x 2 and max_x 5 give width 7.
  box.width = max_x + std::fabs(min_x);
  box.height = max_y + std::fabs(min_y);
  box.depth = max_z + std::fabs(min_z);
  return box;
}

bool point_in_rect_f(float x, float y, float rx, float ry, float rw, float rh) {
  // Both comparisons are inclusive, so the rect 0, 0, 10, 10 holds the point 10, 10.
  return rx <= x && x <= rx + rw && ry <= y && y <= ry + rh;
}

bool point_in_rect(int x, int y, float rx, float ry, float rw, float rh) {
  return point_in_rect_f(static_cast<float>(x), static_cast<float>(y), rx, ry, rw, rh);
}

// Only x, y, width and height are tested; z and depth play no part.
bool box_contains_xy(Box box, float x, float y) { return point_in_rect_f(x, y, box.x, box.y, box.width, box.height); }
