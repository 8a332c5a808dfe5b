#include "game/frame.h"

#include <GL/gl.h>

#include "engine/core/virtual_screen.h"
#include "engine/gui/gui_slider.h"
#include "engine/render/quad_2d.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/battle_scene.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/game_tick.h"
#include "game/hud.h"
#include "game/menu_screens.h"
#include "game/message_log.h"
#include "game/mission_setup.h"
#include "game/research.h"
#include "game/scene_ops.h"
#include "game/side_state.h"
#include "game/spells.h"

SoundId current_music = -1;
int last_drawn_screen = -1;

const char* const HUD_HOVER_IDS[HUD_HOVER_TEXT_COUNT] = {
    "ID_BUT1", "ID_BUT2", "ID_BUT3", "ID_BUT4", "ID_BUT5",                                   // buildings, wall
    "ID_BUTA", "ID_BUTB", "ID_BUTC", "ID_BUTD",                                              // workshops
    "ID_KOU1", "ID_KOU2", "ID_KOU3", "ID_KOU4", "ID_KOU5", "ID_KOU6", "ID_KOU7", "ID_KOU8",  // spells
    "ID_JED1", "ID_JED2", "ID_JED3", "ID_JED4", "ID_JED5",                                   // units
};

namespace {

constexpr float CAMERA_DRIFT_PER_FRAME = 0.15f;  // towards the viewer once the battle is decided
constexpr float NOMINAL_FRAME_RATE = 60.0f;      // the frame rate that per-frame steps are given for
// The nearest float to 2.55 (slightly below it), multiplied without rounding
// the product to a float, so 100 gives 254.
constexpr double SLIDER_TO_VOLUME = static_cast<double>(2.55f);
constexpr float BRIEFING_ALPHA = 0.7f;
const GLfloat BATTLE_LIGHT_POSITION[] = {0.0f, 10.0f, 0.0f, 5.0f};
constexpr float LIGHT_MARKER_SIZE = 20.0f;

void draw_loading_picture() {
  Quad2D quad(texture_store.gl_id(tex_loading), 0.0f, 0.0f, static_cast<float>(screen_width),
              static_cast<float>(screen_height));
  quad.draw();
}

// A fade that the battle started means nothing on another screen (it would
// jump to the statistics from the main menu), so leaving the battle drops it.
// The booking's fade to the level select is kept: ENTER in the first frame of
// the statistics screen starts it while the battle is still the screen drawn last.
void cancel_fade_on_leaving_battle() {
  if (last_drawn_screen != SCREEN_BATTLE || screen_state == SCREEN_BATTLE || fade_mode != 1) return;
  if (fade_target == 2) return;
  fade_mode = 0;
  fade_out_alpha = 1.0f;
}

// The screen after a finished fade; a fade without a target simply ends.
void finish_fade() {
  if (fade_target == 1) screen_state = SCREEN_STATISTICS;
  if (fade_target == 2) screen_state = SCREEN_LEVEL_SELECT;
  fade_mode = 0;
}

void set_volume_from_slider(SoundManager& manager, const char* slider_id) {
  auto* slider = dynamic_cast<GuiSlider*>(needed_control(settings_screen, slider_id));
  if (!slider) return;
  int volume = static_cast<int>(slider->akt_arr * SLIDER_TO_VOLUME);
  if (volume < 0) volume = 0;
  if (volume > 255) volume = 255;
  manager.set_volume(static_cast<unsigned char>(volume));
}

void set_battle_camera_and_light() {
  glDisable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glLoadIdentity();
  glTranslatef(camera_position.x, camera_position.y, camera_position.z);
  if (game_result != RESULT_RUNNING) camera_position.z += frame_scaled(CAMERA_DRIFT_PER_FRAME);
  glRotatef(camera_rotation.x, 1.0f, 0.0f, 0.0f);
  glRotatef(camera_rotation.y, 0.0f, 1.0f, 0.0f);
  glRotatef(camera_rotation.z, 0.0f, 0.0f, 1.0f);
  glLightfv(GL_LIGHT1, GL_POSITION, BATTLE_LIGHT_POSITION);
}

// A red point where the battle light stands.
void draw_light_marker() {
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glPointSize(LIGHT_MARKER_SIZE);
  glColor3ub(255, 0, 0);
  glBegin(GL_POINTS);
  glVertex3f(BATTLE_LIGHT_POSITION[0], BATTLE_LIGHT_POSITION[1], BATTLE_LIGHT_POSITION[2]);
  glEnd();
  if (lighting_enabled) glEnable(GL_LIGHTING);
}

// The description of the hovered HUD button; a hovered control without one
// keeps the text, no control empties it. Frozen while the game is paused.
void update_hud_tooltip() {
  if (game_paused) return;
  int x = 0;
  int y = 0;
  cursor_position(&x, &y);
  const int index = hud_screen.on_mouse_move(x, y);
  for (int i = 0; i < HUD_HOVER_TEXT_COUNT; ++i) {
    if (index != hud_screen.find_control(HUD_HOVER_IDS[i])) continue;
    hud_tooltip = hud_texts[i] ? hud_texts[i] : "";
  }
  if (index == GUI_NO_HIT) hud_tooltip.clear();
}

// Gold, stone, mana and the battle's research points along the top of the HUD,
// then the hovered button's description.
void draw_hud_counters() {
  glColor3f(1.0f, 1.0f, 1.0f);
  const float y = static_cast<float>(hud_screen.scale_y(3));
  text_font.print(static_cast<float>(hud_screen.scale_x(365)), y, "%d", player_side.gold);
  text_font.print(static_cast<float>(hud_screen.scale_x(440)), y, "%d", player_side.stone);
  text_font.print(static_cast<float>(hud_screen.scale_x(515)), y, "%d", player_side.mana);
  text_font.print(static_cast<float>(hud_screen.scale_x(595)), y, "%d", level_research_points);
  glColor3ub(255, 255, 255);
  text_font.print(static_cast<float>(hud_screen.scale_x(100)), y, "%s", hud_tooltip.c_str());
}

void draw_briefing_panel() {
  const RectF panel = scale_rect_640x480(120.0f, 50.0f, 400.0f, 300.0f, screen_width, screen_height);
  draw_glow_quad(texture_store.gl_id(tex_briefing_panel), panel, BRIEFING_ALPHA);
  briefing_screen.draw();
  int x = 0;
  int y = 0;
  cursor_position(&x, &y);
  briefing_screen.on_mouse_move(x, y);
  if (current_level < 0 || current_level >= LEVEL_COUNT) return;
  text_font.print(static_cast<float>(briefing_screen.scale_x(170)), static_cast<float>(briefing_screen.scale_y(100)),
                  "%s", level_texts[current_level].c_str());
}

void render_battle_frame() {
  play_screen_music(battle_music);
  set_battle_camera_and_light();
  draw_light_marker();
  glColor3f(1.0f, 1.0f, 1.0f);
  render_battle();
  message_log.draw(&text_font);
  update_hud_tooltip();
  hud_screen.draw();
  draw_hud_counters();
  strength_spell.draw(texture_store.gl_id(tex_blood));
  if (briefing_visible) draw_briefing_panel();
}

void render_statistics_frame() { render_statistics(static_cast<int>(game_result) - 1); }

// What step 4 of the frame draws, by ScreenState.
void (*const SCREEN_RENDERERS[])() = {
    render_battle_frame,      // SCREEN_BATTLE
    render_main_menu,         // SCREEN_MAIN_MENU
    render_logos,             // SCREEN_LOGOS
    render_help,              // SCREEN_HELP
    render_outro,             // SCREEN_OUTRO
    render_credits,           // SCREEN_CREDITS
    render_settings,          // SCREEN_SETTINGS
    render_level_select,      // SCREEN_LEVEL_SELECT
    render_research_screen,   // SCREEN_RESEARCH
    render_statistics_frame,  // SCREEN_STATISTICS
    render_intro,             // SCREEN_INTRO
};
constexpr int SCREEN_RENDERER_COUNT = sizeof SCREEN_RENDERERS / sizeof SCREEN_RENDERERS[0];

void draw_current_screen() {
  const int screen = screen_state;
  if (screen >= 0 && screen < SCREEN_RENDERER_COUNT) SCREEN_RENDERERS[screen]();
  last_drawn_screen = screen;
}

void draw_fps_texts() {
  const float x = static_cast<float>(screen_width / 2 - 50);
  text_font.print(x, 10.0f, "Fps : %f", frame_timer.fps);
  text_font.print(x, 30.0f, "Fps : %d", fps_estimate);
}

// FPS texts, the frame count for the tick, the fade, the cursor and the
// tooltip, on every screen.
void draw_common_tail() {
  if (show_fps) draw_fps_texts();
  frames_since_tick += 1;
  if (lighting_enabled) glDisable(GL_LIGHTING);
  if (fade_mode == 1 && draw_fade_out()) finish_fade();
  if (lighting_enabled) glEnable(GL_LIGHTING);
  glColor3f(1.0f, 1.0f, 1.0f);
  cursor.draw(main_hwnd);
  hud_screen.draw_tooltip();
}

}  // namespace

