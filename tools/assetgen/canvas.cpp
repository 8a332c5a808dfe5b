/*
 * Wraps a cairo ARGB32 image surface and its context, converting between cairo's premultiplied
 * pixels and straight colour for single-pixel reads and writes, plus colour helpers.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>

namespace assetgen {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
}

Canvas::~Canvas() {
  // The context is destroyed before the surface it draws on.
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

uint32_t* Canvas::row(int y) const {
  // Flushing first lands pending cairo drawing in memory. Rows are stride bytes apart, which can
  // exceed width * 4.
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  return reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(surface_));
}

int Canvas::alpha(int x, int y) const { return (row(y)[x] >> 24) & 0xff; }

Rgb Canvas::pixel(int x, int y) const {
  uint32_t p = row(y)[x];
  int a = (p >> 24) & 0xff;
  if (a == 0) return Rgb{};
  // Undoes premultiplication with rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 =
  // 128. Alpha 0 reads as black.
  auto un = [a](int v) { return static_cast<uint8_t>(std::min(255, (v * 255 + a / 2) / a)); };
  return Rgb{un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff)};
}

void Canvas::set_pixel(int x, int y, Rgb c, int a) {
  auto pre = [a](int v) { return static_cast<uint32_t>((v * a + 127) / 255); };
  row(y)[x] = (static_cast<uint32_t>(a) << 24) | (pre(c.r) << 16) | (pre(c.g) << 8) | pre(c.b);
  // Tells cairo the memory changed outside it before it draws again.
  cairo_surface_mark_dirty(surface_);
}

void Canvas::fill(Rgb c) {
  cairo_save(cr_);
  // SOURCE replaces every pixel, alpha included, instead of blending over it.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  set_rgb(cr_, c);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void set_rgb(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

Rgb mix(Rgb a, Rgb b, double t) {
  auto m = [t](int x, int y) { return static_cast<uint8_t>(std::clamp(x + (y - x) * t + 0.5, 0.0, 255.0)); };
  return Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb shade(Rgb c, double f) {
  auto s = [f](int v) { return static_cast<uint8_t>(std::clamp(v * f + 0.5, 0.0, 255.0)); };
  return Rgb{s(c.r), s(c.g), s(c.b)};
}

}  // namespace assetgen
