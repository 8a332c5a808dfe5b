// A point source of textured, coloured quads: particles fly off in a fan of
// directions, fade from the start colour to the end colour and are reborn at
// the source when their life runs out (fire, smoke, sparkles, dust, spells).
#pragma once

#include <GL/gl.h>

#include <vector>

#include "engine/core/vector.h"

struct Particle {
  bool alive = false;
  Vector3 position;  // relative to the emitter
  Vector3 velocity;
  float width = 0.0f;
  float height = 0.0f;
  float life = 0.0f;
  float initial_life = 0.0f;
  float step = 0.0f;  // this particle's own step per frame at 60 frames per second
};

class ParticleEmitter {
 public:
  ParticleEmitter();

  // Appends n newly born particles; nothing while stopped.
  void emit(int n);
  // Advances every living particle; a frame rate of 0 or less does nothing.
  void update(float fps);
  // Draws every living particle. The two arguments (the caller's camera
  // rotation) are not used.
  void draw(float, float);
  // Removes every particle, dead or alive.
  void clear();

  bool blend = true;
  GLenum blend_src = GL_SRC_ALPHA;
  GLenum blend_dst = GL_ONE;  // additive by default
  bool alpha_test = false;
  bool stopped = false;             // no new particles and no rebirth; the living run out
  std::vector<Particle> particles;  // dead particles stay until clear
  Vector3 position;
  Vector3 spawn_position;  // relative to position
  Vector3 velocity;        // z is the particles' z speed; x and y come from the direction
  // Set by the caller before emitting (no meaningful default).
  float step = 0.0f;  // nominal step per frame at 60 frames per second
  float life = 0.0f;
  Color3 start_colour;
  Color3 end_colour;
  float spread = 0.0f;  // degrees: width of the fan
  float angle = 0.0f;   // degrees: centre of the fan, 0 up (+y), 90 towards +x
  GLuint texture = 0;   // 0 draws untextured
  float particle_width = 0.5f;
  float particle_height = 0.5f;

 private:
  void respawn(Particle& particle);
  void update_particle(Particle& particle, float fps);
  void draw_particles();
  float respawn_step();
  void set_direction(Particle& particle);
};
