// The texture store: image files requested by name, loaded in batches into
// OpenGL textures, and handed out as handles (indices into the store's list).
// It also writes screenshots of the framebuffer. Every call that touches
// OpenGL needs the caller's context to be current.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_file.h"
#include "engine/model/texture_source.h"

// Filter flags of a request; applied in this order after both filters were set
// to GL_NEAREST, so a later flag overrides an earlier one.
constexpr int TEX_MIN_NEAREST = 0x10;
constexpr int TEX_MAG_NEAREST = 0x1;
constexpr int TEX_MIN_LINEAR = 0x1000;
constexpr int TEX_MAG_LINEAR = 0x100;
constexpr int TEX_MIPMAP_NEAREST = 0x10000;
// Acts only together with TEX_MIN_LINEAR and TEX_MAG_LINEAR (0x101100 in all).
constexpr int TEX_MIPMAP_LINEAR = 0x100000;
constexpr int TEX_TRILINEAR = TEX_MIPMAP_LINEAR | TEX_MIN_LINEAR | TEX_MAG_LINEAR;

struct TextureEntry {
  bool used = false;
  std::string file_name;
  GLuint gl_id = 0;
  int filter = 0;
  bool loaded = false;
  int key_r = 0;
  int key_g = 0;
  int key_b = 0;
  unsigned char key_tolerance = 0;
};

// What a filter value asks of a new texture.
struct TextureFilters {
  GLint min_filter = GL_NEAREST;
  GLint mag_filter = GL_NEAREST;
  bool mipmaps = false;
};
TextureFilters texture_filters_for(int filter);

// FreeImage's format code for a lower-case extension; -1 for one the store does not read.
int image_format_for(const std::string& lower_extension);

// FreeImage's file type and save flags for a screenshot format number.
struct ScreenshotFormat {
  int file_type = 0;
  int save_flags = 0;
};
ScreenshotFormat screenshot_format_for(int format);

// The power of two a side is scaled to: 0 for n < 1, 1 for 1, 0 for an exact
// power of two from 2 up (keep the size), else the nearer power (a tie goes down);
// above 2^30, 2^30, the largest power an int holds.
int nearest_power_of_two(int n);

// The colour key of one request.
struct ColorKey {
  int r = 0;
  int g = 255;
  int b = 0;
  unsigned char tolerance = 0;
};

// Converts one row of blue-green-red source pixels (pixel_step bytes apart)
// into red-green-blue-alpha pixels; alpha is 0 where all three channels lie
// within the key's tolerance, 255 elsewhere.
void key_row_to_rgba(const unsigned char* source, int pixel_step, int width, const ColorKey& key, unsigned char* rgba);

// A buffer kept from one picture to the next: it grows to the largest size
// asked for and is never cleared, as every byte is written before it is read.
class ScratchBuffer {
 public:
  unsigned char* room(std::size_t bytes);

 private:
  std::unique_ptr<unsigned char[]> data;
  std::size_t capacity = 0;
};

// Number of stores made so far; numbers their logs ("GfxLog0.txt", ...).
extern int texture_store_count;

class TextureStore : public TextureSource {
 public:
  TextureStore();
  ~TextureStore() override;
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // Records a request and returns its handle; -1 for an empty name. The third
  // argument has no effect.
  int add_texture(const std::string& file, int filter, bool extra_flag) override;
  // Loads every pending request; a file that cannot be read ends the program.
  bool load_all(bool force) override;
  // GL texture name of a handle; 0 for a handle outside the list.
  GLuint gl_id(int handle) override;
  // Releases one texture; its entry stays (and keeps answering its old name).
  void delete_texture(int handle) override;
  // For tests without a GL context: the handle answers the name as if loaded.
  void set_gl_id_for_test(int handle, GLuint name);
  // Releases every texture and empties the store; handles start again at 0.
  void delete_all();
  // Writes the lower-left width x height pixels of the read buffer to a file.
  bool save_screenshot(const std::string& file, int width, int height, int format);

  // Sets the key fields that the next requests take over.
  void set_color_key(int r, int g, int b, unsigned char tolerance) override;
  // The anisotropy every texture made from now on gets; 0 (the start) leaves
  // the driver's default and makes no anisotropy call.
  void set_anisotropy(float value) { anisotropy = value; }
  float get_anisotropy() const { return anisotropy; }

  // Read-only views for callers and tests.
  const std::vector<TextureEntry>& get_entries() const { return entries; }
  int get_total_bytes() const { return total_bytes; }
  int get_next_handle() const { return next_handle; }
  float get_total_load_seconds() const { return total_load_seconds; }
  const LogFile& get_log() const { return log; }

 private:
  std::vector<TextureEntry> entries;
  int total_bytes = 0;
  int next_handle = 0;

 public:
  // The colour key that new requests take over (set directly by callers).
  int key_r = 0;
  int key_g = 255;
  int key_b = 0;
  unsigned char key_tolerance = 0;

 private:
  LogFile log;
  float total_load_seconds = 0.0f;
  float anisotropy = 0.0f;
  ScratchBuffer rgba_pixels;    // the converted picture
  ScratchBuffer scaled_pixels;  // the picture scaled to powers of two

  void load_entry(TextureEntry& entry);
  GLuint create_gl_texture(int width, int height, int bpp, const unsigned char* rgba, int filter);
  static std::string extension_of(const std::string& file);
};
