/*
 * Both helpers run one pipeline: canvas, painter, finish, BMP. save_solid starts from black;
 * save_keyed keeps the canvas's initial pixels for the keyed finish to threshold.
 */
#include "tools/assetgen/picture.h"

#include "tools/assetgen/finish.h"

namespace assetgen {

void save_solid(const Output& out, const std::string& path, int w, int h, Rgb avoid, const Painter& paint) {
  Canvas canvas(w, h);
  canvas.fill(Rgb{0, 0, 0});
  paint(canvas.cr(), canvas);
  finish_opaque(canvas, avoid);
  out.write_bmp(canvas, path);
}

void save_keyed(const Output& out, const std::string& path, int w, int h, Rgb key, bool outline, const Painter& paint) {
  Canvas canvas(w, h);
  paint(canvas.cr(), canvas);
  finish_keyed(canvas, key, outline);
  out.write_bmp(canvas, path);
}

}  // namespace assetgen
