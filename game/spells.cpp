/*
 * The player's spells run from SPELL_TABLE: cast_player_spell checks the index and mana, pays,
 * calls the row's effect and counts the cast when the row says so, and a letter reaches a row
 * through spell_for_letter. The resources and drain spells work on whichever sides they are given
 * and change gold, stone and mana directly; the resources spell also starts that side's sparkle
 * burst, which draw_resource_sparkles draws and retires frame by frame. Strength and slow are
 * timed on the wall clock from millisecond stamps, strength while its overlay is drawn and slow in
 * its update. Protection and forgetfulness only set flags whose ticks the game tick counts.
 */
#include "game/spells.h"

#include "engine/core/random.h"
#include "engine/core/string_util.h"
#include "engine/core/virtual_screen.h"
#include "engine/debug/debug_text_list.h"
#include "engine/platform/clock.h"
#include "engine/render/quad_2d.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"

namespace {

GLuint gl_texture(int handle) { return texture_store.gl_id(handle); }

void resources_effect() { cast_resources_spell(&player_side, 0, gl_texture(tex_flare27)); }

// From the player's castle towards the opponent's, at a random height.
void fireball_effect() {
  const int a = random_draw() % 100;
  const int b = random_draw() % 20;
  // Draws of 50 and 10 give the start (-3.95, 2.0, -1.0), just in front of the player's side.
  const Vector3 start(static_cast<float>(a) * 0.001f - 4.0f, static_cast<float>(b) * 0.1f + 1.0f, -1.0f);
  fireballs.launch(gl_texture(tex_fire_small), start, Vector3(0.05f, 0.0f, 0.0f), 0.5f, 0);
}

void drain_effect() { cast_drain_spell(&player_side, &enemy_side, 0, gl_texture(tex_pul)); }
void slow_effect() { slow_spell.start(); }
void strength_effect() { strength_spell.start(); }
// Casting it again while it runs only sets the flag again: the tick keeps its count.
void forgetfulness_effect() { forgetfulness_active = 1; }
void protection_effect() { protection_active = 1; }
void summon_effect() { player_army.add_unit(UNIT_TROLL); }

}  // namespace

// Rows are in Spell order, since cast_player_spell indexes this table by the Spell value; the
// summon row is the only one not counted.
const SpellInfo SPELL_TABLE[SPELL_COUNT] = {
    {'A', 200, "ID_KOU1", resources_effect, true},  {'S', 200, "ID_KOU2", fireball_effect, true},
    {'D', 400, "ID_KOU3", drain_effect, true},      {'F', 300, "ID_KOU4", slow_effect, true},
    {'G', 300, "ID_KOU5", strength_effect, true},   {'H', 300, "ID_KOU6", forgetfulness_effect, true},
    {'J', 400, "ID_KOU7", protection_effect, true}, {'K', 500, "ID_KOU8", summon_effect, false},
};

unsigned char strength_active = 0;
unsigned char protection_active = 0;
unsigned char forgetfulness_active = 0;
int protection_ticks = 0;
int forgetfulness_ticks = 0;

int spell_for_letter(char letter) {
  for (int spell = 0; spell < SPELL_COUNT; ++spell)
    if (SPELL_TABLE[spell].letter == letter) return spell;
  return -1;
}

bool cast_player_spell(int spell) {
  if (spell < 0 || spell >= SPELL_COUNT) return false;
  const SpellInfo& info = SPELL_TABLE[spell];
  // Too little mana returns before anything is paid or any effect runs.
  if (player_side.mana < info.mana) return false;
  player_side.mana -= info.mana;
  info.effect();
  if (info.counted) game_stats.spells_cast += 1;
  return true;
}

// An unknown letter gives -1, which cast_player_spell refuses without a change.
void cast_spell_by_key(char letter) { cast_player_spell(spell_for_letter(letter)); }

// ---------------------------------------------------------------------------
// Resources sparkles

namespace {

struct SparkleSet {
  ParticleEmitter& emitter;
  float spawn_x;  // over the side's castle
  bool active;
  float clock;  // 1/60 s steps since the burst
};

// Row 0 sparkles over the player's castle at x -4 and row 1 over the opponent's at x 4; any who
// other than 0 picks row 1.
SparkleSet sparkle_sets[2] = {{player_sparkles, -4.0f, false, 0.0f}, {enemy_sparkles, 4.0f, false, 0.0f}};

// 150 steps of 1/60 s: a set stays active at least 2.5 s and then until its last particle is gone.
constexpr float SPARKLE_CLOCK_END = 150.0f;

void sparkle_burst(SparkleSet& set, GLuint texture) {
  // Clearing first makes a recast restart the burst instead of adding to the old one.
  set.emitter.clear();
  const float size = set.emitter.particle_width;  // the sparkles keep the emitter's own size
  // clang-format off
  configure_emitter(set.emitter, {texture, Vector3(set.spawn_x, 0.0f, 0.0f), 0.0f, 20.0f, 0.01f, 1.0f,
                                  {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, size});
  // clang-format on
  emit_burst(set.emitter, 20);
  set.clock = 0.0f;
  set.active = true;
}

}  // namespace

void cast_resources_spell(SideState* side, int who, GLuint texture) {
  // Integer division: levels 0 and 1 give d = 1, level 4 gives d = 3, so 3000 gold and 3600 stone.
  const int d = current_level / 2 + 1;
  side->stone += 1200 * d;
  side->gold += 1000 * d;
  debug_text_list.add_number("kameni + ", 1200 * d);
  // Only the player's cast is written to the message log; the debug line is written for either
  // side.
  if (who == 0) message_log.add(format_string("+ %d zlata, + %d kamení", 1000 * d, 1200 * d), 0.0f, 1.0f, 0.0f);
  sparkle_burst(sparkle_sets[who == 0 ? 0 : 1], texture);
}

void draw_resource_sparkles() {
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_FOG);
  const float fps = frame_rate();
  for (SparkleSet& set : sparkle_sets) {
    if (!set.active) continue;
    set.clock += per_frame(60.0f, fps);
    // The set is still drawn in the frame it ends, and its clock keeps running while the game is
    // paused.
    if (set.clock >= SPARKLE_CLOCK_END && !any_particle_alive(set.emitter)) {
      set.active = false;
      set.clock = 0.0f;
    }
    glDisable(GL_ALPHA_TEST);
    set.emitter.draw(camera_rotation.x, camera_rotation.y);
    // While paused the sparkles are drawn but not moved, so none of them dies during a pause.
    if (!game_paused) set.emitter.update(fps);
  }
  glPopAttrib();
}

