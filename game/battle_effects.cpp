/*
 * Battle effects that keep running once started, and the helpers they share. Glow sprites fade in
 * a list, drain-spell trails stream from emitters kept in a list, and castle smoke uses a member
 * or function-static emitter. The water or lava plane is looked up by level in a small table. Most
 * drawing helpers wrap GL state changes in glPushAttrib/glPopAttrib(GL_ENABLE_BIT), so enable
 * flags such as fog come back afterwards. Emitters are drawn first and then advanced by the
 * current frame rate, so each frame shows the state from before its own step.
 */
#include "game/battle_effects.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/random.h"
#include "engine/render/box_3d.h"
#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "game/mission_setup.h"
#include "game/research.h"
#include "game/scene_ops.h"

// Example: 3.6 per second at 60 fps gives 0.06 per frame; at 0 fps the result is 0 instead of a
// division by zero.
float per_frame(float per_second, float fps) { return fps > 0.0f ? per_second / fps : 0.0f; }

float degrees_to_radians(float degrees) { return degrees * 3.141592f / 180.0f; }

// Converts frame_timer's frame rate to float, so it can be passed straight to per_frame and
// ParticleEmitter::update.
float frame_rate() { return static_cast<float>(frame_timer.fps); }

// Copies one setup row onto the emitter without emitting; particle_size sets both width and
// height.
void configure_emitter(ParticleEmitter& emitter, const EmitterSetup& setup) {
  emitter.texture = setup.texture;
  emitter.spawn_position = setup.spawn;
  emitter.angle = setup.angle;
  emitter.spread = setup.spread;
  emitter.step = setup.step;
  emitter.life = setup.life;
  emitter.start_colour = setup.start_colour;
  emitter.end_colour = setup.end_colour;
  emitter.particle_width = setup.particle_size;
  emitter.particle_height = setup.particle_size;
}

// Emitting needs the emitter unstopped; stopping it right after keeps the particles of this burst
// from being reborn.
void emit_burst(ParticleEmitter& emitter, int count) {
  emitter.stopped = false;
  emitter.emit(count);
  emitter.stopped = true;
}

// Answers false for an emitter with no particles at all.
bool any_particle_alive(const ParticleEmitter& emitter) {
  for (const Particle& particle : emitter.particles)
    if (particle.alive) return true;
  return false;
}

// Draws before it updates, so the picture shows the particles before this frame's step; the camera
// angles let particles face the viewer.
void draw_and_advance(ParticleEmitter& emitter) {
  emitter.draw(camera_rotation.x, camera_rotation.y);
  emitter.update(frame_rate());
}

namespace {

// A flat glowing picture in the battlefield, blended, with fog off; the
// enable state comes back afterwards.
void draw_glow_box(GLuint texture, Vector3 position, float width, float height, float alpha) {
  // Saves the enable flags so that fog, disabled here, is back on for later drawing.
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_FOG);
  Box3D box(texture, position.x, position.y, position.z, width, height, 0.0f);
  box.alpha = alpha;
  box.blend = true;
  box.draw();
  glPopAttrib();
}

// The greenish smoke of a castle's acid or caustic defence.
void configure_castle_smoke(ParticleEmitter& emitter, GLuint texture, Vector3 spawn, float angle) {
  // Spread 20, step 0.01, life 1.3 and size 0.6; colours go from pale green to pure green. It
  // emits 30 particles but leaves the stopped flag unchanged.
  configure_emitter(emitter, {texture, spawn, angle, 20.0f, 0.01f, 1.3f, {0.5f, 0.8f, 0.5f}, {0.0f, 1.0f, 0.0f}, 0.6f});
  emitter.emit(30);
}

}  // namespace

// ---------------------------------------------------------------------------
// Fading sprites

void FadingSpriteList::add(Vector3 position, float width, float height) {
  // The new sprite keeps FadingSprite's defaults: alpha 1.0 and fade 0.005.
  FadingSprite sprite;
  sprite.position = position;
  sprite.width = width;
  sprite.height = height;
  sprites.push_back(sprite);
}

// Per drawn frame: the glow rises as it fades.
void FadingSpriteList::update() {
  // With the defaults, alpha reaches zero after about 200 calls, and the sprite has risen about
  // 1.0 unit by then. erase returns the next iterator, so removing an entry while looping is
  // valid.
  for (auto it = sprites.begin(); it != sprites.end();) {
    it->alpha -= it->fade;
    it->position.y += it->fade;
    if (it->alpha < 0.0f)
      it = sprites.erase(it);
    else
      ++it;
  }
}

void FadingSpriteList::draw() {
  for (const FadingSprite& sprite : sprites)
    draw_glow_box(texture, sprite.position, sprite.width, sprite.height, sprite.alpha);
}

void FadingSpriteList::clear() { sprites.clear(); }

void draw_random_splash(Vector3 position, float width, float height, float alpha) {
  // Picks one of the three bolt handles by the random value modulo 3 and converts it to a GL name.
  const GLuint texture = texture_store.gl_id(bolt_textures[random_draw() % 3]);
  draw_glow_box(texture, position, width, height, alpha);
}

// ---------------------------------------------------------------------------
// Drain-spell trails

