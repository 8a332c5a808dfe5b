/*
 * Weather runs one kind at a time through the phases fade-in, steady, fade-out and done.
 * Weather::update runs the current kind's step, and a kind asked for by set_next or maybe_change
 * takes over only after the current one is steady, has faded out and reports done. The fog kinds
 * and the storm set fog_colour and fog_wanted and wait on fog_cleared; the rain kinds and the
 * storm raise or lower rain_count, which RainField::draw takes as the number of drops to show; the
 * flare and the rainbow fade a picture over the whole window. RainField::update moves the drops by
 * the frame rate and puts each one back at the top once it falls below the floor.
 */
#include "game/weather.h"

#include <algorithm>
#include <memory>

#include "engine/core/random.h"
#include "engine/render/box_3d.h"
#include "engine/render/quad_2d.h"
#include "game/asset_loading.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/scene_ops.h"

int rain_count = 0;
int fog_wanted = 0;
int fog_cleared = 0;
float rain_step = 0.0f;
Vector3 bolt_position;
unsigned char bolt_active = 0;
float bolt_time = 0.0f;
float flare_alpha = 0.0f;
float rainbow_alpha = 0.0f;
float flare_fade_in_step = 0.0f;
float flare_fade_out_step = 0.0f;
float rainbow_fade_in_step = 0.0f;
float rainbow_fade_out_step = 0.0f;

