/*
 * Builds OpenGL display lists of glyphs, one per character, in the manner of wglUseFontOutlines. A
 * logical font is resolved to a file through fontconfig, with a sans-serif fallback. FreeType's
 * decomposer flattens each glyph's outline into contours measured in ems. Each list draws either
 * line loops or a tessellated front face, plus a back face and side walls when extruded, and then
 * moves the origin by the advance. use_font_outlines holds the FreeType library, the face and the
 * tessellator for a single call. The lists compile into the GL context current at the time.
 */
#include "engine/platform/outline_font_builder.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <strings.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/platform/text_encoding.h"

namespace platform {

namespace {

// Straight pieces per curve when the caller leaves the deviation to us.
constexpr int kDefaultCurveSteps = 8;
// Upper bound on pieces per curve, however small the asked deviation.
constexpr int kMaxCurveSteps = 64;

struct Point2 {
  double x;
  double y;
};

using Contour = std::vector<Point2>;

// --- fontconfig --------------------------------------------------------------

FcPattern* match_font(const std::string& family, int weight, bool italic) {
  // The OpenType weight (400 normal, 700 bold) is converted to fontconfig's scale; the match,
  // possibly null, is the caller's to destroy.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  return match;
}

std::string pattern_string(FcPattern* pattern, const char* property) {
  FcChar8* value = nullptr;
  // Empty for a null pattern or a missing property; the value is copied since the pattern owns it.
  if (!pattern || FcPatternGetString(pattern, property, 0, &value) != FcResultMatch || !value) return "";
  return reinterpret_cast<const char*>(value);
}

// --- outlines ----------------------------------------------------------------

struct OutlineSink {
  std::vector<Contour> contours;
  // The pen stays in unscaled font units, like the control points the curve callbacks receive.
  Point2 pen{0, 0};
  int steps = kDefaultCurveSteps;
  double scale = 1.0;  // font units to ems

