/*
 * Moves, culls, hit-tests and draws the three kinds of missile that fly along the battle's x axis,
 * each kept as a vector of plain records with an alive flag. A missile is marked spent by cull or
 * a hit check, remove_spent then erases it, and draw skips any record still marked dead. Arrows
 * and stones are spent on their first hit. Fireballs are never erased here; they go through states
 * 1, 2 and 0, and hit_applied lets their damage and blast sound happen once although explode runs
 * on each check while they sit past their target. Stone impacts share the single impact_dust
 * emitter, which each impact reconfigures.
 */
#include "game/missiles.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/random.h"
#include "engine/render/box_3d.h"
#include "game/asset_loading.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/spells.h"

namespace {

constexpr float ARROW_SPEED = 6.0f;  // units per second
constexpr float ARROW_TIP = 0.8f;    // the arrow's front point, from its x
constexpr float STONE_SPEED = 2.7f;
// A missile is tested only against the edge it flies towards: a player missile at x = 8.1 is
// culled, one at x = -9 is not, and a side other than 0 or 1 is never culled.
constexpr float CULL_X = 8.0f;

// +1 along the battle axis for the player's missiles, -1 for the opponent's,
// 0 for a side that names neither.
float direction_of(int side) { return side == 0 ? 1.0f : side == 1 ? -1.0f : 0.0f; }

bool beyond_battlefield(Vector3 position, int side) {
  return (side == 0 && position.x > CULL_X) || (side == 1 && position.x < -CULL_X);
}

// Clamped at zero: a wall of 0.005 worn by 0.01 becomes 0, never negative.
void wear_wall(float& wall, float amount) { wall = std::max(0.0f, wall - amount); }

// Protection spares the player's units; the missile is spent all the same.
void take_missile_damage(Unit& unit, int damage) {
  if (unit.side == 0 && protection_active) return;
  unit.hp -= damage;
}

// Spent missiles leave their list, so the passes stay linear in the living ones.
template <class Missile>
void remove_spent(std::vector<Missile>& list) {
  // Erase-remove keeps the survivors in their old order.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Missile& m) { return !m.alive; }), list.end());
}

template <class Missile>
void cull_missiles(std::vector<Missile>& list) {
  for (Missile& missile : list)
    if (beyond_battlefield(missile.position, missile.side)) missile.alive = false;
  remove_spent(list);
}

// Every living missile as a flat textured box, alpha-tested, unlit.
template <class Missile>
void draw_missiles(const std::vector<Missile>& list) {
  // Saving GL_ENABLE_BIT restores lighting after the loop, so the disable touches only the
  // missiles.
  glPushAttrib(GL_ENABLE_BIT);
  if (lighting_enabled) glDisable(GL_LIGHTING);
  for (const Missile& missile : list) {
    if (!missile.alive) continue;
    Box3D box(missile.texture, missile.position.x, missile.position.y, missile.position.z, missile.width,
              missile.height, 0.0f);
    box.alpha_test = true;
    box.draw();
  }
  glPopAttrib();
}

}  // namespace

// ---------------------------------------------------------------------------
// Arrows

void ArrowList::spawn(GLuint texture, Vector3 position, int side, int damage) {
  Arrow arrow;
  arrow.position = position;
  // Only drawing uses the sign of the width; the hit test uses the position and ARROW_TIP alone.
  arrow.width = side == 0 ? 0.4f : -0.4f;
  arrow.side = side;
  arrow.texture = texture;
  arrow.damage = damage;
  arrows.push_back(arrow);
}

void ArrowList::move() {
  const float step = per_frame(ARROW_SPEED, frame_rate());
  // An arrow whose side is neither 0 nor 1 gets direction 0 and stays where it is.
  for (Arrow& arrow : arrows) arrow.position.x += direction_of(arrow.side) * step;
}

void ArrowList::cull() { cull_missiles(arrows); }

