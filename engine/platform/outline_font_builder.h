// 3D outline fonts as display lists (wglUseFontOutlines in spirit): fontconfig
// resolves the face as the Windows font mapper would, FreeType gives the glyph
// outlines, the GLU tessellator fills the front face (z 0) and the back face
// (z -extrusion), and the side walls are extruded with their normals. Each list
// ends with a translation by the glyph's advance; 1.0 is one em.
#pragma once

#include <string>

namespace platform {

// Font weights and the few creation values that the engine passes.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr unsigned char ANSI_CHARSET = 0;
constexpr unsigned char OUT_TT_PRECIS = 4;
constexpr unsigned char CLIP_DEFAULT_PRECIS = 0;
constexpr unsigned char ANTIALIASED_QUALITY = 4;
constexpr unsigned char DEFAULT_PITCH = 0;
constexpr unsigned char FF_DONTCARE = 0;

// The outline formats.
constexpr int WGL_FONT_LINES = 0;
constexpr int WGL_FONT_POLYGONS = 1;

// The request of a font, as a Windows logical font gives it.
struct LogicalFont {
  int height = 0;  // negative: the em height; the outlines are scaled to 1.0 = one em anyway
  int width = 0;
  int escapement = 0;
  int orientation = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  unsigned char charset = ANSI_CHARSET;
  unsigned char out_precision = OUT_TT_PRECIS;
  unsigned char clip_precision = CLIP_DEFAULT_PRECIS;
  unsigned char quality = ANTIALIASED_QUALITY;
  unsigned char pitch_and_family = DEFAULT_PITCH | FF_DONTCARE;
  std::string face;
};

// Measures of one glyph in ems.
struct GlyphMetricsFloat {
  float black_box_x = 0.0f;
  float black_box_y = 0.0f;
  float origin_x = 0.0f;  // top-left corner of the black box
  float origin_y = 0.0f;
  float cell_inc_x = 0.0f;  // the advance
  float cell_inc_y = 0.0f;
};

// The font file the request resolves to: the asked face when the system has
// it, else a sans face of the asked weight and slant; "" when none at all.
std::string resolve_font_file(const LogicalFont& font);
// The family name of a font file's first face ("" when unreadable), for tests and logs.
std::string font_family_of(const std::string& file);

// Compiles count display lists from list_base for the characters first ..
// first + count - 1 (code page 1250 bytes). deviation 0 takes the default
// flattening of curves. metrics (count records) may be null. Needs a current
// GL context; false when no font could be opened.
bool use_font_outlines(const LogicalFont& font, unsigned first, unsigned count, unsigned list_base, float deviation,
                       float extrusion, int format, GlyphMetricsFloat* metrics);

}  // namespace platform
