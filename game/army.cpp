/*
 * Moves one side's units each frame. update walks, animates and fades the units and runs the
 * ranged units' patrol, arrows and catapult reloads. resolve_contacts then stops units at the
 * opponent's wall or castle and, through a ContactIndex built over the opposing army, engages each
 * unit with the first opponent it touches. add_unit builds a unit from UNIT_TABLE, with hit points
 * and damage scaled by levels in a side record and textures taken from sheet_handles, which the
 * load_*_sprites functions must fill first. Side counters rise in add_unit and fall in fade.
 * Drawing uses immediate-mode OpenGL and picks each frame from a sprite sheet laid out in rows and
 * columns.
 */
#include "game/army.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/random.h"
#include "engine/platform/clock.h"
#include "engine/render/box_3d.h"
#include "game/asset_loading.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/missiles.h"
#include "game/prices.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "game/spells.h"

namespace {

// The sets of sprite sheets; the archers of both sides share one.
enum SpriteSet {
  // Indexes the rows of sheet_handles; SPRITE_SET_COUNT, placed last, sizes it.
  SPRITES_DEVIL,
  SPRITES_TROLL,
  SPRITES_LIGHT,
  SPRITES_SKELETON,
  SPRITES_HEAVY_ENEMY,
  SPRITES_HEAVY,
  SPRITES_ARCHER,
  SPRITES_CATAPULT,
  SPRITES_CATAPULT_ENEMY,
  SPRITES_MAGE,
  SPRITES_MAGE_ENEMY,
  SPRITE_SET_COUNT,
};

constexpr int SHEETS_PER_SET = 3;  // walk, death, attack

// Texture-store handles of every sheet, filled by the sprite loaders.
int sheet_handles[SPRITE_SET_COUNT][SHEETS_PER_SET] = {
    {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
    {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
};

// Each value names one of the load_*_sprites functions at the end of this file.
enum SpriteLoader { LOAD_LEGEND, LOAD_LIGHT, LOAD_HEAVY, LOAD_ARCHER, LOAD_CATAPULT, LOAD_MAGE };

// One set as its loader requests it: the colour key, whether the key's
// tolerance is set to 0 (else the store's current one is kept) and the files.
struct SpriteFiles {
  SpriteLoader loader;
  SpriteSet set;
  int key_r, key_g, key_b;
  bool zero_tolerance;
  const char* files[SHEETS_PER_SET];
};

// In the order the loaders request them.
// clang-format off
const SpriteFiles SPRITE_FILES[] = {
    {LOAD_LEGEND, SPRITES_DEVIL, 0, 255, 0, true, {"DevilCH.BMP", "DevilSM.BMP", "DevilUT.BMP"}},
    {LOAD_LEGEND, SPRITES_TROLL, 0, 255, 0, true, {"TrollCH.bmp", "TrollSM.bmp", "TrollUT.bmp"}},
    {LOAD_LIGHT, SPRITES_LIGHT, 106, 76, 48, true, {"Dvojak_chuze.BMP", "Dvojak_smrt.BMP", "DVojak_utok.BMP"}},
    {LOAD_LIGHT, SPRITES_SKELETON, 106, 76, 48, true,
     {"Kostlivec_Chuze.bmp", "Kostlivec_Smrt.bmp", "Kostlivec_Utok.bmp"}},
    {LOAD_HEAVY, SPRITES_HEAVY_ENEMY, 105, 74, 46, true,
     {"ZTvojak_chuze.BMP", "ZTvojak_smrt.BMP", "ZTvojak_utok.BMP"}},
    {LOAD_HEAVY, SPRITES_HEAVY, 111, 79, 51, true, {"DTvojak_chuze.BMP", "DTvojak_smrt.BMP", "DTvojak_utok.BMP"}},
    {LOAD_ARCHER, SPRITES_ARCHER, 105, 74, 46, false, {"ArcherCH.BMP", "ArcherS.BMP", "ArcherU.BMP"}},
    {LOAD_CATAPULT, SPRITES_CATAPULT, 255, 0, 255, true, {"KD_Pohyb.BMP", "KD_Smrt.BMP", "KD_Utok.BMP"}},
    {LOAD_CATAPULT, SPRITES_CATAPULT_ENEMY, 255, 0, 255, true, {"KZ_Pohyb.BMP", "KZ_Smrt.BMP", "KZ_Utok.BMP"}},
    {LOAD_MAGE, SPRITES_MAGE, 255, 0, 255, true,
     {"DCarodej_chuze.BMP", "DCarodej_smrt.BMP", "DCarodej_utok.BMP"}},
    {LOAD_MAGE, SPRITES_MAGE_ENEMY, 255, 0, 255, true,
     {"ZCarodej_chuze.BMP", "ZCarodej_smrt.BMP", "ZCarodej_utok.BMP"}},
};
// clang-format on

constexpr int SPRITE_FILTER = TEX_MIN_LINEAR | TEX_MAG_LINEAR;  // 0x1100

// Takes the loader's sets in table order: the colour key is set, then the set's three sheets are
// added and their handles stored by sheet. Passing key_tolerance back keeps whatever tolerance the
// store holds, e.g. 0 after a set that zeroed it.
void request_sprites(SpriteLoader loader) {
  for (const SpriteFiles& set : SPRITE_FILES) {
    if (set.loader != loader) continue;
    texture_store.set_color_key(set.key_r, set.key_g, set.key_b,
                                set.zero_tolerance ? static_cast<unsigned char>(0) : texture_store.key_tolerance);
    for (int sheet = 0; sheet < SHEETS_PER_SET; ++sheet)
      sheet_handles[set.set][sheet] =
          texture_store.add_texture(std::string("Data/Gfx/Postavy/") + set.files[sheet], SPRITE_FILTER, false);
  }
}

// One row of the unit table. hp = hp_base + hp_per_level x L (+ the armour
// bonus), damage = damage_base + damage_per_level x L, with L the level named
// by `level` in the unit's own side record (none: L = 0).
struct UnitSpec {
  int type;
  int unit_class;
  int side;
  int hp_base;
  int hp_per_level;
  // Member of the side record holding the level that scales hp and damage; null for the monsters,
  // whose stats are fixed.
  int SideState::*level;
  bool armour_bonus;
  int damage_base;
  int damage_per_level;
  // Both the width and the height of the unit.
  float size;
  int walk_speed;
  // 0 or 1: the half of the sprite sheet the unit's frames use, which lets the two archers share
  // one sheet.
  int sheet_row;
  SpriteSet sprites;
  int walk_columns, death_columns, attack_columns;
  int rows;
  // The count in the side record that add_unit raises.
  int SideState::*counter;
  bool counted_down;  // a dying unit is taken off its counter (not the monsters)
};

// With smithy_level 2 and research_armour, a light unit gets 700 + 100 x 2 + 200 = 1100 hp and 17
// + 5 x 2 = 27 damage; the enemy rows never take the armour bonus.
const UnitSpec UNIT_TABLE[] = {
    {UNIT_LIGHT, CLASS_MELEE, 0, 700, 100, &SideState::smithy_level, true, 17, 5, 0.9f, 20, 0, SPRITES_LIGHT, 9, 9, 13,
     2, &SideState::light_count, true},
    {UNIT_SKELETON, CLASS_MELEE, 1, 900, 140, &SideState::smithy_level, false, 12, 4, 0.9f, 15, 1, SPRITES_SKELETON, 9,
     9, 10, 2, &SideState::light_count, true},
    {UNIT_HEAVY, CLASS_MELEE, 0, 900, 140, &SideState::armoury_level, true, 20, 5, 1.2f, 10, 0, SPRITES_HEAVY, 8, 9, 13,
     2, &SideState::heavy_count, true},
    {UNIT_HEAVY_ENEMY, CLASS_MELEE, 1, 1600, 230, &SideState::armoury_level, false, 12, 4, 1.2f, 15, 1,
     SPRITES_HEAVY_ENEMY, 8, 9, 13, 2, &SideState::heavy_count, true},
    {UNIT_ARCHER, CLASS_ARCHER, 0, 200, 50, &SideState::range_level, true, 35, 25, 1.0f, 15, 0, SPRITES_ARCHER, 8, 13,
     13, 2, &SideState::archer_count, true},
    {UNIT_ARCHER_ENEMY, CLASS_ARCHER, 1, 200, 50, &SideState::range_level, false, 45, 30, 1.0f, 15, 1, SPRITES_ARCHER,
     8, 13, 13, 2, &SideState::archer_count, true},
    {UNIT_MAGE, CLASS_MAGE, 0, 150, 50, &SideState::temples, true, 20, 0, 1.0f, 15, 0, SPRITES_MAGE, 8, 13, 13, 2,
     &SideState::mage_count, true},
    {UNIT_MAGE_ENEMY, CLASS_MAGE, 1, 150, 50, &SideState::temples, false, 20, 0, 1.0f, 15, 1, SPRITES_MAGE_ENEMY, 8, 13,
     13, 2, &SideState::mage_count, true},
    {UNIT_CATAPULT, CLASS_CATAPULT, 0, 200, 100, &SideState::workshop_level, false, 20, 5, 1.0f, 10, 0,
     SPRITES_CATAPULT, 8, 8, 8, 1, &SideState::catapult_count, true},
    {UNIT_CATAPULT_ENEMY, CLASS_CATAPULT, 1, 100, 100, &SideState::workshop_level, false, 20, 5, 1.0f, 10, 1,
     SPRITES_CATAPULT_ENEMY, 8, 8, 8, 1, &SideState::catapult_count, true},
    {UNIT_TROLL, CLASS_MELEE, 0, 7000, 0, nullptr, false, 350, 0, 1.4f, 10, 0, SPRITES_TROLL, 8, 8, 8, 1,
     &SideState::monster_count, false},
    {UNIT_DEVIL, CLASS_MELEE, 1, 6000, 0, nullptr, false, 260, 0, 1.4f, 10, 0, SPRITES_DEVIL, 8, 8, 8, 1,
     &SideState::monster_count, false},
};

// A linear search; null for a type not in the table.
const UnitSpec* find_spec(int type) {
  for (const UnitSpec& spec : UNIT_TABLE)
    if (spec.type == type) return &spec;
  return nullptr;
}

constexpr int ARMOUR_BONUS = 200;

// Player units start at the left and walk right; the negative factor of the enemy turns a positive
// walk_speed into leftward motion.
constexpr float PLAYER_START_X = -4.55f;
constexpr float ENEMY_START_X = 3.5f;
constexpr float START_Z = -1.5f;
constexpr float PLAYER_SPEED_FACTOR = 0.05f;
constexpr float ENEMY_SPEED_FACTOR = -0.05f;

// With a frame_duration of 1, this shows about six frames a second whatever the frame rate.
constexpr float FRAMES_PER_CLOCK_SECOND = 6.0f;  // frame_clock per second
constexpr float FADE_PER_SECOND = 0.6f;
constexpr int SPEED_PER_MAGE = 3;

constexpr float BACK_EDGE = 6.0f;
constexpr float PLAYER_WALL_X = -2.0f;
constexpr float ENEMY_WALL_STOP_X = 2.3f;
constexpr float ARROW_START_BEHIND = 0.8f;  // an opponent arrow starts this far left of the unit
constexpr float STONE_START_OFFSET = 0.3f;
constexpr int ARCHER_SHOT_FRAME = 8;
constexpr int PLAYER_ARROW_PER_RANGE = 25;
constexpr int ENEMY_ARROW_PER_RANGE = 30;
constexpr float CATAPULT_RELOAD_SECONDS = 3.5f;
constexpr int CATAPULT_LAUNCH_FRAME = 4;

constexpr float WALL_THICKNESS = 0.3f;
constexpr float CASTLE_LINE = 4.1f;
constexpr float ARCHER_WALL_SIGHT = 0.5f;  // archers shoot at a wall higher than this

constexpr float DRAW_LIMIT_X = 10.0f;
constexpr float GATE_REACH = 1.5f;
constexpr float HEALTH_BAR_HEIGHT = 0.12f;
constexpr float HALO_ALPHA = 0.6f;
constexpr float MARKER_DEPTH_OFFSET = 0.1f;

// How far a unit walks per second for the side's speed mode, before the
// unit's own factor and sense.
float mode_speed(int speed, int speed_mode) {
  if (speed_mode == 0) return static_cast<float>(speed);
  if (speed_mode == -1) return static_cast<float>(speed) - static_cast<float>(speed) * 0.5f;
  return 0.0f;
}

// Speed is the flee bonus, plus the size of walk_speed, plus 3 per mage of the side; the sign of
// walk_speed and the side's factor give the direction. For example, 20 with 2 mages gives 26,
// times 0.05, so 1.3 per second.
void walk(Unit& unit, const SideState& own, float seconds) {
  if (unit.state == UNIT_AT_CASTLE || unit.state == UNIT_IN_MELEE || unit.death_phase != 0) return;
  const int speed = unit.speed_bonus + std::abs(unit.walk_speed) + SPEED_PER_MAGE * own.mage_count;
  const float sense = unit.walk_speed < 0 ? -1.0f : 1.0f;
  unit.position.x += mode_speed(speed, own.speed_mode) * unit.speed_factor * sense * seconds;
}

// The frame steps only once frame_clock reaches frame_duration. A dying unit stops on its last
// column (frame 8 with 9 columns) and enters phase 2, where the clock no longer runs, so the last
// death frame stays while the unit fades.
void animate(Unit& unit, float seconds) {
  if (unit.frame_clock >= unit.frame_duration) {
    unit.frame += 1;
    if (unit.frame > unit.columns - 1 && unit.death_phase == 1) {
      unit.death_phase = 2;
      unit.frame = unit.columns - 1;
    }
    if (unit.frame > unit.columns - 1) unit.frame = 0;
    unit.frame_clock = 0.0f;
  }
  if (unit.death_phase != 2) unit.frame_clock += FRAMES_PER_CLOCK_SECOND * seconds;
}

// Back edge, own wall and centre line: ranged units patrol between them.
void keep_to_own_half(Unit& unit, int army_side) {
  float& x = unit.position.x;
  if (army_side == 0) {
    if (x < -BACK_EDGE && unit.walk_speed < 0) {
      x = -BACK_EDGE;
      unit.walk_speed = -unit.walk_speed;
      unit.speed_bonus = 0;
    }
    if (x + unit.width > PLAYER_WALL_X && player_side.wall_height > 0.0f) {
      x = PLAYER_WALL_X - unit.width;
      unit.walk_speed = -unit.walk_speed;
    }
    if (x + unit.width / 2.0f > 0.0f && unit.walk_speed > 0) unit.walk_speed = -unit.walk_speed;
  } else {
    if (x > BACK_EDGE && unit.walk_speed < 0) {
      x = BACK_EDGE;
      unit.walk_speed = -unit.walk_speed;
      unit.speed_bonus = 0;
    }
    if (x < ENEMY_WALL_STOP_X && enemy_side.wall_height > 0.0f) {
      x = ENEMY_WALL_STOP_X;
      unit.walk_speed = -unit.walk_speed;
    }
    if (x < 0.0f && unit.walk_speed > 0) unit.walk_speed = -unit.walk_speed;
  }
}

// Only an archer in its shooting state shoots, and only at frame 8; animate may hold that frame
// for several ticks, so the frame is stepped past it here. The arrow carries the unit's damage
// plus 25 (30 for the enemy) per range level, so a player archer at range level 2 has 85 and
// shoots 135. While forgetfulness is active the enemy's shot is dropped, but its sound still
// plays.
void shoot_arrow(Unit& unit, int army_side) {
  if (unit.unit_class != CLASS_ARCHER || unit.state != UNIT_SHOOTING || unit.frame != ARCHER_SHOT_FRAME) return;
  const Vector3& p = unit.position;
  const Vector3 launch(army_side == 0 ? p.x + unit.width : p.x - ARROW_START_BEHIND, p.y + unit.height / 2.0f, p.z);
  const GLuint texture = texture_store.gl_id(tex_arrow);
  if (unit.side == 0)
    arrows.spawn(texture, launch, army_side, unit.damage + PLAYER_ARROW_PER_RANGE * player_side.range_level);
  else if (!forgetfulness_active)
    arrows.spawn(texture, launch, army_side, unit.damage + ENEMY_ARROW_PER_RANGE * enemy_side.range_level);
  static const int SHOT_SOUNDS[] = {EFFECT_ARCHER_ATTACK, EFFECT_ARCHER_ATTACK2};
  play_one_of(SHOT_SOUNDS, 2);
  unit.frame += 1;  // one shot per animation cycle
}

// After 3.5 seconds of reload the catapult turns to its attack sheet; firing restarts the frame
// only once per volley. At frame 4 the stone leaves and the frame is stepped so that it leaves
// once. At the last column (7 of 8) the catapult walks again and the reload restarts.
void fire_catapult(Unit& unit, int army_side, float seconds) {
  if (unit.reload_time > CATAPULT_RELOAD_SECONDS) {
    unit.state = UNIT_FIRING;
    if (!unit.firing) {
      unit.frame = 0;
      unit.firing = true;
    }
    use_sheet(unit, SHEET_ATTACK);
  }
  if (unit.frame == CATAPULT_LAUNCH_FRAME && unit.state == UNIT_FIRING) {
    const Vector3& p = unit.position;
    const Vector3 launch(p.x + STONE_START_OFFSET, p.y + unit.height - STONE_START_OFFSET, p.z);
    if (unit.side == 0 || !forgetfulness_active)
      catapult_stones.spawn(texture_store.gl_id(tex_catapult_stone), launch, army_side);
    unit.frame += 1;
    play_effect(EFFECT_CATAPULT_ATTACK);
  }
  if (unit.frame == unit.columns - 1 && unit.state == UNIT_FIRING) {
    unit.state = UNIT_PUSHED_BACK;
    unit.reload_time = 0.0f;
    use_sheet(unit, SHEET_WALK);
    unit.firing = false;
  }
  unit.reload_time += seconds;
}

// Each unit times itself with the millisecond clock: its first call gives 0 seconds and later
// calls the gap since the last, e.g. 16 ms gives 0.016, so catapult reloads follow real time
// rather than fps. While forgetfulness is active, enemy archers and catapults are forced back to
// patrolling.
void ranged_step(Unit& unit, int army_side) {
  const bool shooter = unit.unit_class == CLASS_ARCHER || unit.unit_class == CLASS_CATAPULT;
  if (shooter && forgetfulness_active && unit.side == 1) unit.state = UNIT_PUSHED_BACK;
  keep_to_own_half(unit, army_side);
  shoot_arrow(unit, army_side);
  unit.now_ms = platform::time_get_time();
  const float elapsed = unit.prev_ms != 0 ? static_cast<float>(unit.now_ms - unit.prev_ms) * 0.001f : 0.0f;
  if (unit.unit_class == CLASS_CATAPULT) fire_catapult(unit, army_side, elapsed);
  unit.prev_ms = platform::time_get_time();
}

// A unit below 1 hp starts dying once; later passes only keep ranged units on their death sheet.
void check_death(Unit& unit) {
  if (unit.hp >= 1) return;
  if (unit.death_phase == 0)
    start_dying(unit);
  else if (unit.death_phase == 1 && unit.unit_class > CLASS_MELEE)
    use_sheet(unit, SHEET_DEATH);  // the ranged step may have switched it
}

// The living opposing units of one contact pass (the pass changes none of
// them): in list order with the two x values of the touch rule, and their
// left edges sorted with the running maximum of the centres, which answers
// by a binary search whether any of them can touch a unit at all.
//
// A unit u touches o when the centre of u lies in o's left half, or o's
// centre in u's left half. With widths of 0 or more that is the same as
// o.x <= centre(u) and centre(o) >= u.x, which the sorted edges test.
class ContactIndex {
 public:
  // Lefts are sorted ascending, and max_centre[k] is the largest centre among the first k + 1 of
  // them: centres -1.55, 0.5 and 1.45 at lefts -2, 0 and 1 give maxima -1.55, 0.5 and 1.45.
  void build(const std::vector<Unit>& units) {
    live.clear();
    for (int i = 0; i < static_cast<int>(units.size()); ++i) {
      const Unit& o = units[i];
      const float centre = o.position.x + o.width / 2.0f;
      // A position that is no number touches nothing (and could not be sorted).
      if (o.alive && o.death_phase == 0 && !std::isnan(centre)) live.push_back({o.position.x, centre, i});
    }
    by_left = live;
    std::sort(by_left.begin(), by_left.end(), [](const Entry& a, const Entry& b) { return a.left < b.left; });
    max_centre.resize(by_left.size());
    float highest = -std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < by_left.size(); ++k) max_centre[k] = highest = std::max(highest, by_left[k].centre);
  }
  bool empty() const { return live.empty(); }
  // The list index of the first living opposing unit the unit touches, or NO_TARGET.
  int first_touched(const Unit& unit) const {
    const float c = unit.position.x + unit.width / 2.0f;
    const auto end =
        std::upper_bound(by_left.begin(), by_left.end(), c, [](float value, const Entry& e) { return value < e.left; });
    if (end == by_left.begin() || max_centre[(end - by_left.begin()) - 1] < unit.position.x) return NO_TARGET;
    for (const Entry& e : live)
      if ((e.left <= c && c <= e.centre) || (unit.position.x <= e.centre && e.centre <= c)) return e.index;
    return NO_TARGET;
  }

 private:
  struct Entry {
    float left;
    float centre;
    int index;
  };
  std::vector<Entry> live;
  std::vector<Entry> by_left;
  std::vector<float> max_centre;
};

// Kept between passes so that a frame allocates nothing once the lists have grown.
ContactIndex contact_index;

// A unit touching an opposing one: melee units fight (per tick), ranged units
// lose half the other's damage every frame of battle and flee at double speed.
void engage(Unit& unit, const Unit& other, int other_index) {
  if (unit.unit_class != CLASS_CATAPULT) unit.state = UNIT_IN_MELEE;
  if (unit.unit_class > CLASS_MELEE) {
    unit.speed_bonus = std::abs(unit.walk_speed);
    if (!game_paused) unit.hp -= other.damage / 2;
    unit.state = UNIT_PUSHED_BACK;
    if (unit.walk_speed > 0) unit.walk_speed = -unit.walk_speed;
  }
  unit.target = other_index;
}

// The green part is the hp share of the width, e.g. 550 of 1100 on a 0.9-wide unit fills 0.45, and
// a zero hp_max draws none; the red outline always spans the full width.
void draw_health_bar(const Unit& unit) {
  const float x = unit.position.x;
  const float top = unit.position.y + unit.height;
  const float z = unit.position.z;
  const float filled =
      unit.hp_max > 0 ? unit.width * static_cast<float>(unit.hp) / static_cast<float>(unit.hp_max) : 0.0f;
  glDisable(GL_TEXTURE_2D);
  glColor3f(0.0f, 1.0f, 0.0f);
  glBegin(GL_QUADS);
  glVertex3f(x, top, z);
  glVertex3f(x + filled, top, z);
  glVertex3f(x + filled, top + HEALTH_BAR_HEIGHT, z);
  glVertex3f(x, top + HEALTH_BAR_HEIGHT, z);
  glEnd();
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_LINE_LOOP);
  glVertex3f(x, top, z);
  glVertex3f(x + unit.width, top, z);
  glVertex3f(x + unit.width, top + HEALTH_BAR_HEIGHT, z);
  glVertex3f(x, top + HEALTH_BAR_HEIGHT, z);
  glEnd();
}

// A blended cross texture above the unit, at 0.6 alpha.
void draw_halo(const Unit& unit) {
  const Vector3& p = unit.position;
  Box3D halo(texture_store.gl_id(tex_cross), p.x, p.y + unit.height, p.z, unit.width, unit.height, 0.0f);
  halo.alpha = HALO_ALPHA;
  halo.blend = true;
  halo.draw();
}

// A unit that has finished its death animation fades out; the first frame of
// fading takes it off its side's counter (and counts an opponent's death).
void fade(Unit& unit, int side, float seconds) {
  // alpha falls by 0.6 a second, so a unit starting at 1 is gone after about 1.7 s.
  unit.alpha -= FADE_PER_SECOND * seconds;
  // Runs once per unit. Its counter goes down only when the table row allows it and the row's side
  // matches this army's; the monsters' rows never allow it.
  if (unit.count_pending) {
    const UnitSpec* spec = find_spec(unit.type);
    if (spec && spec->counted_down && spec->side == side) side_record(side).*(spec->counter) -= 1;
    if (side == 1) game_stats.units_killed += 1;
    unit.count_pending = false;
    fading_sprites.add(unit.position, unit.width, unit.height);
  }
  if (unit.alpha <= 0.0f) unit.alive = false;
}

// A player unit overlapping the wall's 0.3-wide band is put in front of it. An enemy unit whose
// left edge is in the band and whose centre is beyond it is put on the far face: with wall_x -2
// and width 0.9, x -1.8 becomes -1.7. Passing 4.1 (or -4.1 for the enemy) means reaching the
// castle.
void stop_at_wall_or_castle(Unit& unit, int side, float wall_x, bool wall_present) {
  float& x = unit.position.x;
  if (side == 0) {
    if (wall_present && x + unit.width > wall_x && x < wall_x + WALL_THICKNESS) {
      x = wall_x - unit.width;
      unit.state = UNIT_AT_WALL;
    }
    if (x + unit.width > CASTLE_LINE) unit.state = UNIT_AT_CASTLE;
  } else {
    if (wall_present && x < wall_x + WALL_THICKNESS && x + unit.width / 2.0f > wall_x + WALL_THICKNESS) {
      x = wall_x + WALL_THICKNESS;
      unit.state = UNIT_AT_WALL;
    }
    if (x < -CASTLE_LINE) unit.state = UNIT_AT_CASTLE;
  }
}

}  // namespace

