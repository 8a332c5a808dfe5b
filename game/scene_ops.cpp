/*
 * Defines the shared scene values and the small GL helpers the header declares. A camera preset
 * copies a fixed position and zeroes the rotation. The fog runs in exponential-squared mode, and
 * fade_fog moves fog_density one step per call: the first fade-in step turns GL fog on and sets it
 * up, and a fade-out turns it off once the density passes zero. Both glow quads draw one picture
 * twice through draw_two_pass_quad, which leaves blending off afterwards.
 */
#include "game/scene_ops.h"

#include "engine/core/overlay_2d.h"
#include "engine/render/quad_2d.h"
#include "game/game_globals.h"

int camera_preset = 0;
unsigned char lightning_flash = 0;
float fog_colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
unsigned char fog_enabled = 0;
float fog_density = 0.0f;

namespace {

// The camera position of each preset; every preset looks straight ahead.
const Vector3 PRESET_POSITIONS[CAMERA_PRESET_COUNT] = {
    {0.0f, -3.0f, -10.0f},
    {0.0f, -2.0f, -7.0f},
    {0.0f, -4.0f, -10.0f},
};

// The density enable_fog gives GL; a fade-in step overwrites it in the same call with fog_density,
// so it is never seen through a fade.
constexpr float FOG_START_DENSITY = 0.04f;
// From 0, a fade-in keeps adding while the density is at most 0.06, so it stops just above the
// limit after about 300 calls, about 5 s at 60 fps.
constexpr float FOG_DENSITY_STEP = 0.0002f;
constexpr float FOG_DENSITY_LIMIT = 0.06f;

// The picture once with the given blend function, then once additively.
void draw_two_pass_quad(GLuint texture, RectF rect, float alpha, GLenum first_source, GLenum first_destination) {
  Quad2D quad(texture, rect.x, rect.y, rect.width, rect.height);
  quad.alpha_test = false;
  quad.blend = true;
  quad.keep_blend_func = true;
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  glBlendFunc(first_source, first_destination);
  quad.draw();
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  quad.draw();
  // Blending ends off after both passes, whatever its state was before the call.
  glDisable(GL_BLEND);
}

}  // namespace

void apply_camera_preset() {
  // An out-of-range preset leaves both the position and the rotation untouched.
  if (camera_preset < 0 || camera_preset >= CAMERA_PRESET_COUNT) return;
  camera_rotation = Vector3(0.0f, 0.0f, 0.0f);
  camera_position = PRESET_POSITIONS[camera_preset];
}

void set_material_ambient(const float rgb[3]) {
  const GLfloat ambient[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
}

void enable_fog() {
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_EXP2);
  glFogfv(GL_FOG_COLOR, fog_colour);
  glFogf(GL_FOG_DENSITY, FOG_START_DENSITY);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
}

void disable_fog() { glDisable(GL_FOG); }

// Per call, not per second: the battle calls it once per unpaused frame.
bool fade_fog(bool fade_in) {
  if (fade_in) {
    // GL gets the fog mode and fog_colour only here, so a colour change while the fog is already
    // on does not reach GL through later fade steps.
    if (!fog_enabled) enable_fog();
    if (fog_density <= FOG_DENSITY_LIMIT) fog_density += FOG_DENSITY_STEP;
    glFogf(GL_FOG_DENSITY, fog_density);
    fog_enabled = 1;
    return false;
  }
  // A density of exactly 0 still steps down to -0.0002, so a fade-out asked for with no fog ends
  // on its first call.
  if (fog_density >= 0.0f) fog_density -= FOG_DENSITY_STEP;
  // The fade ends one step below 0, which GL refuses as a density.
  glFogf(GL_FOG_DENSITY, fog_density > 0.0f ? fog_density : 0.0f);
  // A density of 0.0001 steps to -0.0001: GL gets 0 and the fade reports its end in the same call.
  if (fog_density > 0.0f) return false;
  disable_fog();
  fog_enabled = 0;
  return true;
}

void draw_glow_quad(GLuint texture, RectF rect, float alpha) {
  draw_two_pass_quad(texture, rect, alpha, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void draw_shaded_glow_quad(GLuint texture, RectF rect, float alpha) {
  draw_two_pass_quad(texture, rect, alpha, GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
}

void draw_screen_line(int x1, int y1, int x2, int y2) {
  begin_2d();
  glDisable(GL_TEXTURE_2D);
  // Lighting is switched off so the line shows in the plain current colour, and switched back on
  // only when lighting_enabled says it was on.
  if (lighting_enabled) glDisable(GL_LIGHTING);
  glBegin(GL_LINES);
  glVertex2i(x1, y1);
  glVertex2i(x2, y2);
  glEnd();
  if (lighting_enabled) glEnable(GL_LIGHTING);
  end_2d();
}
