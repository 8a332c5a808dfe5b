/*
 * Draws the shared scenery and interface pieces of the generated art onto a cairo context:
 * gradients, star fields, tileable value noise, castles, glows, framed panels, gilded titles, the
 * maker's mark and hill silhouettes. Each drawing function builds a path, sets a source and fills
 * or strokes it, destroying every pattern it creates. Functions that move the origin wrap that
 * work in cairo_save and cairo_restore; the rest leave their last source and line settings on the
 * context. Random pieces draw from the caller's Rng, so the same Rng state gives the same picture.
 */
#include "tools/assetgen/art.h"

#include <cmath>

#include "tools/assetgen/text_painter.h"

namespace assetgen {

const char* const WEB_ADDRESS = "www.pelmont.example";

// Any side other than 0 gets the red colours.
Rgb team_colour(int side) { return side == 0 ? palette::BLUE : palette::RED; }
Rgb team_light(int side) { return side == 0 ? palette::BLUE_LIGHT : palette::RED_LIGHT; }

namespace {

// Hashes a lattice corner and the seed into 24 bits and scales them to [0, 1]; equal inputs give
// equal values.
double lattice(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / 16777215.0;
}

// Smoothstep: 0 and 1 at the ends with zero slope there, so interpolated noise shows no creases at
// cell borders.
double smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

double periodic_noise(double x, double y, int px, int py, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = smooth(x - x0), fy = smooth(y - y0);
  // Wraps a corner index into [0, p) even when negative: with p = 4, x = -0.5 gives x0 = -1, which
  // wraps to 3, the same corner as x = 3.5, so the noise repeats every p cells.
  auto w = [](int v, int p) { return ((v % p) + p) % p; };
  double a = lattice(w(x0, px), w(y0, py), seed), b = lattice(w(x0 + 1, px), w(y0, py), seed);
  double c = lattice(w(x0, px), w(y0 + 1, py), seed), d = lattice(w(x0 + 1, px), w(y0 + 1, py), seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double fractal_noise(double x, double y, int px, int py, uint32_t seed, int octaves) {
  double sum = 0, amp = 0.5, total = 0;
  // Each octave doubles frequency and period together, so every layer still tiles, halves the
  // amplitude and moves the seed by 17. Dividing by the amplitude total keeps the result in [0,
  // 1]; three octaves weigh 0.5, 0.25 and 0.125 against 0.875.
  for (int i = 0; i < octaves; ++i) {
    int m = 1 << i;
    sum += amp * periodic_noise(x * m, y * m, px * m, py * m, seed + i * 17);
    total += amp;
    amp *= 0.5;
  }
  return sum / total;
}

void paint_vertical_gradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void paint_stars(cairo_t* cr, double w, double h, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) {
    // Four draws per star, in this order; changing the order or the count changes every star field
    // made from the same Rng state.
    double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(0.5, 1.6), a = rng.range(0.3, 0.9);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.96, 0.85, a);
    cairo_fill(cr);
  }
}

namespace {

void crenellated_block(cairo_t* cr, double x, double top, double w, double base_y, double merlon) {
  // The merlon count depends only on the ratio of width to merlon. With u = 1, w = 120 and merlon
  // = 6 give n = 10, so 19 alternating segments of w / 19. Even segments are raised by merlon, so
  // both ends stand high.
  int n = std::max(2, static_cast<int>(w / (merlon * 2)));
  double step = w / (n * 2 - 1);
  cairo_move_to(cr, x, base_y);
  cairo_line_to(cr, x, top - merlon);
  for (int i = 0; i < n * 2 - 1; ++i) {
    double y = (i % 2 == 0) ? top - merlon : top;
    cairo_line_to(cr, x + i * step, y);
    cairo_line_to(cr, x + (i + 1) * step, y);
  }
  cairo_line_to(cr, x + w, top - merlon);
  cairo_line_to(cr, x + w, base_y);
  cairo_close_path(cr);
}

}  // namespace

void draw_castle(cairo_t* cr, double cx, double base_y, double s, Rgb stone, Rgb banner, bool facing_right) {
  cairo_save(cr);
  // The castle is laid out in 100-unit design space around (cx, base_y), with negative y upwards.
  // u turns units into pixels, and the mirror flips the whole drawing when it faces left.
  cairo_translate(cr, cx, base_y);
  if (!facing_right) cairo_scale(cr, -1, 1);
  const double u = s / 100.0;
  Rgb dark = shade(stone, 0.7);
  // Curtain wall, two side towers, the keep in the middle.
  set_rgb(cr, dark);
  crenellated_block(cr, -60 * u, -42 * u, 120 * u, 0, 6 * u);
  cairo_fill(cr);
  for (int side = -1; side <= 1; side += 2) {
    set_rgb(cr, stone);
    crenellated_block(cr, side * 58 * u - 13 * u, -66 * u, 26 * u, 0, 6 * u);
    cairo_fill(cr);
    set_rgb(cr, shade(banner, 0.85));
    cairo_move_to(cr, side * 58 * u - 15 * u, -72 * u);
    cairo_line_to(cr, side * 58 * u, -92 * u);
    cairo_line_to(cr, side * 58 * u + 15 * u, -72 * u);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  set_rgb(cr, shade(stone, 1.12));
  crenellated_block(cr, -20 * u, -80 * u, 40 * u, 0, 6 * u);
  cairo_fill(cr);
  // Banner on the keep.
  set_rgb(cr, palette::WOOD_DARK);
  cairo_rectangle(cr, -1.5 * u, -104 * u, 3 * u, 26 * u);
  cairo_fill(cr);
  set_rgb(cr, banner);
  cairo_move_to(cr, 1.5 * u, -104 * u);
  cairo_curve_to(cr, 10 * u, -100 * u, 14 * u, -106 * u, 24 * u, -100 * u);
  cairo_line_to(cr, 24 * u, -90 * u);
  cairo_curve_to(cr, 14 * u, -96 * u, 10 * u, -90 * u, 1.5 * u, -94 * u);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Gate and windows.
  set_rgb(cr, Rgb{30, 22, 16});
  cairo_move_to(cr, -11 * u, 0);
  cairo_line_to(cr, -11 * u, -18 * u);
  cairo_arc(cr, 0, -18 * u, 11 * u, M_PI, 2 * M_PI);
  cairo_line_to(cr, 11 * u, 0);
  cairo_close_path(cr);
  cairo_fill(cr);
  for (int i = -1; i <= 1; i += 2) {
    cairo_rectangle(cr, i * 58 * u - 3 * u, -52 * u, 6 * u, 10 * u);
    cairo_rectangle(cr, i * 8 * u - 3 * u, -60 * u, 6 * u, 10 * u);
  }
  set_rgb(cr, Rgb{250, 200, 90});
  cairo_fill(cr);
  // Stone courses.
  cairo_set_line_width(cr, std::max(1.0, 0.8 * u));
  set_rgb(cr, shade(stone, 0.55), 0.5);
  // Courses every 8 units above the base up to 40 units, broken between -12u and 12u where the
  // keep stands, and stroked together at half alpha.
  for (double y = -8 * u; y > -40 * u; y -= 8 * u) {
    cairo_move_to(cr, -47 * u, y);
    cairo_line_to(cr, -12 * u, y);
    cairo_move_to(cr, 12 * u, y);
    cairo_line_to(cr, 47 * u, y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void draw_glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double intensity) {
  // Full intensity at the centre, 45 percent of it at 0.35 of the radius, transparent at the rim.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  double R = c.r / 255.0, G = c.g / 255.0, B = c.b / 255.0;
  cairo_pattern_add_color_stop_rgba(p, 0, R, G, B, intensity);
  cairo_pattern_add_color_stop_rgba(p, 0.35, R, G, B, intensity * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, R, G, B, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// 4.5 percent of the shorter side, never under 2 pixels: 200 by 100 gives 4.5, a 30-pixel-high
// panel gives 2.
double panel_border(double w, double h) { return std::max(2.0, std::min(w, h) * 0.045); }

void draw_panel(cairo_t* cr, double x, double y, double w, double h, Rgb fill, Rgb border, double r,
                double border_width) {
  // Rounded rectangle inset on every side; the corner radius shrinks by the inset and stops at 0.
  auto path = [&](double inset) {
    double xi = x + inset, yi = y + inset, wi = w - 2 * inset, hi = h - 2 * inset, ri = std::max(0.0, r - inset);
    cairo_new_sub_path(cr);
    cairo_arc(cr, xi + wi - ri, yi + ri, ri, -M_PI / 2, 0);
    cairo_arc(cr, xi + wi - ri, yi + hi - ri, ri, 0, M_PI / 2);
    cairo_arc(cr, xi + ri, yi + hi - ri, ri, M_PI / 2, M_PI);
    cairo_arc(cr, xi + ri, yi + ri, ri, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
  };
  // Three nested fills. First a dark rim at the outer edge, then the border colour from half the
  // border width in, then the face from the full width in, so the rim shows as a thin outer line.
  path(0);
  set_rgb(cr, shade(border, 0.45));
  cairo_fill(cr);
  const double bw = border_width > 0 ? border_width : panel_border(w, h);
  path(bw * 0.5);
  set_rgb(cr, border);
  cairo_fill(cr);
  path(bw);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  Rgb hi = shade(fill, 1.25), lo = shade(fill, 0.8);
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r / 255.0, hi.g / 255.0, hi.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r / 255.0, lo.g / 255.0, lo.b / 255.0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void draw_title(cairo_t* cr, const std::string& text, double cx, double baseline, double size) {
  select_face(cr, Face::SerifBold, size);
  double w = text_width(cr, text);
  cairo_save(cr);
  cairo_move_to(cr, cx - w / 2, baseline);
  // The outline is stroked first and its path kept for the fill, so the gold covers the inner half
  // of the dark stroke and only the outer half shows.
  cairo_text_path(cr, text.c_str());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, size * 0.12);
  cairo_set_source_rgb(cr, 0.22, 0.12, 0.04);
  cairo_stroke_preserve(cr);
  // The gold runs from about cap height, 0.75 of the size above the baseline, down to the
  // baseline.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline - size * 0.75, 0, baseline);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.93, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.89, 0.68, 0.22);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.38, 0.1);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void draw_maker_logo(cairo_t* cr, double cx, double cy, double size) {
  const double u = size / 100.0;
  // Shield.
  cairo_save(cr);
  // The shield sits 150 units left of cx; the name and the spaced lettering below it are centred
  // 45 units right of cx.
  cairo_translate(cr, cx - 150 * u, cy);
  cairo_move_to(cr, -36 * u, -44 * u);
  cairo_line_to(cr, 36 * u, -44 * u);
  cairo_line_to(cr, 36 * u, 4 * u);
  cairo_curve_to(cr, 36 * u, 30 * u, 10 * u, 44 * u, 0, 50 * u);
  cairo_curve_to(cr, -10 * u, 44 * u, -36 * u, 30 * u, -36 * u, 4 * u);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 6 * u);
  set_rgb(cr, palette::GOLD);
  cairo_stroke_preserve(cr);
  set_rgb(cr, Rgb{40, 60, 120});
  cairo_fill(cr);
  // Tower on the shield.
  set_rgb(cr, palette::GOLD);
  cairo_rectangle(cr, -12 * u, -18 * u, 24 * u, 42 * u);
  for (int i = 0; i < 3; ++i) cairo_rectangle(cr, -12 * u + i * 9 * u, -26 * u, 6 * u, 8 * u);
  cairo_fill(cr);
  // The doorway is cut by painting the shield's blue over the tower.
  set_rgb(cr, Rgb{40, 60, 120});
  cairo_arc(cr, 0, 12 * u, 5 * u, M_PI, 2 * M_PI);
  cairo_rectangle(cr, -5 * u, 12 * u, 10 * u, 12 * u);
  cairo_fill(cr);
  cairo_restore(cr);
  draw_title(cr, "Pelmont", cx + 45 * u, cy + 22 * u, 70 * u);
  select_face(cr, Face::Serif, 17 * u);
  cairo_set_source_rgb(cr, 0.85, 0.8, 0.7);
  draw_text_centred(cr, "H E R N Í   S T U D I O", cx + 45 * u, cy + 48 * u);
}

void draw_hills(cairo_t* cr, double w, double base_y, double height, Rgb colour, Rng& rng) {
  set_rgb(cr, colour);
  // The outline starts and ends 2 pixels below base_y, so no gap shows along the bottom.
  cairo_move_to(cr, 0, base_y + 2);
  double y = base_y - height * rng.range(0.3, 1.0);
  cairo_line_to(cr, 0, y);
  for (double x = 0; x < w;) {
    // Step widths between w/14 and w/7 give roughly 7 to 14 ridges. The last step can overshoot w,
    // and the closing line comes back to x = w.
    double step = rng.range(w / 14, w / 7);
    double ny = base_y - height * rng.range(0.2, 1.0);
    // Both control points take the heights of their endpoints, so every ridge top and valley is
    // flat and the band has no corners.
    cairo_curve_to(cr, x + step * 0.4, y, x + step * 0.6, ny, x + step, ny);
    x += step;
    y = ny;
  }
  cairo_line_to(cr, w, base_y + 2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace assetgen
