#include "engine/effects/particle_emitter.h"

#include <cmath>

#include "engine/core/random.h"

namespace {

// Degrees to radians with the emitter's own value of pi.
constexpr float DEGREES_PER_RADIAN = 180.0f / 3.14159f;
// The per-particle step varies in units of 0.00001 above half the nominal step.
constexpr float STEP_UNITS = 100000.0f;
constexpr float STEP_UNIT = 0.00001f;
constexpr float NOMINAL_FPS = 60.0f;

float mix(float end, float start, float t) { return end * (1.0f - t) + start * t; }

// Turns a GL capability off for a while and back on when it was on.
class SuspendCapability {
 public:
  explicit SuspendCapability(GLenum which) : cap(which), was_on(glIsEnabled(which)) {
    if (was_on) glDisable(cap);
  }
  ~SuspendCapability() {
    if (was_on) glEnable(cap);
  }
  SuspendCapability(const SuspendCapability&) = delete;
  SuspendCapability& operator=(const SuspendCapability&) = delete;

 private:
  GLenum cap;
  bool was_on;
};

}  // namespace

ParticleEmitter::ParticleEmitter() = default;

void ParticleEmitter::emit(int n) {
  if (stopped) return;
  for (int i = 0; i < n; ++i) {
    Particle particle;
    respawn(particle);
    particles.push_back(particle);
  }
}

// A step in [half, half + (m - 1) units], half being half the nominal step.
float ParticleEmitter::respawn_step() {
  const float half = step * 0.5f;
  const int m = static_cast<int>(half * STEP_UNITS);
  if (m <= 0) return half;
  const int units = random_draw() % m;
  return half + static_cast<float>(units) * STEP_UNIT;
}

// A whole-degree direction in [lo, hi - 1] around the fan's centre.
void ParticleEmitter::set_direction(Particle& particle) {
  const int lo = static_cast<int>(angle - spread / 2.0f);
  const int hi = static_cast<int>(angle + spread / 2.0f);
  int degrees = lo;
  if (hi != lo) degrees = lo + random_draw() % (hi - lo);
  const float radians = static_cast<float>(degrees) / DEGREES_PER_RADIAN;
  particle.velocity.x = 2.0f * std::sin(radians);
  particle.velocity.y = 2.0f * std::cos(radians);
}

void ParticleEmitter::respawn(Particle& particle) {
  if (stopped) return;
  particle.alive = true;
  particle.position = spawn_position;
  particle.velocity = velocity;
  particle.width = particle_width;
  particle.height = particle_height;
  particle.step = respawn_step();
  particle.life = life;
  particle.initial_life = life;
  set_direction(particle);
}

void ParticleEmitter::update_particle(Particle& particle, float fps) {
  const float k = particle.step * NOMINAL_FPS / fps;
  particle.position = particle.position + particle.velocity * k;
  particle.life -= k;
  if (particle.life <= 0.0f) {
    particle.alive = false;
    respawn(particle);
  }
}

void ParticleEmitter::update(float fps) {
  if (!(fps > 0.0f)) return;
  for (Particle& particle : particles)
    if (particle.alive) update_particle(particle, fps);
}

void ParticleEmitter::draw(float, float) {
  if (texture == 0) {
    glDisable(GL_TEXTURE_2D);
  } else {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (blend) {
      glEnable(GL_BLEND);
      glBlendFunc(blend_src, blend_dst);
    }
    if (alpha_test) {
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_NOTEQUAL, 0.0f);
    }
  }
  {
    const SuspendCapability fog(GL_FOG);
    const SuspendCapability lighting(GL_LIGHTING);
    for (const Particle& particle : particles)
      if (particle.alive) draw_particle(particle);
  }
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
}

void ParticleEmitter::draw_particle(const Particle& particle) {
  const float t = particle.life / particle.initial_life;
  glColor4f(mix(end_colour.r, start_colour.r, t), mix(end_colour.g, start_colour.g, t),
            mix(end_colour.b, start_colour.b, t), particle.life);
  glPushMatrix();
  const Vector3 p = position + particle.position;
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(p.x, p.y, p.z);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(p.x + particle.width, p.y, p.z);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(p.x + particle.width, p.y + particle.height, p.z);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(p.x, p.y + particle.height, p.z);
  glEnd();
  glPopMatrix();
}

void ParticleEmitter::clear() { particles.clear(); }
