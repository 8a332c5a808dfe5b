// Draw-and-save helpers: one call makes a canvas, lets a function draw on it, finishes the
// pixels for the way the game draws the picture and writes it as BMP.
#pragma once
#include <functional>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/output.h"

namespace assetgen {

using Painter = std::function<void(cairo_t*, Canvas&)>;

// Opaque or additive picture on a black start; no pixel equals `avoid`.
void save_solid(const Output& out, const std::string& path, int w, int h, Rgb avoid, const Painter& paint);

// Silhouette on a transparent start, thresholded against `key`.
void save_keyed(const Output& out, const std::string& path, int w, int h, Rgb key, bool outline, const Painter& paint);

}  // namespace assetgen
