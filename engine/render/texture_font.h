// A TrueType font rendered with FreeType into one small texture and one display
// list per code point, printed with a printf-style format at a screen position.
// Texts are code page 1250; its Czech letters are drawn with their Unicode glyphs.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

// Code points 0 .. 382: every byte of code page 1250 maps into this range.
constexpr int FONT_GLYPH_COUNT = 383;
constexpr int FONT_MAX_LINES = 1024;
// Size of the formatting buffer of print (text plus the terminating zero).
constexpr int FONT_FORMAT_BUFFER = 1024;

// The code point of a code page 1250 byte: the Czech letters that Latin-1
// lacks map to their Unicode letters, every other byte to its own value.
std::uint16_t cp1250_code_point(unsigned char byte);

// The code points of a text split at each newline; the text after the last
// newline is a line too, even when empty.
std::vector<std::vector<std::uint16_t>> split_code_point_lines(const char* text);

class TextureFont;

// One print as the font was asked for it, kept while the test seam below is on.
struct RecordedPrint {
  const TextureFont* font = nullptr;
  std::string text;  // the formatted bytes, code page 1250
  float x = 0.0f;    // the position given to print
  float y = 0.0f;
  float colour[4] = {};  // the current GL colour, which the text is drawn in
};

class TextureFont {
 public:
  TextureFont() = default;
  // The glyph set may be shared with other fonts, so nothing is freed here.
  ~TextureFont() = default;

  // Renders the 383 glyphs of the file at size points; every FreeType failure
  // is a fatal report (code 6).
  void load(const char* file, unsigned size);
  void load(const std::string& file, int size);
  // (x, y): the top-left corner of the text block in viewport pixels, y down.
  void print(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
  // Adopts the glyph set of another (loaded) font.
  void take_glyphs(float font_height, GLuint* textures, GLuint lists);
  // Deletes the glyph set; only for a font that owns its set.
  void release();

  // Test seam, off (null) by default: while set, every print of every font
  // appends what it shows, in order, so a test can read what a screen says.
  static std::vector<RecordedPrint>* print_record;

  float height = 0.0f;
  GLuint* glyph_textures = nullptr;
  GLuint list_base = 0;
  int line_right[FONT_MAX_LINES] = {};
  int line_count = 0;

 private:
  void record_print(float x, float y, const char* text) const;
};
