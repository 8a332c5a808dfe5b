// Arrows, catapult stones and fireballs flying along the battle axis, their
// hits on units, walls and castles, and the dust of stone impacts.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "engine/core/vector.h"
#include "engine/effects/particle_emitter.h"
#include "engine/model/model.h"
#include "game/army.h"
#include "game/side_state.h"

struct Arrow {
  bool alive = true;
  Vector3 position;
  float width = 0.4f;  // -0.4 for the opponent's arrows (drawn mirrored)
  float height = 0.16f;
  int side = 0;
  GLuint texture = 0;
  int damage = 0;
};

class ArrowList {
 public:
  void spawn(GLuint texture, Vector3 position, int side, int damage);
  // The frame rate is that of frame_timer.
  void move();
  void cull();
  void check_hits(Army* target, int target_side);
  void draw();
  void clear();
  std::vector<Arrow> arrows;
};

struct CatapultStone {
  bool alive = true;
  Vector3 position;
  float width = 0.3f;
  float height = 0.3f;
  int side = 0;
  GLuint texture = 0;
  float flight_angle = 0.0f;  // degrees
};

class CatapultStoneList {
 public:
  void spawn(GLuint texture, Vector3 position, int side);
  // The frame rate is that of frame_timer.
  void move();
  void cull();
  // Right after the castle model was drawn, its transformation still current.
  void check_castle_hits(Model& castle, SideState* castle_side, int shooter_side);
  void check_unit_and_wall_hits(Army* target, int side, float* wall);
  void draw();
  void reset();
  std::vector<CatapultStone> stones;
};

struct Fireball {
  int state = 1;  // 1 flying, 2 exploding, 0 finished
  Vector3 position;
  Vector3 velocity;  // world units per 1/60 second
  float size = 0.0f;
  ParticleEmitter emitter;
  bool hit_applied = false;
  int side = 0;
};

class FireballList {
 public:
  void launch(GLuint texture, Vector3 start, Vector3 velocity, float size, int side);
  void move(float fps);
  void draw();
  void check_hits(float wall_x, float castle_x, SideState* target, int caster_side);
  // Destroys every fireball (level start).
  void clear();
  std::vector<Fireball> fireballs;
};

extern ArrowList arrows;
extern CatapultStoneList catapult_stones;
extern FireballList fireballs;
// The one emitter of stone-impact dust, reconfigured at every impact.
extern ParticleEmitter impact_dust;

// Configures impact_dust for one impact at the point and emits its particles.
void raise_impact_dust(Vector3 at, float life, int count);
// Draws and advances impact_dust with lighting off.
void draw_impact_dust(float fps);
