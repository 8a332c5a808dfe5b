// An empty RGBA texture (all bytes 0) that the game draws into; it owns the
// texture from create on and never deletes it.
#pragma once

#include <GL/gl.h>

// A new width x height texture of zero bytes, linear filtering; it stays bound.
GLuint create_blank_texture(int width, int height);

class BlankTexture {
 public:
  BlankTexture(float texture_width, float texture_height);

  // texture = a new blank texture of the (truncated) size.
  void create();
  // Called with the screen size in every main-menu frame; changes nothing.
  void update(float screen_width, float screen_height);

  GLuint texture = 0;
  float factor = 0.8f;  // kept, read by no operation
  float width = 256.0f;
  float height = 256.0f;
};
