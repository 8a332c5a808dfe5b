// Small effects of the battlefield that live on their own once started: the
// glows where units died, the lightning splash, the drain-spell trails, the
// smoke over the castles and the water or lava plane; and the small helpers
// that the effects, missiles and spells share (the frame-rate share of a
// per-second amount, emitter set-up and bursts).
#pragma once

#include <GL/gl.h>

#include <list>

#include "engine/core/vector.h"
#include "engine/effects/particle_emitter.h"

// The share of a per-second amount that one frame at the frame rate takes;
// nothing at a frame rate of 0 or less (no frame has been timed yet).
float per_frame(float per_second, float fps);
float degrees_to_radians(float degrees);
// The frame rate of frame_timer.
float frame_rate();

// What the battle effects set on an emitter before it emits, written as one
// row: {texture, spawn, angle, spread, step, life, start, end, size}.
struct EmitterSetup {
  GLuint texture = 0;
  Vector3 spawn;  // relative to the emitter's position
  float angle = 0.0f;
  float spread = 0.0f;
  float step = 0.0f;
  float life = 0.0f;
  Color3 start_colour;
  Color3 end_colour;
  float particle_size = 0.5f;  // width and height
};
void configure_emitter(ParticleEmitter& emitter, const EmitterSetup& setup);
// One burst of particles that are not reborn: unstopped, emits, stopped again.
void emit_burst(ParticleEmitter& emitter, int count);
bool any_particle_alive(const ParticleEmitter& emitter);
// Draws the emitter and advances it with the frame rate.
void draw_and_advance(ParticleEmitter& emitter);

struct FadingSprite {
  Vector3 position;
  float width = 0.0f;
  float height = 0.0f;
  float alpha = 1.0f;
  float fade = 0.005f;
};

class FadingSpriteList {
 public:
  void add(Vector3 position, float width, float height);
  // Once per drawn frame (not scaled by the frame rate).
  void update();
  void draw();
  void clear();
  std::list<FadingSprite> sprites;
  GLuint texture = 0;  // shared by all sprites
};

class SpellEffectList {
 public:
  void spawn(GLuint texture, float x, float speed);
  // Draws and advances every trail (also while paused).
  void draw_all();
  void clear();
  std::list<ParticleEmitter> emitters;
};

// The number of research items; the smoke object carries one flag per item.
constexpr int RESEARCH_ITEM_COUNT = 12;

// The smoke over the player's castle while the acid research runs, followed
// by the research flags, which its set-up clears.
class LeftCastleSmoke {
 public:
  // Once while loading: clears the research flags and configures the emitter.
  void set_up(GLuint smoke_texture);
  // Every battle frame: draws and advances the smoke while research_acid is set.
  void draw();
  ParticleEmitter emitter;
  bool research_flags[RESEARCH_ITEM_COUNT] = {};
};

extern FadingSpriteList fading_sprites;
extern SpellEffectList spell_effects;
extern LeftCastleSmoke left_castle_smoke;

// One lightning bolt (one of the three bolt pictures at random).
void draw_random_splash(Vector3 position, float width, float height, float alpha);
// Every battle frame while enemy_caustic is set; configured on the first call.
void draw_right_castle_smoke();

// The plane a level shows under the battlefield.
enum WaterPlaneKind { PLANE_NONE = 0, PLANE_WATER = 1, PLANE_LAVA = 2 };
WaterPlaneKind water_plane_kind(int level);
// The height of a level's plane (0 for a level without one).
float water_plane_height(int level);
// Every battle frame; draws nothing on levels without a plane.
void draw_water_plane();
