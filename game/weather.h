// The weather of levels 0 to 8 (clear sky, two fogs, rain, heavy rain, a storm
// with lightning, a sun flare and a rainbow), faded in, held and faded out,
// and the field of rain drops that it shows.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "engine/core/vector.h"

enum WeatherMode : int {
  WEATHER_CLEAR = 0,
  WEATHER_FOG_A = 1,
  WEATHER_FOG_B = 2,
  WEATHER_RAIN = 3,
  WEATHER_HEAVY_RAIN = 4,
  WEATHER_STORM = 5,
  WEATHER_SUN_FLARE = 6,
  WEATHER_RAINBOW = 7,
};

enum WeatherPhase : int {
  PHASE_FADE_IN = 0,
  PHASE_STEADY = 1,
  PHASE_FADE_OUT = 2,
  PHASE_DONE = 3,
};

class Weather {
 public:
  // Once per battle frame on levels 0 to 8, also while paused.
  void update();
  void set_next(int requested_mode);
  // Once per unpaused battle tick: now and then asks for a new kind.
  void maybe_change();
  int mode = WEATHER_CLEAR;
  int phase = PHASE_DONE;
  int next_mode = WEATHER_CLEAR;
};

struct RainDrop {
  Vector3 position;
  GLuint texture = 0;
  float size = 0.0f;
  float speed = 0.0f;
};

class RainField {
 public:
  RainField(int drop_count, float top_y, float floor_y);
  // Once when the assets are loaded: max_drops drops.
  void init();
  void respawn_drop(RainDrop& drop);
  void update(float fps);
  // The first count drops.
  void draw(int count);
  int max_drops;
  float top;
  float floor;
  std::vector<RainDrop> drops;
};

extern Weather weather;
extern RainField rain;

extern int rain_count;   // drops drawn per frame
extern int fog_wanted;   // 1 asks the battle to fade the fog in, 0 out
extern int fog_cleared;  // the last result of fade_fog
extern float rain_step;
extern Vector3 bolt_position;
extern unsigned char bolt_active;
extern float bolt_time;
extern float flare_alpha;
extern float rainbow_alpha;
// Accumulators of the two overlays' fades: a step of the opacity whenever one
// passes 1.0 (every second frame at 60 frames per second).
extern float flare_fade_in_step;
extern float flare_fade_out_step;
extern float rainbow_fade_in_step;
extern float rainbow_fade_out_step;
