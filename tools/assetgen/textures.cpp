// The pictures of the game's texture table under Data/Gfx.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>

#include "tools/assetgen/art.h"
#include "tools/assetgen/finish.h"
#include "tools/assetgen/help_pages.h"
#include "tools/assetgen/parts.h"
#include "tools/assetgen/picture.h"
#include "tools/assetgen/text_painter.h"

namespace assetgen {

namespace {

// Shorthand for the two key colours; each picture below hands one of them to save_solid,
// save_keyed or save_logo.
const Rgb G = KEY_GREEN;
const Rgb K = KEY_BLACK;

// Full-window pictures are drawn in a 1024 x 768 space and stretched onto 1024 x 1024.
void full_screen_space(cairo_t* cr) { cairo_scale(cr, 1.0, 1024.0 / 768.0); }

// Painted back to front in the 1024 x 768 space: sky, stars, moon, hills, castles, then a ground
// band from y 600 to 768 laid over the castles' feet, and last the title and the loading line,
// which sits in that band at y 700.
void load_picture(const Output& out) {
  save_solid(out, "Gfx/load.bmp", 1024, 1024, G, [](cairo_t* cr, Canvas&) {
    full_screen_space(cr);
    // One fixed seed feeds both paint_stars and draw_hills in this order, so moving or adding a
    // call that takes rng changes the stars and the hills together.
    Rng rng(11);
    paint_vertical_gradient(cr, 0, 0, 1024, 768, palette::NIGHT, Rgb{70, 46, 60});
    paint_stars(cr, 1024, 420, rng, 220);
    draw_glow(cr, 800, 150, 60, Rgb{250, 240, 210}, 0.9);
    // The disc is drawn after its glow so the glow cannot tint it; both share the centre (800,
    // 150).
    cairo_arc(cr, 800, 150, 34, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.96, 0.93, 0.82);
    cairo_fill(cr);
    draw_hills(cr, 1024, 600, 140, Rgb{34, 30, 44}, rng);
    draw_castle(cr, 230, 620, 250, Rgb{58, 62, 86}, palette::BLUE, true);
    draw_castle(cr, 800, 620, 230, Rgb{80, 56, 58}, palette::RED, false);
    paint_vertical_gradient(cr, 0, 600, 1024, 168, Rgb{28, 24, 20}, Rgb{10, 8, 6});
    draw_title(cr, "Kastrun", 512, 330, 150);
    select_face(cr, Face::SerifBold, 34);
    cairo_set_source_rgb(cr, 0.9, 0.85, 0.7);
    draw_text_centred(cr, "Nahrávám hru…", 512, 700);
  });
}

// Cut stone blocks in courses; each block is drawn again one tile away so the edges match.
void stones(const Output& out) {
  // Six courses of 256/6 ≈ 42.7 pixels fill the height exactly, so the tile also repeats
  // vertically; even courses hold 3 blocks of about 85.3 pixels, odd ones 4 blocks of 64 shifted
  // half a block plus a random 0 to 20.
  save_solid(out, "Gfx/Stones09.bmp", 256, 256, G, [](cairo_t* cr, Canvas& c) {
    Rng rng(9);
    const int rows = 6;
    const double bh = 256.0 / rows;
    for (int r = 0; r < rows; ++r) {
      int n = 3 + (r % 2);
      double bw = 256.0 / n, offset = (r % 2) * bw * 0.5 + rng.range(0, 20);
      for (int i = 0; i < n; ++i) {
        double shade_f = rng.range(0.8, 1.15);
        // Base colour: the stone colour moved up to halfway toward a warm brown, then brightened
        // or darkened by a factor between 0.8 and 1.15.
        Rgb base = shade(mix(palette::STONE, Rgb{140, 120, 96}, rng.uniform() * 0.5), shade_f);
        // Drawing each block at -256, 0 and +256 lets a block that runs past the right edge
        // reappear at the left: with offset 40, block 3 of an odd course spans 234 to 292 and its
        // copy at dx = -1 covers -22 to 36.
        for (int dx = -1; dx <= 1; ++dx) {
          double x = offset + i * bw + dx * 256.0;
          // The 2-pixel inset on every side leaves a 4-pixel gap between neighbouring blocks,
          // which the grain pass below fills with mortar.
          cairo_rectangle(cr, x + 2, r * bh + 2, bw - 4, bh - 4);
          set_rgb(cr, base);
          cairo_fill(cr);
          // A 4-pixel lit strip along the top and a darkened one along the bottom give each block
          // a bevel.
          cairo_rectangle(cr, x + 2, r * bh + 2, bw - 4, 4);
          set_rgb(cr, shade(base, 1.2));
          cairo_fill(cr);
          cairo_rectangle(cr, x + 2, r * bh + bh - 6, bw - 4, 4);
          set_rgb(cr, shade(base, 0.7));
          cairo_fill(cr);
        }
      }
    }
    // Grain: periodic noise keeps the tile seamless.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // The noise coordinates run from 0 to 8 across the 256 pixels, matching the two 8s that
        // follow.
        double n = fractal_noise(x / 32.0, y / 32.0, 8, 8, 91, 4);
        Rgb p = c.pixel(x, y);
        // Pixels that no block covered are still transparent; they become the mortar colour here
        // and then get the same grain.
        if (c.alpha(x, y) == 0) p = Rgb{52, 48, 42};
        // The grain factor is 0.75 + 0.5 n, so n = 0.5 leaves a pixel unchanged and n = 0.9
        // brightens it by 20%.
        c.set_pixel(x, y, shade(p, 0.75 + 0.5 * n));
      }
  });
}

// Event icons: a bright emblem on black (drawn additively after a darkening pass).
void event_icon(const Output& out, const std::string& name, Rgb avoid, const Painter& emblem) {
  // Each icon is 128 x 128 under Gfx/NahUdalosti, named by name; the bronze ring of radius 56 is
  // drawn first and the emblem painter then draws over it with the same context and canvas.
  save_solid(out, "Gfx/NahUdalosti/" + name + ".bmp", 128, 128, avoid, [&](cairo_t* cr, Canvas& c) {
    cairo_arc(cr, 64, 64, 56, 0, 2 * M_PI);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgb(cr, 0.55, 0.42, 0.18);
    cairo_stroke(cr);
    emblem(cr, c);
  });
}

// Builds, without filling, a closed teardrop path: base width w centred on cx at y = base, tip h
// above it. Callers set a colour and fill; calling it with shrinking sizes on one base nests
// flames, as in the fire icon (64/84, 40/58, 18/30).
void flame(cairo_t* cr, double cx, double base, double w, double h) {
  cairo_move_to(cr, cx - w / 2, base);
  cairo_curve_to(cr, cx - w / 2, base - h * 0.5, cx - w * 0.1, base - h * 0.6, cx, base - h);
  cairo_curve_to(cr, cx + w * 0.15, base - h * 0.6, cx + w / 2, base - h * 0.5, cx + w / 2, base);
  cairo_close_path(cr);
}

void event_icons(const Output& out) {
  // The crack polyline forks at (66, 96): the second move_to restarts there so both branches go
  // out in one stroke. The three arcs span 1.15π to 1.85π, which with y pointing down lies above
  // their centre (64, 50), and reuse the crack's width and colour.
  event_icon(out, "zeme", G, [](cairo_t* cr, Canvas&) {  // earthquake: cracked ground
    cairo_rectangle(cr, 20, 70, 88, 30);
    cairo_set_source_rgb(cr, 0.75, 0.5, 0.25);
    cairo_fill(cr);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgb(cr, 1, 0.85, 0.4);
    cairo_move_to(cr, 30, 40);
    cairo_line_to(cr, 50, 62);
    cairo_line_to(cr, 44, 80);
    cairo_line_to(cr, 66, 96);
    cairo_line_to(cr, 60, 110);
    cairo_move_to(cr, 66, 96);
    cairo_line_to(cr, 92, 84);
    cairo_line_to(cr, 100, 60);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, 64, 50, 12 + i * 9, M_PI * 1.15, M_PI * 1.85);
      cairo_stroke(cr);
    }
  });
  // Each swirl is a curve ending at (96 - 4i, y) followed by an arc centred 9 above that point;
  // starting at angle π/2 puts the arc's first point on the curve's end, so the line curls on
  // without a jump for 1.7π.
  event_icon(out, "vichr", G, [](cairo_t* cr, Canvas&) {  // gale: wind swirls
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    cairo_set_source_rgb(cr, 0.75, 0.9, 1.0);
    for (int i = 0; i < 3; ++i) {
      double y = 40 + i * 22;
      cairo_move_to(cr, 18 + i * 6, y);
      cairo_curve_to(cr, 60, y - 6, 80, y + 6, 96 - i * 4, y);
      cairo_arc(cr, 96 - i * 4, y - 9, 9, M_PI / 2, M_PI * 2.2);
      cairo_stroke(cr);
    }
  });
  // The skull is a disc with a jaw rectangle under it; the two eye arcs share one path and the
  // three teeth are collected into another, each filled once in the dark colour.
  event_icon(out, "mor", G, [](cairo_t* cr, Canvas&) {  // plague: a skull in a sickly cloud
    draw_glow(cr, 64, 64, 50, Rgb{150, 200, 60}, 0.7);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.78);
    cairo_arc(cr, 64, 56, 24, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, 50, 70, 28, 18);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.12, 0.05);
    cairo_arc(cr, 55, 56, 7, 0, 2 * M_PI);
    cairo_arc(cr, 73, 56, 7, 0, 2 * M_PI);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) cairo_rectangle(cr, 54 + i * 8, 78, 3, 10);
    cairo_fill(cr);
  });
  event_icon(out, "bore", G, [](cairo_t* cr, Canvas&) {  // magic storm: cloud and violet bolt
    cairo_set_source_rgb(cr, 0.55, 0.45, 0.8);
    // Structured bindings unpack each (x, y, radius) tuple; the three overlapping discs and the
    // rectangle under them make the cloud's outline.
    for (auto [x, y, r] : {std::tuple{44.0, 50.0, 18.0}, {64.0, 40.0, 22.0}, {86.0, 52.0, 17.0}}) {
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    cairo_rectangle(cr, 40, 50, 50, 18);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 0.85, 1);
    // The bolt is one seven-point polygon in pale violet, filled over the cloud.
    cairo_move_to(cr, 66, 66);
    cairo_line_to(cr, 52, 92);
    cairo_line_to(cr, 64, 92);
    cairo_line_to(cr, 56, 116);
    cairo_line_to(cr, 80, 84);
    cairo_line_to(cr, 68, 84);
    cairo_line_to(cr, 78, 66);
    cairo_close_path(cr);
    cairo_fill(cr);
  });
  event_icon(out, "pozar", G, [](cairo_t* cr, Canvas&) {  // fire
    cairo_set_source_rgb(cr, 0.95, 0.35, 0.05);
    flame(cr, 64, 108, 64, 84);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 0.75, 0.15);
    flame(cr, 64, 108, 40, 58);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 0.97, 0.7);
    flame(cr, 64, 108, 18, 30);
    cairo_fill(cr);
  });
  // s = -1 and s = 1 draw mirror-image daggers: for s = -1 the blade runs from (102, 28) down to
  // (38, 96) and the brown hilt from (42, 84) to (28, 104). Widths and colours are set inside the
  // loop because blade and hilt differ.
  event_icon(out, "banditi", G, [](cairo_t* cr, Canvas&) {  // bandits: crossed daggers and a mask
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int s = -1; s <= 1; s += 2) {
      cairo_set_line_width(cr, 7);
      cairo_set_source_rgb(cr, 0.85, 0.88, 0.95);
      cairo_move_to(cr, 64 - s * 38, 28);
      cairo_line_to(cr, 64 + s * 26, 96);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 9);
      cairo_set_source_rgb(cr, 0.8, 0.55, 0.2);
      cairo_move_to(cr, 64 + s * 22, 84);
      cairo_line_to(cr, 64 + s * 36, 104);
      cairo_stroke(cr);
    }
    // The red mask band is drawn after the daggers so it covers their crossing; the black eye
    // holes go on last.
    cairo_set_source_rgb(cr, 0.9, 0.2, 0.15);
    cairo_rectangle(cr, 36, 52, 56, 16);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_arc(cr, 52, 60, 5, 0, 2 * M_PI);
    cairo_arc(cr, 76, 60, 5, 0, 2 * M_PI);
    cairo_fill(cr);
  });
  // The gifts are keyed with black: their background stays exactly black.
  event_icon(out, "zlato", G, [](cairo_t* cr, Canvas&) {
    for (int i = 0; i < 6; ++i) {
      // Coins in two staggered rows: i % 3 is the column and i / 3 the row, the second row moved
      // 12 right and 22 up, so i = 4 gives (76, 70). fill_preserve keeps each disc's path for its
      // gold rim.
      double x = 40 + (i % 3) * 24 + (i / 3) * 12, y = 92 - (i / 3) * 22;
      cairo_arc(cr, x, y, 14, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 0.7, 0.5, 0.1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 1, 0.85, 0.3);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
    // The glow is added after the coins, so it lightens them instead of being covered by them.
    draw_glow(cr, 64, 60, 30, Rgb{255, 240, 160}, 0.6);
  });
  event_icon(out, "kameni", G, [](cairo_t* cr, Canvas&) {
    // The fixed seed 5 gives this icon its own generator, apart from the other pictures.
    Rng rng(5);
    for (int i = 0; i < 5; ++i) {
      // Five rocks alternate between y 96 and 72, each drawn over the one before. Each outline
      // starts at (x - 16, y + 8) and adds six vertices at angles 4π/3 to 7π/3 (a + π), each at a
      // random radius of 13 to 18 squashed to 0.8 in height.
      double x = 36 + i * 14, y = 96 - (i % 2) * 24;
      cairo_move_to(cr, x - 16, y + 8);
      for (int k = 1; k < 7; ++k) {
        double a = k * M_PI / 3, r = rng.range(13, 18);
        cairo_line_to(cr, x + std::cos(a + M_PI) * r, y + std::sin(a + M_PI) * r * 0.8);
      }
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.72, 0.7, 0.66);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.95, 0.93, 0.88);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  });
  // A diamond crystal on a blue glow; the second, lighter polygon shares the top and bottom points
  // but reaches only to x 74, forming a lit facet right of the centre line.
  event_icon(out, "mana", G, [](cairo_t* cr, Canvas&) {
    draw_glow(cr, 64, 64, 46, Rgb{90, 150, 255}, 0.8);
    cairo_move_to(cr, 64, 22);
    cairo_line_to(cr, 88, 60);
    cairo_line_to(cr, 64, 108);
    cairo_line_to(cr, 40, 60);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.55, 0.75, 1);
    cairo_fill(cr);
    cairo_move_to(cr, 64, 22);
    cairo_line_to(cr, 74, 60);
    cairo_line_to(cr, 64, 108);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.85, 0.93, 1);
    cairo_fill(cr);
  });
}

