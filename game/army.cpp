#include "game/army.h"

void use_sheet(Unit&, UnitSheet) {}
void start_dying(Unit&) {}

Army::Army(int army_side) : side(army_side) {}
void Army::add_unit(int) {}
void Army::update(SideState*, float) {}
void Army::resolve_contacts(float, SideState*, Army*) {}
bool Army::is_unit_near(float, int, bool fallback) const { return fallback; }
void Army::draw() {}
void Army::draw_slow_markers() {}
void Army::clear() { units.clear(); }
Unit* Army::target_of(const Unit&) const { return nullptr; }

void draw_unit_sprite(const Unit&, float, bool) {}
void draw_slow_marker(const Unit&, bool) {}

void load_legend_sprites() {}
void load_light_sprites() {}
void load_heavy_sprites() {}
void load_archer_sprites() {}
void load_catapult_sprites() {}
void load_mage_sprites() {}
