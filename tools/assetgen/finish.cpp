/*
 * Turns a drawn canvas into final texture pixels in one of two ways: opaque, which flattens
 * coverage onto black, or keyed, which thresholds coverage against a colour key and can add an
 * outline. Both ways pass every kept colour through avoid_key, so a drawn pixel can never equal
 * the key.
 */
#include "tools/assetgen/finish.h"

#include <cstddef>
#include <vector>

namespace assetgen {

Rgb avoid_key(Rgb c, Rgb key) {
  if (c != key) return c;
  // Only green moves, one step toward the middle, so it never wraps: 200 becomes 199 and 0 becomes
  // 1.
  c.g = c.g > 127 ? c.g - 1 : c.g + 1;
  return c;
}

void finish_opaque(Canvas& canvas, Rgb avoid) {
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      // Premultiplied colour over black is the colour seen on screen.
      Rgb c = shade(canvas.pixel(x, y), canvas.alpha(x, y) / 255.0);
      canvas.set_pixel(x, y, avoid_key(c, avoid));
    }
}

void finish_keyed(Canvas& canvas, Rgb key, bool outline, Rgb outline_colour) {
  const int w = canvas.width(), h = canvas.height();
  // Coverage goes into a separate mask first, so the second pass tests neighbours against the mask
  // and not against pixels it has already rewritten; border pixels are never solid.
  std::vector<char> solid(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      solid[y * w + x] = !border && canvas.alpha(x, y) >= 128;
    }
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && solid[y * w + x]; };
  outline_colour = avoid_key(outline_colour, key);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (solid[y * w + x]) {
        canvas.set_pixel(x, y, avoid_key(canvas.pixel(x, y), key));
      } else if (outline && !border && (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1))) {
        canvas.set_pixel(x, y, outline_colour);
      } else {
        canvas.set_pixel(x, y, key);
      }
    }
}

}  // namespace assetgen