// Paints the whole square with a radial gradient centred at size/2: inner colour at the centre,
// outer colour at falloff of the radius, black at 0.94 of the half size. cairo pads gradients by
// default, so the corners stay black, and the opaque paint covers anything drawn earlier, so
// callers use it first. For size 64 the radius is about 30.1 and falloff 0.45 puts the outer
// colour about 13.5 from the centre.
void soft_blob(cairo_t* cr, double size, Rgb inner, Rgb outer, double falloff) {
  double c = size / 2;
  cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c * 0.94);
  cairo_pattern_add_color_stop_rgb(p, 0, inner.r / 255.0, inner.g / 255.0, inner.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, falloff, outer.r / 255.0, outer.g / 255.0, outer.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

// Draws rays diamond-shaped streaks through the centre of a size square, at angles i·π/rays: each
// streak reaches length both ways, so 2 rays make a cross and 4 an eight-armed star at 45° steps.
// Alpha ramps 0, 1, 0 along each streak so the tips fade; save/restore drops each ray's translate
// and rotate.
void star_rays(cairo_t* cr, double size, int rays, double length, double width, Rgb c) {
  double m = size / 2;
  for (int i = 0; i < rays; ++i) {
    double a = i * M_PI / rays;
    cairo_save(cr);
    cairo_translate(cr, m, m);
    cairo_rotate(cr, a);
    cairo_pattern_t* p = cairo_pattern_create_linear(-length, 0, length, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r / 255.0, c.g / 255.0, c.b / 255.0, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
    cairo_set_source(cr, p);
    cairo_move_to(cr, -length, 0);
    cairo_line_to(cr, 0, -width);
    cairo_line_to(cr, length, 0);
    cairo_line_to(cr, 0, width);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
}

// Particles, flares and glows: symmetric, bright on black.
void particles(const Output& out) {
  // A narrow drop symmetric about x 16, with a vertical gradient that is transparent at y 8, 0.9
  // opaque at about y 98 and transparent again at y 120.
  save_solid(out, "Gfx/kapka.bmp", 32, 128, G, [](cairo_t* cr, Canvas&) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, 120);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 0.7, 0.9, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0.75, 0.85, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 0.9, 1, 0);
    cairo_set_source(cr, p);
    cairo_move_to(cr, 16, 6);
    cairo_curve_to(cr, 20, 60, 21, 110, 16, 122);
    cairo_curve_to(cr, 11, 110, 12, 60, 16, 6);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  });
  save_solid(out, "Gfx/Particle/firesmall.bmp", 64, 64, G, [](cairo_t* cr, Canvas&) {
    soft_blob(cr, 64, Rgb{255, 240, 190}, Rgb{230, 110, 30}, 0.45);
  });
  save_solid(out, "Gfx/Particle/smoke.bmp", 64, 64, G, [](cairo_t* cr, Canvas& c) {
    soft_blob(cr, 64, Rgb{150, 150, 150}, Rgb{80, 80, 80}, 0.55);
    // Mirror-symmetric billows, because particle quads are drawn upside down.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 32; ++x) {
        // The factor is 0.7 + 0.5 n; feeding the noise |y - 31.5| gives rows y and 63 - y the same
        // value, so the billows mirror top to bottom as well.
        double n = 0.7 + 0.5 * fractal_noise(x / 10.0, std::abs(y - 31.5) / 10.0, 7, 7, 3, 3);
        Rgb p = shade(c.pixel(x, y), n);
        c.set_pixel(x, y, p);
        // Only the left 32 columns are read; each result is also written to the mirror column, x =
        // 0 to x = 63 for instance, so the right half copies the left.
        c.set_pixel(63 - x, y, p);
      }
  });
  // Flares are a soft blob with star_rays over it on the same 64 square; Flare27 below layers a
  // long two-ray cross and a shorter, thinner four-ray star.
  save_solid(out, "Gfx/Particle/Flare23.bmp", 64, 64, G, [](cairo_t* cr, Canvas&) {
    soft_blob(cr, 64, Rgb{255, 255, 255}, Rgb{150, 170, 255}, 0.3);
    star_rays(cr, 64, 2, 30, 2.5, Rgb{220, 230, 255});
  });
  save_solid(out, "Gfx/Particle/Flare08.bmp", 64, 64, G, [](cairo_t* cr, Canvas&) {
    soft_blob(cr, 64, Rgb{255, 250, 230}, Rgb{200, 160, 90}, 0.25);
    star_rays(cr, 64, 4, 31, 2, Rgb{255, 240, 200});
  });
  save_solid(out, "Gfx/Particle/Flare27.bmp", 64, 64, G, [](cairo_t* cr, Canvas&) {
    soft_blob(cr, 64, Rgb{255, 245, 200}, Rgb{120, 90, 20}, 0.2);
    star_rays(cr, 64, 2, 31, 3, Rgb{255, 230, 150});
    star_rays(cr, 64, 4, 18, 1.5, Rgb{255, 255, 230});
  });
  save_solid(out, "Gfx/Particle/pul.bmp", 64, 64, G, [](cairo_t* cr, Canvas&) {
    soft_blob(cr, 64, Rgb{200, 255, 230}, Rgb{60, 160, 120}, 0.5);
  });
  save_solid(out, "Gfx/Particle/flare23.bmp", 64, 64, G, [](cairo_t* cr, Canvas&) {
    soft_blob(cr, 64, Rgb{255, 250, 240}, Rgb{180, 190, 230}, 0.35);
  });
  // Glow and rays are centred at (110, 110): star_rays gets size 220 so its centre, size/2, lands
  // there. The five translucent rings run down the diagonal, greener the larger they are: radius
  // 56 gives green 0.7 + 56/300 ≈ 0.89.
  save_solid(out, "Gfx/Particle/lensflare.bmp", 512, 512, G, [](cairo_t* cr, Canvas&) {
    draw_glow(cr, 110, 110, 150, Rgb{255, 240, 200}, 0.9);
    star_rays(cr, 220, 6, 100, 3, Rgb{255, 250, 220});
    const double rings[][3] = {{190, 190, 26}, {256, 256, 14}, {320, 320, 40}, {390, 390, 18}, {440, 440, 56}};
    for (auto& r : rings) {
      cairo_arc(cr, r[0], r[1], r[2], 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.5, 0.7 + r[2] / 300, 0.9, 0.25);
      cairo_fill(cr);
    }
  });
  save_solid(out, "Gfx/blood.bmp", 512, 512, G, [](cairo_t* cr, Canvas&) {
    // The gradient runs from radius 120 to 362, about the centre-to-corner distance 256√2: the
    // middle stays black, dark red is reached at 120 + 0.6 × 242 ≈ 265, bright red at the corners.
    cairo_pattern_t* p = cairo_pattern_create_radial(256, 256, 120, 256, 256, 362);
    cairo_pattern_add_color_stop_rgb(p, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.45, 0.02, 0.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.06, 0.02);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  });
  // Three concentric rings of radius 24, 22 and 20, each thinner (3, 2, 1) and fainter (0.9, 0.65,
  // 0.4) than the one before.
  save_solid(out, "Gfx/Particle/flare24.bmp", 64, 64, G, [](cairo_t* cr, Canvas&) {
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, 32, 32, 24 - i * 2, 0, 2 * M_PI);
      cairo_set_line_width(cr, 3.0 - i);
      cairo_set_source_rgba(cr, 0.7, 0.9, 1.0, 0.9 - i * 0.25);
      cairo_stroke(cr);
    }
  });
  // A glowing cross: vertical bar x 27 to 37 by y 8 to 56, crossbar x 14 to 50 by y 20 to 30, both
  // in one fill.
  save_solid(out, "Gfx/kriz.bmp", 64, 64, G, [](cairo_t* cr, Canvas&) {
    draw_glow(cr, 32, 32, 31, Rgb{255, 230, 150}, 0.5);
    cairo_set_source_rgb(cr, 1, 0.93, 0.65);
    cairo_rectangle(cr, 27, 8, 10, 48);
    cairo_rectangle(cr, 14, 20, 36, 10);
    cairo_fill(cr);
  });
}

