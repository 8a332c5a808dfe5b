// Data/Menu scripts and the pictures they name (Data/Gfx/Menu), from data/menu/layout.txt.
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "tools/assetgen/art.h"
#include "tools/assetgen/figure.h"
#include "tools/assetgen/finish.h"
#include "tools/assetgen/parts.h"
#include "tools/assetgen/picture.h"
#include "tools/assetgen/screen_layout.h"
#include "tools/assetgen/text_painter.h"

namespace assetgen {

namespace {

// Script coordinates span 640 x 480, and both axes scale by the same 1.6, which is why vertical
// sizes below use the literal 1.6.
constexpr double SCREEN_SCALE = 1024.0 / 640.0;  // script units to pixels at 1024 x 768

// Smallest power of two not below v, never under 32: 20 gives 32, 192 gives 256, and 256 stays 256
// because the loop stops on equality.
int power_of_two_above(double v) {
  int p = 32;
  while (p < v) p *= 2;
  return p;
}

// Every path from control_pictures begins "Data/", and Output roots its paths at the Data folder,
// so the first five characters are cut; a shorter string would make substr throw.
std::string data_relative(const std::string& script_path) { return script_path.substr(5); }  // drop "Data/"

// States: 0 normal, 1 hover, 2 pressed.
void plaque(cairo_t* cr, double w, double h, int state) {
  // Hover is lighter, with a bright border and a glow. Pressed is darker, and its panel's top
  // moves down one pixel so the plaque looks pushed in. The corner radius is 22% of the shorter
  // side.
  Rgb fill = state == 1 ? Rgb{120, 78, 40} : state == 2 ? Rgb{60, 38, 20} : Rgb{92, 58, 30};
  Rgb border = state == 1 ? Rgb{255, 214, 110} : palette::GOLD_DARK;
  draw_panel(cr, 1, 1 + (state == 2 ? 1 : 0), w - 2, h - 2 - (state == 2 ? 1 : 0), fill, border, std::min(w, h) * 0.22);
  if (state == 1) draw_glow(cr, w / 2, h / 2, w * 0.5, Rgb{255, 200, 120}, 0.25);
}

void button_picture(const Output& out, const LayoutRow& r, const std::string& path, int state) {
  // The plaque is designed at its on-screen pixel size, then the cairo scale stretches it onto the
  // power-of-two canvas: a 120 x 30 button is 192 x 48 px, drawn into 256 x 64.
  double dw = r.w * SCREEN_SCALE, dh = r.h * SCREEN_SCALE;
  int cw = power_of_two_above(dw), ch = power_of_two_above(dh);
  save_keyed(out, path, cw, ch, KEY_GREEN, false, [&](cairo_t* cr, Canvas&) {
    cairo_scale(cr, cw / dw, ch / dh);
    plaque(cr, dw, dh, state);
    double size = std::min(dh * 0.5, 26.0);
    select_face(cr, Face::SerifBold, size);
    while (text_width(cr, r.caption) > dw * 0.86 && size > 8) select_face(cr, Face::SerifBold, size -= 1);
    Rgb c = state == 1 ? Rgb{255, 244, 200} : state == 2 ? Rgb{200, 170, 110} : Rgb{240, 220, 170};
    // The pressed text moves 1.5 px down and right along with the plaque; a baseline at half the
    // height plus 0.36 of the size puts the letters roughly in the middle.
    double shift = state == 2 ? 1.5 : 0;
    draw_text_outlined(cr, r.caption, dw / 2 + shift, dh / 2 + size * 0.36 + shift, size * 0.16, c.r / 255.0,
                       c.g / 255.0, c.b / 255.0);
  });
}

// Centres the glyph's ink box, not its advance, on (cx, cy) using the measured bearings; the dark
// stroke keeps the path, so the coloured fill then covers its inner half and leaves an outline.
void glyph(cairo_t* cr, const std::string& utf8, double cx, double cy, double size, Rgb c) {
  select_face(cr, Face::SansBold, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
  cairo_text_path(cr, utf8.c_str());
  cairo_set_line_width(cr, size * 0.08);
  cairo_set_source_rgb(cr, 0.1, 0.07, 0.04);
  cairo_stroke_preserve(cr);
  set_rgb(cr, c);
  cairo_fill(cr);
}

void unit_icon(cairo_t* cr, double w, double h, const FigureStyle& style, bool catapult) {
  cairo_save(cr);
  // Fits the 128-unit figure drawing to 86% of the height, centred horizontally and 7% below the
  // top; save and restore keep this transform out of later drawing.
  double s = h * 0.86 / 128.0;
  cairo_translate(cr, w / 2 - 64 * s, h * 0.07);
  cairo_scale(cr, s, s);
  if (catapult)
    draw_catapult(cr, palette::BLUE, Action::Walk, 0, 8);
  else
    draw_figure(cr, style, Action::Walk, 1, ActionTiming{8, 4, 6});
  cairo_restore(cr);
}

// Builds a blue-team figure: armour turns the legs steel and the trim blue, and a robe then
// overrides the trim with pale blue because it is set last.
FigureStyle icon_style(Headgear head, Weapon weapon, ShieldKind shield, bool robe, bool armour) {
  FigureStyle s;
  s.skin = palette::SKIN, s.tunic = palette::BLUE, s.legs = armour ? palette::STEEL : Rgb{92, 70, 52};
  s.boots = palette::WOOD_DARK, s.trim = armour ? palette::BLUE : palette::BLUE_LIGHT;
  s.head = head, s.weapon = weapon, s.shield = shield, s.robe = robe, s.armour = armour;
  s.size = 1.25;
  if (robe) s.trim = Rgb{150, 220, 255};
  return s;
}

void pictogram(cairo_t* cr, const std::string& name, double w, double h) {
  // A name not listed here draws nothing, leaving only the button's panel; g, the usual glyph
  // size, is 62% of the height.
  double cx = w / 2, cy = h / 2, g = h * 0.62;
  if (name == "mine")
    glyph(cr, "⚒", cx, cy, g, palette::GOLD);
  else if (name == "quarry") {
    for (int i = 0; i < 3; ++i) {
      // Three stones: i 0 and 1 sit side by side on the bottom row, and i 2 is shifted right by
      // 0.15 of the height and raised, making a small pile.
      double x = cx - h * 0.32 + (i % 2) * h * 0.3 + (i / 2) * h * 0.15, y = cy + h * 0.05 - (i / 2) * h * 0.26;
      draw_panel(cr, x, y, h * 0.32, h * 0.22, palette::STONE, palette::STONE_DARK, 2);
    }
  } else if (name == "temple") {
    set_rgb(cr, Rgb{230, 220, 200});
    cairo_move_to(cr, cx - h * 0.36, cy - h * 0.12);
    cairo_line_to(cr, cx, cy - h * 0.36);
    cairo_line_to(cr, cx + h * 0.36, cy - h * 0.12);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Four columns under the pediment plus a base step, all filled by the one cairo_fill after
    // them.
    for (int i = 0; i < 4; ++i) cairo_rectangle(cr, cx - h * 0.3 + i * h * 0.18, cy - h * 0.08, h * 0.08, h * 0.34);
    cairo_rectangle(cr, cx - h * 0.38, cy + h * 0.26, h * 0.76, h * 0.08);
    cairo_fill(cr);
  } else if (name == "science")
    glyph(cr, "⚗", cx, cy, g, Rgb{150, 220, 255});
  else if (name == "wall") {
    draw_castle(cr, cx, cy + h * 0.34, h * 0.6, palette::STONE, palette::BLUE, true);
  } else if (name == "smithy") {
    set_rgb(cr, Rgb{90, 90, 100});
    cairo_move_to(cr, cx - h * 0.38, cy - h * 0.1);
    cairo_line_to(cr, cx + h * 0.38, cy - h * 0.1);
    cairo_line_to(cr, cx + h * 0.2, cy + h * 0.06);
    cairo_line_to(cr, cx + h * 0.12, cy + h * 0.06);
    cairo_line_to(cr, cx + h * 0.2, cy + h * 0.3);
    cairo_line_to(cr, cx - h * 0.2, cy + h * 0.3);
    cairo_line_to(cr, cx - h * 0.12, cy + h * 0.06);
    cairo_line_to(cr, cx - h * 0.3, cy + h * 0.02);
    cairo_close_path(cr);
    cairo_fill(cr);
    glyph(cr, "⚒", cx + h * 0.1, cy - h * 0.26, h * 0.36, Rgb{255, 160, 60});
  } else if (name == "armoury")
    glyph(cr, "⚔", cx, cy, g, palette::STEEL);
  else if (name == "range")
    glyph(cr, "◎", cx, cy, g, Rgb{240, 90, 70});
  else if (name == "workshop")
    glyph(cr, "⚙", cx, cy, g, Rgb{200, 160, 100});
  else if (name == "light")
    unit_icon(cr, w, h, icon_style(Headgear::Cap, Weapon::Sword, ShieldKind::Round, false, false), false);
  else if (name == "heavy")
    unit_icon(cr, w, h, icon_style(Headgear::GreatHelm, Weapon::Sword, ShieldKind::Kite, false, true), false);
  else if (name == "archer")
    unit_icon(cr, w, h, icon_style(Headgear::Hood, Weapon::Bow, ShieldKind::None, false, false), false);
  else if (name == "catapult")
    unit_icon(cr, w, h, FigureStyle{}, true);
  else if (name == "mage")
    unit_icon(cr, w, h, icon_style(Headgear::WizardHat, Weapon::Staff, ShieldKind::None, true, false), false);
  else if (name == "resources")
    glyph(cr, "★", cx, cy, g, palette::GOLD);
  else if (name == "fireball")
    glyph(cr, "☄", cx, cy, g, Rgb{255, 130, 30});
  else if (name == "drain")
    glyph(cr, "☯", cx, cy, g, Rgb{150, 255, 200});
  else if (name == "slow") {
    set_rgb(cr, Rgb{150, 190, 255});
    cairo_move_to(cr, cx - h * 0.22, cy - h * 0.32);
    cairo_line_to(cr, cx + h * 0.22, cy - h * 0.32);
    cairo_line_to(cr, cx - h * 0.22, cy + h * 0.32);
    cairo_line_to(cr, cx + h * 0.22, cy + h * 0.32);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (name == "strength")
    glyph(cr, "⚡", cx, cy, g, Rgb{255, 80, 60});
  else if (name == "forget")
    glyph(cr, "?", cx, cy, g, Rgb{220, 170, 255});
  else if (name == "protection") {
    draw_glow(cr, cx, cy, h * 0.45, Rgb{255, 230, 150}, 0.7);
    glyph(cr, "✝", cx, cy, g, Rgb{255, 240, 180});
  } else if (name == "summon") {
    FigureStyle t;
    t.skin = Rgb{104, 128, 92}, t.tunic = Rgb{110, 84, 56}, t.legs = Rgb{96, 118, 84}, t.boots = Rgb{80, 100, 70};
    t.head = Headgear::Bald, t.weapon = Weapon::Club, t.size = 1.3, t.bulk = 1.9;
    unit_icon(cr, w, h, t, false);
  } else if (name == "market_stone" || name == "market_mana") {
    // The balance is raised and drawn smaller to leave room for the resource's name at 90% of the
    // height.
    glyph(cr, "⚖", cx, cy - h * 0.08, h * 0.5, palette::GOLD);
    select_face(cr, Face::SansBold, h * 0.22);
    set_rgb(cr, name == "market_stone" ? Rgb{210, 205, 195} : Rgb{130, 180, 255});
    draw_text_centred(cr, name == "market_stone" ? "kámen" : "mana", cx, h * 0.9);
  }
}

void icon_picture(const Output& out, const LayoutRow& r, const std::string& path, int state) {
  double dw = r.w * SCREEN_SCALE, dh = r.h * SCREEN_SCALE;
  int cw = power_of_two_above(dw), ch = power_of_two_above(dh);
  // Only looks starting with "icon:" reach here, so dropping five characters leaves the
  // pictogram's name.
  std::string name = r.look.substr(5);
  save_keyed(out, path, cw, ch, KEY_GREEN, false, [&](cairo_t* cr, Canvas&) {
    // The pictogram is inset by 8% and scaled to 84%, leaving equal margins (8% + 84% + 8%); the
    // pressed state moves it one pixel down and right.
    cairo_scale(cr, cw / dw, ch / dh);
    Rgb fill = state == 1 ? Rgb{70, 60, 90} : state == 2 ? Rgb{26, 22, 34} : Rgb{44, 38, 58};
    draw_panel(cr, 1, 1, dw - 2, dh - 2, fill, state == 1 ? Rgb{255, 214, 110} : palette::GOLD_DARK, 6);
    cairo_save(cr);
    if (state == 2) cairo_translate(cr, 1, 1);
    cairo_translate(cr, dw * 0.08, dh * 0.08);
    cairo_scale(cr, 0.84, 0.84);
    pictogram(cr, name, dw, dh);
    cairo_restore(cr);
  });
}

// The strip behind the battle's stock figures, which the game prints without names at
// x 365, 440, 515 and 595 (gold, stone, mana, research points) on the top line: a small
// sign left of each figure, see-through elsewhere.
void counter_signs(const Output& out, const LayoutRow& r) {
  // dh uses 1.6, the same factor as SCREEN_SCALE, so the strip keeps its proportions.
  const double dw = r.w * SCREEN_SCALE, dh = r.h * 1.6;
  const int cw = power_of_two_above(dw), ch = power_of_two_above(dh);
  save_keyed(out, data_relative(control_pictures(r)[0]), cw, ch, KEY_GREEN, false, [&](cairo_t* cr, Canvas&) {
    cairo_scale(cr, cw / dw, ch / dh);
    const double size = dh * 0.8, cy = dh / 2;
    // A figure's screen x in script units becomes a position on this strip: 8 units to its left,
    // relative to the strip's x, in pixels; for a strip at x 340 the gold coin's centre is (365 -
    // 8 - 340) x 1.6 = 27.2 px.
    auto sign_x = [&](double figure_x) { return (figure_x - 8 - r.x) * SCREEN_SCALE; };  // the sign's centre
    auto disc = [&](double cx, Rgb fill, Rgb rim) {
      // The rim is a disc of 0.42 of the sign size, and the fill is a smaller disc of 0.3 drawn
      // over it; the sign size is 80% of the strip's height.
      cairo_arc(cr, cx, cy, size * 0.42, 0, 2 * M_PI);
      set_rgb(cr, rim);
      cairo_fill(cr);
      cairo_arc(cr, cx, cy, size * 0.3, 0, 2 * M_PI);
      set_rgb(cr, fill);
      cairo_fill(cr);
    };
    disc(sign_x(365), Rgb{250, 208, 60}, Rgb{150, 104, 20});  // a gold coin
    draw_panel(cr, sign_x(440) - size * 0.45, cy - size * 0.32, size * 0.9, size * 0.64, palette::STONE,
               palette::STONE_DARK, 2);                         // a block of stone
    disc(sign_x(515), Rgb{110, 170, 255}, Rgb{30, 60, 150});    // a mana orb
    glyph(cr, "⚗", sign_x(595), cy, size, Rgb{150, 220, 255});  // research, as on the science button
  });
}

// Checkbox, radio button and slider pictures are shared by every screen, so they are written once,
// under the names control_pictures gives; index 0 is unchecked, 1 checked.
void small_pictures(const Output& out) {
  for (int checked = 0; checked < 2; ++checked) {
    save_keyed(out, "Gfx/Menu/zaskrtavatko_" + std::to_string(checked) + ".bmp", 64, 64, KEY_GREEN, false,
               [checked](cairo_t* cr, Canvas&) {
                 draw_panel(cr, 2, 2, 60, 60, Rgb{40, 30, 22}, palette::GOLD_DARK, 8);
                 if (checked) {
                   cairo_set_line_width(cr, 9);
                   cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                   set_rgb(cr, palette::GOLD);
                   cairo_move_to(cr, 16, 32);
                   cairo_line_to(cr, 28, 46);
                   cairo_line_to(cr, 50, 16);
                   cairo_stroke(cr);
                 }
               });
    save_keyed(out, "Gfx/Menu/prepinac_" + std::to_string(checked) + ".bmp", 64, 64, KEY_GREEN, false,
               [checked](cairo_t* cr, Canvas&) {
                 cairo_arc(cr, 32, 32, 29, 0, 2 * M_PI);
                 set_rgb(cr, palette::GOLD_DARK);
                 cairo_fill(cr);
                 cairo_arc(cr, 32, 32, 24, 0, 2 * M_PI);
                 set_rgb(cr, Rgb{40, 30, 22});
                 cairo_fill(cr);
                 if (checked) {
                   cairo_arc(cr, 32, 32, 14, 0, 2 * M_PI);
                   set_rgb(cr, palette::GOLD);
                   cairo_fill(cr);
                 }
               });
  }
  save_keyed(out, "Gfx/Menu/posuvnik_drazka.bmp", 512, 64, KEY_GREEN, false, [](cairo_t* cr, Canvas&) {
    draw_panel(cr, 4, 20, 504, 24, Rgb{30, 24, 18}, palette::GOLD_DARK, 10);
  });
  save_keyed(out, "Gfx/Menu/posuvnik_jezdec.bmp", 64, 64, KEY_GREEN, false, [](cairo_t* cr, Canvas&) {
    draw_panel(cr, 6, 2, 52, 60, Rgb{150, 110, 50}, palette::GOLD, 10);
  });
}

// A control drawn over a baked caption would hide its text: refuse such a layout. The text's
// extent is measured with the face it is painted in, in script units.
void check_caption_clear(cairo_t* cr, const std::vector<LayoutRow>& rows, const LayoutRow& caption) {
  // The right edge comes from the face currently selected on cr, so the caller must select the
  // caption's face first; the box's height is the row's h.
  double right = caption.x + text_width(cr, caption.caption) / SCREEN_SCALE;
  for (const LayoutRow& c : rows) {
    if (c.script != caption.script || c.type == "IMAGE" || c.type == "CAPTION") continue;
    // Strict comparisons: rectangles that only touch edges do not count as overlapping; any
    // overlap aborts the whole generation.
    bool overlap = c.x < right && caption.x < c.x + c.w && c.y < caption.y + caption.h && caption.y < c.y + c.h;
    if (overlap) throw std::runtime_error(c.script + ": " + c.id + " covers the caption \"" + caption.caption + "\"");
  }
}

// The frame of every screen but the main menu, in script units, and its border.
struct Area {
  double x, y, w, h;
};
constexpr Area FRAME{3, 3, 634, 474};
constexpr double FRAME_BORDER = 5;
// Together with FRAME_BORDER, this keeps every control 9 units inside the frame's outer edge.
constexpr double FRAME_MARGIN = 4;  // between the border and a control

// The research screen prints its points at (20, 300) and the hovered item's description, up to
// five lines, from (177, 311): a plaque and a panel around them.
constexpr Area RESEARCH_POINTS{12, 291, 152, 31};
constexpr Area RESEARCH_DESCRIPTION{168, 300, 300, 66};
constexpr double SMALL_BORDER = 3;

// Converts the area and border width from script units to pixels before drawing.
void framed_panel(cairo_t* cr, const Area& a, Rgb fill, Rgb border, double radius, double border_width) {
  draw_panel(cr, a.x * SCREEN_SCALE, a.y * 1.6, a.w * SCREEN_SCALE, a.h * 1.6, fill, border, radius,
             border_width * SCREEN_SCALE);
}

// A control or a baked caption on the frame's border would look broken: refuse such a layout.
void check_inside_frame(cairo_t* cr, const LayoutRow& r) {
  // With inner 9, a row needs x and y of at least 12, a right edge of at most 628 and a bottom of
  // at most 468. A caption's measured text may reach past its row width, so the larger right edge
  // counts.
  const double inner = FRAME_BORDER + FRAME_MARGIN;
  double right = r.x + r.w;
  if (r.type == "CAPTION") right = std::max(right, r.x + text_width(cr, r.caption) / SCREEN_SCALE);
  const bool inside = r.x >= FRAME.x + inner && r.y >= FRAME.y + inner && right <= FRAME.x + FRAME.w - inner &&
                      r.y + r.h <= FRAME.y + FRAME.h - inner;
  if (!inside) throw std::runtime_error(r.script + ": " + r.id + " \"" + r.caption + "\" is not inside the frame");
}

// Backgrounds: 1024 x 768 designs stretched onto 1024 x 1024; captions of the screen baked in.
void background(const Output& out, const std::vector<LayoutRow>& rows, const LayoutRow& image) {
  // The canvas is 1024 square and drawing is scaled by 4/3 vertically, so the 1024 x 768 design
  // fills it.
  save_solid(out, data_relative(control_pictures(image)[0]), 1024, 1024, KEY_GREEN, [&](cairo_t* cr, Canvas&) {
    cairo_scale(cr, 1.0, 1024.0 / 768.0);
    // The seed depends on the script name's length and last character, so each screen's stars and
    // hills repeat from run to run; the name is never empty, since parse_layout reads it as a
    // token.
    Rng rng(static_cast<uint32_t>(image.script.size() * 31 + image.script.back()));
    const std::string& s = image.script;
    const bool framed = s != "menu";
    paint_vertical_gradient(cr, 0, 0, 1024, 768, framed ? Rgb{30, 22, 26} : Rgb{18, 22, 52}, Rgb{70, 46, 40});
    if (!framed) {  // the night landscape; the frame of the other screens covers it all
      paint_stars(cr, 1024, 400, rng, 160);
      draw_hills(cr, 1024, 640, 150, Rgb{34, 30, 40}, rng);
      // The castles stay below the column of buttons.
      draw_castle(cr, 140, 690, 180, Rgb{60, 64, 90}, palette::BLUE, true);
      draw_castle(cr, 884, 690, 180, Rgb{84, 58, 58}, palette::RED, false);
      paint_vertical_gradient(cr, 0, 680, 1024, 88, Rgb{28, 22, 18}, Rgb{12, 10, 8});
      // Between the web-address line, printed at the top left, and the globe that the menu
      // turns below it.
      draw_title(cr, "Kastrun", 512, 136, 100);
    } else {
      // Every framed screen shows its title from the IMAGE row's caption near the top.
      framed_panel(cr, FRAME, Rgb{26, 22, 30}, Rgb{120, 90, 40}, 20, FRAME_BORDER);
      draw_title(cr, image.caption, 512, 100, 64);
    }
    // The research panels are painted before the captions, so any caption on them stays on top.
    if (s == "menu_vyz") {
      framed_panel(cr, RESEARCH_POINTS, Rgb{16, 14, 18}, Rgb{90, 70, 34}, 8, SMALL_BORDER);
      framed_panel(cr, RESEARCH_DESCRIPTION, Rgb{16, 14, 18}, Rgb{90, 70, 34}, 10, SMALL_BORDER);
    }
    for (const LayoutRow& r : rows) {
      if (r.script != s || r.type == "IMAGE") continue;
      // The caption's face must be selected before check_inside_frame and check_caption_clear
      // measure its text; the size is 80% of the row's height in pixels.
      if (r.type == "CAPTION") select_face(cr, Face::SerifBold, r.h * SCREEN_SCALE * 0.8);
      if (framed) check_inside_frame(cr, r);
      // Other controls are only checked against the frame; their own pictures are written by the
      // caller.
      if (r.type != "CAPTION") continue;
      check_caption_clear(cr, rows, r);
      cairo_set_source_rgb(cr, 0.93, 0.86, 0.68);
      // The baseline sits 85% down the row, then scaled to pixels.
      draw_text(cr, r.caption, r.x * SCREEN_SCALE, (r.y + r.h * 0.85) * 1.6);
    }
  });
}

}  // namespace

void generate_screens(const Context& context) {
  std::vector<LayoutRow> rows = parse_layout(read_source(context.data_dir + "/menu/layout.txt"));
  std::set<std::string> scripts;
  // The set drops duplicates, so each distinct script gets one .men file, written in sorted order
  // and holding only its own rows.
  for (const LayoutRow& r : rows) scripts.insert(r.script);
  for (const std::string& s : scripts) context.out.write_text("Menu/" + s + ".men", write_script(rows, s));
  for (const LayoutRow& r : rows) {
    std::vector<std::string> pictures = control_pictures(r);
    // An IMAGE row whose look is "counters" gets the sign strip; any other IMAGE row paints its
    // script's background with the captions baked in.
    if (r.type == "IMAGE" && r.look == "counters")
      counter_signs(context.out, r);
    else if (r.type == "IMAGE")
      background(context.out, rows, r);
    // Only buttons get pictures of their own; states 0, 1 and 2 map to the _1, _2 and _3 files in
    // control_pictures' order.
    if (r.type != "BUTTON") continue;
    for (int state = 0; state < 3; ++state) {
      std::string path = data_relative(pictures[state]);
      // rfind from position 0 matches only at the start, so this tests for the "icon:" prefix.
      if (r.look.rfind("icon:", 0) == 0)
        icon_picture(context.out, r, path, state);
      else
        button_picture(context.out, r, path, state);
    }
  }
  // Written last, after every script and button picture; none of them depends on the rows.
  small_pictures(context.out);
}

}  // namespace assetgen
