/*
 * Reads the layout table into rows and turns the rows of one script into a GUI editor script.
 * parse_layout yields the rows. control_pictures names each control's picture files, and
 * write_script lists them as image1, image2 and so on under each object, so the files
 * generate_screens writes match the names in the script.
 */
#include "tools/assetgen/screen_layout.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace assetgen {

std::vector<LayoutRow> parse_layout(const std::string& text) {
  std::vector<LayoutRow> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    LayoutRow r;
    // A line needs eight whitespace-separated fields before the caption; a shorter or non-numeric
    // line is skipped without error.
    if (!(in >> r.script >> r.type >> r.id >> r.x >> r.y >> r.w >> r.h >> r.look)) continue;
    std::getline(in, r.caption);
    r.caption.erase(0, r.caption.find_first_not_of(" \t"));
    // Trims spaces, tabs and a trailing \r; an all-blank remainder becomes empty.
    r.caption.erase(r.caption.find_last_not_of(" \t\r") + 1);
    rows.push_back(r);
  }
  return rows;
}

namespace {

// Field of a colon-separated look, counting from 0; a missing field gives an empty string, e.g.
// field 3 of "a:b".
std::string after(const std::string& look, size_t field) {
  std::vector<std::string> parts;
  std::istringstream in(look);
  std::string part;
  while (std::getline(in, part, ':')) parts.push_back(part);
  return field < parts.size() ? parts[field] : std::string();
}

std::string number(double v) {
  char buf[32];
  // %g gives the shortest form up to six significant digits: 12.0 prints as 12, 12.5 as 12.5.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::vector<std::string> control_pictures(const LayoutRow& r) {
  const std::string dir = "Data/Gfx/Menu/";
  const std::string base = dir + r.script + "_" + r.id;
  if (r.type == "IMAGE") return {dir + r.script + "_pozadi.bmp"};
  if (r.type == "BUTTON") return {base + "_1.bmp", base + "_2.bmp", base + "_3.bmp"};
  if (r.type == "CHECKBOX") return {dir + "zaskrtavatko_0.bmp", dir + "zaskrtavatko_1.bmp"};
  if (r.type == "RADIOBUTTON") return {dir + "prepinac_0.bmp", dir + "prepinac_1.bmp"};
  if (r.type == "SLIDER") return {dir + "posuvnik_drazka.bmp", dir + "posuvnik_jezdec.bmp"};
  return {};
}

// Keys in the order in which the loader completes each type: `color` last (and a radio
// button's `group` after it), slider values before `color`.
std::string write_script(const std::vector<LayoutRow>& rows, const std::string& script) {
  std::ostringstream s;
  s << "begin GUI_editor 1.0\n";
  for (const LayoutRow& r : rows) {
    // Captions are baked into the background picture, so they get no object.
    if (r.script != script || r.type == "CAPTION") continue;
    std::vector<std::string> pictures = control_pictures(r);
    s << "object " << r.type << "\n";
    s << "  name " << r.id << "\n";
    s << "  rect " << number(r.x) << " " << number(r.y) << " " << number(r.w) << " " << number(r.h) << "\n";
    for (size_t i = 0; i < pictures.size(); ++i) s << "  image" << i + 1 << " " << pictures[i] << "\n";
    if (r.type == "SLIDER") {
      s << "  max_arr " << after(r.look, 1) << "\n";
      s << "  hod_arr " << after(r.look, 2) << "\n";
      s << "  akt_arr " << after(r.look, 3) << "\n";
    }
    s << "  color 255 255 255\n";
    if (r.type == "RADIOBUTTON") s << "  group " << after(r.look, 1) << "\n";
  }
  s << "end.\n";
  return s.str();
}

}  // namespace assetgen
