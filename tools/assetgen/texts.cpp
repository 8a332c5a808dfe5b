// Mission texts (UTF-8 in data/, CP1250 in Data/), default progress files and the font.
#include <iconv.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/assetgen/parts.h"
#include "tools/assetgen/text_painter.h"

namespace assetgen {

namespace {

std::string utf8_to_cp1250(const std::string& utf8) {
  iconv_t cd = iconv_open("CP1250", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert to CP1250");
  std::string out(utf8.size(), '\0');
  char* in_ptr = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* out_ptr = out.data();
  size_t out_left = out.size();
  size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) throw std::runtime_error("text has a character outside CP1250");
  out.resize(out.size() - out_left);
  return out;
}

std::string without_comments(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line))
    if (line.empty() || line[0] != '#') out << line << "\r\n";
  return out.str();
}

// The player's progress is never overwritten once it exists.
void copy_default(const Context& context, const std::string& name) {
  if (!context.out.exists(name)) context.out.write_text(name, read_source(context.data_dir + "/" + name));
}

}  // namespace

void generate_texts(const Context& context) {
  std::string briefings = without_comments(read_source(context.data_dir + "/texts/briefings.txt"));
  context.out.write_text("text.txt", utf8_to_cp1250(briefings));
  copy_default(context, "data1.txt");
  copy_default(context, "data2.txt");
  context.out.copy_file(std::string(DEJAVU_DIR) + "/DejaVuSansCondensed-Bold.ttf", "Fonts/font1.ttf");
  context.out.copy_file("/usr/share/doc/fonts-dejavu-core/copyright", "Fonts/font1-LICENSE.txt");
  context.out.path("Log/x");  // makes Data/Log
}

}  // namespace assetgen
