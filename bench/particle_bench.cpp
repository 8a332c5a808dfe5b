// One frame of 10,000 particles, drawn then advanced as the game does it,
// with ParticleEmitter beside a bare loop doing the same arithmetic and the
// same immediate-mode quads (one glBegin for all of them). Both end the frame
// with glFinish, so the GL's own work is in both figures. Needs an X display
// (a hidden SDL window); without one both benchmarks report an error and skip.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/random.h"
#include "engine/effects/particle_emitter.h"

namespace {

constexpr int PARTICLES = 10000;
constexpr float FPS = 60.0f;
constexpr int SIZE = 64;

// The hidden window and its context, made once for the whole run.
class BenchContext {
 public:
  static const BenchContext& get() {
    static const BenchContext context;
    return context;
  }

  bool ok = false;
  GLuint texture = 0;

 private:
  BenchContext() {
    if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("particle_bench", 0, 0, SIZE, SIZE, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return;
    context = SDL_GL_CreateContext(window);
    if (!context) return;
    glViewport(0, 0, SIZE, SIZE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-40, 40, -40, 40, -10, 10);  // particles of a few pixels: little fill work
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const unsigned char white[12] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ok = true;
  }
  // SDL stays initialised: shutting it down unloads the GL driver, whose
  // memory the leak checker then cannot account for.
  ~BenchContext() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// A fire-like emitter: a full fan, each particle living 60 to 120 frames.
ParticleEmitter bench_emitter() {
  ParticleEmitter emitter;
  emitter.texture = BenchContext::get().texture;
  emitter.step = 0.02f;
  emitter.life = 1.2f;
  emitter.angle = 0.0f;
  emitter.spread = 360.0f;
  emitter.start_colour = make_color3(1, 1, 0);
  emitter.end_colour = make_color3(1, 0, 0);
  emitter.emit(PARTICLES);
  return emitter;
}

void BM_ParticleEmitterFrame(benchmark::State& state) {
  if (!BenchContext::get().ok) {
    state.SkipWithError("no display");
    return;
  }
  seed_random(1);
  ParticleEmitter emitter = bench_emitter();
  for (auto _ : state) {
    emitter.draw(0.0f, 0.0f);
    emitter.update(FPS);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * PARTICLES);
}
BENCHMARK(BM_ParticleEmitterFrame)->Unit(benchmark::kMicrosecond);

// The same particles in a plain array: the same motion, life and rebirth
// arithmetic and the same quads, without the emitter's per-particle calls.
struct BareParticle {
  float x, y, z, vx, vy, vz, life, initial_life, step;
};

void bare_respawn(BareParticle& p, const ParticleEmitter& e) {
  const int m = static_cast<int>(e.step * 0.5f * 100000.0f);
  p.step = e.step * 0.5f + static_cast<float>(random_draw() % m) * 0.00001f;
  p.life = p.initial_life = e.life;
  const int lo = static_cast<int>(e.angle - e.spread / 2), hi = static_cast<int>(e.angle + e.spread / 2);
  const float r = static_cast<float>(lo + random_draw() % (hi - lo)) / (180.0f / 3.14159f);
  p.x = e.spawn_position.x;
  p.y = e.spawn_position.y;
  p.z = e.spawn_position.z;
  p.vx = 2.0f * std::sin(r);
  p.vy = 2.0f * std::cos(r);
  p.vz = e.velocity.z;
}

void BM_BareLoopFrame(benchmark::State& state) {
  if (!BenchContext::get().ok) {
    state.SkipWithError("no display");
    return;
  }
  seed_random(1);
  const ParticleEmitter e = bench_emitter();
  std::vector<BareParticle> particles(PARTICLES);
  seed_random(1);
  for (BareParticle& p : particles) bare_respawn(p, e);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, BenchContext::get().texture);
  const float w = e.particle_width, h = e.particle_height;
  for (auto _ : state) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBegin(GL_QUADS);
    for (const BareParticle& p : particles) {
      const float t = p.life / p.initial_life;
      glColor4f(e.end_colour.r * (1 - t) + e.start_colour.r * t, e.end_colour.g * (1 - t) + e.start_colour.g * t,
                e.end_colour.b * (1 - t) + e.start_colour.b * t, p.life);
      glTexCoord2f(0, 1);
      glVertex3f(p.x, p.y, p.z);
      glTexCoord2f(1, 1);
      glVertex3f(p.x + w, p.y, p.z);
      glTexCoord2f(1, 0);
      glVertex3f(p.x + w, p.y + h, p.z);
      glTexCoord2f(0, 0);
      glVertex3f(p.x, p.y + h, p.z);
    }
    glEnd();
    glDisable(GL_BLEND);
    for (BareParticle& p : particles) {
      const float k = p.step * 60.0f / FPS;
      p.x += p.vx * k;
      p.y += p.vy * k;
      p.z += p.vz * k;
      p.life -= k;
      if (p.life <= 0.0f) bare_respawn(p, e);
    }
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * PARTICLES);
}
BENCHMARK(BM_BareLoopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