// Random walk down from (x, y): each step goes 10 to 22 down and up to 14 sideways, with x clamped
// to 20 to 108 to keep it inside a 128-wide picture. The loop ends at the first point at or past
// end_y, so the bolt can overshoot by up to 22. stroke_preserve keeps the path for a thin white
// core over a translucent blue halo three times as wide.
void lightning(cairo_t* cr, Rng& rng, double x, double y, double end_y, double width) {
  cairo_move_to(cr, x, y);
  while (y < end_y) {
    y += rng.range(10, 22);
    x = std::clamp(x + rng.range(-14, 14), 20.0, 108.0);
    cairo_line_to(cr, x, y);
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, width * 3);
  cairo_set_source_rgba(cr, 0.5, 0.6, 1.0, 0.35);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, width);
  cairo_set_source_rgb(cr, 0.95, 0.97, 1.0);
  cairo_stroke(cr);
}

void weather(const Output& out) {
  for (int i = 1; i <= 3; ++i) {
    // Three bolts with their own seeds: the main stroke falls from the top centre to y 250, and
    // the branch, from a separate generator so it does not depend on how many steps the main one
    // took, starts at y 90 at x 54, 64 or 74 for i = 1, 2, 3.
    save_solid(out, "Gfx/Particle/bolt" + std::to_string(i) + ".bmp", 128, 256, G, [i](cairo_t* cr, Canvas&) {
      Rng rng(100 + i);
      lightning(cr, rng, 64, 6, 250, 4);
      Rng branch(200 + i);
      lightning(cr, branch, 64 + (i - 2) * 10, 90, 180, 2);
    });
  }
  // Returns a painter for a given size: geometry is laid out in 512 units and scaled by s = size /
  // 512, 0.5 for the 256 version. Six bands of width 16 shrink the radius by 16 each, so
  // neighbouring bands touch; angles π to 2π are the upper half with y pointing down, an arch
  // standing on y 470.
  auto rainbow = [](int size) {
    return [size](cairo_t* cr, Canvas&) {
      const Rgb bands[] = {{200, 40, 40}, {210, 120, 30}, {210, 200, 50}, {60, 180, 60}, {50, 90, 210}, {110, 50, 180}};
      double s = size / 512.0;
      for (int i = 0; i < 6; ++i) {
        cairo_arc(cr, 256 * s, 470 * s, (330 - i * 16) * s, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, 16 * s);
        set_rgb(cr, bands[i], 0.75);
        cairo_stroke(cr);
      }
    };
  };
  save_solid(out, "Gfx/duha01.bmp", 512, 512, G, rainbow(512));
  save_solid(out, "Gfx/duha02.bmp", 256, 256, G, rainbow(256));
}

