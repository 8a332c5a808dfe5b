#include "game/scene_ops.h"

int camera_preset = 0;
unsigned char lightning_flash = 0;
float fog_colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
unsigned char fog_enabled = 0;
float fog_density = 0.0f;

void apply_camera_preset() {}
void set_material_ambient(const float*) {}
void enable_fog() {}
void disable_fog() {}
bool fade_fog(bool) { return true; }
void draw_glow_quad(GLuint, RectF, float) {}
void draw_shaded_glow_quad(GLuint, RectF, float) {}
void draw_screen_line(int, int, int, int) {}
