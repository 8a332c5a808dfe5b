// One frame of the battle screen: draws the battlefield, the castles, the
// panels, the armies, missiles, effects and weather, and advances everything
// that moves smoothly.
#pragma once

// The fade of one wall while units pass its gate.
struct GateFade {
  float opacity = 1.0f;
  bool blending = false;
};

extern GateFade player_gate_fade;  // the wall at x = -2.0
extern GateFade enemy_gate_fade;   // the wall at x = 2.0

void render_battle();
void fade_down(GateFade& gate);
void fade_up(GateFade& gate);
// The fire and smoke of a castle below a third of its hit points; called inside
// the castle's transformation.
void draw_player_castle_fire();
void draw_enemy_castle_fire();