// count must be at least 1.
void play_one_of(const int* effects, int count) { play_effect(effects[random_draw() % count]); }

// Only the texture and grid change; the frame is left as it is, so a caller that needs a fresh
// start sets it, as start_dying does.
void use_sheet(Unit& unit, UnitSheet sheet) {
  switch (sheet) {
    case SHEET_WALK:
      unit.texture = unit.walk_texture;
      unit.columns = unit.walk_columns;
      unit.rows = unit.walk_rows;
      break;
    case SHEET_DEATH:
      unit.texture = unit.death_texture;
      unit.columns = unit.death_columns;
      unit.rows = unit.death_rows;
      break;
    case SHEET_ATTACK:
      unit.texture = unit.attack_texture;
      unit.columns = unit.attack_columns;
      unit.rows = unit.attack_rows;
      break;
  }
}

// Only a unit in phase 0 starts dying, on frame 0 of its death sheet.
void start_dying(Unit& unit) {
  if (unit.death_phase != 0) return;
  unit.death_phase = 1;
  use_sheet(unit, SHEET_DEATH);
  unit.frame = 0;
}

Army::Army(int army_side) : side(army_side) {}

// The start position and speed factor follow the army, but the level, the counter and the unit's
// side come from the table row's side. The sheet handles are turned into GL ids now, so the set's
// loader must have run before.
void Army::add_unit(int type) {
  Unit unit;
  unit.position = side == 0 ? Vector3(PLAYER_START_X, 0.0f, START_Z) : Vector3(ENEMY_START_X, 0.0f, START_Z);
  unit.speed_factor = side == 0 ? PLAYER_SPEED_FACTOR : ENEMY_SPEED_FACTOR;
  if (side == 0) game_stats.units_made += 1;  // also for a code that creates nothing

  const UnitSpec* spec = find_spec(type);
  if (!spec) return;
  SideState& own = side_record(spec->side);
  const int level = spec->level ? own.*(spec->level) : 0;
  unit.type = type;
  unit.unit_class = spec->unit_class;
  unit.side = spec->side;
  unit.hp = spec->hp_base + spec->hp_per_level * level + (spec->armour_bonus && research_armour ? ARMOUR_BONUS : 0);
  unit.hp_max = unit.hp;
  unit.damage = spec->damage_base + spec->damage_per_level * level;
  unit.width = unit.height = spec->size;
  unit.walk_speed = spec->walk_speed;
  unit.sheet_row = spec->sheet_row;
  const int* handles = sheet_handles[spec->sprites];
  unit.walk_texture = texture_store.gl_id(handles[SHEET_WALK]);
  unit.death_texture = texture_store.gl_id(handles[SHEET_DEATH]);
  unit.attack_texture = texture_store.gl_id(handles[SHEET_ATTACK]);
  unit.walk_columns = spec->walk_columns;
  unit.death_columns = spec->death_columns;
  unit.attack_columns = spec->attack_columns;
  unit.walk_rows = unit.death_rows = unit.attack_rows = spec->rows;
  use_sheet(unit, SHEET_WALK);
  own.*(spec->counter) += 1;
  units.push_back(unit);
}

