// Draws UTF-8 text on a canvas with DejaVu faces loaded through FreeType.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

enum class Face { Serif, SerifBold, Sans, SansBold, SansCondensedBold };

// Fonts folder of fonts-dejavu-core.
extern const char* const DEJAVU_DIR;

void select_face(cairo_t* cr, Face face, double size);
double text_width(cairo_t* cr, const std::string& utf8);
// The largest size, at most size, at which the text in the face is at most max_width wide;
// the face stays selected at that size.
double fitting_size(cairo_t* cr, Face face, const std::string& utf8, double size, double max_width);

// Text with its left end, centre or right end at x and its baseline at y, in the current source.
void draw_text(cairo_t* cr, const std::string& utf8, double x, double y);
void draw_text_centred(cairo_t* cr, const std::string& utf8, double cx, double y);

// Text with a dark outline under it, for captions on pictures.
void draw_text_outlined(cairo_t* cr, const std::string& utf8, double cx, double y, double line_width, double r,
                        double g, double b, double outline_grey = 0.08);

// Splits text into lines no wider than max_width; "\n" forces a break.
std::vector<std::string> wrap_text(cairo_t* cr, const std::string& utf8, double max_width);

}  // namespace assetgen
