// Where the generator writes: the Data folder and, optionally, PNG previews of every picture.
#pragma once
#include <string>

#include "tools/assetgen/canvas.h"

namespace assetgen {

class Output {
 public:
  Output(std::string data_root, std::string preview_root);

  // Full path of a file under the Data folder; creates its parent folders.
  std::string path(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  void write_text(const std::string& relative, const std::string& bytes) const;
  void copy_file(const std::string& from, const std::string& relative) const;

  // Writes the canvas as a 24-bit uncompressed BMP (row 0 of the file is the bottom of the
  // picture); alpha is ignored, so callers finish the picture first.
  void write_bmp(Canvas& canvas, const std::string& relative) const;
  void write_preview(Canvas& canvas, const std::string& relative) const;

 private:
  std::string data_root_;
  std::string preview_root_;
};

void make_parent_dirs(const std::string& file);

}  // namespace assetgen
