#include "game/missiles.h"

void ArrowList::spawn(GLuint, Vector3, int, int) {}
void ArrowList::move() {}
void ArrowList::cull() {}
void ArrowList::check_hits(Army*, int) {}
void ArrowList::draw() {}
void ArrowList::clear() { arrows.clear(); }

void CatapultStoneList::spawn(GLuint, Vector3, int) {}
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
