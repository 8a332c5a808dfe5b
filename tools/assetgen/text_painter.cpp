/*
 * Loads DejaVu fonts through FreeType into cairo font faces and measures, fits, draws and wraps
 * UTF-8 text on a cairo context. Every measuring and drawing function uses whatever face and size
 * are currently set on cr, so select_face or fitting_size has to run first. Each face file is
 * opened once and cached for the run.
 */
#include "tools/assetgen/text_painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <sstream>
#include <stdexcept>

namespace assetgen {

const char* const DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu";

namespace {

const char* file_of(Face face) {
  switch (face) {
    case Face::Serif: return "DejaVuSerif.ttf";
    case Face::SerifBold: return "DejaVuSerif-Bold.ttf";
    case Face::Sans: return "DejaVuSans.ttf";
    case Face::SansBold: return "DejaVuSans-Bold.ttf";
    case Face::SansCondensedBold: return "DejaVuSansCondensed-Bold.ttf";
  }
  // Reached only for a value outside the enum; it falls back to regular Sans.
  return "DejaVuSans.ttf";
}

// Faces live for the whole run of the generator.
cairo_font_face_t* face_of(Face face) {
  // The library is created on the first call and, like the cached faces, is never released.
  static FT_Library library = nullptr;
  static std::map<Face, cairo_font_face_t*> faces;
  if (!library && FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType init failed");
  auto it = faces.find(face);
  if (it != faces.end()) return it->second;
  FT_Face ft = nullptr;
  std::string path = std::string(DEJAVU_DIR) + "/" + file_of(face);
  if (FT_New_Face(library, path.c_str(), 0, &ft) != 0) throw std::runtime_error("cannot open " + path);
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
  // Caching means each font file is opened at most once, however often a face is selected.
  faces[face] = cf;
  return cf;
}

}  // namespace

void select_face(cairo_t* cr, Face face, double size) {
  cairo_set_font_face(cr, face_of(face));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting is turned off for outlines and metrics, so text widths scale in proportion to size,
  // which fitting_size depends on.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

double text_width(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  // The advance is used rather than the ink width, so trailing spaces and the pen's final step are
  // counted.
  return e.x_advance;
}

double fitting_size(cairo_t* cr, Face face, const std::string& utf8, double size, double max_width) {
  select_face(cr, face, size);
  const double width = text_width(cr, utf8);
  if (width > max_width) {
    // One proportional rescale: a width of 300 at size 24 with max_width 240 gives 19.2. A
    // narrower text keeps its size, so text is never enlarged.
    size *= max_width / width;
    select_face(cr, face, size);
  }
  return size;
}

void draw_text(cairo_t* cr, const std::string& utf8, double x, double y) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, utf8.c_str());
  // Clears the path and current point left by show_text, so later drawing does not continue from
  // the end of the text.
  cairo_new_path(cr);
}

void draw_text_centred(cairo_t* cr, const std::string& utf8, double cx, double y) {
  draw_text(cr, utf8, cx - text_width(cr, utf8) / 2, y);
}

void draw_text_outlined(cairo_t* cr, const std::string& utf8, double cx, double y, double line_width, double r,
                        double g, double b, double outline_grey) {
  cairo_save(cr);
  cairo_move_to(cr, cx - text_width(cr, utf8) / 2, y);
  cairo_text_path(cr, utf8.c_str());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, line_width);
  // The outline is a warm grey, with green and blue reduced; 0.08 gives 0.08, 0.064 and 0.048.
  cairo_set_source_rgb(cr, outline_grey, outline_grey * 0.8, outline_grey * 0.6);
  // Keeping the path lets the fill cover the inner half of the stroke, so the outline shows only
  // outside the glyphs.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill(cr);
  cairo_restore(cr);
}

std::vector<std::string> wrap_text(cairo_t* cr, const std::string& utf8, double max_width) {
  std::vector<std::string> lines;
  std::istringstream paragraphs(utf8);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    std::istringstream words(paragraph);
    std::string word, line;
    // Words split on any whitespace, so runs of spaces collapse to one space.
    while (words >> word) {
      std::string candidate = line.empty() ? word : line + " " + word;
      // A line is never left empty: a single word wider than max_width still gets a line of its
      // own.
      if (!line.empty() && text_width(cr, candidate) > max_width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    // Also runs for a paragraph that is empty, so blank input lines come out as empty lines.
    lines.push_back(line);
  }
  return lines;
}

}  // namespace assetgen
