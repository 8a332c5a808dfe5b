#include "engine/effects/particle_emitter.h"

#include <cmath>
#include <vector>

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

// One corner of a particle quad as the vertex arrays take it.
struct ParticleVertex {
  GLfloat s, t;
  GLfloat r, g, b, a;
  GLfloat x, y, z;
};

// The corners of one emitter's frame, reused by every draw (one thread draws).
std::vector<ParticleVertex>& corner_buffer() {
  static std::vector<ParticleVertex> corners;
  return corners;
}

// The four corners of a particle's quad: colour from the end to the start
// colour by the life left, alpha the life left.
void add_corners(const ParticleEmitter& emitter, const Particle& particle, std::vector<ParticleVertex>& corners) {
  const float t = particle.life / particle.initial_life;
  const GLfloat r = mix(emitter.end_colour.r, emitter.start_colour.r, t);
  const GLfloat g = mix(emitter.end_colour.g, emitter.start_colour.g, t);
  const GLfloat b = mix(emitter.end_colour.b, emitter.start_colour.b, t);
  const GLfloat a = particle.life;
  const Vector3 p = emitter.position + particle.position;
  const float right = p.x + particle.width;
  const float top = p.y + particle.height;
  corners.push_back({0.0f, 1.0f, r, g, b, a, p.x, p.y, p.z});
  corners.push_back({1.0f, 1.0f, r, g, b, a, right, p.y, p.z});
  corners.push_back({1.0f, 0.0f, r, g, b, a, right, top, p.z});
  corners.push_back({0.0f, 0.0f, r, g, b, a, p.x, top, p.z});
}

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
    draw_particles();
  }
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
}

// Every living particle as one quad, in list order, all in one draw call:
// the same quads as one glBegin/glEnd each, without a draw per particle.
void ParticleEmitter::draw_particles() {
  std::vector<ParticleVertex>& corners = corner_buffer();
  corners.clear();
  for (const Particle& particle : particles)
    if (particle.alive) add_corners(*this, particle, corners);
  if (corners.empty()) return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  const GLsizei stride = sizeof(ParticleVertex);
  glTexCoordPointer(2, GL_FLOAT, stride, &corners[0].s);
  glColorPointer(4, GL_FLOAT, stride, &corners[0].r);
  glVertexPointer(3, GL_FLOAT, stride, &corners[0].x);
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners.size()));
  glPopClientAttrib();
  // The current colour and texture coordinate end as the last corner's, as
  // they would after drawing the quads one by one.
  const ParticleVertex& last = corners.back();
  glColor4f(last.r, last.g, last.b, last.a);
  glTexCoord2f(last.s, last.t);
}

void ParticleEmitter::clear() { particles.clear(); }