// Units are never taken out of the list here (only clear does that), so the indices stored as
// targets stay valid; at fps 50 each step uses 0.02 s.
void Army::update(SideState* own, float fps) {
  // No frame rate measured yet: nothing moves rather than jumping to infinity.
  const float seconds = fps > 0.0f ? 1.0f / fps : 0.0f;
  for (Unit& unit : units) {
    if (!unit.alive) continue;
    walk(unit, *own, seconds);
    animate(unit, seconds);
    // A unit that has just faded out skips its ranged step and death check.
    if (unit.death_phase == 2) {
      fade(unit, side, seconds);
      if (!unit.alive) continue;
    }
    if (unit.unit_class > CLASS_MELEE) ranged_step(unit, side);
    check_death(unit);
  }
}

// A negative wall height is clamped to 0, and only a positive one stops units. The index is built
// once, over the opposing list only, so changes to this army's units during the loop do not affect
// it; without an opposing army, units are only stopped at the wall and the castle.
void Army::resolve_contacts(float wall_x, SideState* opponent, Army* opposing) {
  opponents = opposing;
  if (opponent->wall_height <= 0.0f) opponent->wall_height = 0.0f;
  const bool wall_present = opponent->wall_height > 0.0f;
  const bool opponent_has_units = total_units(*opponent) > 0;
  if (opposing) contact_index.build(opposing->units);
  for (Unit& unit : units) {
    if (!unit.alive || unit.death_phase != 0) continue;
    const bool archer = unit.unit_class == CLASS_ARCHER;
    // May be overwritten below when the archer touches an opponent.
    if (archer && opponent->wall_height > ARCHER_WALL_SIGHT) unit.state = UNIT_SHOOTING;
    stop_at_wall_or_castle(unit, side, wall_x, wall_present);
    if (!opposing) continue;
    // The first opposing unit touched in list order is the target; an archer
    // that touches none shoots while the opponent has units.
    const int touched = contact_index.first_touched(unit);
    if (touched != NO_TARGET)
      engage(unit, opposing->units[touched], touched);
    else if (archer && opponent_has_units && !contact_index.empty())
      unit.state = UNIT_SHOOTING;
  }
}