void ArrowList::check_hits(Army* target, int target_side) {
  // A wall above 0.5 stops the other side's arrows and wears down.
  for (Arrow& arrow : arrows) {
    if (!arrow.alive) continue;
    // Each absorbed arrow wears 0.01 off: a wall at 0.505 stops one more arrow, falls to 0.495 and
    // lets later arrows through.
    if (arrow.side == 1 && arrow.position.x <= -1.4f && player_side.wall_height > 0.5f) {
      wear_wall(player_side.wall_height, 0.01f);
      arrow.alive = false;
    } else if (arrow.side == 0 && arrow.position.x + ARROW_TIP >= 2.3f && enemy_side.wall_height > 0.5f) {
      wear_wall(enemy_side.wall_height, 0.01f);
      arrow.alive = false;
    }
  }
  for (Unit& unit : target->units) {
    if (unit.death_phase != 0 || !unit.alive) continue;
    const float w = unit.width / 2.0f;
    for (Arrow& arrow : arrows) {
      if (!arrow.alive || arrow.side == target_side) continue;
      const Vector3 p = arrow.position;
      // Either the tail or the tip inside the unit's rectangle counts as a hit.
      if (!point_in_rect_f(p.x, p.y, unit.position.x, unit.position.y, w, unit.height) &&
          !point_in_rect_f(p.x + ARROW_TIP, p.y, unit.position.x, unit.position.y, w, unit.height))
        continue;
      take_missile_damage(unit, arrow.damage);
      arrow.alive = false;
      if (unit.hp <= 0) start_dying(unit);
    }
  }
  // Erasing waits until both passes end, because erasing inside a range-for would invalidate its
  // iterators.
  remove_spent(arrows);
}

void ArrowList::draw() { draw_missiles(arrows); }

void ArrowList::clear() { arrows.clear(); }

// ---------------------------------------------------------------------------
// Catapult stones

void CatapultStoneList::spawn(GLuint texture, Vector3 position, int side) {
  CatapultStone stone;
  stone.position = position;
  stone.side = side;
  stone.texture = texture;
  stones.push_back(stone);
}

// A stone leaves rising 6 units per second and turns over as its angle grows
// by 60 to 69 degrees per second.
void CatapultStoneList::move() {
  const float fps = frame_rate();
  // The negated test also returns on a NaN frame rate, which a plain fps <= 0 would let through.
  if (!(fps > 0.0f)) return;
  for (CatapultStone& stone : stones) {
    if (stone.side != 0 && stone.side != 1) continue;
    // At 60 fps a stone moves 2.7 / 60 = 0.045 units a frame.
    stone.position.x += direction_of(stone.side) * STONE_SPEED / fps;
    // The climb is cos(angle) times 6 units per second: at angle 0 a stone rises 0.1 a frame at 60
    // fps, at 90 degrees it levels out, and beyond 90 it falls.
    stone.position.y += std::cos(degrees_to_radians(stone.flight_angle)) * 0.1f * 60.0f / fps;
    // Adds 60 to 69 degrees per second, the 0 to 9 coming from random_draw.
    stone.flight_angle += static_cast<float>(random_draw() % 10 + 60) / fps;
  }
}

void CatapultStoneList::cull() { cull_missiles(stones); }

namespace {

// The castles stand turned by 90 degrees about the vertical axis, so the
// model's z extent lies along the battle axis; the box starts at the ground.
Box castle_hit_box(const Model& castle, float modelview_x) {
  const BoundingBox bounds = castle.bounding_box();
  Box box = make_box(bounds.min_z, bounds.min_y, bounds.min_z, bounds.max_z, bounds.max_y, bounds.max_z);
  // The box starts at the model's min_z shifted by the x translation of the current modelview
  // matrix, less 0.1.
  box.x = bounds.min_z + modelview_x - 0.1f;
  box.y = 0.0f;
  box.height = bounds.min_y + box.height;
  return box;
}

}  // namespace

