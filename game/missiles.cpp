#include "game/missiles.h"

void ArrowList::spawn(GLuint texture, Vector3 position, int side, int damage)
{
  Arrow arrow;
  arrow.position = position;
  arrow.width = side == 0 ? 0.4f : -0.4f;
  arrow.side = side;
  arrow.texture = texture;
  arrow.damage = damage;
  arrows.push_back(arrow);
}
void ArrowList::move() {}
void ArrowList::cull() {}
void ArrowList::check_hits(Army*, int) {}
void ArrowList::draw() {}
void ArrowList::clear() { arrows.clear(); }

void CatapultStoneList::spawn(GLuint texture, Vector3 position, int side)
{
  CatapultStone stone;
  stone.position = position;
  stone.side = side;
  stone.texture = texture;
  stones.push_back(stone);
}
void CatapultStoneList::move() {}
void CatapultStoneList::cull() {}
void CatapultStoneList::check_castle_hits(Model&, SideState*, int) {}
void CatapultStoneList::check_unit_and_wall_hits(Army*, int, float*) {}
void CatapultStoneList::draw() {}
void CatapultStoneList::reset() { stones.clear(); }

void FireballList::launch(GLuint, Vector3, Vector3, float, int) {}
void FireballList::move(float) {}
void FireballList::draw() {}
void FireballList::check_hits(float, float, SideState*, int) {}
void FireballList::clear() { fireballs.clear(); }

void raise_impact_dust(Vector3, float, int) {}
void draw_impact_dust(float) {}
