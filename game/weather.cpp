#include "game/weather.h"

int rain_count = 0;
int fog_wanted = 0;
int fog_cleared = 0;
float rain_step = 0.0f;
Vector3 bolt_position;
unsigned char bolt_active = 0;
float bolt_time = 0.0f;
float flare_alpha = 0.0f;
float rainbow_alpha = 0.0f;

void Weather::update() {}
void Weather::set_next(int requested_mode) { next_mode = requested_mode; }
void Weather::maybe_change() {}

RainField::RainField(int drop_count, float top_y, float floor_y) : max_drops(drop_count), top(top_y), floor(floor_y) {}
void RainField::init() {}
void RainField::respawn_drop(RainDrop&) {}
void RainField::update(float) {}
void RainField::draw(int) {}
