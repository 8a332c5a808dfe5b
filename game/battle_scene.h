// One frame of the battle screen: draws the battlefield, the castles, the
// panels, the armies, missiles, effects and weather, and advances everything
// that moves smoothly.
#pragma once

#include <memory>
#include <string>

#include "engine/effects/particle_emitter.h"
#include "engine/model/model.h"
#include "game/side_state.h"

// The fade of one wall while units pass its gate.
struct GateFade {
  float opacity = 1.0f;
  bool blending = false;
};

extern GateFade player_gate_fade;  // the wall at x = -2.0
extern GateFade enemy_gate_fade;   // the wall at x = 2.0

// The fire of one castle: the castle's side and model, its smoke and fire
// emitters (made on the first call of its draw and kept for the run) and
// whether it burns.
struct CastleFire {
  SideState* side;
  Model* castle;
  std::unique_ptr<ParticleEmitter> smoke;
  std::unique_ptr<ParticleEmitter> fire;
  unsigned char burning = 0;
};

extern CastleFire player_castle_fire;
extern CastleFire enemy_castle_fire;

void render_battle();

// Stages of the frame that render_battle runs in its order among the others;
// the frame benchmark times them one by one.
void draw_battlefield();
void draw_wall_and_castle_texts();
// Both castles with their fires, lit with the castles' material.
void draw_castles();
void draw_building_counters();
void draw_opponent_panel();
// Contacts, and while not paused the motion of both armies.
void move_armies(float fps);
// Weather and rain on the levels that have them; the rain moves on every level.
void update_battle_weather(float fps);
// Smoke, dust, glows, slow markers, stones, fireballs, sparkles and spell trails.
void draw_battle_effects(float fps);
void fade_down(GateFade& gate);
void fade_up(GateFade& gate);
// The fire and smoke of a castle below a third of its hit points; called inside
// the castle's transformation.
void draw_player_castle_fire();
void draw_enemy_castle_fire();

// The survival level (level 4) is won once its clock has run out, whatever
// happened to the castles; called once per battle frame.
void decide_survival_level();
// The survival clock as it is shown: "5:00", "0:09".
std::string survival_clock_text(int seconds);