namespace {

constexpr int RAIN_DROPS = 90;
constexpr int HEAVY_RAIN_DROPS = 200;
constexpr int STORM_DROPS = 250;
constexpr float OVERLAY_ALPHA_STEP = 0.02f;
// A bolt shows until its time, counted in frames of 60 per second, reaches this.
constexpr float BOLT_DURATION = 0.25f;

// The colour of each fog; the storm's fog is dark blue.
const float FOG_A_COLOUR[4] = {0.0f, 0.0f, 0.0f, 1.0f};
const float FOG_B_COLOUR[4] = {0.5f, 0.5f, 0.5f, 1.0f};
const float STORM_COLOUR[4] = {0.0f, 0.0f, 0.1f, 1.0f};

// fps / 60: how many frames of 60 per second this frame stands for.
float frame_share() { return static_cast<float>(frame_timer.fps) / 60.0f; }

void set_fog_colour(const float colour[4]) { std::copy(colour, colour + 4, fog_colour); }

// A fog kind asks for its fade and follows the fog's state: it is steady
// once the fog reports cleared while fading in (right away after clear
// weather) and done once a fade-out has ended.
void follow_fog(int& phase) {
  if (phase == PHASE_FADE_IN) {
    fog_wanted = 1;
    if (fog_cleared == 1) phase = PHASE_STEADY;
  } else if (phase == PHASE_FADE_OUT) {
    fog_wanted = 0;
    if (fog_cleared == 1) phase = PHASE_DONE;
  }
}

void update_rain(int& phase) {
  if (phase == PHASE_FADE_IN) {
    // The step must pass 1.0, not reach it: at 60 fps a share of 1.0 adds one drop every second
    // frame, so 90 drops take about 3 s.
    rain_step += frame_share();
    if (rain_step > 1.0f) {
      rain_step = 0.0f;
      rain_count += 1;
    }
    if (rain_count >= RAIN_DROPS) phase = PHASE_STEADY;
  } else if (phase == PHASE_FADE_OUT) {
    // The fade-out takes one drop per update, whatever the frame rate, and is done at 0.
    rain_count -= 1;
    if (rain_count <= 0) phase = PHASE_DONE;
  }
}

void update_heavy_rain(int& phase) {
  if (phase == PHASE_FADE_IN) {
    // One drop per update with no frame scaling; steady once the count reaches 200.
    rain_count += 1;
    if (rain_count > HEAVY_RAIN_DROPS - 1) phase = PHASE_STEADY;
  } else if (phase == PHASE_FADE_OUT) {
    rain_count -= 1;
    // Done only at -1; a negative count shows no drops, because draw clips its loop to the count.
    if (rain_count < 0) phase = PHASE_DONE;
  }
}

void update_lightning() {
  // A new bolt starts only while none shows, on a 1 in 100 draw per update. Position draws of 50
  // and 30 give x -5.0 and z -19.0.
  if (random_draw() % 100 == 1 && !bolt_active) {
    bolt_active = 1;
    const float x = static_cast<float>(random_draw() % 100) * 0.1f - 10.0f;
    const float z = -(static_cast<float>(random_draw() % 100) * 0.1f + 16.0f);
    bolt_position = Vector3(x, 0.0f, z);
  }
  // Cleared on every update, so the castles are lit fully only during updates with a bolt.
  lightning_flash = 0;
  if (!bolt_active) return;
  draw_random_splash(bolt_position, 7.0f, 11.0f, 0.3f);
  lightning_flash = 1;
  bolt_time += frame_share();
  if (bolt_time >= BOLT_DURATION) {
    bolt_time = 0.0f;
    bolt_active = 0;
  }
}

void update_storm(int& phase) {
  set_fog_colour(STORM_COLOUR);
  // The storm's rain follows fog_wanted one drop per update, up to 250 while the fog is wanted and
  // back to 0 once it is not.
  if (rain_count < STORM_DROPS && fog_wanted == 1) rain_count += 1;
  if (rain_count > 0 && fog_wanted == 0) rain_count -= 1;
  follow_fog(phase);
  update_lightning();
}

// A picture over the whole window whose opacity fades in and out in steps.
struct Overlay {
  float& alpha;
  float& fade_in_step;
  float& fade_out_step;
  const int& texture_handle;
  // The quad is sized once, to the window at the first draw; a later window size does not change
  // it.
  std::unique_ptr<Quad2D> quad;  // the window size at its first use
};

Overlay flare_overlay{flare_alpha, flare_fade_in_step, flare_fade_out_step, tex_lens_flare, nullptr};
Overlay rainbow_overlay{rainbow_alpha, rainbow_fade_in_step, rainbow_fade_out_step, tex_rainbow, nullptr};

void draw_overlay(Overlay& overlay) {
  if (!overlay.quad) {
    overlay.quad =
        std::make_unique<Quad2D>(0.0f, 0.0f, static_cast<float>(screen_width), static_cast<float>(screen_height));
    overlay.quad->alpha_test = false;
    overlay.quad->blend = true;
  }
  // The texture is looked up on every draw, so the overlay shows whatever picture its handle
  // stands for at that time.
  overlay.quad->texture = texture_store.gl_id(overlay.texture_handle);
  glColor4f(1.0f, 1.0f, 1.0f, overlay.alpha);
  overlay.quad->draw();
}

void update_overlay(Overlay& overlay, int& phase) {
  if (phase == PHASE_FADE_IN) {
    overlay.fade_in_step += frame_share();
    if (overlay.fade_in_step > 1.0f) {
      overlay.fade_in_step = 0.0f;
      overlay.alpha += OVERLAY_ALPHA_STEP;
    }
    // With steps of 0.02, a fade from 0 needs 50 steps to reach full opacity, and each step waits
    // until fade_in_step passes 1.0.
    if (overlay.alpha >= 1.0f) phase = PHASE_STEADY;
  } else if (phase == PHASE_FADE_OUT) {
    overlay.fade_out_step += frame_share();
    if (overlay.fade_out_step > 1.0f) {
      overlay.fade_out_step = 0.0f;
      overlay.alpha -= OVERLAY_ALPHA_STEP;
    }
    if (overlay.alpha <= 0.0f) phase = PHASE_DONE;
  }
  // The overlay is drawn in every phase, steady and done included.
  draw_overlay(overlay);
}

}  // namespace

