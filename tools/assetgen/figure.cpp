/*
 * Draws one animation frame of a unit, either a jointed figure or a catapult, standing on GROUND
 * and placed around x = 64. draw_figure picks a Pose for the action and frame from the walk,
 * attack, bow, cast or death functions. It places the hip so the lower foot stands near the
 * ground, then draws the parts back to front along bone lengths set by the style's size and bulk.
 * Angles are turned into points by along(). Weapons, shields, heads and bows each draw in their
 * own translated frame inside save and restore. draw_catapult animates frame, arm and wheels from
 * the frame number alone.
 */
#include "tools/assetgen/figure.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "tools/assetgen/art.h"

namespace assetgen {

namespace {

// Ground line in cell pixels; figures stand 2 pixels above it and catapult wheels 0.5 above it.
constexpr double GROUND = 125.0;

// Angles: 0 points down, positive turns towards the facing direction (+x), pi points up.
struct Pose {
  // Index 0 is the near limb, drawn in front, and index 1 the far one. Every angle is absolute,
  // not relative to the parent bone.
  double thigh[2] = {0, 0}, shin[2] = {0, 0};
  double upper[2] = {0.2, 0.3}, fore[2] = {0.6, 1.0};
  // weapon is added to the forearm angle. fall runs from 0 standing to 1 lying, glow drives the
  // staff orb, and bow_draw runs from 0 to 1 as the string is pulled.
  double lean = 0, weapon = 0.3, fall = 0, glow = 0, bow_draw = 0;
  bool arrow = false;
};

struct Point {
  double x, y;
};

Point along(Point p, double angle, double length) {
  // With y growing downwards, angle 0 moves straight down and pi/2 moves towards +x.
  return Point{p.x + std::sin(angle) * length, p.y + std::cos(angle) * length};
}

void fill_polygon(cairo_t* cr, Rgb c, std::initializer_list<Point> corners) {
  // With no current point the first line_to acts as a move_to, so the caller must start from an
  // empty path.
  for (const Point& p : corners) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
  set_rgb(cr, c);
  cairo_fill(cr);
}

double ease(double t) {
  // Clamped smoothstep: inputs past either end hold at 0 or 1.
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

Pose walk_pose(int f, int n) {
  Pose p;
  // The legs run half a cycle apart, and a shin folds back by up to 0.7 only while cos(q) is
  // positive. At f = 0, leg 0 has thigh 0 and shin -0.7, and leg 1 has both at 0.
  double ph = 2 * M_PI * f / n;
  for (int i = 0; i < 2; ++i) {
    double q = ph + i * M_PI;
    p.thigh[i] = 0.45 * std::sin(q);
    p.shin[i] = p.thigh[i] - 0.7 * std::max(0.0, std::cos(q));
  }
  // The near arm swings against the near leg.
  p.upper[0] = -0.35 * std::sin(ph) + 0.1;
  p.fore[0] = p.upper[0] + 0.5;
  p.lean = 0.08;
  return p;
}

// One arm position of a blow: upper arm, forearm and the weapon's own direction (absolute angles).
struct ArmKey {
  double upper, fore, blade;
};

ArmKey blend(const ArmKey& a, const ArmKey& b, double t) {
  // Linear blend of each angle with no wrapping, so paired keys must already be close in value.
  return ArmKey{a.upper + (b.upper - a.upper) * t, a.fore + (b.fore - a.fore) * t, a.blade + (b.blade - a.blade) * t};
}

// A blow: wind up (the weapon held back behind the head), swing over the top during the hit
// frames, recover to the guard. The keys keep the weapon inside the cell: the blade only passes
// upright while the hand is at shoulder height. A trident thrusts forward instead.
Pose attack_pose(int f, const ActionTiming& t, Weapon weapon) {
  Pose p;
  p.thigh[0] = 0.35, p.shin[0] = 0.15, p.thigh[1] = -0.35, p.shin[1] = -0.45;
  const bool thrust = weapon == Weapon::Trident, club = weapon == Weapon::Club;
  const ArmKey guard = thrust ? ArmKey{0.3, 1.0, 1.45} : ArmKey{0.1, 0.6, 0.9};
  const ArmKey back = thrust ? ArmKey{-0.5, 0.5, 1.5} : ArmKey{-2.3, -1.5, -1.3};
  const ArmKey swing[] = {thrust ? ArmKey{0.1, 0.9, 1.55}
                          : club ? ArmKey{2.1, 1.8, 1.9}
                                 : ArmKey{2.4, 2.0, 2.0},
                          thrust ? ArmKey{0.35, 1.15, 1.6} : ArmKey{1.7, 1.6, 1.7},
                          thrust ? ArmKey{0.45, 1.25, 1.6} : ArmKey{1.2, 1.1, 1.3}};
  ArmKey k;
  // (f + 1) / hit_first reaches 1 on the last wind-up frame, so the weapon is fully back just
  // before the hit. With hit_first = 3, f = 0 gives ease(1/3), about 0.26.
  if (f < t.hit_first) {
    double windup = ease(static_cast<double>(f + 1) / std::max(1, t.hit_first));
    k = blend(guard, back, windup);
    p.lean = -0.1 * windup;
  } else if (f <= t.hit_last) {
    // Spread the three swing keys over however many hit frames there are.
    double u = t.hit_last == t.hit_first ? 1.0 : 2.0 * (f - t.hit_first) / (t.hit_last - t.hit_first);
    // u runs from 0 to 2 across the hit frames and the index stops at 1, so u = 2 lands on
    // swing[2]. Hit frames 3 to 5 show swing[0], swing[1] and swing[2]; a single hit frame shows
    // swing[1].
    int i = std::min(1, static_cast<int>(u));
    k = blend(swing[i], swing[i + 1], u - i);
    p.lean = 0.12 + 0.08 * u;
  } else {
    // Recovery reaches the guard exactly on the last frame.
    double u = ease(static_cast<double>(f - t.hit_last) / std::max(1, t.frames - 1 - t.hit_last));
    k = blend(swing[2], guard, u);
    p.lean = 0.28 * (1 - u);
  }
  // weapon is stored relative to the forearm because draw_figure adds fore[0] back, so the weapon
  // ends at the key's absolute blade angle.
  p.upper[0] = k.upper, p.fore[0] = k.fore, p.weapon = k.blade - k.fore;
  // The far arm keeps one position throughout the blow.
  p.upper[1] = 0.5, p.fore[1] = 1.3;
  return p;
}

Pose bow_pose(int f, const ActionTiming& t) {
  Pose p;
  p.thigh[0] = 0.3, p.shin[0] = 0.2, p.thigh[1] = -0.3, p.shin[1] = -0.3;
  p.upper[1] = 1.45, p.fore[1] = 1.55;  // bow arm held out
  if (f < t.hit_first) {
    // The string is fully drawn on the frame before the hit; on the hit frame it is released and
    // no arrow is shown.
    p.bow_draw = ease(static_cast<double>(f + 1) / t.hit_first);
    p.arrow = true;
  } else if (f == t.hit_first) {
    p.bow_draw = 0.0;
  } else {
    // After the shot the bow arm sinks, reaching upper 0.55 and fore 0.95 on the last frame.
    double u = static_cast<double>(f - t.hit_first) / std::max(1, t.frames - 1 - t.hit_first);
    p.upper[1] = 1.45 - 0.9 * u, p.fore[1] = 1.55 - 0.6 * u;
  }
  return p;
}

Pose cast_pose(int f, const ActionTiming& t) {
  Pose p;
  p.thigh[0] = 0.25, p.shin[0] = 0.1, p.thigh[1] = -0.25, p.shin[1] = -0.3;
  double peak = (t.hit_first + t.hit_last) / 2.0;
  // up rises from 0 at frame 0 to 1 midway through the hit frames, and falls back to 0 on the last
  // frame.
  double up = f <= peak ? ease(f / peak) : 1 - ease((f - peak) / (t.frames - 1 - peak));
  p.upper[0] = 0.5 + 1.9 * up;
  p.fore[0] = p.upper[0] + 0.2;
  // Once draw_figure adds fore[0] back, the staff's angle is pi at rest and 0.9 pi at full raise.
  p.weapon = -p.fore[0] + M_PI * (1 - 0.1 * up);  // the staff stays nearly upright
  // Glow is 1 on the peak frame and drops by a third per frame away from it: with peak 4, frames 3
  // and 5 get 2/3.
  p.glow = std::max(0.0, 1 - std::abs(f - peak) / 3.0);
  p.upper[1] = 0.8 * up, p.fore[1] = 1.4 * up;
  return p;
}

Pose death_pose(int f, int n) {
  Pose p;
  // The fall completes at 65 percent of the frames and then holds: with 10 frames it is done from
  // frame 7.
  double t = std::min(1.0, static_cast<double>(f) / (n * 0.65));
  p.fall = ease(t);
  p.thigh[0] = 0.3 * p.fall, p.shin[0] = -0.2 * p.fall;
  // The far knee bends most halfway through the fall and straightens as the body lands.
  p.thigh[1] = -0.2, p.shin[1] = -0.5 * std::sin(p.fall * M_PI);
  p.upper[0] = 0.2 - 0.5 * p.fall, p.fore[0] = 0.4 - 0.6 * p.fall;
  p.upper[1] = 0.4 - 0.6 * p.fall, p.fore[1] = 0.9 - 0.9 * p.fall;
  p.weapon = 1.0;
  return p;
}

void limb(cairo_t* cr, Point a, Point b, double width, Rgb c) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  set_rgb(cr, c);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_stroke(cr);
}

struct Body {
  // Bone lengths and stroke widths in pixels, scaled by the style's size; the two widths also
  // scale by bulk.
  double thigh, shin, torso, upper, fore, head, limb_w, torso_w;
};

void draw_weapon(cairo_t* cr, const FigureStyle& s, Point hand, double angle, const Pose& p, const Body& b) {
  cairo_save(cr);
  cairo_translate(cr, hand.x, hand.y);
  // Rotating by -angle makes the local frame match the direction along() gives for the same angle.
  cairo_rotate(cr, -angle);  // local +y points along the weapon
  switch (s.weapon) {
    case Weapon::Sword:
    case Weapon::Scimitar: {
      set_rgb(cr, s.trim);
      cairo_rectangle(cr, -6, -1.5, 12, 3.5);
      cairo_fill(cr);
      set_rgb(cr, s.weapon == Weapon::Scimitar ? Rgb{150, 140, 120} : palette::STEEL);
      cairo_move_to(cr, -2.5, 2);
      if (s.weapon == Weapon::Scimitar) {
        cairo_curve_to(cr, -3, 14, 6, 26, 2, 34);
        cairo_line_to(cr, 2.5, 2);
      } else {
        // Only the straight sword's length scales with size; the scimitar's curve is fixed.
        cairo_line_to(cr, -2.5, 32 * s.size);
        cairo_line_to(cr, 0, 37 * s.size);
        cairo_line_to(cr, 2.5, 32 * s.size);
        cairo_line_to(cr, 2.5, 2);
      }
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    }
    case Weapon::Club:
      set_rgb(cr, palette::WOOD);
      cairo_move_to(cr, -3, -4);
      cairo_line_to(cr, -9, 33);
      cairo_curve_to(cr, -9, 39, 9, 39, 9, 33);
      cairo_line_to(cr, 3, -4);
      cairo_close_path(cr);
      cairo_fill(cr);
      set_rgb(cr, Rgb{150, 150, 140});
      for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, (i - 1) * 6, 25 + i * 3, 2.5, 0, 2 * M_PI);
        cairo_fill(cr);
      }
      break;
    case Weapon::Trident:
      set_rgb(cr, Rgb{60, 40, 30});
      cairo_rectangle(cr, -2, -30, 4, 52);
      cairo_fill(cr);
      set_rgb(cr, Rgb{200, 170, 90});
      cairo_rectangle(cr, -8, 21, 16, 3.5);
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 7 - 2, 23);
        cairo_line_to(cr, i * 7, 34);
        cairo_line_to(cr, i * 7 + 2, 23);
      }
      cairo_fill(cr);
      break;
    case Weapon::Staff: {
      set_rgb(cr, palette::WOOD);
      cairo_rectangle(cr, -2, -34, 4, 74);
      cairo_fill(cr);
      Rgb orb = mix(s.trim, Rgb{255, 255, 255}, 0.4);
      // The glow is painted before the orb, so the orb sits on top of it 44 pixels past the hand.
      if (p.glow > 0) draw_glow(cr, 0, 44, 10 + 14 * p.glow, mix(s.trim, Rgb{255, 255, 255}, 0.6), 1.0);
      set_rgb(cr, orb);
      cairo_arc(cr, 0, 44, 5.5, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    }
    // Bows are drawn by draw_bow instead.
    case Weapon::Bow: break;
  }
  cairo_restore(cr);
  (void)b;
}

