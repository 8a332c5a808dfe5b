// The units of one side: the unit record, the unit table, per-frame walking,
// animation, shooting and dying, the contact rules, and the sprite drawing.
// The per-tick damage (Army::apply_tick_damage) is in combat.cpp.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/vector.h"
#include "game/side_state.h"

enum UnitType : int {
  UNIT_LIGHT = 1,
  UNIT_SKELETON = 2,
  UNIT_HEAVY = 3,
  UNIT_HEAVY_ENEMY = 4,
  UNIT_ARCHER = 5,
  UNIT_ARCHER_ENEMY = 6,
  UNIT_MAGE = 7,
  UNIT_MAGE_ENEMY = 8,
  UNIT_CATAPULT = 10,
  UNIT_CATAPULT_ENEMY = 11,
  UNIT_TROLL = 20,
  UNIT_DEVIL = 21,
};

enum UnitClass : int {
  CLASS_MELEE = 1,
  CLASS_ARCHER = 2,
  CLASS_CATAPULT = 3,
  CLASS_MAGE = 4,
};

enum UnitState : int {
  UNIT_WALKING = 0,
  UNIT_AT_WALL = 1,
  UNIT_AT_CASTLE = 2,
  UNIT_IN_MELEE = 3,
  UNIT_PUSHED_BACK = 4,
  UNIT_SHOOTING = 5,
  UNIT_FIRING = 6,
};

// No target: the unit is not in melee with anyone.
constexpr int NO_TARGET = -1;

struct Unit {
  int side = 0;
  int type = 0;
  int unit_class = 0;
  bool alive = true;
  GLuint texture = 0;  // the sheet drawn now
  Vector3 position;
  float width = 0.0f;  // also the extent of every contact and hit test
  float height = 0.0f;
  float speed_factor = 0.0f;
  int state = UNIT_WALKING;
  int walk_speed = 10;  // negative: walking back
  int speed_bonus = 0;
  int damage = 0;
  int hp = 0;
  int hp_max = 0;
  // Index of the opposing unit in the opposing army's list (that list only
  // grows during a level, so the index stays valid); NO_TARGET for none.
  int target = NO_TARGET;
  int death_phase = 0;  // 0 alive, 1 death animation, 2 fading out
  float alpha = 0.8f;
  float reload_time = 0.0f;
  std::uint32_t now_ms = 0;
  std::uint32_t prev_ms = 0;
  int columns = 0;
  int rows = 2;
  float frame_clock = 0.0f;
  float frame_duration = 0.3f;
  int frame = 0;
  int sheet_row = 0;
  int walk_columns = 0;
  int walk_rows = 2;
  int death_columns = 0;
  int death_rows = 2;
  int attack_columns = 0;
  int attack_rows = 2;
  GLuint walk_texture = 0;
  GLuint death_texture = 0;
  GLuint attack_texture = 0;
  bool firing = false;
  bool count_pending = true;
};

// The three sprite sheets of a unit.
enum UnitSheet { SHEET_WALK, SHEET_DEATH, SHEET_ATTACK };

// Plays one of the effect sounds, chosen by one random draw (draw % count).
void play_one_of(const int* effects, int count);

// Makes one of the unit's sheets current (texture, columns and rows).
void use_sheet(Unit& unit, UnitSheet sheet);
// A unit still alive (death_phase 0) starts dying: death_phase 1, the death
// sheet current, frame 0. Any other unit is left as it is.
void start_dying(Unit& unit);

class Army {
 public:
  explicit Army(int army_side);
  // Builds a unit of the type from its side's building levels and appends it.
  void add_unit(int type);
  // Per battle frame, not while paused: walking, animation, fading, ranged units.
  void update(SideState* own, float fps);
  // Per battle frame, also while paused: walls, castle line, melee contacts.
  // A ranged unit in contact loses hit points only while the battle runs.
  void resolve_contacts(float wall_x, SideState* opponent, Army* opponents);
  // Per game tick: melee, wall and castle damage, heals, acid and caustic.
  void apply_tick_damage(SideState* opponent);
  bool is_unit_near(float x, int mode, bool fallback) const;
  void draw();
  void draw_slow_markers();
  // Destroys every record (level start).
  void clear();
  // The unit's melee opponent, or null.
  Unit* target_of(const Unit& unit) const;

  int side;
  std::vector<Unit> units;  // creation order; dead records stay until clear
  // The army whose records the targets index (set by resolve_contacts).
  Army* opponents = nullptr;
};

extern Army player_army;
extern Army enemy_army;

void draw_unit_sprite(const Unit& unit, float glow, bool glow_on);
void draw_slow_marker(const Unit& unit, bool show);

// The brightness pulse that every slow marker shares: advanced once per
// marker drawn, it swings between about 0.6 and 0.9.
struct MarkerPulse {
  float value = 0.8f;
  float step = 0.01f;
  void advance();
};
extern MarkerPulse slow_marker_pulse;

// Each sets the store's colour key and requests the three sheets of its
// types; a texture-store load follows each call.
void load_legend_sprites();
void load_light_sprites();
void load_heavy_sprites();
void load_archer_sprites();
void load_catapult_sprites();
void load_mage_sprites();