// Water and lava planes: seamless, no pure black (black is their key).
void liquids(const Output& out) {
  // Written pixel by pixel without cairo. The ripple's phase advances 4 whole turns across x and 2
  // across y (the 0.5 factor), so the tile still wraps, and n × 6 bends the wave fronts.
  save_solid(out, "Gfx/voda.bmp", 256, 256, K, [](cairo_t*, Canvas& c) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        double n = fractal_noise(x / 32.0, y / 32.0, 8, 8, 21, 4);
        double ripple = 0.5 + 0.5 * std::sin((x + y * 0.5) / 256.0 * 2 * M_PI * 4 + n * 6);
        // The weight 0.3 + 0.5 n + 0.2 ripple picks a blue between deep and light; n = 0.5 with
        // ripple = 0.5 gives 0.65.
        c.set_pixel(x, y, mix(Rgb{18, 52, 96}, Rgb{70, 130, 180}, 0.3 + 0.5 * n + 0.2 * ripple));
      }
  });
  save_solid(out, "Gfx/lava.bmp", 256, 256, K, [](cairo_t*, Canvas& c) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        double n = fractal_noise(x / 32.0, y / 32.0, 8, 8, 33, 5);
        // veins is 1 where 14 n is a multiple of π and 0 halfway between: n ≈ 0.449 (14 n ≈ 2π)
        // gives 1, n ≈ 0.56 gives about 0. Cubing it below keeps only thin bright lines on the
        // dark crust.
        double veins = 1 - std::abs(std::sin(n * 14));
        Rgb crust = mix(Rgb{60, 14, 6}, Rgb{120, 30, 8}, n);
        c.set_pixel(x, y, mix(crust, Rgb{255, 190, 40}, std::pow(veins, 3)));
      }
  });
}

