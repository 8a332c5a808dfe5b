#include "game/battle_effects.h"

void FadingSpriteList::add(Vector3 position, float width, float height)
{
  FadingSprite sprite;
  sprite.position = position;
  sprite.width = width;
  sprite.height = height;
  sprites.push_back(sprite);
}
void FadingSpriteList::update() {}
void FadingSpriteList::draw() {}
void FadingSpriteList::clear() { sprites.clear(); }

void SpellEffectList::spawn(GLuint, float, float) {}
void SpellEffectList::draw_all() {}
void SpellEffectList::clear() { emitters.clear(); }

void LeftCastleSmoke::set_up(GLuint) {}
void LeftCastleSmoke::draw() {}

void draw_random_splash(Vector3, float, float, float) {}
void draw_right_castle_smoke() {}

WaterPlaneKind water_plane_kind(int) { return PLANE_NONE; }
void draw_water_plane() {}
