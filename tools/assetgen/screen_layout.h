// The layout table of the GUI screens (data/menu/layout.txt) and the scripts written from it.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

struct LayoutRow {
  std::string script;  // "menu", "menu_hra", ... (file Data/Menu/<script>.men)
  std::string type;    // IMAGE, BUTTON, CHECKBOX, RADIOBUTTON, SLIDER or CAPTION (baked text)
  std::string id;
  double x, y, w, h;
  std::string look;
  std::string caption;  // UTF-8; "-" for none
};

std::vector<LayoutRow> parse_layout(const std::string& text);

// Picture files (relative to the working folder, as the script names them) of one control.
std::vector<std::string> control_pictures(const LayoutRow& row);

// The text of one screen script in the GUI editor format.
std::string write_script(const std::vector<LayoutRow>& rows, const std::string& script);

}  // namespace assetgen
