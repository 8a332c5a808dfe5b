/*
 * Captures X windows, or reads image files, as 8-bit RGB pictures: an ImageMagick tool writes a
 * binary PPM file, which read_ppm parses back. Any non-zero exit status or unexpected header gives
 * an empty picture.
 */
#include "tests/support/x_driver.h"

#include <cstdio>

namespace test_support {

ChildResult xdotool(const std::vector<std::string>& args) { return run_child("/usr/bin/xdotool", args, "", {}, 20); }

Rgb WindowPicture::at(int x, int y) const {
  // Pixels are 3 bytes each, row-major from the top. For width 4, pixel (1, 2) starts at byte (2 *
  // 4 + 1) * 3 = 27. x and y must lie inside the picture.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
          static_cast<unsigned char>(rgb[i + 2])};
}

namespace {

// An 8-bit binary PPM file; empty when the tool that wrote it failed.
WindowPicture read_ppm(const ChildResult& r, const std::string& file) {
  WindowPicture picture;
  const std::string data = read_file(file);
  char magic[3] = {};
  int max_value = 0;
  int header = 0;
  if (r.exit_status != 0 ||
      std::sscanf(data.c_str(), "%2s %d %d %d%n", magic, &picture.width, &picture.height, &max_value, &header) != 4 ||
      std::string(magic) != "P6" || max_value != 255)
    return {};
  // %n recorded the offset just past the max value; the +1 skips the single whitespace byte that
  // ends a PPM header.
  picture.rgb = data.substr(static_cast<std::size_t>(header) + 1);
  if (picture.rgb.size() < static_cast<std::size_t>(picture.width) * picture.height * 3) return {};
  return picture;
}

}  // namespace

WindowPicture take_window_picture(const std::string& window, const std::string& file) {
  return read_ppm(run_child("/usr/bin/import", {"-window", window, "-depth", "8", file}, "", {}, 20), file);
}

WindowPicture read_picture(const std::string& picture, const std::string& file) {
  return read_ppm(run_child("/usr/bin/convert", {picture, "-depth", "8", "ppm:" + file}, "", {}, 20), file);
}

}  // namespace test_support