  void add(double x, double y) {
    const Point2 p{x * scale, y * scale};
    Contour& contour = contours.back();
    // Repeated points are skipped so no edge or wall has zero length.
    if (contour.empty() || contour.back().x != p.x || contour.back().y != p.y) contour.push_back(p);
  }
};

OutlineSink* sink_of(void* user) { return static_cast<OutlineSink*>(user); }

int move_to(const FT_Vector* to, void* user) {
  OutlineSink* sink = sink_of(user);
  // add writes into contours.back(), so each contour must start with a move, as FreeType's
  // decomposer gives it.
  sink->contours.emplace_back();
  sink->add(to->x, to->y);
  sink->pen = {static_cast<double>(to->x), static_cast<double>(to->y)};
  return 0;
}

int line_to(const FT_Vector* to, void* user) {
  OutlineSink* sink = sink_of(user);
  sink->add(to->x, to->y);
  sink->pen = {static_cast<double>(to->x), static_cast<double>(to->y)};
  return 0;
}

int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
  OutlineSink* sink = sink_of(user);
  const Point2 p0 = sink->pen;
  // i starts at 1 because the start point is already stored; the last step, t = 1, lands exactly
  // on to. Example: t = 0.5 weighs the three points 0.25, 0.5, 0.25.
  for (int i = 1; i <= sink->steps; ++i) {
    const double t = static_cast<double>(i) / sink->steps;
    const double a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, c = t * t;
    sink->add(a * p0.x + b * control->x + c * to->x, a * p0.y + b * control->y + c * to->y);
  }
  sink->pen = {static_cast<double>(to->x), static_cast<double>(to->y)};
  return 0;
}

int cubic_to(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
  OutlineSink* sink = sink_of(user);
  const Point2 p0 = sink->pen;
  for (int i = 1; i <= sink->steps; ++i) {
    const double t = static_cast<double>(i) / sink->steps;
    const double u = 1 - t;
    // Cubic Bernstein weights; at t = 0.5 they are 0.125, 0.375, 0.375, 0.125.
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    sink->add(a * p0.x + b * control1->x + c * control2->x + d * to->x,
              a * p0.y + b * control1->y + c * control2->y + d * to->y);
  }
  sink->pen = {static_cast<double>(to->x), static_cast<double>(to->y)};
  return 0;
}

// A contour closes by itself; a repeated first point would make a zero-length wall.
void drop_closing_points(std::vector<Contour>& contours) {
  for (Contour& contour : contours)
    while (contour.size() > 1 && contour.back().x == contour.front().x && contour.back().y == contour.front().y)
      contour.pop_back();
  // Fewer than three points enclose no area, so such contours are dropped; a glyph may end up with
  // none.
  contours.erase(std::remove_if(contours.begin(), contours.end(), [](const Contour& c) { return c.size() < 3; }),
                 contours.end());
}

// Pieces per curve for a largest distance (in ems) between curve and chords.
int curve_steps(float deviation) {
  if (deviation <= 0.0f) return kDefaultCurveSteps;
  // A curve about a tenth of an em across strays about size / (8 n^2) from n chords.
  const double size = 0.1;
  // Example: deviation 0.001 gives sqrt(0.1 / 0.008) = 3.54, rounded up to 4 pieces; 0.00001 gives
  // 36; the clamp holds the result between 1 and 64.
  const int steps = static_cast<int>(std::ceil(std::sqrt(size / (8.0 * deviation))));
  return std::clamp(steps, 1, kMaxCurveSteps);
}

// --- tessellation ------------------------------------------------------------

struct TessVertices {
  // A deque keeps earlier elements in place as it grows at the back, so pointers handed to the
  // tessellator stay valid until the polygon ends.
  std::deque<std::array<GLdouble, 3>> extra;  // made by the combine callback; stable addresses
};

// Tessellator output goes straight into immediate-mode calls, so it is compiled into the display
// list open around fill_face.
void GLAPIENTRY tess_begin(GLenum type) { glBegin(type); }
void GLAPIENTRY tess_vertex(void* vertex) { glVertex3dv(static_cast<const GLdouble*>(vertex)); }
void GLAPIENTRY tess_end() { glEnd(); }
// New vertices where contours cross are stored in the polygon's deque, and the tessellator gets a
// pointer to the stored copy.
void GLAPIENTRY tess_combine(GLdouble coords[3], void* /*vertex_data*/[4], GLfloat /*weight*/[4], void** out,
                             void* polygon_data) {
  TessVertices* vertices = static_cast<TessVertices*>(polygon_data);
  vertices->extra.push_back({coords[0], coords[1], coords[2]});
  *out = vertices->extra.back().data();
}
// Tessellation errors are ignored and the list is still finished.
void GLAPIENTRY tess_error(GLenum /*error*/) {}

using TessCallback = void(GLAPIENTRY*)();

// One filled face at depth z, facing normal_z (+1 towards the viewer, -1 away).
void fill_face(GLUtesselator* tess, const std::vector<Contour>& contours, double z, double normal_z) {
  // Vertices are copied with their z into arrays that outlive gluTessEndPolygon, because the
  // tessellator reads the pointers given to gluTessVertex only then.
  std::vector<std::vector<std::array<GLdouble, 3>>> points;
  for (const Contour& contour : contours) {
    points.emplace_back();
    for (const Point2& p : contour) points.back().push_back({p.x, p.y, z});
  }
  TessVertices extra;
  // The GL normal serves lighting; the tessellator normal sets the winding of the triangles it
  // emits, so the back face at -1 winds away from the viewer.
  glNormal3d(0.0, 0.0, normal_z);
  gluTessNormal(tess, 0.0, 0.0, normal_z);
  gluTessBeginPolygon(tess, &extra);
  for (auto& contour : points) {
    gluTessBeginContour(tess);
    for (auto& p : contour) gluTessVertex(tess, p.data(), p.data());
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
}

// Walls between z 0 and z -extrusion; outward is the side away from the ink.
// TrueType outlines keep the ink to the right of their direction, PostScript
// outlines to the left.
void extrude_walls(const std::vector<Contour>& contours, double extrusion, bool ink_on_right) {
  const double back = -extrusion;
  glBegin(GL_QUADS);
  for (const Contour& contour : contours) {
    const std::size_t n = contour.size();
    for (std::size_t i = 0; i < n; ++i) {
      Point2 a = contour[i];
      Point2 b = contour[(i + 1) % n];
      // Swapping the ends turns a PostScript edge into TrueType direction, so one normal formula
      // serves both.
      if (!ink_on_right) std::swap(a, b);
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double length = std::sqrt(dx * dx + dy * dy);
      if (length == 0.0) continue;
      // With the ink to the right of a to b, the left perpendicular (-dy, dx) points away from it.
      // Example: a (0,0), b (1,0) gives normal (0,1).
      glNormal3d(-dy / length, dx / length, 0.0);
      glVertex3d(a.x, a.y, 0.0);
      glVertex3d(b.x, b.y, 0.0);
      glVertex3d(b.x, b.y, back);
      glVertex3d(a.x, a.y, back);
    }
  }
  glEnd();
}

void outline_lines(const std::vector<Contour>& contours) {
  for (const Contour& contour : contours) {
    glBegin(GL_LINE_LOOP);
    for (const Point2& p : contour) glVertex2d(p.x, p.y);
    glEnd();
  }
}

// Unicode code point of a code page 1250 byte.
unsigned long code_point_of(unsigned char byte) {
  // Other bytes are converted to UTF-8 and decoded; a result that is neither 2 nor 3 bytes long
  // falls back to the byte itself.
  if (byte < 0x80) return byte;
  const std::string utf8 = cp1250_to_utf8(std::string(1, static_cast<char>(byte)));
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8.data());
  // Example: a two-byte result C5 A1 gives (0x05 << 6) | 0x21 = 0x161.
  if (utf8.size() == 2) return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
  if (utf8.size() == 3) return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
  return byte;
}

void build_glyph(FT_Face face, GLUtesselator* tess, unsigned char character, unsigned list, float deviation,
                 float extrusion, int format, GlyphMetricsFloat* metrics) {
  // Glyphs load unscaled, so dividing by units_per_EM gives ems: an advance of 1024 in a 2048-unit
  // face is 0.5.
  const double scale = 1.0 / face->units_per_EM;
  // A character the face lacks gets glyph index 0.
  const FT_UInt index = FT_Get_Char_Index(face, code_point_of(character));
  OutlineSink sink;
  sink.scale = scale;
  sink.steps = curve_steps(deviation);
  double advance = 0.0;
  bool ink_on_right = true;
  // Failed loads and bitmap glyphs leave no contours, advance 0 and the metrics entry untouched.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline& outline = face->glyph->outline;
    FT_Outline_Funcs funcs{};
    funcs.move_to = move_to;
    funcs.line_to = line_to;
    funcs.conic_to = conic_to;
    funcs.cubic_to = cubic_to;
    FT_Outline_Decompose(&outline, &funcs, &sink);
    ink_on_right = FT_Outline_Get_Orientation(&outline) != FT_ORIENTATION_POSTSCRIPT;
    advance = face->glyph->advance.x * scale;
    if (metrics) {
      FT_BBox box;
      // The control box bounds the control points as well, so it can be slightly larger than the
      // ink.
      FT_Outline_Get_CBox(&outline, &box);
      metrics->black_box_x = static_cast<float>((box.xMax - box.xMin) * scale);
      metrics->black_box_y = static_cast<float>((box.yMax - box.yMin) * scale);
      metrics->origin_x = static_cast<float>(box.xMin * scale);
      metrics->origin_y = static_cast<float>(box.yMax * scale);
      metrics->cell_inc_x = static_cast<float>(advance);
      metrics->cell_inc_y = 0.0f;
    }
  }
  drop_closing_points(sink.contours);

