// What a model needs of a texture store: requests by file name with a colour
// key, one batch load, and the GL name of a handle. The engine's texture
// store implements it; tests can give a small stand-in.
#pragma once

#include <string>

class TextureSource {
 public:
  virtual ~TextureSource() = default;
  // The colour key (and its tolerance) that the following requests take over.
  virtual void set_color_key(int r, int g, int b, unsigned char tolerance) = 0;
  // Records a request and returns its handle; loads nothing yet.
  virtual int add_texture(const std::string& file, int filter, bool extra_flag) = 0;
  // Loads every pending request.
  virtual bool load_all(bool force) = 0;
  // GL texture name of a handle, 0 for a handle that names no texture.
  virtual unsigned int gl_id(int handle) = 0;
  virtual void delete_texture(int handle) = 0;
};