void missiles(const Output& out) {
  // Returns a painter for a 32 x 32 catapult stone centred at (16, 16). The burning one first
  // draws a ten-pointed flame star (20 vertices alternating radius 15.2 and 11 at 18° steps, the
  // first line_to starting the path) and a yellow disc of 12.5, under a smaller stone of 10.5; the
  // plain stone has radius 14.5.
  auto stone = [](bool burning) {
    return [burning](cairo_t* cr, Canvas&) {
      if (burning) {  // tongues of flame all round (the stone spins, so no side is "up")
        for (int i = 0; i < 20; ++i) {
          double a = i * M_PI / 10, r = i % 2 ? 11.0 : 15.2;
          cairo_line_to(cr, 16 + r * std::cos(a), 16 + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 0.45, 0.05);
        cairo_fill(cr);
        cairo_arc(cr, 16, 16, 12.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 0.78, 0.2);
        cairo_fill(cr);
      }
      cairo_arc(cr, 16, 16, burning ? 10.5 : 14.5, 0, 2 * M_PI);
      // The gradient's light centre sits at (12, 11), so the stone is lit from the upper left.
      cairo_pattern_t* p = cairo_pattern_create_radial(12, 11, 1, 16, 16, 15);
      cairo_pattern_add_color_stop_rgb(p, 0, 0.72, 0.68, 0.6);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.28, 0.25);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      if (burning) {  // glowing cracks in the stone
        cairo_set_source_rgb(cr, 1, 0.6, 0.15);
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, 9, 13);
        cairo_line_to(cr, 15, 16);
        cairo_line_to(cr, 14, 22);
        cairo_move_to(cr, 15, 16);
        cairo_line_to(cr, 22, 12);
        cairo_move_to(cr, 18, 19);
        cairo_line_to(cr, 23, 21);
        cairo_stroke(cr);
      }
    };
  };
  save_keyed(out, "Gfx/Katapult_Strela.bmp", 32, 32, G, false, stone(false));
  save_keyed(out, "Gfx/Katapult_StrelaO.bmp", 32, 32, G, false, stone(true));
  // Arrow painter on 64 x 32, pointing right: shaft x 8 to 52 at y 14 to 18, steel head tipped at
  // (62, 16), fletching at the tail with a notch at (7, 16). The burning arrow gets orange
  // fletching and two nested flames at x 44, just behind the head.
  auto arrow = [](bool burning) {
    return [burning](cairo_t* cr, Canvas&) {
      set_rgb(cr, palette::WOOD);
      cairo_rectangle(cr, 8, 14, 44, 4);
      cairo_fill(cr);
      set_rgb(cr, palette::STEEL);
      cairo_move_to(cr, 50, 9);
      cairo_line_to(cr, 62, 16);
      cairo_line_to(cr, 50, 23);
      cairo_close_path(cr);
      cairo_fill(cr);
      set_rgb(cr, burning ? Rgb{255, 150, 30} : Rgb{230, 230, 220});
      cairo_move_to(cr, 2, 8);
      cairo_line_to(cr, 16, 14);
      cairo_line_to(cr, 16, 18);
      cairo_line_to(cr, 2, 24);
      cairo_line_to(cr, 7, 16);
      cairo_close_path(cr);
      cairo_fill(cr);
      if (burning) {
        cairo_set_source_rgb(cr, 1, 0.6, 0.1);
        flame(cr, 44, 19, 14, 14);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 0.95, 0.5);
        flame(cr, 44, 18, 7, 8);
        cairo_fill(cr);
      }
    };
  };
  save_keyed(out, "Gfx/sip.bmp", 64, 32, G, true, arrow(false));
  save_keyed(out, "Gfx/sipo.bmp", 64, 32, G, true, arrow(true));
}