// Any mode but 0 or 1 returns fallback without a check. Otherwise any living unit overlapping the
// 1.5 either side of x answers true, e.g. x 4 and a unit spanning 2.3 to 3.2.
bool Army::is_unit_near(float x, int mode, bool fallback) const {
  if (mode != 0 && mode != 1) return fallback;
  for (const Unit& unit : units)
    if (unit.alive && unit.position.x < x + GATE_REACH && unit.position.x + unit.width > x - GATE_REACH) return true;
  return fallback;
}

// The negated comparison also skips a position that is not a number; a fading unit is drawn
// additively, with its alpha as the brightness.
void Army::draw() {
  for (const Unit& unit : units) {
    if (!unit.alive || !(unit.position.x <= DRAW_LIMIT_X)) continue;
    if (unit.death_phase == 2)
      draw_unit_sprite(unit, unit.alpha, true);
    else
      draw_unit_sprite(unit, 1.0f, false);
    if (side == 0 && protection_active) draw_halo(unit);
  }
}

// Drawn only when this army's side walks at half speed.
void Army::draw_slow_markers() {
  const bool slowed = (side == 0 && player_side.speed_mode == -1) || (side == 1 && enemy_side.speed_mode == -1);
  if (!slowed) return;
  for (const Unit& unit : units)
    if (unit.alive && unit.position.x <= DRAW_LIMIT_X && unit.death_phase != 2) draw_slow_marker(unit, true);
}

