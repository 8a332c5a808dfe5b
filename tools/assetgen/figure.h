// Unit figures for the sprite sheets: a posed humanoid (soldiers, archers, mages, monsters)
// and the catapult, drawn facing +x in a 128 x 128 cell with the feet on the bottom edge.
#pragma once
#include <cairo.h>

#include "tools/assetgen/canvas.h"

namespace assetgen {

enum class Weapon { Sword, Bow, Staff, Club, Trident, Scimitar };
enum class Headgear { Cap, Helm, GreatHelm, Hood, WizardHat, Skull, Horns, Bald };
enum class ShieldKind { None, Round, Kite };

struct FigureStyle {
  Rgb skin, tunic, legs, boots, trim;
  Headgear head = Headgear::Cap;
  Weapon weapon = Weapon::Sword;
  ShieldKind shield = ShieldKind::None;
  bool robe = false;    // a long robe hides the legs
  bool bones = false;   // a skeleton: thin limbs and a rib cage
  bool armour = false;  // plate over the limbs
  bool wings = false;
  double size = 1.0;   // 1.0 is a man filling most of the cell
  double bulk = 1.0;   // limb and torso thickness
  double hunch = 0.0;  // forward lean of the torso (radians) on top of every pose
};

enum class Action { Walk, Attack, Death };

// Timing of an attack: frames [hit_first, hit_last] are the blow (or the shot for bows).
struct ActionTiming {
  int frames = 8;
  int hit_first = 4;
  int hit_last = 6;
};

void draw_figure(cairo_t* cr, const FigureStyle& style, Action action, int frame, const ActionTiming& timing);
void draw_catapult(cairo_t* cr, Rgb team, Action action, int frame, int frames);

}  // namespace assetgen
