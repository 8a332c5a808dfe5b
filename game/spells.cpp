#include "game/spells.h"

const SpellInfo SPELL_TABLE[SPELL_COUNT] = {
    {'A', 200, "ID_KOU1"},  // resources
    {'S', 200, "ID_KOU2"},  // fireball
    {'D', 400, "ID_KOU3"},  // drain
    {'F', 300, "ID_KOU4"},  // slow
    {'G', 300, "ID_KOU5"},  // strength
    {'H', 300, "ID_KOU6"},  // forgetfulness
    {'J', 400, "ID_KOU7"},  // protection
    {'K', 500, "ID_KOU8"},  // summon
};

unsigned char strength_active = 0;
unsigned char protection_active = 0;
unsigned char forgetfulness_active = 0;
int protection_ticks = 0;
int forgetfulness_ticks = 0;

int spell_for_letter(char letter)
{
  for (int spell = 0; spell < SPELL_COUNT; ++spell)
    if (SPELL_TABLE[spell].letter == letter) return spell;
  return -1;
}

bool cast_player_spell(int) { return false; }
void cast_spell_by_key(char) {}
void cast_resources_spell(SideState*, int, GLuint) {}
void cast_drain_spell(SideState*, SideState*, int, GLuint) {}

StrengthSpell::StrengthSpell(SideState* owner_side) : owner(owner_side) {}
void StrengthSpell::start() {}
void StrengthSpell::reset() {}
void StrengthSpell::draw(GLuint) {}

SlowSpell::SlowSpell(SideState* target_side) : target(target_side) {}
void SlowSpell::start() {}
void SlowSpell::update() {}

void draw_resource_sparkles() {}
void reset_resource_sparkles() {}
