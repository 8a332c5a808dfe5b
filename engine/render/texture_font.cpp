/*
 * Builds one texture and one display list per code point 0 .. 382 from a FreeType face and prints
 * code page 1250 text through them. make_glyph renders each glyph into a power-of-two
 * luminance-alpha texture. It then compiles a list that draws the textured quad and advances both
 * the modelview matrix and the raster position by the glyph's advance. print formats the text,
 * maps its bytes to code points and calls the lists line by line under a temporary pixel-space
 * projection. It reads the raster position back to fill line_right.
 */
#include "engine/render/texture_font.h"

#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <cstdarg>
#include <cstdio>

#include "engine/core/error_log.h"
#include "engine/platform/regular_file.h"

namespace {

struct Cp1250Letter {
  unsigned char byte;
  std::uint16_t code_point;
};

// The Czech letters of code page 1250 that Latin-1 does not share.
constexpr Cp1250Letter kCp1250Letters[] = {
    {0x8A, 0x160}, {0x8D, 0x164}, {0x8E, 0x17D}, {0x9A, 0x161}, {0x9D, 0x165}, {0x9E, 0x17E},
    {0xC8, 0x10C}, {0xCC, 0x11A}, {0xCF, 0x10E}, {0xD2, 0x147}, {0xD8, 0x158}, {0xD9, 0x16E},
    {0xE8, 0x10D}, {0xEC, 0x11B}, {0xEF, 0x10F}, {0xF2, 0x148}, {0xF8, 0x159}, {0xF9, 0x16F},
};

// Returns the smallest power of two not below n; 0 and 1 give 1, and 20 gives 32.
int power_of_two_at_least(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// The fatal report ends the program; it returns only while the program is exiting.
void glyph_failed() { error_log.report(6, true, true, "FT_Load_Glyph failed", "Chyba v programu"); }

// Loads glyph c as a bitmap glyph; every failure is the glyph report (and null).
FT_BitmapGlyph render_glyph(FT_Face face, unsigned c) {
  FT_Glyph glyph = nullptr;
  // FT_Get_Char_Index gives 0 for a code point the face lacks, so such a character loads glyph 0
  // instead of failing; only load errors reach the report.
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT) != 0 || FT_Get_Glyph(face->glyph, &glyph) != 0) {
    glyph_failed();
    return nullptr;
  }
  // The last argument 1 destroys the outline glyph on success, so only the bitmap glyph remains to
  // free. On failure the outline glyph is still owned here and is freed.
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(glyph);
    glyph_failed();
    return nullptr;
  }
  return reinterpret_cast<FT_BitmapGlyph>(glyph);
}

// Luminance and alpha both carry the coverage; texels outside the bitmap stay 0.
std::vector<unsigned char> luminance_alpha_texels(const FT_Bitmap& bitmap, int texture_width, int texture_height) {
  std::vector<unsigned char> texels(static_cast<std::size_t>(texture_width) * texture_height * 2, 0);
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    unsigned char* target = texels.data() + static_cast<std::size_t>(row) * texture_width * 2;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      target[2 * x] = source[x];
      target[2 * x + 1] = source[x];
    }
  }
  return texels;
}

void make_glyph(FT_Face face, unsigned c, GLuint texture, GLuint list) {
  FT_BitmapGlyph glyph = render_glyph(face, c);
  if (!glyph) return;
  const FT_Bitmap& bitmap = glyph->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  // A 13 by 20 bitmap gets a 16 by 32 texture; sx = 13/16 and sy = 20/32 later select only the
  // glyph's part of it.
  const int texture_width = power_of_two_at_least(width);
  const int texture_height = power_of_two_at_least(rows);
  const std::vector<unsigned char> texels = luminance_alpha_texels(bitmap, texture_width, texture_height);

  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // Rows of a 1-texel-wide glyph are 2 bytes long: tightly packed, not padded to 4.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The RGBA internal format turns each luminance-alpha pair into equal red, green and blue plus
  // alpha. The glyph is therefore white with its coverage as alpha, and the current colour can
  // tint it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture_width, texture_height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
               texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

  const float sx = static_cast<float>(width) / texture_width;
  const float sy = static_cast<float>(rows) / texture_height;
  // advance.x is in 26.6 fixed point; shifting by 6 drops the fraction, so 704 becomes 11 pixels.
  const int advance = static_cast<int>(face->glyph->advance.x >> 6);
  glNewList(list, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPushMatrix();
  glTranslatef(static_cast<float>(glyph->left), 0.0f, 0.0f);
  // glyph->top is the height of the bitmap's top row above the baseline, so top - rows lowers the
  // quad for descenders. For example, top 5 with 9 rows shifts it by -4, spanning y -4 .. 5.
  glTranslatef(0.0f, static_cast<float>(glyph->top - rows), 0.0f);
  glBegin(GL_QUADS);
  // Texel row 0 holds the glyph's top row, so t 0 goes on the quad's upper edge (y = rows) and sy
  // on its lower edge.
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(0.0f, static_cast<float>(rows));
  glTexCoord2f(0.0f, sy);
  glVertex2f(0.0f, 0.0f);
  glTexCoord2f(sx, sy);
  glVertex2f(static_cast<float>(width), 0.0f);
  glTexCoord2f(sx, 0.0f);
  glVertex2f(static_cast<float>(width), static_cast<float>(rows));
  glEnd();
  glPopMatrix();
  // This translate lies outside the push and pop, so it persists after the list and moves the next
  // glyph right by the advance.
  glTranslatef(static_cast<float>(advance), 0.0f, 0.0f);
  // An empty bitmap that only moves the raster position. Mesa drops a null
  // bitmap from a display list, so it gets a (never read) byte.
  static const GLubyte no_bits[1] = {0};
  glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(advance), 0.0f, no_bits);
  glEndList();
  FT_Done_Glyph(reinterpret_cast<FT_Glyph>(glyph));
}

}  // namespace

