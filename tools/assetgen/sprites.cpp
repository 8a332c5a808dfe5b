// Unit sprite sheets under Data/Gfx/Postavy: columns of square-looking cells, one or two bands.
#include <string>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/figure.h"
#include "tools/assetgen/finish.h"
#include "tools/assetgen/parts.h"

namespace assetgen {

namespace {

enum class Kind { Figure, Catapult };

struct SheetSet {
  std::string walk, death, attack;
  Rgb key;
  int walk_columns, death_columns, attack_columns;
  int bands;       // 2: upper band and lower band; 1: the whole picture
  int upper_side;  // side drawn in the upper band (or the only band), facing its way
  int lower_side;  // side drawn in the lower band
  int hit_first, hit_last;
  Kind kind;
  FigureStyle (*style)(int side);
};

// How much of the cell a man fills: about 100 of 128 pixels, so the figure reads at the size the
// battle shows it and the health bar drawn over the cell sits close over the head.
constexpr double FILL = 1.2;

FigureStyle swordsman(int side) {
  FigureStyle s;
  s.skin = palette::SKIN, s.tunic = team_colour(side), s.legs = Rgb{92, 70, 52}, s.boots = palette::WOOD_DARK;
  s.trim = team_light(side), s.head = Headgear::Cap, s.weapon = Weapon::Sword, s.shield = ShieldKind::Round;
  s.size = FILL;
  return s;
}
FigureStyle skeleton(int side) {
  FigureStyle s = swordsman(side);
  s.bones = true, s.head = Headgear::Skull, s.weapon = Weapon::Scimitar, s.tunic = shade(team_colour(side), 0.75);
  return s;
}
FigureStyle knight(int side) {
  FigureStyle s = swordsman(side);
  s.armour = true, s.head = Headgear::GreatHelm, s.shield = ShieldKind::Kite, s.legs = palette::STEEL;
  s.boots = shade(palette::STEEL, 0.7), s.bulk = 1.2, s.size = FILL * 0.96, s.trim = team_colour(side);
  return s;
}
FigureStyle archer(int side) {
  FigureStyle s = swordsman(side);
  s.head = Headgear::Hood, s.weapon = Weapon::Bow, s.shield = ShieldKind::None, s.legs = Rgb{70, 84, 50};
  return s;
}
FigureStyle mage(int side) {
  FigureStyle s = swordsman(side);
  s.robe = true, s.head = Headgear::WizardHat, s.weapon = Weapon::Staff, s.shield = ShieldKind::None;
  s.trim = side == 0 ? Rgb{150, 220, 255} : Rgb{255, 170, 60};
  s.size = FILL * 0.9;  // the tall hat must stay inside the cell
  return s;
}
FigureStyle troll(int) {
  FigureStyle s;
  // The player's summon: a blue jerkin over the grey-green hide.
  s.skin = Rgb{112, 138, 96}, s.tunic = Rgb{44, 70, 140}, s.legs = Rgb{96, 118, 84}, s.boots = Rgb{80, 100, 70};
  s.hunch = 0.3;
  s.trim = palette::BLUE, s.head = Headgear::Bald, s.weapon = Weapon::Club, s.size = FILL * 1.02, s.bulk = 1.8;
  return s;
}
FigureStyle devil(int) {
  FigureStyle s;
  s.skin = Rgb{178, 40, 32}, s.tunic = Rgb{120, 24, 20}, s.legs = Rgb{150, 34, 28}, s.boots = Rgb{50, 20, 16};
  s.trim = Rgb{255, 200, 60}, s.head = Headgear::Horns, s.weapon = Weapon::Trident, s.size = FILL, s.bulk = 1.5;
  s.wings = true;
  return s;
}
FigureStyle no_style(int) { return FigureStyle{}; }

const Rgb LIGHT_KEY{106, 76, 48}, PLAYER_HEAVY_KEY{111, 79, 51}, DARK_KEY{105, 74, 46};

const std::vector<SheetSet>& sheet_sets() {
  // clang-format off
  static const std::vector<SheetSet> sets = {
      {"Dvojak_chuze.BMP", "Dvojak_smrt.BMP", "DVojak_utok.BMP", LIGHT_KEY, 9, 9, 13, 2, 0, 0, 9, 11, Kind::Figure, swordsman},
      {"Kostlivec_Chuze.bmp", "Kostlivec_Smrt.bmp", "Kostlivec_Utok.bmp", LIGHT_KEY, 9, 9, 10, 2, 1, 1, 6, 8, Kind::Figure, skeleton},
      {"DTvojak_chuze.BMP", "DTvojak_smrt.BMP", "DTvojak_utok.BMP", PLAYER_HEAVY_KEY, 8, 9, 13, 2, 0, 0, 9, 11, Kind::Figure, knight},
      {"ZTvojak_chuze.BMP", "ZTvojak_smrt.BMP", "ZTvojak_utok.BMP", DARK_KEY, 8, 9, 13, 2, 1, 1, 9, 11, Kind::Figure, knight},
      {"ArcherCH.BMP", "ArcherS.BMP", "ArcherU.BMP", DARK_KEY, 8, 13, 13, 2, 0, 1, 8, 8, Kind::Figure, archer},
      {"DCarodej_chuze.BMP", "DCarodej_smrt.BMP", "DCarodej_utok.BMP", KEY_MAGENTA, 8, 13, 13, 2, 0, 0, 6, 9, Kind::Figure, mage},
      {"ZCarodej_chuze.BMP", "ZCarodej_smrt.BMP", "ZCarodej_utok.BMP", KEY_MAGENTA, 8, 13, 13, 2, 1, 1, 6, 9, Kind::Figure, mage},
      {"KD_Pohyb.BMP", "KD_Smrt.BMP", "KD_Utok.BMP", KEY_MAGENTA, 8, 8, 8, 1, 0, 0, 4, 4, Kind::Catapult, no_style},
      {"KZ_Pohyb.BMP", "KZ_Smrt.BMP", "KZ_Utok.BMP", KEY_MAGENTA, 8, 8, 8, 1, 1, 1, 4, 4, Kind::Catapult, no_style},
      {"TrollCH.bmp", "TrollSM.bmp", "TrollUT.bmp", KEY_GREEN, 8, 8, 8, 1, 0, 0, 4, 6, Kind::Figure, troll},
      {"DevilCH.BMP", "DevilSM.BMP", "DevilUT.BMP", KEY_GREEN, 8, 8, 8, 1, 1, 1, 4, 6, Kind::Figure, devil},
  };
  // clang-format on
  return sets;
}

// Sheet width: 128-pixel cells rounded to a power of two (9 or 10 columns at 1024, 13 at 2048).
int sheet_width(int columns) { return columns <= 10 ? 1024 : 2048; }

// Side 0 faces right (+x), side 1 faces left; the sheet is never mirrored when drawn.
void draw_band(Canvas& canvas, const SheetSet& set, Action action, int columns, int band, int side, bool face_left) {
  cairo_t* cr = canvas.cr();
  const double cell_w = static_cast<double>(canvas.width()) / columns;
  const FigureStyle style = set.style(side);
  ActionTiming timing{columns, set.hit_first, set.hit_last};
  for (int f = 0; f < columns; ++f) {
    cairo_save(cr);
    cairo_rectangle(cr, f * cell_w + 2, band * 128 + 2, cell_w - 4, 124);
    cairo_clip(cr);
    cairo_translate(cr, f * cell_w, band * 128);
    cairo_scale(cr, cell_w / 128.0, 1.0);
    if (face_left) {
      cairo_translate(cr, 128, 0);
      cairo_scale(cr, -1, 1);
    }
    if (set.kind == Kind::Catapult)
      draw_catapult(cr, team_colour(side), action, f, columns);
    else
      draw_figure(cr, style, action, f, timing);
    cairo_restore(cr);
  }
}

void write_sheet(const Context& context, const SheetSet& set, const std::string& file, Action action, int columns) {
  Canvas canvas(sheet_width(columns), 128 * set.bands);
  if (set.bands == 1) {
    draw_band(canvas, set, action, columns, 0, set.upper_side, set.upper_side == 1);
  } else {
    // Upper band faces right, lower band left; a one-side sheet holds the same unit mirrored.
    draw_band(canvas, set, action, columns, 0, set.upper_side, false);
    draw_band(canvas, set, action, columns, 1, set.lower_side, true);
  }
  finish_keyed(canvas, set.key, true);
  context.out.write_bmp(canvas, "Gfx/Postavy/" + file);
}

}  // namespace

void generate_sprites(const Context& context) {
  for (const SheetSet& set : sheet_sets()) {
    write_sheet(context, set, set.walk, Action::Walk, set.walk_columns);
    write_sheet(context, set, set.death, Action::Death, set.death_columns);
    write_sheet(context, set, set.attack, Action::Attack, set.attack_columns);
  }
}

}  // namespace assetgen