void logos(const Output& out) {
  // 1024 x 256 pictures shown at 10:3; drawn in an 853 x 256 space on black. The start screens
  // fade them in blended, with the alpha test off: a border of key colour would show as a
  // fringe of that colour under linear filtering. So the maker's and the title's pictures
  // (green key) have no border and no key pixel at all; the web logo, requested under the
  // black key, has its border in black, its own key, which fades out as the background does.
  auto save_logo = [&](const std::string& path, Rgb key, bool key_border, const Painter& paint) {
    // The canvas is filled black before painting, and the painter works in 853 x 256 units
    // stretched to 1024 wide, so x 426 is the centre.
    Canvas canvas(1024, 256);
    canvas.fill(Rgb{0, 0, 0});
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_scale(cr, 1024.0 / 853.0, 1);
    paint(cr, canvas);
    cairo_restore(cr);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 1024; ++x) {
        // border marks the outermost row and column on each side.
        const bool border = x == 0 || y == 0 || x == 1023 || y == 255;
        // Each colour is scaled by its pixel's alpha, so partly covered pixels darken toward the
        // black background: alpha 128 halves the brightness.
        Rgb p = shade(canvas.pixel(x, y), canvas.alpha(x, y) / 255.0);
        if (border && key_border) p = key;
        // Only green-keyed logos go through avoid_key; the black-keyed one keeps its colours as
        // painted.
        canvas.set_pixel(x, y, key == G ? avoid_key(p, G) : p);
      }
    out.write_bmp(canvas, path);
  };
  save_logo("Gfx/Log/Logo_Pelmont05.bmp", G, false, [](cairo_t* cr, Canvas&) { draw_maker_logo(cr, 426, 118, 150); });
  save_logo("Gfx/Log/Nap_Kastrun01.bmp", G, false, [](cairo_t* cr, Canvas&) {
    draw_castle(cr, 426, 120, 90, Rgb{60, 60, 72}, palette::GOLD_DARK, true);
    draw_title(cr, "Kastrun", 426, 200, 150);
    select_face(cr, Face::Serif, 22);
    cairo_set_source_rgb(cr, 0.85, 0.78, 0.6);
    draw_text_centred(cr, "Bitva o hrady", 426, 240);
  });
  save_logo(std::string("Gfx/") + WEB_ADDRESS + ".bmp", K, true, [](cairo_t* cr, Canvas&) {
    select_face(cr, Face::Serif, 30);
    cairo_set_source_rgb(cr, 0.8, 0.75, 0.6);
    draw_text_centred(cr, "Hru vydává herní portál", 426, 80);
    // The address in the largest size that leaves a margin on both sides.
    draw_title(cr, WEB_ADDRESS, 426, 160, fitting_size(cr, Face::SerifBold, WEB_ADDRESS, 72, 853 - 2 * 60));
    // An underline from x 160 to 692, centred on 426.
    cairo_set_source_rgb(cr, 0.6, 0.45, 0.2);
    cairo_rectangle(cr, 160, 190, 532, 4);
    cairo_fill(cr);
  });
}

