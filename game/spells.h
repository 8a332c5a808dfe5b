// The eight spells: their mana costs, the resource spells, the timed spells
// (strength, slow, protection, forgetfulness) and the sparkles of the
// resources spell.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "engine/effects/particle_emitter.h"
#include "game/side_state.h"

// In HUD order (buttons ID_KOU1 to ID_KOU8, keys A S D F G H J K).
enum Spell : int {
  SPELL_RESOURCES = 0,
  SPELL_FIREBALL = 1,
  SPELL_DRAIN = 2,
  SPELL_SLOW = 3,
  SPELL_STRENGTH = 4,
  SPELL_FORGETFULNESS = 5,
  SPELL_PROTECTION = 6,
  SPELL_SUMMON = 7,
  SPELL_COUNT = 8,
};

// One row of the spell table.
struct SpellInfo {
  char letter;             // quick-cast key
  int mana;                // cost
  const char* control_id;  // HUD button
  void (*effect)();        // what the player's cast does once paid
  bool counted;            // counts in GameStats::spells_cast
};
extern const SpellInfo SPELL_TABLE[SPELL_COUNT];

// The spell of a quick-cast letter, or -1.
int spell_for_letter(char letter);

// Casts a spell for the player from the player's mana: pays, acts and counts
// it (all but the summon) in the statistics. False, with nothing changed, when
// the mana does not cover the cost. The HUD buttons and the keys share it.
bool cast_player_spell(int spell);
// The quick-cast keys.
void cast_spell_by_key(char letter);

// who: 0 the player, 1 the opponent.
void cast_resources_spell(SideState* side, int who, GLuint texture);
void cast_drain_spell(SideState* receiver, SideState* victim, int who, GLuint texture);

class StrengthSpell {
 public:
  explicit StrengthSpell(SideState* owner_side);
  void start();
  void reset();
  // Every battle frame: the pulsing overlay and the spell's wall-clock time.
  void draw(GLuint texture);
  // The wall-clock part of draw: adds the time since the previous drawn frame
  // and ends the spell after 30 s.
  void count_time();
  SideState* owner;
  bool active = false;
  std::uint32_t elapsed_ms = 0;
  std::uint32_t previous_ms = 0;  // 0: no previous frame
};

class SlowSpell {
 public:
  explicit SlowSpell(SideState* target_side);
  void start();
  void update();
  SideState* target;
  bool active = false;
  std::uint32_t elapsed_ms = 0;
  std::uint32_t previous_ms = 0;  // 0: no previous update
};

extern StrengthSpell strength_spell;
extern SlowSpell slow_spell;

extern unsigned char strength_active;
extern unsigned char protection_active;
extern unsigned char forgetfulness_active;
// Ticks since protection and forgetfulness started (run by the game tick).
extern int protection_ticks;
extern int forgetfulness_ticks;

extern ParticleEmitter player_sparkles;
extern ParticleEmitter enemy_sparkles;
void draw_resource_sparkles();
void reset_resource_sparkles();
// Whether a side's sparkles (who: 0 the player, 1 the opponent) are drawn.
bool resource_sparkles_active(int who);
