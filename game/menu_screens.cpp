#include "game/menu_screens.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <set>
#include <utility>

#include "engine/core/string_util.h"
#include "engine/core/virtual_screen.h"
#include "engine/effects/particle_emitter.h"
#include "engine/gui/gui_button.h"
#include "engine/render/quad_2d.h"
#include "engine/video/avi_player.h"
#include "game/asset_loading.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/mission_setup.h"
#include "game/mouse_input.h"
#include "game/scene_ops.h"

float globe_angle = 0.0f;
float web_text_green = 0.4f;
float web_text_step = 0.02f;
bool intro_music_started = false;
float logo_alpha = 0.0f;
float logo_step = 0.012f;
bool first_logo_done = false;
bool last_logo_shown = false;
std::optional<Quad2D> logo_quad;
bool credits_fire_ready = false;
float highlight_size = 41.0f;
float highlight_step = 0.0f;
bool highlight_step_fixed = false;
float highlight_alpha = 0.6f;
float pulse_offset = 0.0f;
float pulse_alpha = 1.0f;

const char* const WEB_ADDRESS = "www.pelmont.example";
const char* const RESEARCH_HINT = " <<< Ve výzkumu můžete zkoumat nové technologie! !!! ";

namespace {

constexpr float GLOBE_TURN_PER_FRAME = 0.4f;  // degrees at 60 fps
constexpr float WEB_TEXT_GREEN_MIN = 0.4f;
constexpr float WEB_TEXT_GREEN_MAX = 0.8f;
const GLfloat MENU_LIGHT_POSITION[] = {0.0f, 0.0f, 20.0f, 1.0f};

constexpr float HIGHLIGHT_PIXELS_PER_SECOND = 120.0f;
constexpr float HIGHLIGHT_MIN = 40.0f;
constexpr float HIGHLIGHT_MAX = 140.0f;
constexpr int RESEARCH_HINT_LEVEL = 1;          // the second mission
constexpr float PULSE_GROWTH_PER_FRAME = 1.0f;  // pixels at 60 fps on every side
constexpr float PULSE_FADE_PER_FRAME = 0.01f;   // alpha at 60 fps
constexpr float PULSE_ALPHA_END = 0.2f;

// The two fires of the credits; only their spawn points differ.
constexpr float CREDITS_FIRE_X[] = {-1.8f, 1.6f};  // left, right
constexpr int CREDITS_FIRE_PARTICLES = 120;

GLuint gl_name(int handle) { return texture_store.gl_id(handle); }

void hover_at_cursor(GuiScreen& screen) {
  int x = 0;
  int y = 0;
  cursor_position(&x, &y);
  screen.on_mouse_move(x, y);
}

void draw_with_hover(GuiScreen& screen) {
  screen.draw();
  hover_at_cursor(screen);
}

// Blending with the ordinary transparency function around one quad.
void draw_transparent_quad(Quad2D& quad, float alpha) {
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  quad.alpha_test = false;
  quad.blend = true;
  quad.keep_blend_func = true;
  quad.draw();
}

void draw_globe() {
  glLightfv(GL_LIGHT0, GL_POSITION, MENU_LIGHT_POSITION);
  scene_light.position =
      Vector4{MENU_LIGHT_POSITION[0], MENU_LIGHT_POSITION[1], MENU_LIGHT_POSITION[2], MENU_LIGHT_POSITION[3]};
  globe_angle += frame_scaled(GLOBE_TURN_PER_FRAME);
  glRotatef(globe_angle, 0.0f, 1.0f, 0.0f);
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  GLUquadric* quadric = gluNewQuadric();
  if (!quadric) return;
  gluQuadricNormals(quadric, GLU_SMOOTH);
  gluQuadricTexture(quadric, GL_TRUE);
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  glBindTexture(GL_TEXTURE_2D, gl_name(tex_globe));
  gluSphere(quadric, 5.0, 32, 32);
  gluDeleteQuadric(quadric);
}

// A step scaled to the frame time turns back at a limit only while it still
// leads outwards: a long frame can carry the value far past the limit, and
// turning it on every frame out there would hold it there.
void turn_at_limits(float value, float low, float high, float& step) {
  if ((value > high && step > 0.0f) || (value < low && step < 0.0f)) step = -step;
}

// " - <address> - " in a green that pulses between its limits.
void draw_web_address() {
  web_text_green += frame_scaled(web_text_step);
  turn_at_limits(web_text_green, WEB_TEXT_GREEN_MIN, WEB_TEXT_GREEN_MAX, web_text_step);
  glColor3f(0.0f, web_text_green, 0.0f);
  text_font.print(20.0f, 20.0f, " - %s - ", WEB_ADDRESS);
}

Quad2D make_logo_quad() {
  const RectF rect = scale_rect_640x480(120.0f, 180.0f, 400.0f, 120.0f, screen_width, screen_height);
  return Quad2D(gl_name(tex_logo_maker), rect.x, rect.y, rect.width, rect.height);
}

// Draws one frame of a video screen; true when the video has played to its
// end. Each showing starts from the first frame: the players share one clock,
// which would otherwise start a video where an earlier one (or the time since)
// left it, often past its end.
bool play_video(AviPlayer& video, int screen) {
  if (last_drawn_screen != screen) video.rewind();
  video.draw();
  video.advance();
  return video.is_open() && video.end_reached();
}

void set_up_credits_fire(ParticleEmitter& fire, float x) {
  fire.texture = gl_name(tex_flare27);
  fire.start_colour = make_color3(1.0f, 1.0f, 0.0f);
  fire.end_colour = make_color3(1.0f, 1.0f, 0.0f);
  fire.particle_width = 0.4f;
  fire.particle_height = 0.4f;
  fire.spawn_position = Vector3(x, -1.4f, -5.0f);
  fire.angle = 0.0f;
  fire.spread = 30.0f;
  fire.step = 0.02f;
  fire.life = 1.2f;
  fire.emit(CREDITS_FIRE_PARTICLES);
}

void burn(ParticleEmitter& fire) {
  fire.draw(camera_rotation.x, camera_rotation.y);
  fire.update(static_cast<float>(frame_timer.fps));
}

// The square of the swords over the current mission's button, growing and
// shrinking between its limits at the speed fixed when it was first drawn.
void draw_mission_highlight() {
  if (!highlight_step_fixed && frame_timer.fps > 0.0) {
    highlight_step = HIGHLIGHT_PIXELS_PER_SECOND / static_cast<float>(frame_timer.fps);
    highlight_step_fixed = true;
  }
  highlight_size += highlight_step;
  if (highlight_size > HIGHLIGHT_MAX || highlight_size < HIGHLIGHT_MIN) highlight_step = -highlight_step;

  const std::string id = format_string("ID_BUTTON%d", current_level + 1);
  if (!needed_control(level_select_screen, id)) return;
  const Vector2 c = control_centre(level_select_screen, id);
  Quad2D square(gl_name(tex_swords), c.x - highlight_size / 2.0f, c.y - highlight_size / 2.0f, highlight_size,
                highlight_size);
  draw_transparent_quad(square, highlight_alpha);
}

// A copy of the research button that grows on every side while it fades,
// again and again; the hover stops it.
void draw_research_pulse(const GuiControl& button) {
  pulse_offset += frame_scaled(PULSE_GROWTH_PER_FRAME);
  pulse_alpha -= frame_scaled(PULSE_FADE_PER_FRAME);
  if (pulse_alpha <= PULSE_ALPHA_END) {
    pulse_alpha = 1.0f;
    pulse_offset = 0.0f;
  }
  if (research_hover) {
    pulse_alpha = 1.0f;
    pulse_offset = 0.0f;
    return;
  }
  const auto* picture = dynamic_cast<const GuiButton*>(&button);
  if (!picture) return;
  Quad2D copy(picture->current, button.x - pulse_offset, button.y - pulse_offset, button.width + 2.0f * pulse_offset,
              button.height + 2.0f * pulse_offset);
  draw_transparent_quad(copy, pulse_alpha);
}

void draw_research_pointer() {
  if (!research_hint_pending || current_level != RESEARCH_HINT_LEVEL) return;
  const GuiControl* button = needed_control(level_select_screen, "ID_BUT_VYZ");
  if (!button) return;
  const int h = screen_width / 70;  // the size of text_font
  text_font.print(button->x + button->width + 20.0f, button->y + button->height / 2.0f - static_cast<float>(h / 2),
                  "%s", RESEARCH_HINT);
  draw_research_pulse(*button);
}

}  // namespace