float frame_scaled(float step_at_60_fps) {
  const float fps = static_cast<float>(frame_timer.fps);
  if (fps <= 0.0f) return 0.0f;
  return step_at_60_fps * NOMINAL_FRAME_RATE / fps;
}

void render_frame() {
  frame_drawn = 1;
  frame_timer.update();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  if (load_phase == 1 || load_phase == 2) {
    draw_loading_picture();
    return;
  }
  cancel_fade_on_leaving_battle();
  if (screen_state == SCREEN_SETTINGS || screen_state == SCREEN_MAIN_MENU) apply_volume_sliders();
  draw_current_screen();
  draw_common_tail();
}

void play_screen_music(SoundId track) {
  if (screen_state == last_music_screen) return;
  music_player.play_looped(track);  // the new track starts before the old one stops
  if (current_music != -1) music_player.stop(current_music);
  current_music = track;
  last_music_screen = screen_state;
}

void apply_volume_sliders() {
  set_volume_from_slider(music_player, "ID_SLIDER2");
  set_volume_from_slider(effects_player, "ID_SLIDER1");
}

bool draw_fade_out() {
  Quad2D quad(0.0f, 0.0f, static_cast<float>(screen_width), static_cast<float>(screen_height));
  quad.alpha_test = false;
  quad.blend = false;
  glColor4f(0.0f, 0.0f, 0.0f, fade_out_alpha);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_ALPHA);  // the frame below is multiplied by the alpha
  quad.draw();
  glDisable(GL_BLEND);
  fade_out_alpha -= frame_scaled(fade_out_speed);
  if (fade_out_alpha > 0.0f) return false;
  fade_out_alpha = 1.0f;
  return true;
}
