// Flat textured squares lying on the ground that grow and fade away; one is
// added where something hits the ground.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "engine/core/vector.h"

struct RippleEntry {
  bool alive = true;
  Vector3 position;     // centre; y is the height of the ground
  float size = 0.0f;    // side length
  float growth = 0.0f;  // added to the size per update
  float alpha = 0.3f;
  float fade = 0.0f;
  GLuint texture = 0;
};

class RippleList {
 public:
  // Appends a ripple at (x, y, z) with alpha 0.3.
  void add(GLuint texture, float x, float y, float z, float size, float growth, float fade);
  // Fades and grows every ripple once and removes the ones faded below 0.
  void update(float fps);
  // Draws every ripple, blue and additive; the blend function stays additive.
  void draw();

  int count() const { return static_cast<int>(entries.size()); }

  std::vector<RippleEntry> entries;  // insertion order
};
