#include "game/army.h"

void use_sheet(Unit& unit, UnitSheet sheet)
{
  switch (sheet) {
    case SHEET_WALK:
      unit.texture = unit.walk_texture;
      unit.columns = unit.walk_columns;
      unit.rows = unit.walk_rows;
      break;
    case SHEET_DEATH:
      unit.texture = unit.death_texture;
      unit.columns = unit.death_columns;
      unit.rows = unit.death_rows;
      break;
    case SHEET_ATTACK:
      unit.texture = unit.attack_texture;
      unit.columns = unit.attack_columns;
      unit.rows = unit.attack_rows;
      break;
  }
}

void start_dying(Unit& unit)
{
  if (unit.death_phase != 0) return;
  unit.death_phase = 1;
  use_sheet(unit, SHEET_DEATH);
  unit.frame = 0;
}

Army::Army(int army_side) : side(army_side) {}
void Army::add_unit(int) {}
void Army::update(SideState*, float) {}
void Army::resolve_contacts(float, SideState*, Army*) {}
bool Army::is_unit_near(float, int, bool fallback) const { return fallback; }
void Army::draw() {}
void Army::draw_slow_markers() {}
void Army::clear() { units.clear(); }
Unit* Army::target_of(const Unit& unit) const
{
  if (!opponents || unit.target < 0 || unit.target >= static_cast<int>(opponents->units.size())) return nullptr;
  return &opponents->units[unit.target];
}

void draw_unit_sprite(const Unit&, float, bool) {}
void draw_slow_marker(const Unit&, bool) {}

void load_legend_sprites() {}
void load_light_sprites() {}
void load_heavy_sprites() {}
void load_archer_sprites() {}
void load_catapult_sprites() {}
void load_mage_sprites() {}