void Weather::update() {
  switch (mode) {
    case WEATHER_FOG_A:
      set_fog_colour(FOG_A_COLOUR);
      follow_fog(phase);
      break;
    case WEATHER_FOG_B:
      set_fog_colour(FOG_B_COLOUR);
      follow_fog(phase);
      break;
    case WEATHER_RAIN: update_rain(phase); break;
    case WEATHER_HEAVY_RAIN: update_heavy_rain(phase); break;
    case WEATHER_STORM: update_storm(phase); break;
    case WEATHER_SUN_FLARE: update_overlay(flare_overlay, phase); break;
    case WEATHER_RAINBOW: update_overlay(rainbow_overlay, phase); break;
    default:  // clear weather (or an unknown kind) has nothing to fade in
      if (phase == PHASE_FADE_IN) phase = PHASE_DONE;
      break;
  }
  // A kind is never cut short: a request waits until the kind is steady.
  if (phase == PHASE_STEADY && next_mode != mode) phase = PHASE_FADE_OUT;
  // When next_mode equals the finished kind, the weather stays done until a different kind is
  // asked for.
  if (phase == PHASE_DONE && next_mode != mode) {
    mode = next_mode;
    phase = PHASE_FADE_IN;
  }
}

void Weather::set_next(int requested_mode) { next_mode = requested_mode; }

void Weather::maybe_change() {
  // One call in 100 picks a kind from 1 to 7; picking the current kind changes nothing.
  if (random_draw() % 100 != 10) return;
  set_next(random_draw() % 7 + 1);
}

RainField::RainField(int drop_count, float top_y, float floor_y) : max_drops(drop_count), top(top_y), floor(floor_y) {}

void RainField::init() {
  // A negative drop count gives an empty field, which update and draw then pass over.
  drops.assign(static_cast<std::size_t>(std::max(0, max_drops)), RainDrop());
  for (RainDrop& drop : drops) respawn_drop(drop);
}

void RainField::respawn_drop(RainDrop& drop) {
  drop.position.x = 12.0f + static_cast<float>(random_int(-19000)) * 0.001f;
  drop.position.y = top + 2.0f;
  drop.position.z = static_cast<float>(random_int(-18000)) * 0.001f - 2.0f;
  drop.texture = texture_store.gl_id(tex_raindrop);
  drop.size = static_cast<float>(random_draw() % 6) * 0.1f + 0.25f;
  drop.speed = static_cast<float>(random_int(10)) * 0.01f + 0.15f;
}

void RainField::update(float fps) {
  // With fps at 0 or below, the per-frame distance below would divide by zero.
  if (fps <= 0.0f) return;  // no time measured yet: nothing falls
  for (RainDrop& drop : drops) {
    // Speed is per 60-per-second frame: at 30 fps each update moves a drop twice as far.
    drop.position.y -= drop.speed * 60.0f / fps;
    // A drop is put back at the top only once its whole length lies below the floor.
    if (drop.position.y + drop.size < floor) respawn_drop(drop);
  }
}

void RainField::draw(int count) {
  // Fog is turned back on afterwards only when it was on before.
  const bool fog_was_on = glIsEnabled(GL_FOG);
  glDisable(GL_FOG);
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, -2.0f);
  glRotatef(12.0f, 0.0f, 0.0f, 1.0f);
  const int shown = std::min(count, static_cast<int>(drops.size()));
  for (int i = 0; i < shown; ++i) {
    const RainDrop& drop = drops[static_cast<std::size_t>(i)];
    Box3D box(drop.texture, drop.position.x, drop.position.y, drop.position.z, 0.16f, drop.size + 0.3f, 0.02f);
    // A fresh opacity on every draw makes the drops flicker: a draw of 7 gives 0.37.
    box.alpha = static_cast<float>(random_draw() % 20) * 0.01f + 0.3f;
    box.blend = true;
    box.draw();
  }
  glPopMatrix();
  if (fog_was_on) glEnable(GL_FOG);
}