  // Every character gets a list, even an empty one, so list numbers stay one per character.
  glNewList(list, GL_COMPILE);
  if (!sink.contours.empty()) {
    if (format == WGL_FONT_LINES) {
      outline_lines(sink.contours);
    } else {
      fill_face(tess, sink.contours, 0.0, 1.0);
      if (extrusion != 0.0f) {
        fill_face(tess, sink.contours, -extrusion, -1.0);
        extrude_walls(sink.contours, extrusion, ink_on_right);
      }
    }
  }
  // The move sits inside the list, so calling lists in a row lays glyphs out along x; glyphs with
  // no outline move it too.
  glTranslated(advance, 0.0, 0.0);
  glEndList();
}

}  // namespace

std::string resolve_font_file(const LogicalFont& font) {
  if (!FcInit()) return "";
  FcPattern* match = match_font(font.face, font.weight, font.italic);
  std::string family = pattern_string(match, FC_FAMILY);
  // A face the system lacks gets a plain sans face, as the font mapper gives a
  // font of the asked character set in place of one of another set.
  if (!match || strcasecmp(family.c_str(), font.face.c_str()) != 0) {
    if (match) FcPatternDestroy(match);
    match = match_font("sans-serif", font.weight, font.italic);
  }
  const std::string file = pattern_string(match, FC_FILE);
  if (match) FcPatternDestroy(match);
  return file;
}

// Opens the file with a library of its own just to read the family name; empty when the file
// cannot be opened.
std::string font_family_of(const std::string& file) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return "";
  std::string family;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
    if (face->family_name) family = face->family_name;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return family;
}

bool use_font_outlines(const LogicalFont& font, unsigned first, unsigned count, unsigned list_base, float deviation,
                       float extrusion, int format, GlyphMetricsFloat* metrics) {
  const std::string file = resolve_font_file(font);
  if (file.empty()) return false;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  // A face that reports 0 units per em cannot be scaled to ems in build_glyph, so it is refused.
  if (FT_New_Face(library, file.c_str(), 0, &face) != 0 || face->units_per_EM == 0) {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return false;
  }
  GLUtesselator* tess = gluNewTess();
  // Nonzero winding fills a glyph's overlapping contours together.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<TessCallback>(tess_begin));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<TessCallback>(tess_vertex));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<TessCallback>(tess_end));
  // The COMBINE_DATA form hands the polygon data passed in fill_face to tess_combine.
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(tess_combine));
  gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<TessCallback>(tess_error));
  for (unsigned i = 0; i < count; ++i) {
    // Characters are single bytes, so first + i is taken modulo 256: first 250 and count 10 go up
    // to 255, then 0 to 3.
    const unsigned char character = static_cast<unsigned char>(first + i);
    // When given, metrics must hold count entries, one per list.
    build_glyph(face, tess, character, list_base + i, deviation, extrusion, format, metrics ? metrics + i : nullptr);
  }
  // The lists stay with the GL context after the tessellator, face and library are released.
  gluDeleteTess(tess);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return true;
}

}  // namespace platform
