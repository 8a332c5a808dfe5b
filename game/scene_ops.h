// Scene values and small drawing operations shared by the battle and the other
// screens: the camera and its presets, the material ambient, the fog, glowing
// pictures and a 2D line.
#pragma once

#include <GL/gl.h>

#include "engine/core/vector.h"

extern Vector3 camera_position;  // (0, -3, -10) at start
extern Vector3 camera_rotation;  // degrees about x, y, z
extern int camera_preset;        // 0 to 2
constexpr int CAMERA_PRESET_COUNT = 3;
// Set by the storm while a lightning bolt shows; lights the castles fully.
extern unsigned char lightning_flash;
extern float fog_colour[4];
extern unsigned char fog_enabled;
extern float fog_density;

// The camera of camera_preset; another preset changes nothing.
void apply_camera_preset();
void set_material_ambient(const float rgb[3]);
void enable_fog();
void disable_fog();
// One step of the fog fade; true when a fade-out has ended.
bool fade_fog(bool fade_in);
// A picture in two passes: blended, then additive.
void draw_glow_quad(GLuint texture, RectF rect, float alpha);
// The same, the first pass darkening what lies under the picture.
void draw_shaded_glow_quad(GLuint texture, RectF rect, float alpha);
// A line in window pixels, in the current colour and line width.
void draw_screen_line(int x1, int y1, int x2, int y2);