void CatapultStoneList::check_castle_hits(Model& castle, SideState* castle_side, int shooter_side) {
  bool have_box = false;
  Box box;
  for (CatapultStone& stone : stones) {
    if (!stone.alive || stone.side != shooter_side) continue;
    // The box is built at most once per call, and only when a live stone of the shooting side
    // exists, so calls without stones skip the matrix read.
    if (!have_box) {
      GLfloat modelview[16];
      glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
      box = castle_hit_box(castle, modelview[12]);
      have_box = true;
    }
    // The stone's centre is tested, not its corner.
    const float cx = stone.position.x + stone.width / 2.0f;
    const float cy = stone.position.y + stone.height / 2.0f;
    if (!box_contains_xy(box, cx, cy)) continue;
    stone.alive = false;
    raise_impact_dust(Vector3(cx, cy, stone.position.z), 0.4f, 50);
    // Castle damage is 100 per workshop level of the shooter: level 3 takes 300 castle hp.
    castle_side->castle_hp -= 100 * side_record(shooter_side).workshop_level;
  }
  remove_spent(stones);
}

void CatapultStoneList::check_unit_and_wall_hits(Army* target, int side, float* wall) {
  for (Unit& unit : target->units) {
    if (unit.death_phase != 0) continue;
    // Stones reach only the lower two thirds of a unit: a unit 1.5 tall is hit up to 1.0.
    const float reach = unit.height - unit.height * 0.33333334f;
    for (CatapultStone& stone : stones) {
      if (!stone.alive || stone.side == side) continue;
      // The 0.15 offset puts the point at the centre of a 0.3 stone, and the unit's z places the
      // dust in the unit's plane.
      const Vector3 p(stone.position.x + 0.15f, stone.position.y + 0.15f, unit.position.z);
      if (!point_in_rect_f(p.x, p.y, unit.position.x, unit.position.y, unit.width, reach)) continue;
      stone.alive = false;
      raise_impact_dust(p, 0.1f, 10);
      // Unit damage is 300 per workshop level of the stone's own side.
      take_missile_damage(unit, 300 * side_record(stone.side).workshop_level);
    }
  }
  // This side's stones against the other side's wall.
  const float wall_x = side == 0 ? 2.0f : -2.0f;
  for (CatapultStone& stone : stones) {
    if (!stone.alive || stone.side != side) continue;
    const Vector3 p(stone.position.x + 0.3f, stone.position.y + 0.3f, stone.position.z);
    if (!point_in_rect_f(p.x, p.y, wall_x, 0.0f, 0.3f, *wall)) continue;
    // Each stone takes 0.3 off: a wall of 1.0 drops to 0.7.
    wear_wall(*wall, 0.3f);
    stone.alive = false;
    raise_impact_dust(p, 0.15f, 15);
  }
  remove_spent(stones);
}

void CatapultStoneList::draw() { draw_missiles(stones); }

void CatapultStoneList::reset() { stones.clear(); }

// ---------------------------------------------------------------------------
// Fireballs