void render_main_menu() {
  play_screen_music(menu_music);
  draw_with_hover(main_menu_screen);
  glDisable(GL_LIGHT1);
  glEnable(GL_LIGHT0);
  glDisable(GL_BLEND);
  glTranslatef(0.0f, 0.0f, -20.0f);
  const bool fog_was_on = glIsEnabled(GL_FOG);
  glDisable(GL_FOG);
  draw_globe();
  draw_web_address();
  glColor3f(1.0f, 1.0f, 1.0f);
  if (fog_was_on) glEnable(GL_FOG);
}

void render_logos() {
  if (!logo_quad) logo_quad = make_logo_quad();
  Quad2D& quad = *logo_quad;
  logo_alpha += frame_scaled(logo_step);
  // Each limit turns the fade once (see turn_at_limits).
  if (logo_alpha > 1.0f && logo_step > 0.0f) logo_step = -logo_step;
  if (logo_alpha < 0.0f && logo_step < 0.0f) {  // the picture has faded in and out again
    if (last_logo_shown) screen_state = SCREEN_INTRO;
    logo_step = -logo_step;
    quad.texture = gl_name(tex_web_logo);
    if (first_logo_done) {
      quad.texture = gl_name(tex_logo_title);
      last_logo_shown = true;
    }
    first_logo_done = true;
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, logo_alpha);
  quad.alpha_test = false;
  quad.draw();
  glDisable(GL_BLEND);
}

