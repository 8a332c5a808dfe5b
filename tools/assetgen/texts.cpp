// Mission texts (UTF-8 in data/, CP1250 in Data/), default progress files and the font.
#include <iconv.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/assetgen/font_derivative.h"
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

// The game's font prints a size in points at 92 dpi, lines that many pixels apart: DejaVu Sans
// Bold with an em of 3100 units in place of 2048 fits every letter of the texts, from the
// accents over capitals down to the descenders, into one line at each size from 8 to 24.
constexpr int FONT_UNITS_PER_EM = 3100;
const char* const FONT_SOURCE = "DejaVuSans-Bold.ttf";

void write_font(const Context& context) {
  const FontNames names{"Kastrun Sans", "Kastrun Sans Bold", "KastrunSans-Bold",
                        "Kastrun Sans Bold: DejaVu Sans Bold drawn smaller in its em"};
  std::string source = read_source(std::string(DEJAVU_DIR) + "/" + FONT_SOURCE);
  context.out.write_text("Fonts/font1.ttf", enlarge_em(source, FONT_UNITS_PER_EM, names));
  context.out.write_text(
      "Fonts/font1-LICENSE.txt",
      "font1.ttf is Kastrun Sans Bold, a derivative of DejaVu Sans Bold (Debian package\n"
      "fonts-dejavu-core): the same glyphs drawn smaller in their em (" +
          std::to_string(FONT_UNITS_PER_EM) +
          " units per em in\nplace of 2048), renamed as the licence below asks of modified fonts.\n\n" +
          read_source("/usr/share/doc/fonts-dejavu-core/copyright"));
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
  write_font(context);
  context.out.path("Log/x");  // makes Data/Log
}

}  // namespace assetgen