void panels(const Output& out) {
  // Briefing panel, drawn glowing (0.3 dst + 1.4 src): dim colours so it does not burn out.
  save_solid(out, "Gfx/Uvod/TabulkaUvodKastrun02.bmp", 512, 512, G, [](cairo_t* cr, Canvas&) {
    // Maps a 400 x 300 design space onto 512 x 512, stretching 1.28 across and about 1.71 down;
    // the panels and the heading at y 30 are placed in those units.
    cairo_scale(cr, 512.0 / 400.0, 512.0 / 300.0);
    draw_panel(cr, 2, 2, 396, 296, Rgb{44, 32, 22}, Rgb{120, 90, 40}, 14);
    draw_panel(cr, 40, 40, 320, 200, Rgb{30, 22, 16}, Rgb{80, 60, 30}, 8);
    select_face(cr, Face::SerifBold, 18);
    cairo_set_source_rgb(cr, 0.6, 0.48, 0.22);
    draw_text_centred(cr, "Rozkazy krále", 200, 30);
  });
  save_solid(out, "Gfx/bg_info.bmp", 256, 128, G, [](cairo_t* cr, Canvas&) {
    draw_panel(cr, 1, 1, 254, 126, Rgb{32, 28, 40}, Rgb{140, 110, 50}, 10);
  });
  // The statistics screen prints its figures at x 20 from y 55 to the bonus line at 180, draws
  // the graph's frame 8 pixels inside (30, 200, 580, 240) and blinks its prompt at (200, 440)
  // (640 x 480 units): one panel round the figures, one round the graph and the prompt, with
  // thin borders that leave the figures' descenders and the graph's frame clear.
  auto stats = [](bool won) {
    return [won](cairo_t* cr, Canvas&) {
      full_screen_space(cr);
      // sx and sy are both 1.6, mapping the screen's 640 x 480 units into the 1024 x 768 space,
      // and border is 4.8. The first panel covers x 12 to 412, y 46 to 197 round the figures; the
      // second covers x 26 to 614, y 199 to 457, holding the graph and the prompt at y 440.
      const double sx = 1024.0 / 640, sy = 768.0 / 480, border = 3 * sx;
      paint_vertical_gradient(cr, 0, 0, 1024, 768, won ? Rgb{20, 28, 60} : Rgb{40, 12, 12}, Rgb{10, 8, 8});
      // Above the separator line that the screen draws over the whole width (y 150).
      draw_castle(cr, 800, 236, 130, Rgb{50, 50, 60}, won ? palette::BLUE : palette::RED, false);
      draw_panel(cr, 12 * sx, 46 * sy, 400 * sx, 151 * sy, Rgb{24, 20, 18}, Rgb{90, 70, 34}, 10, border);
      draw_panel(cr, 26 * sx, 199 * sy, 588 * sx, 258 * sy, Rgb{18, 16, 16}, Rgb{90, 70, 34}, 10, border);
      // The title at y 62 lies above the first panel, which starts at 46 × 1.6 = 73.6.
      draw_title(cr, won ? "Vítězství!" : "Porážka", 512, 62, 64);
    };
  };
  save_solid(out, "Gfx/Background/TPBvytezstvy.bmp", 1024, 1024, G, stats(true));
  save_solid(out, "Gfx/Background/TPBprohra.bmp", 1024, 1024, G, stats(false));
}

void captions(const Output& out) {
  auto caption = [](const std::string& text, Rgb c) {
    return [text, c](cairo_t* cr, Canvas&) {
      // The caption is laid out in 768 x 256 units and squeezed to 512 wide, so text centred at x
      // 384 lands in the middle; the glow behind the outlined letters uses the text colour at half
      // brightness.
      cairo_scale(cr, 512.0 / 768.0, 1);  // shown at 3:1
      draw_glow(cr, 384, 128, 300, shade(c, 0.5), 0.5);
      select_face(cr, Face::SerifBold, 120);
      draw_text_outlined(cr, text, 384, 170, 10, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0.15);
    };
  };
  save_solid(out, "Gfx/Napis/NapisVitezstvi.bmp", 512, 256, G, caption("VÍTĚZSTVÍ", Rgb{255, 214, 90}));
  save_solid(out, "Gfx/Napis/NapisProhra.bmp", 512, 256, G, caption("PROHRA", Rgb{255, 90, 70}));
}

// A fictional world, equirectangular: columns wrap around, so the noise is periodic in x.
void globe(const Output& out) {
  // Each pixel is coloured from noise whose x/128 and y/128 span 0 to 8 and 0 to 4, matching the 8
  // and 4 that follow. Below 0.52 is ocean, darker the lower n; 0.52 to 0.55 sand; 0.55 to 0.68
  // green lowland; above that rock shading to snow, full at 0.80.
  save_solid(out, "Gfx/Earth02.bmp", 1024, 512, G, [](cairo_t* cr, Canvas& c) {
    for (int y = 0; y < 512; ++y) {
      double lat = (y + 0.5) / 512.0 * M_PI;  // 0 at the top row
      for (int x = 0; x < 1024; ++x) {
        double n = fractal_noise(x / 128.0, y / 128.0, 8, 4, 77, 6);
        // cos(lat)^8 exceeds 0.5 when |cos lat| > 0.917, within about 0.41 radians of a pole, so
        // roughly the top and bottom 67 rows are ice whatever the noise.
        double polar = std::pow(std::cos(lat), 8);
        Rgb col;
        if (polar > 0.5)
          col = Rgb{230, 232, 236};
        else if (n < 0.52)
          col = mix(Rgb{18, 40, 92}, Rgb{40, 86, 150}, n / 0.52);
        else if (n < 0.55)
          col = Rgb{196, 176, 120};
        else if (n < 0.68)
          col = mix(Rgb{70, 110, 48}, Rgb{120, 130, 60}, (n - 0.55) / 0.13);
        else
          col = mix(Rgb{120, 100, 70}, Rgb{220, 214, 204}, std::min(1.0, (n - 0.68) / 0.12));
        c.set_pixel(x, y, col);
      }
    }
    // Gilded grid, as on an old globe.
    cairo_set_line_width(cr, 1.5);
    // The grid is stroked after the pixel loop so it lies over the terrain: 5 parallels every
    // 512/6 ≈ 85.3 rows and 12 meridians every 1024/12 ≈ 85.3 columns, all in one stroke.
    set_rgb(cr, palette::GOLD, 0.5);
    for (int i = 1; i < 6; ++i) {
      cairo_move_to(cr, 0, i * 512.0 / 6);
      cairo_line_to(cr, 1024, i * 512.0 / 6);
    }
    for (int i = 0; i < 12; ++i) {
      // The 0.75 shift, half the 1.5 line width, keeps the meridian at x 0 wholly inside the
      // picture instead of half cut off.
      cairo_move_to(cr, i * 1024.0 / 12 + 0.75, 0);
      cairo_line_to(cr, i * 1024.0 / 12 + 0.75, 512);
    }
    cairo_stroke(cr);
  });
}