// A stream that could not be opened at all (no frames) passes on at once; one
// that opened but cannot be played waits for ESC.
void render_intro() {
  glTranslatef(0.0f, 0.0f, -4.0f);
  const bool ended = play_video(intro_video, SCREEN_INTRO);
  const bool no_stream = !intro_video.is_open() && intro_video.frame_count == 0;
  if (ended || no_stream) screen_state = SCREEN_MAIN_MENU;
  if (!intro_music_started) {
    music_player.play(intro_music);
    intro_music_started = true;
  }
}

// A video that failed to open stays until ESC.
void render_outro() {
  if (play_video(outro_video, SCREEN_OUTRO)) screen_state = SCREEN_MAIN_MENU;
}

void render_credits() {
  Quad2D picture(gl_name(tex_credits), static_cast<float>(screen_width / 3), 0.0f, static_cast<float>(screen_width / 3),
                 static_cast<float>(screen_height));
  picture.draw();
  static ParticleEmitter credits_fire_left;
  static ParticleEmitter credits_fire_right;
  if (!credits_fire_ready) {
    set_up_credits_fire(credits_fire_left, CREDITS_FIRE_X[0]);
    set_up_credits_fire(credits_fire_right, CREDITS_FIRE_X[1]);
    credits_fire_ready = true;
  }
  burn(credits_fire_left);
  burn(credits_fire_right);
}

void render_help() {
  Quad2D page(gl_name(help_page_textures[0] + help_page), 0.0f, 0.0f, static_cast<float>(screen_width),
              static_cast<float>(screen_height));
  page.draw();
  draw_with_hover(help_screen);
}

void render_settings() { draw_with_hover(settings_screen); }

void render_level_select() {
  level_select_screen.draw();
  draw_level_button_highlight();
  hover_at_cursor(level_select_screen);
}

void draw_level_button_highlight() {
  draw_mission_highlight();
  draw_research_pointer();
}

Vector2 control_centre(const GuiScreen& screen, const std::string& id) {
  const GuiControl* control = screen.get_control(id);
  if (!control) return Vector2(0.0f, 0.0f);
  return Vector2(control->x + control->width / 2.0f, control->y + control->height / 2.0f);
}

std::set<std::pair<const GuiScreen*, std::string>>& reported_missing_controls() {
  // Built at its first use, so its place in the start-up order never matters.
  static std::set<std::pair<const GuiScreen*, std::string>> reported;
  return reported;
}

GuiControl* needed_control(GuiScreen& screen, const std::string& id) {
  GuiControl* control = screen.get_control(id);
  if (control) return control;
  if (reported_missing_controls().insert({&screen, id}).second)
    screen.log.write_line(format_string("Missing control : %s", id.c_str()));
  return nullptr;
}