void draw_bow(cairo_t* cr, const FigureStyle& s, Point hand, Point string_hand, const Pose& p) {
  double h = 30;
  // The tips stand 30 pixels above and below the hand and 6 pixels behind it, and the belly curves
  // forward.
  Point top{hand.x - 6, hand.y - h}, bottom{hand.x - 6, hand.y + h};
  set_rgb(cr, palette::WOOD);
  cairo_set_line_width(cr, 3.5);
  cairo_move_to(cr, top.x, top.y);
  cairo_curve_to(cr, hand.x + 10, hand.y - h * 0.6, hand.x + 10, hand.y + h * 0.6, bottom.x, bottom.y);
  cairo_stroke(cr);
  // The string bends to the drawing hand only while bow_draw is above 0; otherwise it runs
  // straight between the tips.
  Point nock = p.bow_draw > 0 ? string_hand : Point{top.x, hand.y};
  cairo_set_line_width(cr, 1.2);
  set_rgb(cr, Rgb{230, 225, 200});
  cairo_move_to(cr, top.x, top.y);
  cairo_line_to(cr, nock.x, nock.y);
  cairo_line_to(cr, bottom.x, bottom.y);
  cairo_stroke(cr);
  if (p.arrow) {
    // The shaft runs from the nock to just past the bow, and the head's tip is at hand + 20.
    limb(cr, nock, Point{hand.x + 14, hand.y}, 2.2, palette::WOOD);
    set_rgb(cr, palette::STEEL);
    cairo_move_to(cr, hand.x + 20, hand.y);
    cairo_line_to(cr, hand.x + 13, hand.y - 3.5);
    cairo_line_to(cr, hand.x + 13, hand.y + 3.5);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  (void)s;
}

void draw_head(cairo_t* cr, const FigureStyle& s, Point neck, double lean, const Body& b) {
  // The head centre sits 0.9 head lengths up the leaned spine from the neck, with a radius of 0.75
  // head lengths.
  Point c = along(neck, M_PI - lean, b.head * 0.9);
  double r = b.head * 0.75;
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, lean * 0.5);
  Rgb skin = s.bones ? Rgb{226, 222, 200} : s.skin;
  set_rgb(cr, skin);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_fill(cr);
  // Eye on the facing side.
  set_rgb(cr, s.bones ? Rgb{20, 16, 12} : Rgb{40, 28, 20});
  // Skulls get a larger, darker eye socket.
  cairo_arc(cr, r * 0.45, -r * 0.1, s.bones ? r * 0.3 : r * 0.14, 0, 2 * M_PI);
  cairo_fill(cr);
  switch (s.head) {
    case Headgear::Cap:
      set_rgb(cr, palette::STEEL);
      cairo_arc(cr, 0, -r * 0.1, r * 1.05, M_PI, 2 * M_PI);
      cairo_fill(cr);
      cairo_rectangle(cr, -r * 1.15, -r * 0.2, r * 2.3, r * 0.28);
      cairo_fill(cr);
      break;
    case Headgear::Helm:
      set_rgb(cr, palette::STEEL);
      cairo_arc(cr, 0, 0, r * 1.1, M_PI * 0.9, M_PI * 2.1);
      cairo_fill(cr);
      break;
    case Headgear::GreatHelm:
      set_rgb(cr, shade(palette::STEEL, 0.9));
      cairo_rectangle(cr, -r * 1.1, -r * 1.2, r * 2.2, r * 2.3);
      cairo_fill(cr);
      set_rgb(cr, Rgb{30, 30, 36});
      cairo_rectangle(cr, 0, -r * 0.25, r * 1.1, r * 0.25);
      cairo_fill(cr);
      set_rgb(cr, s.trim);
      cairo_move_to(cr, -r * 0.2, -r * 1.2);
      cairo_curve_to(cr, -r * 1.2, -r * 2.2, -r * 2.2, -r * 1.6, -r * 2.4, -r * 0.6);
      cairo_curve_to(cr, -r * 1.6, -r * 1.2, -r * 0.8, -r * 1.2, r * 0.4, -r * 1.2);
      cairo_fill(cr);
      break;
    case Headgear::Hood:
      set_rgb(cr, s.tunic);
      cairo_move_to(cr, r * 0.9, -r * 0.4);
      cairo_curve_to(cr, r * 0.6, -r * 1.6, -r * 1.2, -r * 1.6, -r * 1.6, r * 0.2);
      cairo_line_to(cr, -r * 0.9, r * 1.1);
      cairo_line_to(cr, -r * 0.2, r * 0.2);
      cairo_curve_to(cr, 0, -r * 0.6, r * 0.5, -r * 0.6, r * 0.9, -r * 0.4);
      cairo_fill(cr);
      break;
    case Headgear::WizardHat:
      set_rgb(cr, s.tunic);
      cairo_move_to(cr, -r * 1.5, -r * 0.4);
      cairo_line_to(cr, r * 1.5, -r * 0.4);
      cairo_line_to(cr, -r * 0.6, -r * 3.4);
      cairo_close_path(cr);
      cairo_fill(cr);
      set_rgb(cr, s.trim);
      cairo_rectangle(cr, -r * 1.5, -r * 0.65, r * 3.0, r * 0.35);
      cairo_fill(cr);
      set_rgb(cr, Rgb{235, 235, 230});  // beard
      cairo_move_to(cr, r * 0.1, r * 0.3);
      cairo_line_to(cr, r * 0.9, r * 0.3);
      cairo_line_to(cr, r * 0.2, r * 2.0);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Headgear::Horns:
      set_rgb(cr, Rgb{236, 220, 180});
      for (int i = -1; i <= 1; i += 2) {
        cairo_move_to(cr, i * r * 0.5 - r * 0.25, -r * 0.6);
        cairo_curve_to(cr, i * r * 0.9, -r * 1.4, i * r * 1.2, -r * 1.8, i * r * 0.6 + r * 0.3, -r * 2.3);
        cairo_line_to(cr, i * r * 0.5 + r * 0.25, -r * 0.6);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      set_rgb(cr, Rgb{255, 220, 60});
      cairo_arc(cr, r * 0.45, -r * 0.1, r * 0.18, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case Headgear::Bald: {  // a troll: heavy brow, jutting jaw with tusks, a pointed ear
      Rgb dark = shade(skin, 0.7);
      set_rgb(cr, skin);
      cairo_save(cr);
      // The jaw ellipse is built under the scale but filled after restore. Cairo keeps the path in
      // device space, so the ellipse keeps its shape while later drawing is unscaled.
      cairo_translate(cr, r * 0.35, r * 0.55);
      cairo_scale(cr, 1.0, 0.7);
      cairo_arc(cr, 0, 0, r * 0.95, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_fill(cr);
      for (double x : {r * 0.55, r * 1.05})  // tusks
        fill_polygon(cr, Rgb{240, 232, 200},
                     {{x - r * 0.16, r * 0.45}, {x + r * 0.05, -r * 0.15}, {x + r * 0.18, r * 0.45}});
      fill_polygon(cr, dark,
                   {{-r * 0.3, -r * 0.55}, {r * 1.05, -r * 0.45}, {r * 0.9, -r * 0.15}, {-r * 0.2, -r * 0.3}});
      fill_polygon(cr, dark, {{-r * 0.7, -r * 0.2}, {-r * 1.5, -r * 0.7}, {-r * 0.8, r * 0.3}});
      set_rgb(cr, Rgb{255, 210, 60});
      cairo_arc(cr, r * 0.55, -r * 0.05, r * 0.16, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    }
    case Headgear::Skull: break;
  }
  cairo_restore(cr);
}

void draw_shield(cairo_t* cr, const FigureStyle& s, Point hand) {
  if (s.shield == ShieldKind::None) return;
  cairo_save(cr);
  // The shield hangs 3 pixels forward of the far hand.
  cairo_translate(cr, hand.x + 3, hand.y);
  if (s.shield == ShieldKind::Round) {
    cairo_arc(cr, 0, 0, 12 * s.size, 0, 2 * M_PI);
    set_rgb(cr, s.trim);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    set_rgb(cr, palette::WOOD_DARK);
    cairo_stroke(cr);
    set_rgb(cr, palette::STEEL);
    cairo_arc(cr, 0, 0, 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
  } else {
    double h = 26 * s.size, w = 11 * s.size;
    cairo_move_to(cr, -w, -h * 0.5);
    cairo_line_to(cr, w, -h * 0.5);
    cairo_curve_to(cr, w, h * 0.2, w * 0.4, h * 0.45, 0, h * 0.7);
    cairo_curve_to(cr, -w * 0.4, h * 0.45, -w, h * 0.2, -w, -h * 0.5);
    cairo_close_path(cr);
    set_rgb(cr, s.trim);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    set_rgb(cr, palette::STEEL);
    cairo_stroke(cr);
    set_rgb(cr, palette::GOLD);
    cairo_rectangle(cr, -1.5, -h * 0.35, 3, h * 0.8);
    cairo_rectangle(cr, -w * 0.6, -h * 0.15, w * 1.2, 3);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void draw_wings(cairo_t* cr, Point shoulder, double flap, const FigureStyle& s) {
  set_rgb(cr, shade(s.skin, 0.55));
  cairo_move_to(cr, shoulder.x, shoulder.y);
  // flap, from -1 to 1, raises or lowers the wing tips by up to about 12 pixels.
  cairo_curve_to(cr, shoulder.x - 20, shoulder.y - 30 - flap * 10, shoulder.x - 40, shoulder.y - 26 - flap * 12,
                 shoulder.x - 46, shoulder.y - 14 - flap * 8);
  cairo_line_to(cr, shoulder.x - 36, shoulder.y - 4);
  cairo_line_to(cr, shoulder.x - 30, shoulder.y + 6);
  cairo_line_to(cr, shoulder.x - 18, shoulder.y + 6);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

void draw_figure(cairo_t* cr, const FigureStyle& s, Action action, int frame, const ActionTiming& timing) {
  Pose p;
  switch (action) {
    case Action::Walk: p = walk_pose(frame, timing.frames); break;
    case Action::Death: p = death_pose(frame, timing.frames); break;
    case Action::Attack:
      // Bows and staves replace the melee blow with their own attack poses.
      p = s.weapon == Weapon::Bow     ? bow_pose(frame, timing)
          : s.weapon == Weapon::Staff ? cast_pose(frame, timing)
                                      : attack_pose(frame, timing, s.weapon);
      break;
  }
  const double k = s.size;
  Body b{20 * k, 20 * k, 27 * k, 16 * k, 15 * k, 11 * k, 7.0 * k * s.bulk, 15 * k * s.bulk};
  if (s.bones) b.limb_w = 4.5 * k;

  // Hip height so the lower foot stands on the ground.
  double foot = 0;
  // foot is the deeper ankle's drop below the hip; standing straight it is thigh + shin = 40 *
  // size.
  for (int i = 0; i < 2; ++i) foot = std::max(foot, b.thigh * std::cos(p.thigh[i]) + b.shin * std::cos(p.shin[i]));
  double lying_thickness = b.torso_w * 0.5 + 1;

  cairo_save(cr);
  // Falling: the figure turns backwards about its feet and comes to lie on its back, centred in
  // the cell (feet to the front, head and helmet towards the back).
  const double length = b.thigh + b.shin + b.torso + b.head * (s.head == Headgear::WizardHat ? 3.4 : 1.9);
  // While falling, the origin slides forward by about half the body length and drops by the lying
  // thickness. The -pi/2 * fall rotation swings the head towards -x.
  double pivot_x = 64 + (length / 2 - 3 * k) * p.fall;
  cairo_translate(cr, pivot_x, GROUND - 2 - lying_thickness * p.fall);
  cairo_rotate(cr, -M_PI / 2 * p.fall);
  // The lower ankle ends up 0.3 limb widths above the origin, which sits 2 pixels above GROUND.
  Point hip{0, -foot - b.limb_w * 0.3};
  // The hips bob by up to 1.5 pixels, twice per walk cycle.
  if (action == Action::Walk) hip.y -= 1.5 * std::abs(std::cos(2 * M_PI * frame / timing.frames));
  // A hunch adds to the lean and fades out as the figure falls.
  p.lean += s.hunch * (1 - p.fall);
  Point neck = along(hip, M_PI - p.lean, b.torso);
  Point shoulder = along(neck, -p.lean, b.torso * 0.12);

  auto leg = [&](int i, double tint) {
    Point knee = along(hip, p.thigh[i], b.thigh), ankle = along(knee, p.shin[i], b.shin);
    Rgb c = shade(s.bones ? Rgb{220, 216, 196} : s.legs, tint);
    limb(cr, hip, knee, b.limb_w * 1.1, c);
    limb(cr, knee, ankle, b.limb_w, c);
    if (!s.bones) {
      limb(cr, ankle, Point{ankle.x + 5 * k, ankle.y + 1}, b.limb_w * 0.9, shade(s.boots, tint));
    }
    if (s.armour) {
      set_rgb(cr, shade(palette::STEEL, tint));
      cairo_arc(cr, knee.x, knee.y, b.limb_w * 0.6, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  };
  auto arm = [&](int i, double tint, Point& hand) {
    Point elbow = along(shoulder, p.upper[i], b.upper);
    hand = along(elbow, p.fore[i], b.fore);
    // While the bow is drawn, the near hand holds the string. It sits 8 + 22 * bow_draw * size
    // pixels behind the bow hand at the same height, with the elbow raised midway between shoulder
    // and hand.
    if (s.weapon == Weapon::Bow && i == 0 && action == Action::Attack && p.bow_draw > 0) {
      Point bow_hand = along(along(shoulder, p.upper[1], b.upper), p.fore[1], b.fore);
      hand = Point{bow_hand.x - 8 - 22 * p.bow_draw * k, bow_hand.y};
      elbow = Point{(shoulder.x + hand.x) / 2 - 6 * p.bow_draw, shoulder.y - 3 * p.bow_draw};
    }
    Rgb sleeve = s.bones ? Rgb{220, 216, 196} : s.armour ? palette::STEEL : s.robe ? s.tunic : s.skin;
    limb(cr, shoulder, elbow, b.limb_w, shade(sleeve, tint));
    limb(cr, elbow, hand, b.limb_w * 0.9, shade(s.bones ? sleeve : s.armour ? palette::STEEL : s.skin, tint));
  };

  // Drawn back to front: wings, far arm, bow, quiver, far leg, torso, near leg, head, near arm,
  // weapon, shield. Far limbs are shaded darker, by 0.7 and 0.72.
  Point far_hand{}, near_hand{};
  if (s.wings) draw_wings(cr, shoulder, std::sin(frame * 0.8), s);
  arm(1, 0.7, far_hand);
  if (s.weapon == Weapon::Bow && action != Action::Death) {
    // The same string position the near arm computes, so the string meets the drawing hand.
    Point string_hand = along(along(shoulder, p.upper[1], b.upper), p.fore[1], b.fore);
    string_hand = Point{string_hand.x - 8 - 22 * p.bow_draw * k, string_hand.y};
    draw_bow(cr, s, far_hand, string_hand, p);
  }
  if (s.weapon == Weapon::Bow) {  // quiver on the back
    set_rgb(cr, palette::WOOD_DARK);
    cairo_save(cr);
    cairo_translate(cr, neck.x - 7, neck.y + 4);
    cairo_rotate(cr, 0.5);
    cairo_rectangle(cr, -3.5, -4, 7, 24);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  leg(1, 0.72);
  // Torso.
  if (s.robe) {
    set_rgb(cr, s.tunic);
    cairo_move_to(cr, neck.x - b.torso_w * 0.45, neck.y);
    cairo_line_to(cr, neck.x + b.torso_w * 0.45, neck.y);
    // The robe reaches the ground in every frame, however high the stride carries the hips,
    // so a walking mage does not bob above its cell's bottom.
    const double hem_angle = p.lean * 0.3 + 0.05 * std::sin(frame);
    // The length (1.5 - hip.y) / cos(angle) puts the hem at y = 1.5 whatever the hip height; with
    // the origin at GROUND - 2 before any fall, that is GROUND - 0.5.
    Point hem = along(hip, hem_angle, (1.5 - hip.y) / std::cos(hem_angle));
    cairo_line_to(cr, hem.x + b.torso_w * 0.8, hem.y);
    cairo_line_to(cr, hem.x - b.torso_w * 0.8, hem.y);
    cairo_close_path(cr);
    cairo_fill(cr);
    set_rgb(cr, s.trim);
    cairo_rectangle(cr, hem.x - b.torso_w * 0.8, hem.y - 4, b.torso_w * 1.6, 4);
    cairo_fill(cr);
  } else if (s.bones) {
    limb(cr, hip, neck, 4 * k, Rgb{220, 216, 196});
    for (int i = 0; i < 4; ++i) {
      // Four ribs, 5 pixels apart, going down the spine from the neck.
      Point r0 = along(neck, -p.lean, 5 + i * 5);
      limb(cr, Point{r0.x - 7, r0.y}, Point{r0.x + 7, r0.y}, 3, Rgb{220, 216, 196});
    }
    set_rgb(cr, s.tunic);  // rags of the team colour
    cairo_move_to(cr, hip.x - 8, hip.y - 4);
    cairo_line_to(cr, hip.x + 8, hip.y - 4);
    cairo_line_to(cr, hip.x + 6, hip.y + 10);
    cairo_line_to(cr, hip.x, hip.y + 5);
    cairo_line_to(cr, hip.x - 7, hip.y + 11);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else {
    limb(cr, hip, neck, b.torso_w, s.armour ? palette::STEEL : s.tunic);
    // A narrower tabard over the steel, from 3 pixels above the hip to 4 below the neck.
    if (s.armour) limb(cr, along(hip, M_PI, 3), along(neck, 0, 4), b.torso_w * 0.7, s.tunic);
    set_rgb(cr, palette::WOOD_DARK);  // belt
    cairo_rectangle(cr, hip.x - b.torso_w * 0.5, hip.y - 4, b.torso_w, 4);
    cairo_fill(cr);
  }
  // Under a robe the near leg stays hidden.
  if (!s.robe) leg(0, 1.0);
  draw_head(cr, s, neck, p.lean, b);
  arm(0, 1.0, near_hand);
  // The weapon disappears once the fall passes 0.8; a bow never goes through draw_weapon.
  if (s.weapon != Weapon::Bow && !(action == Action::Death && p.fall > 0.8)) {
    double angle = p.fore[0] + p.weapon;
    if (s.weapon == Weapon::Staff && action != Action::Attack) angle = M_PI;  // staff upright
    draw_weapon(cr, s, near_hand, angle, p, b);
  }
  if (s.shield != ShieldKind::None) draw_shield(cr, s, far_hand);
  cairo_restore(cr);
}

void draw_catapult(cairo_t* cr, Rgb team, Action action, int frame, int frames) {
  // t runs from 0 to 1 over the frames. Walking turns the wheels a third of a revolution per
  // cycle.
  double t = static_cast<double>(frame) / std::max(1, frames - 1);
  double wheel_turn = action == Action::Walk ? frame * 2 * M_PI / frames / 3 : 0;
  double arm = 0.25;  // arm angle from vertical, negative leans back
  // Arm angles in radians. Frames 0 to 3 winch back from 0.25 to -1.0, and frame 4 snaps forward
  // to 0.55 and loses the stone. Later frames settle back to 0.25 by frame 7.
  if (action == Action::Attack) {
    if (frame < 4)
      arm = 0.25 - 1.25 * ease(frame / 3.0);  // winch down
    else if (frame == 4)
      arm = 0.55;  // release
    else
      arm = 0.55 - 0.3 * ease((frame - 4) / 3.0);
  }
  // Collapse completes at t of about 0.77, since ease clamps.
  double collapse = action == Action::Death ? ease(t * 1.3) : 0;
  // The wheels stand on the ground like the figures' feet; the frame rests on their axles.
  const double wheel_radius = 11, wheel_y = -2, base = GROUND - 0.5 - wheel_y - wheel_radius;
  cairo_save(cr);
  cairo_translate(cr, 64, base);
  // Frame beam and uprights.
  cairo_save(cr);
  // The frame tilts and sinks with the collapse, and its uprights shorten by up to 20 pixels.
  cairo_rotate(cr, 0.25 * collapse);
  cairo_translate(cr, 0, 6 * collapse);
  set_rgb(cr, palette::WOOD);
  cairo_rectangle(cr, -46, -14, 92, 9);
  cairo_fill(cr);
  set_rgb(cr, shade(palette::WOOD, 0.8));
  cairo_move_to(cr, -14, -10);
  cairo_line_to(cr, -4, -52 + 20 * collapse);
  cairo_line_to(cr, 4, -52 + 20 * collapse);
  cairo_line_to(cr, 14, -10);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Team shield on the frame.
  set_rgb(cr, team);
  cairo_move_to(cr, -40, -24);
  cairo_line_to(cr, -24, -24);
  cairo_line_to(cr, -24, -14);
  cairo_line_to(cr, -32, -6);
  cairo_line_to(cr, -40, -14);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Throwing arm with its bucket.
  if (collapse < 0.5) {
    cairo_save(cr);
    cairo_translate(cr, 0, -46);
    cairo_rotate(cr, arm);  // positive leans the arm forward
    set_rgb(cr, shade(palette::WOOD, 1.15));
    cairo_rectangle(cr, -3, -50, 6, 58);
    cairo_fill(cr);
    set_rgb(cr, palette::WOOD_DARK);
    cairo_arc(cr, 0, -48, 8, 0, M_PI);
    cairo_fill(cr);
    if (!(action == Action::Attack && frame >= 4)) {
      set_rgb(cr, Rgb{120, 116, 108});
      cairo_arc(cr, 0, -51, 6, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  } else {
    set_rgb(cr, shade(palette::WOOD, 1.15));
    cairo_rectangle(cr, -30, -22, 50, 6);
    cairo_fill(cr);
  }
  // Pennant.
  set_rgb(cr, palette::WOOD_DARK);
  cairo_rectangle(cr, 38, -52, 3, 40);
  cairo_fill(cr);
  set_rgb(cr, team);
  double wave = std::sin(frame * 0.9) * 3;
  cairo_move_to(cr, 41, -52);
  cairo_line_to(cr, 58, -47 + wave);
  cairo_line_to(cr, 41, -40);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  // Wheels (one comes off when it breaks).
  for (int i = -1; i <= 1; i += 2) {
    // The right wheel (i = 1) rolls 22 pixels out and drops 4, and the two wheels turn opposite
    // ways by the collapse amount.
    double wx = i * 30 + (i > 0 ? 22 * collapse : 0), wy = wheel_y + 4 * collapse * (i > 0);
    cairo_save(cr);
    cairo_translate(cr, wx, wy);
    cairo_rotate(cr, wheel_turn + collapse * i);
    set_rgb(cr, palette::WOOD_DARK);
    cairo_arc(cr, 0, 0, wheel_radius, 0, 2 * M_PI);
    cairo_fill(cr);
    set_rgb(cr, palette::WOOD);
    cairo_arc(cr, 0, 0, wheel_radius - 3, 0, 2 * M_PI);
    cairo_fill(cr);
    set_rgb(cr, palette::WOOD_DARK);
    // Three bars 60 degrees apart make six spokes.
    for (int k = 0; k < 3; ++k) {
      cairo_save(cr);
      cairo_rotate(cr, k * M_PI / 3);
      cairo_rectangle(cr, -9, -1.5, 18, 3);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

}  // namespace assetgen