void FireballList::launch(GLuint texture, Vector3 start, Vector3 velocity, float size, int side) {
  Fireball fireball;
  fireball.state = 1;
  fireball.position = start;
  fireball.velocity = velocity;
  fireball.size = size;
  fireball.side = side;
  fireball.hit_applied = false;
  // The castles stand near x = -4 and 4: the particles start near the emitter.
  const Vector3 spawn(side == 0 ? start.x + 4.0f : start.x - 4.0f, start.y, start.z);
  const float angle = side == 0 ? -90.0f : 90.0f;  // the trail points backwards
  configure_emitter(fireball.emitter,
                    {texture, spawn, angle, 30.0f, 0.05f, 1.2f, {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.5f});
  fireball.emitter.emit(60);
  fireballs.push_back(std::move(fireball));
  play_effect(EFFECT_FIREBALL);
}

void FireballList::move(float fps) {
  // k turns the velocity, given per 1/60 second, into this frame's step.
  const float k = per_frame(60.0f, fps);
  for (Fireball& fireball : fireballs)
    if (fireball.state == 1) fireball.position = fireball.position + fireball.velocity * k;
}

void FireballList::draw() {
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_FOG);
  if (lighting_enabled) glDisable(GL_LIGHTING);
  for (Fireball& fireball : fireballs) {
    if (fireball.state == 0) continue;
    // The emitter follows the fireball only along x, at height and depth 0.
    fireball.emitter.position = Vector3(fireball.position.x, 0.0f, 0.0f);
    glDisable(GL_ALPHA_TEST);
    fireball.emitter.draw(camera_rotation.x, camera_rotation.y);
    // A paused game still draws the particles but does not advance them.
    if (!game_paused) fireball.emitter.update(frame_rate());
  }
  glPopAttrib();
}

namespace {

// One step of a fireball's explosion: a burst all round, then the state goes
// to 0 once every particle has burnt out.
void explode(Fireball& fireball) {
  fireball.state = 2;
  ParticleEmitter& emitter = fireball.emitter;
  emitter.angle = 0.0f;
  emitter.spread = 360.0f;
  emitter.step = 0.01f;
  emitter.life = 0.5f;
  // Repeat calls emit nothing more, since stopped is set after the first burst.
  if (!emitter.stopped) emitter.emit(40);
  emitter.stopped = true;
  // State 0 makes move, draw and check_hits skip the fireball, which still stays in the vector.
  if (!any_particle_alive(emitter)) fireball.state = 0;
  if (!fireball.hit_applied) {
    fireball.hit_applied = true;
    play_effect(EFFECT_FIREBALL_BLAST);
  }
}

}  // namespace

void FireballList::check_hits(float wall_x, float castle_x, SideState* target, int caster_side) {
  for (Fireball& fireball : fireballs) {
    if (fireball.state == 0) continue;
    // f is the fireball's centre along x.
    const float f = fireball.position.x + fireball.size / 2.0f;
    const bool past_wall = (caster_side == 0 && fireball.side == 0 && f > wall_x) ||
                           (caster_side == 1 && fireball.side == 1 && f < wall_x);
    // A wall must stand above 1.5 to stop a fireball: a wall of 2.0 drops to 1.0 and lets the next
    // one through to the castle.
    if (past_wall && target->wall_height > 1.5f) {
      // hit_applied is read before explode sets it, so damage lands only on the first frame of
      // contact.
      if (!fireball.hit_applied) target->wall_height -= 1.0f;
      explode(fireball);
    } else if ((caster_side == 0 && f > castle_x) || (caster_side == 1 && f < castle_x)) {
      // A caster with 3 mages takes 1000 + 300 = 1300 castle hp.
      if (!fireball.hit_applied) target->castle_hp -= 1000 + 100 * side_record(caster_side).mage_count;
      explode(fireball);
    }
  }
}

void FireballList::clear() { fireballs.clear(); }

// ---------------------------------------------------------------------------
// Impact dust

void raise_impact_dust(Vector3 at, float life, int count) {
  // The emitter is never reborn, so its burnt-out particles are dropped
  // before the next burst rather than kept for the whole run.
  std::vector<Particle>& particles = impact_dust.particles;
  particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return !p.alive; }),
                  particles.end());
  configure_emitter(impact_dust,
                    {fire_small_gl_id, at, 0.0f, 360.0f, 0.005f, life, {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.4f});
  emit_burst(impact_dust, count);
  // Blending is set after the burst and stays set for every later draw.
  impact_dust.blend = true;
}

void draw_impact_dust(float fps) {
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  impact_dust.draw(camera_rotation.x, camera_rotation.y);
  // Drawing comes before the update, so a frame shows the particles as the previous update left
  // them.
  impact_dust.update(fps);
  glPopAttrib();
}