void cursor(const Output& out) {
  save_keyed(out, "Gfx/curzor.bmp", 32, 32, G, true, [](cairo_t* cr, Canvas&) {
    // A steel arrow head with a gold rim, hot spot at the top left.
    cairo_move_to(cr, 2, 2);
    // The path runs from the tip at (2, 2) round the head and tail; it is filled in gold and the
    // same path, kept by fill_preserve, outlined 1 pixel wide in dark gold.
    cairo_line_to(cr, 22, 12);
    cairo_line_to(cr, 14, 15);
    cairo_line_to(cr, 26, 27);
    cairo_line_to(cr, 22, 29);
    cairo_line_to(cr, 11, 18);
    cairo_line_to(cr, 8, 26);
    cairo_close_path(cr);
    set_rgb(cr, palette::GOLD);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    set_rgb(cr, palette::GOLD_DARK);
    cairo_stroke(cr);
  });
}

void swords(const Output& out) {
  // Two swords crossed at ±45° about the centre (64, 64). Each is drawn pointing up in local
  // units: blade from y 30 to the tip at -54, crossguard 30 to 36, grip 36 to 50, pommel at 53;
  // save/restore drops each rotation.
  save_keyed(out, "Gfx/Kastrun_Mece01.bmp", 128, 128, K, true, [](cairo_t* cr, Canvas&) {
    for (int s = -1; s <= 1; s += 2) {
      cairo_save(cr);
      cairo_translate(cr, 64, 64);
      cairo_rotate(cr, s * M_PI / 4);
      set_rgb(cr, palette::STEEL);
      cairo_move_to(cr, -5, 30);
      cairo_line_to(cr, -5, -44);
      cairo_line_to(cr, 0, -54);
      cairo_line_to(cr, 5, -44);
      cairo_line_to(cr, 5, 30);
      cairo_close_path(cr);
      cairo_fill(cr);
      set_rgb(cr, palette::GOLD);
      cairo_rectangle(cr, -16, 30, 32, 6);
      cairo_fill(cr);
      set_rgb(cr, palette::WOOD);
      cairo_rectangle(cr, -3.5, 36, 7, 14);
      cairo_fill(cr);
      set_rgb(cr, palette::GOLD);
      cairo_arc(cr, 0, 53, 5, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  });
}

void credits(const Context& context) {
  // The credits text is read once, before save_keyed, and the painter captures it by reference.
  std::string text = read_source(context.data_dir + "/texts/credits.txt");
  save_keyed(context.out, "Gfx/credits.bmp", 512, 1024, G, true, [&](cairo_t* cr, Canvas&) {
    // Shown in the middle third of the window: about 341 x 768 pixels, so 512 x 1152 here.
    cairo_scale(cr, 1, 1024.0 / 1152.0);
    draw_panel(cr, 12, 12, 488, 1128, Rgb{200, 176, 128}, Rgb{110, 74, 34}, 24);
    draw_title(cr, "Kastrun", 256, 120, 84);
    select_face(cr, Face::SerifBold, 26);
    double y = 200;
    std::istringstream lines(text);
    std::string line;
    // An empty line adds 18 units of space; a line starting with '*' is a heading, printed without
    // the star in bold 28 dark red with a 40-unit advance; other lines use 25 with 34. A heading
    // and two names starting at y 200 print at 200, 240 and 274, leaving y at 308.
    while (std::getline(lines, line)) {
      if (line.empty()) {
        y += 18;
        continue;
      }
      bool heading = line[0] == '*';
      select_face(cr, heading ? Face::SerifBold : Face::Serif, heading ? 28 : 25);
      if (heading)
        cairo_set_source_rgb(cr, 0.45, 0.16, 0.08), line = line.substr(1);
      else
        cairo_set_source_rgb(cr, 0.16, 0.1, 0.05);
      draw_text_centred(cr, line, 256, y);
      y += heading ? 40 : 34;
    }
  });
}

}  // namespace

// Writes every texture in turn; each step writes its own files through out and shares no other
// state. credits gets the whole context because it reads from data_dir, and write_help_pages
// receives it too.
void generate_textures(const Context& context) {
  const Output& out = context.out;
  load_picture(out);
  stones(out);
  event_icons(out);
  particles(out);
  weather(out);
  liquids(out);
  missiles(out);
  logos(out);
  panels(out);
  captions(out);
  globe(out);
  cursor(out);
  swords(out);
  credits(context);
  write_help_pages(context);
}

}  // namespace assetgen
