/*
 * Roots every generated file at the Data folder: path() joins a relative name to it and creates
 * the parent folders, so each writer can open its file at once. write_bmp copies a finished canvas
 * into a 24-bit FreeImage bitmap and saves it as BMP. When a preview folder was given, it then
 * writes the same picture as PNG under the same relative name.
 */
#include "tools/assetgen/output.h"

#include <FreeImage.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace fs = std::filesystem;

void make_parent_dirs(const std::string& file) {
  fs::path parent = fs::path(file).parent_path();
  if (!parent.empty()) fs::create_directories(parent);
}

Output::Output(std::string data_root, std::string preview_root)
    : data_root_(std::move(data_root)), preview_root_(std::move(preview_root)) {}

std::string Output::path(const std::string& relative) const {
  std::string full = data_root_ + "/" + relative;
  make_parent_dirs(full);
  return full;
}

bool Output::exists(const std::string& relative) const { return fs::exists(data_root_ + "/" + relative); }

void Output::write_text(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(path(relative), std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + relative);
}

void Output::copy_file(const std::string& from, const std::string& relative) const {
  fs::copy_file(from, path(relative), fs::copy_options::overwrite_existing);
}

void Output::write_bmp(Canvas& canvas, const std::string& relative) const {
  const int w = canvas.width(), h = canvas.height();
  FIBITMAP* bmp = FreeImage_Allocate(w, h, 24, 0, 0, 0);
  // Bytes per pixel, 3 for a 24-bit line; the FI_RGBA offsets give the channel order FreeImage
  // uses on this platform.
  const int step = FreeImage_GetLine(bmp) / w;
  for (int y = 0; y < h; ++y) {
    BYTE* line = FreeImage_GetScanLine(bmp, h - 1 - y);  // scanline 0 is the bottom row
    for (int x = 0; x < w; ++x) {
      Rgb c = canvas.pixel(x, y);
      line[x * step + FI_RGBA_BLUE] = c.b;
      line[x * step + FI_RGBA_GREEN] = c.g;
      line[x * step + FI_RGBA_RED] = c.r;
    }
  }
  bool ok = FreeImage_Save(FIF_BMP, bmp, path(relative).c_str(), BMP_DEFAULT);
  // The bitmap is freed before a failed save throws.
  FreeImage_Unload(bmp);
  if (!ok) throw std::runtime_error("cannot write " + relative);
  write_preview(canvas, relative);
}

void Output::write_preview(Canvas& canvas, const std::string& relative) const {
  if (preview_root_.empty()) return;
  std::string name = preview_root_ + "/" + relative;
  // Only the extension changes: Gfx/Menu/a.bmp becomes <preview>/Gfx/Menu/a.png.
  name = name.substr(0, name.find_last_of('.')) + ".png";
  make_parent_dirs(name);
  cairo_surface_write_to_png(canvas.surface(), name.c_str());
}

}  // namespace assetgen
