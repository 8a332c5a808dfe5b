// A derivative of a TrueType font whose glyphs are drawn smaller in their em: the game's font
// renders a size in points at 92 dpi but puts lines that many pixels apart, so the glyphs
// (from the accents over capitals down to the descenders) must fit into the em's 72/92.
#pragma once
#include <string>

namespace assetgen {

// The names a derivative goes by (the licence of the Vera-based fonts asks for new names).
struct FontNames {
  std::string family;      // name ids 1 and 16
  std::string full;        // id 4
  std::string postscript;  // id 6
  std::string unique;      // id 3
};

// The font file with a larger em (units per em), so every outline, advance and line metric
// shrinks by old / new at any size, and with the names replaced; the other tables, the hinting
// among them, stay as they are (they are given in font units and shrink with the outlines).
// Deterministic: no time stamp changes. Throws on a file that is no TrueType font.
std::string enlarge_em(const std::string& ttf, int units_per_em, const FontNames& names);

}  // namespace assetgen
