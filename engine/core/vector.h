// Small value types shared by the engine and the game: vectors, a colour,
// rectangles and a box, with their construction helpers and hit tests.
#pragma once

struct Vector2 {
  float x;
  float y;

  Vector2() {}  // left unset on purpose: callers fill it
  Vector2(float x_value, float y_value) : x(x_value), y(y_value) {}
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vector3() = default;
  Vector3(float x_value, float y_value, float z_value) : x(x_value), y(y_value), z(z_value) {}

  Vector3 operator+(const Vector3& other) const;
  Vector3 operator*(const float& factor) const;
  Vector3 operator/(float divisor) const;
};

// A homogeneous position (the light position of the drawing code).
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

struct Color3 {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};

// Origin at the top left, y growing downwards.
struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// Position and extent.
struct Box {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float depth = 0.0f;
};

// The program's one constant zero vector.
extern const Vector3 zero_vector3;

Color3 make_color3(float r, float g, float b);
Vector2 make_vec2(float x, float y);
// Position = the minima; each extent = max + |min| (the size when min <= 0 <= max).
Box make_box(float min_x, float min_y, float min_z, float max_x, float max_y, float max_z);

// Hit tests; every edge counts as inside.
bool point_in_rect(int x, int y, float rx, float ry, float rw, float rh);
bool point_in_rect_f(float x, float y, float rx, float ry, float rw, float rh);
bool box_contains_xy(Box box, float x, float y);
