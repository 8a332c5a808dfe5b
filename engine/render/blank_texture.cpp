/*
 * Makes a zero-filled RGBA texture with linear filtering; BlankTexture's create stores a new one
 * of its truncated float size, and update does nothing.
 */
#include "engine/render/blank_texture.h"

#include <vector>

GLuint create_blank_texture(int width, int height) {
  // Four bytes per pixel; the size_t cast makes the whole product be computed in size_t rather
  // than int.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 0);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return name;
}

BlankTexture::BlankTexture(float texture_width, float texture_height) : width(texture_width), height(texture_height) {}

void BlankTexture::create() { texture = create_blank_texture(static_cast<int>(width), static_cast<int>(height)); }

void BlankTexture::update(float /*screen_width*/, float /*screen_height*/) {}