void Army::clear() { units.clear(); }

// Null before the first resolve_contacts, or for an index outside the opposing list. The pointer
// goes into that list, so adding units to it can move the unit.
Unit* Army::target_of(const Unit& unit) const {
  if (!opponents || unit.target < 0 || unit.target >= static_cast<int>(opponents->units.size())) return nullptr;
  return &opponents->units[unit.target];
}

// n counts frames across the sheet, each sheet_row adding two rows of columns, and r and col are
// its row and column. With 9 columns, 2 rows, sheet_row 1 and frame 3: n is 21, row 2, column 3,
// so s runs from 3/9 to 4/9 and t from 0.5 to 0, the lower half; sheet_row 0 gives t from 1 to
// 0.5. A grid count of 0 is taken as 1, so there is no division by zero.
void draw_unit_sprite(const Unit& unit, float glow, bool glow_on) {
  glDisable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glEnable(GL_TEXTURE_2D);
  glColor3f(1.0f, 1.0f, 1.0f);
  glBindTexture(GL_TEXTURE_2D, unit.texture);

  const int columns = unit.columns != 0 ? unit.columns : 1;
  const int rows = unit.rows != 0 ? unit.rows : 1;
  const int n = unit.frame + 2 * columns * unit.sheet_row;
  const int r = n / columns;
  const int col = n - r * columns;
  const float s0 = static_cast<float>(col) / static_cast<float>(columns);
  const float s1 = static_cast<float>(col + 1) / static_cast<float>(columns);
  const float t_top = 1.0f - static_cast<float>(r) / static_cast<float>(rows * rows);
  const float t_bottom = t_top - 1.0f / static_cast<float>(rows);

  if (glow_on) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glColor3f(glow, glow, glow);
  }
  // Lighting is switched off for the sprite only when the game uses it, and is turned back on only
  // if it was on before.
  const bool lighting_was_on = glIsEnabled(GL_LIGHTING);
  if (lighting_enabled) glDisable(GL_LIGHTING);

  const float x = unit.position.x;
  const float y = unit.position.y;
  const float z = unit.position.z;
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glTexCoord2f(s0, t_top);
  glVertex3f(x, y + unit.height, z);
  glTexCoord2f(s1, t_top);
  glVertex3f(x + unit.width, y + unit.height, z);
  glTexCoord2f(s1, t_bottom);
  glVertex3f(x + unit.width, y, z);
  glTexCoord2f(s0, t_bottom);
  glVertex3f(x, y, z);
  glEnd();

  if (unit.death_phase < 1) draw_health_bar(unit);

  if (lighting_was_on) glEnable(GL_LIGHTING);
  if (glow_on) glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
}