void reset_resource_sparkles() {
  for (SparkleSet& set : sparkle_sets) {
    set.active = false;
    set.clock = 0.0f;
  }
}

bool resource_sparkles_active(int who) { return sparkle_sets[who == 0 ? 0 : 1].active; }

// ---------------------------------------------------------------------------
// Drain

void cast_drain_spell(SideState* receiver, SideState* victim, int who, GLuint texture) {
  // Integer shares: a victim with 103 gold, 50 stone and 9 mana loses 25, 12 and 1, and the
  // receiver gains exactly those amounts.
  const int dg = victim->gold / 4;
  const int ds = victim->stone / 4;
  const int dm = victim->mana / 5;
  victim->gold -= dg;
  victim->stone -= ds;
  victim->mana -= dm;
  receiver->gold += dg;
  receiver->stone += ds;
  receiver->mana += dm;
  // A trail from the receiving castle towards the other one.
  if (who == 0) {
    spell_effects.spawn(texture, -4.5f, 0.015f);
    message_log.add(format_string("+ %d zlata, + %d kamení, + %d many", dg, ds, dm), 0.0f, 1.0f, 0.0f);
  } else {
    spell_effects.spawn(texture, 3.8f, -0.015f);
    message_log.add(format_string("- %d zlata, - %d kamení, - %d many ", dg, ds, dm), 1.0f, 0.0f, 0.0f);
  }
  play_effect(EFFECT_DRAIN_SPELL);
}

// ---------------------------------------------------------------------------
// Strength and slow: timed on the wall clock

namespace {

// The spell ends on the first counted frame with 30000 ms or more.
constexpr std::uint32_t STRENGTH_LAST_MS = 29999;  // ends once past it
constexpr std::uint32_t SLOW_LAST_MS = 11999;

// The overlay's brightness swings between 0.1 and 0.6.
float strength_pulse = 0.2f;
// The pulse rises 0.005 per drawn frame from 0.2; once above 0.6 the step turns negative, and once
// below 0.1 it turns positive again.
float strength_pulse_step = 0.005f;

float next_strength_pulse() {
  strength_pulse += strength_pulse_step;
  if (strength_pulse > 0.6f) strength_pulse_step = -0.005f;
  if (strength_pulse < 0.1f) strength_pulse_step = 0.005f;
  return strength_pulse;
}

// The milliseconds since the previous stamp, 0 when there is none.
std::uint32_t ms_since(std::uint32_t previous_ms) {
  // Unsigned subtraction still gives the right gap when the millisecond counter wraps between two
  // stamps.
  return previous_ms == 0 ? 0 : platform::time_get_time() - previous_ms;
}

}  // namespace

StrengthSpell::StrengthSpell(SideState* owner_side) : owner(owner_side) {}

// Starting again while the spell runs restarts the full 30 s; strength_active is only set by the
// next count_time.
void StrengthSpell::start() {
  active = true;
  elapsed_ms = 0;
  previous_ms = 0;
}

void StrengthSpell::reset() {
  active = false;
  elapsed_ms = 0;
  strength_active = 0;
}

void StrengthSpell::draw(GLuint texture) {
  if (!active) return;
  const RectF screen = scale_rect_640x480(0.0f, 0.0f, 640.0f, 480.0f, screen_width, screen_height);
  Quad2D overlay(texture, screen.x, screen.y, screen.width, screen.height);
  overlay.alpha_test = false;
  overlay.blend = true;  // additive
  glColor4f(1.0f, 1.0f, 1.0f, next_strength_pulse());
  overlay.draw();
  count_time();
}

void StrengthSpell::count_time() {
  elapsed_ms += ms_since(previous_ms);
  strength_active = 1;
  if (elapsed_ms > STRENGTH_LAST_MS) {
    active = false;
    elapsed_ms = 0;
    strength_active = 0;
  }
  // The stamp is taken after the check, so the next call adds the whole gap between the two calls.
  previous_ms = platform::time_get_time();
}

SlowSpell::SlowSpell(SideState* target_side) : target(target_side) {}

void SlowSpell::start() {
  // The target slows at once; when the spell ends, speed_mode goes to 0, not back to the value it
  // had before.
  target->speed_mode = -1;
  active = true;
  elapsed_ms = 0;
  previous_ms = 0;
}

// Time counts only through these calls; the first call after start adds nothing because there is
// no stamp yet.
void SlowSpell::update() {
  if (!active) return;
  elapsed_ms += ms_since(previous_ms);
  if (elapsed_ms > SLOW_LAST_MS) {
    active = false;
    elapsed_ms = 0;
    target->speed_mode = 0;
  }
  previous_ms = platform::time_get_time();
}