std::uint16_t cp1250_code_point(unsigned char byte) {
  for (const Cp1250Letter& letter : kCp1250Letters)
    if (letter.byte == byte) return letter.code_point;
  return byte;
}

std::vector<std::vector<std::uint16_t>> split_code_point_lines(const char* text) {
  std::vector<std::vector<std::uint16_t>> lines(1);
  for (const char* p = text; p && *p; ++p) {
    if (*p == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(cp1250_code_point(static_cast<unsigned char>(*p)));
  }
  return lines;
}

std::vector<RecordedPrint>* TextureFont::print_record = nullptr;

void TextureFont::record_print(float x, float y, const char* text) const {
  RecordedPrint print;
  print.font = this;
  print.text = text;
  print.x = x;
  print.y = y;
  glGetFloatv(GL_CURRENT_COLOR, print.colour);
  print_record->push_back(print);
}

void TextureFont::load(const char* file, unsigned size) {
  glyph_textures = new GLuint[FONT_GLYPH_COUNT];
  height = static_cast<float>(size);
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error_log.report(6, true, true, "FreeType Font", "FT_Init_FreeType failed");
    return;
  }
  // The face reads from memory, which must stay until the face is done.
  platform::FileBytes font_file;
  FT_Face face = nullptr;
  if (!file || !platform::read_regular_file(file, font_file) ||
      FT_New_Memory_Face(library, font_file.data.get(), static_cast<FT_Long>(font_file.size), 0, &face) != 0) {
    error_log.report(6, true, true, file ? file : "",
                     "FT_New_Face failed (there is probably a problem with your font file)");
    FT_Done_FreeType(library);
    return;
  }
  FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(size) * 64, static_cast<FT_F26Dot6>(size) * 64, 92, 92);
  list_base = glGenLists(FONT_GLYPH_COUNT);
  glGenTextures(FONT_GLYPH_COUNT, glyph_textures);
  for (unsigned c = 0; c < static_cast<unsigned>(FONT_GLYPH_COUNT); ++c)
    make_glyph(face, c, glyph_textures[c], list_base + c);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

void TextureFont::load(const std::string& file, int size) { load(file.c_str(), static_cast<unsigned>(size)); }

void TextureFont::take_glyphs(float font_height, GLuint* textures, GLuint lists) {
  height = font_height;
  glyph_textures = textures;
  list_base = lists;
}

void TextureFont::release() {
  if (list_base != 0) glDeleteLists(list_base, FONT_GLYPH_COUNT);
  if (glyph_textures) glDeleteTextures(FONT_GLYPH_COUNT, glyph_textures);
  delete[] glyph_textures;
  glyph_textures = nullptr;
  list_base = 0;
}

void TextureFont::print(float x, float y, const char* format, ...) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLint caller_mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &caller_mode);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(viewport[0], viewport[2], viewport[1], viewport[3]);
  glMatrixMode(caller_mode);

  // y is measured down from the top, so the first baseline is one font height below it. Viewport
  // height 600, y 10 and height 20 give 570.
  const float baseline = viewport[3] - y - height;

  char text[FONT_FORMAT_BUFFER] = "";
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
  }
  if (print_record) record_print(x, y, text);
  const std::vector<std::vector<std::uint16_t>> lines = split_code_point_lines(text);

  // The push saves the list base, colour, enables and matrix mode, so the
  // glMatrixMode(GL_MODELVIEW) below is undone at the pop.
  glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
  glMatrixMode(GL_MODELVIEW);
  // GL_ENABLE_BIT brings lighting and the rest back at the pop.
  glDisable(GL_LIGHTING);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glListBase(list_base);

  line_count = static_cast<int>(lines.size());
  for (int i = 0; i < line_count; ++i) {
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x, baseline - height * i, 0.0f);
    // The raster position starts at the line's origin and each glyph's glBitmap moves it by the
    // advance, so after the lists its x is the line's width.
    glRasterPos2f(0.0f, 0.0f);
    const std::vector<std::uint16_t>& line = lines[i];
    if (!line.empty()) glCallLists(static_cast<GLsizei>(line.size()), GL_UNSIGNED_SHORT, line.data());
    GLfloat raster[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    // The 1024-byte buffer holds at most 1023 newlines, so there are at most 1024 lines, which is
    // exactly FONT_MAX_LINES entries of line_right.
    line_right[i] = static_cast<int>(x + raster[0]);
    glPopMatrix();
  }

  glPopAttrib();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(caller_mode);
}