// One pulse serves every marker and advances once per marker drawn, so it runs faster the more
// units are slowed.
MarkerPulse slow_marker_pulse;

// value swings between about 0.6 and 0.9, and the step reverses past either bound: with step 0.05,
// 0.62 goes to 0.57 and then rises.
void MarkerPulse::advance() {
  value -= step;
  if (value < 0.6f) step = -step;
  if (value > 0.9f) step = -step;
}

void draw_slow_marker(const Unit& unit, bool show) {
  if (!show) return;
  // The fog, alpha test, lighting, texture and blend switches come back with the pop; the marker
  // is drawn 0.1 further along z than the sprite.
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_FOG);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
  slow_marker_pulse.advance();
  glColor4f(0.0f, 0.0f, 1.0f, slow_marker_pulse.value);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_store.gl_id(tex_slow_marker));
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_BLEND);
  const float x = unit.position.x;
  const float y = unit.position.y;
  const float z = unit.position.z + MARKER_DEPTH_OFFSET;
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(x, y + unit.height, z);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(x + unit.width, y + unit.height, z);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(x + unit.width, y, z);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(x, y, z);
  glEnd();
  glPopAttrib();
}

// Each function fills the handles of its sets and must run before add_unit builds units of those
// sets.
void load_legend_sprites() { request_sprites(LOAD_LEGEND); }
void load_light_sprites() { request_sprites(LOAD_LIGHT); }
void load_heavy_sprites() { request_sprites(LOAD_HEAVY); }
void load_archer_sprites() { request_sprites(LOAD_ARCHER); }
void load_catapult_sprites() { request_sprites(LOAD_CATAPULT); }
void load_mage_sprites() { request_sprites(LOAD_MAGE); }