void SpellEffectList::spawn(GLuint texture, float x, float speed) {
  ParticleEmitter emitter;
  // The sign of speed sets the direction, and its magnitude becomes the particle step. Example:
  // -0.05 gives angle -90 and step 0.05.
  const float angle = speed >= 0.0f ? 90.0f : -90.0f;
  // clang-format off
  configure_emitter(emitter, {texture, Vector3(x, 1.3f, -1.0f), angle, 25.0f, std::fabs(speed), 3.0f,
                              {0.4f, 0.4f, 1.0f}, {0.0f, 0.0f, 0.0f}, 2.0f});
  // clang-format on
  emitter.emit(20);  // not stopped: the trail streams until the level ends
  // The list stores its own copy of the configured emitter.
  emitters.push_back(emitter);
}

void SpellEffectList::draw_all() {
  for (ParticleEmitter& emitter : emitters) draw_and_advance(emitter);
}

void SpellEffectList::clear() { emitters.clear(); }

// ---------------------------------------------------------------------------
// Castle smoke

void LeftCastleSmoke::set_up(GLuint smoke_texture) {
  // Clears every research flag, including the one that LeftCastleSmoke::draw tests, so no smoke
  // shows until research sets it.
  for (bool& flag : research_flags) flag = false;
  configure_castle_smoke(emitter, smoke_texture, Vector3(-4.2f, 2.7f, -2.0f), -190.0f);
}

void LeftCastleSmoke::draw() {
  if (research_flags[RESEARCH_ACID]) draw_and_advance(emitter);
}

void draw_right_castle_smoke() {
  // The function-static emitter lasts for the whole program, so it is configured only once across
  // all battles.
  static ParticleEmitter smoke;
  static bool configured = false;
  if (!configured) {
    configure_castle_smoke(smoke, texture_store.gl_id(tex_smoke), Vector3(3.7f, 2.7f, -2.0f), -170.0f);
    configured = true;
    // The first call only configures and emits. Drawing starts on the next call.
    return;
  }
  draw_and_advance(smoke);
}

// ---------------------------------------------------------------------------
// Water and lava

namespace {

struct WaterPlaneRow {
  int level;
  float height;
};

// The levels with a plane under the battlefield, and its height.
const WaterPlaneRow WATER_PLANES[] = {
    {2, -1.0f}, {5, -0.1f}, {9, -0.1f}, {10, -0.2f}, {11, -2.0f},
};

// Levels up to 6 in WATER_PLANES get water, and later ones get lava. Example: level 5 gives water
// at -0.1, and level 9 gives lava at -0.1.
constexpr int LAST_WATER_LEVEL = 6;  // lava above

// Linear search over the five rows; a level with no row gets nullptr.
const WaterPlaneRow* water_plane_row(int level) {
  for (const WaterPlaneRow& row : WATER_PLANES)
    if (row.level == level) return &row;
  return nullptr;
}

}  // namespace

WaterPlaneKind water_plane_kind(int level) {
  if (!water_plane_row(level)) return PLANE_NONE;
  return level <= LAST_WATER_LEVEL ? PLANE_WATER : PLANE_LAVA;
}

float water_plane_height(int level) {
  const WaterPlaneRow* row = water_plane_row(level);
  return row ? row->height : 0.0f;
}

void draw_water_plane() {
  // These statics keep the texture offsets and the wobble angle between frames.
  static Vector3 position;
  static const Vector3 size(50.0f, 0.0f, 100.0f);
  static int angle = 0;  // degrees
  static float u = 0.0f;
  static float v = 0.0f;

  const WaterPlaneKind kind = water_plane_kind(current_level);
  if (kind == PLANE_NONE) return;
  // The 50 × 100 quad spans x from -25 to 25 and z from -50 to 50, at the level's height.
  position = Vector3(-25.0f, water_plane_height(current_level), -50.0f);
  const bool water = kind == PLANE_WATER;

  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_store.gl_id(water ? tex_water : tex_lava));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
  glDisable(GL_ALPHA_TEST);
  // Lava is drawn more opaque (0.89) than water (0.7).
  glColor4f(1.0f, 1.0f, 1.0f, water ? 0.7f : 0.89f);
  const float x = position.x, y = position.y, z = position.z;
  glBegin(GL_QUADS);
  glTexCoord2f(-v, u);
  glVertex3f(x, y, z);
  // Texture coordinates span 3 units along each side, so the texture repeats three times in each
  // direction, shifted by the current (u, v) offset.
  glTexCoord2f(3.0f - v, u);
  glVertex3f(x, y, z + size.z);
  glTexCoord2f(3.0f - v, u + 3.0f);
  glVertex3f(x + size.x, y, z + size.z);
  glTexCoord2f(-v, u + 3.0f);
  glVertex3f(x + size.x, y, z);
  glEnd();
  glPopAttrib();

  // The texture wobbles on a small circle, one degree per drawn frame.
  angle = (angle + 1) % 360;
  // The radius is 3.6 divided by the frame rate, for example 0.06 at 60 fps. A full circle takes
  // 360 drawn frames. The offsets computed here apply to the next frame's quad.
  const float r = per_frame(3.6f, frame_rate());
  v = r * std::cos(degrees_to_radians(static_cast<float>(angle)));
  u = r * std::sin(degrees_to_radians(static_cast<float>(angle)));
}
