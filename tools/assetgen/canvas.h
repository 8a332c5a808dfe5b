// A drawing surface for the generator: a cairo ARGB32 image with pixel access.
#pragma once
#include <cairo.h>
#include <cstdint>

namespace assetgen {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

constexpr Rgb KEY_GREEN{0, 255, 0};
constexpr Rgb KEY_BLACK{0, 0, 0};
constexpr Rgb KEY_MAGENTA{255, 0, 255};

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() { return cr_; }
  cairo_surface_t* surface() { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Straight (not premultiplied) colour and alpha of a pixel; row 0 is the top.
  Rgb pixel(int x, int y) const;
  int alpha(int x, int y) const;
  void set_pixel(int x, int y, Rgb c, int a = 255);
  void fill(Rgb c);

 private:
  uint32_t* row(int y) const;
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Fills the current path (or strokes it) with a colour given as 0-255 components.
void set_rgb(cairo_t* cr, Rgb c, double alpha = 1.0);
Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double factor);

}  // namespace assetgen
