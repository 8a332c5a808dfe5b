/*
 * Loads the game's assets and sets its OpenGL state in two passes driven by load_phase.
 * game_on_init applies the fixed GL state on every call. While load_phase is 0 it loads only the
 * loading picture, sets phase 1 and returns false. With any nonzero phase it runs load_everything,
 * which loads sound, GUI screen scripts, the texture tables, unit sprites, fonts, videos, models
 * and saved progress, then sets phase 3 and returns true. Textures are requested from
 * texture_store into int handles and can be used only after texture_store.load_all, so every gl_id
 * lookup comes after the batch that loads it.
 */
#include "game/asset_loading.h"

#include <GL/glu.h>

#include <string>

#include "engine/core/random.h"
#include "engine/core/string_util.h"
#include "engine/gui/gui_radio_button.h"
#include "engine/gui/gui_tooltip.h"
#include "engine/platform/clock.h"
#include "game/army.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/hud.h"
#include "game/menu_screens.h"
#include "game/message_log.h"
#include "game/opponent.h"
#include "game/program_entry.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/side_state.h"
#include "game/weather.h"

// 0 before any load, 1 once the loading picture is in, 3 after load_everything; game_on_init tests
// only for zero.
int load_phase = 0;

// Each handle stays -1 until request_textures or add_texture fills it with the store's index.
int tex_loading = -1;
int tex_stones = -1;
int tex_event_earthquake = -1;
int tex_event_gale = -1;
int tex_event_plague = -1;
int tex_event_storm = -1;
int tex_event_fire = -1;
int tex_event_bandits = -1;
int tex_raindrop = -1;
int tex_logo_maker = -1;
int tex_logo_title = -1;
int tex_briefing_panel = -1;
int tex_catapult_stone = -1;
int tex_catapult_stone_fire = -1;
int tex_fire_small = -1;
int tex_smoke = -1;
int tex_victory_caption = -1;
int tex_defeat_caption = -1;
int tex_arrow = -1;
int tex_arrow_fire = -1;
int tex_info_box = -1;
int tex_stats_victory = -1;
int tex_stats_defeat = -1;
int tex_globe = -1;
int tex_cursor = -1;
int tex_slow_marker = -1;
int tex_blood = -1;
int tex_flare08 = -1;
int tex_flare27 = -1;
int tex_credits = -1;
int tex_pul = -1;
int tex_flare23 = -1;
int tex_lens_flare = -1;
int tex_swords = -1;
int tex_flare24 = -1;
int tex_rainbow = -1;
int tex_rainbow2 = -1;
int tex_event_gold = -1;
int tex_event_stone = -1;
int tex_event_mana = -1;
int tex_water = -1;
int tex_lava = -1;
int tex_cross = -1;
int help_page_textures[3] = {-1, -1, -1};
int bolt_textures[3] = {-1, -1, -1};
int tex_web_logo = -1;
GLuint fire_small_gl_id = 0;

// Each id stays -1 until load_sounds fills it from the player's load.
SoundId menu_music = -1;
SoundId battle_music = -1;
SoundId intro_music = -1;
SoundId outro_music = -1;
// Index i holds the sound loaded from EFFECT_FILES[i].
SoundId effect_sounds[EFFECT_SOUND_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void play_effect(int index) {
  // An index outside 0..EFFECT_SOUND_COUNT-1 plays nothing rather than reading past the array.
  if (index >= 0 && index < EFFECT_SOUND_COUNT) effects_player.play(effect_sounds[index]);
}

namespace {

constexpr int LINEAR = TEX_MIN_LINEAR | TEX_MAG_LINEAR;     // 0x1100
constexpr int NEAREST = TEX_MIN_NEAREST | TEX_MAG_NEAREST;  // 0x11

// One texture of the batch: the handle it fills, its file and its filter
// (0 stands for the game's common filter f).
struct TextureRequest {
  int* handle;
  const char* file;
  int filter;
};

// The sentinel that request_textures swaps for the filter chosen in load_everything, so a table
// entry cannot ask for a literal filter of 0.
constexpr int COMMON = 0;

// Requested with the green key, then (from the swords on) with the black key.
const TextureRequest GREEN_KEYED[] = {
    {&tex_stones, "Data/Gfx/Stones09.bmp", TEX_TRILINEAR},
    {&tex_event_earthquake, "Data/Gfx/NahUdalosti/zeme.bmp", COMMON},
    {&tex_event_gale, "Data/Gfx/NahUdalosti/vichr.bmp", COMMON},
    {&tex_event_plague, "Data/Gfx/NahUdalosti/mor.bmp", COMMON},
    {&tex_event_storm, "Data/Gfx/NahUdalosti/bore.bmp", COMMON},
    {&tex_event_fire, "Data/Gfx/NahUdalosti/pozar.bmp", COMMON},
    {&tex_event_bandits, "Data/Gfx/NahUdalosti/banditi.bmp", COMMON},
    {&tex_raindrop, "Data/Gfx/kapka.bmp", COMMON},
    {&tex_logo_maker, "Data/Gfx/Log/Logo_Pelmont05.bmp", COMMON},
    {&tex_logo_title, "Data/Gfx/Log/Nap_Kastrun01.bmp", COMMON},
    {&tex_briefing_panel, "Data/Gfx/Uvod/TabulkaUvodKastrun02.bmp", COMMON},
    {&tex_catapult_stone, "Data/Gfx/Katapult_Strela.bmp", TEX_TRILINEAR},
    {&tex_catapult_stone_fire, "Data/Gfx/Katapult_StrelaO.bmp", TEX_TRILINEAR},
    {&tex_fire_small, "Data/Gfx/Particle/firesmall.bmp", COMMON},
    {&tex_smoke, "Data/Gfx/Particle/smoke.bmp", COMMON},
    {&tex_victory_caption, "Data/Gfx/Napis/NapisVitezstvi.bmp", COMMON},
    {&tex_defeat_caption, "Data/Gfx/Napis/NapisProhra.bmp", COMMON},
    {&tex_arrow, "Data/Gfx/sip.bmp", NEAREST},
    {&tex_arrow_fire, "Data/Gfx/sipo.bmp", NEAREST},
    {&tex_info_box, "Data/Gfx/bg_info.bmp", COMMON},
    {&tex_stats_victory, "Data/Gfx/Background/TPBvytezstvy.bmp", COMMON},
    {&tex_stats_defeat, "Data/Gfx/Background/TPBprohra.bmp", COMMON},
    {&tex_globe, "Data/Gfx/Earth02.bmp", TEX_TRILINEAR},
    {&tex_cursor, "Data/Gfx/curzor.bmp", NEAREST},
    {&tex_slow_marker, "Data/Gfx/Particle/Flare23.bmp", COMMON},
    {&tex_blood, "Data/Gfx/blood.bmp", COMMON},
    {&tex_flare08, "Data/Gfx/Particle/Flare08.bmp", COMMON},
    {&tex_flare27, "Data/Gfx/Particle/Flare27.bmp", COMMON},
    {&tex_credits, "Data/Gfx/credits.bmp", COMMON},
    {&tex_pul, "Data/Gfx/Particle/pul.bmp", COMMON},
    {&tex_flare23, "Data/Gfx/Particle/flare23.bmp", COMMON},
    {&tex_lens_flare, "Data/Gfx/Particle/lensflare.bmp", COMMON},
};

int fire_small_again = -1;  // the second request of the small fire

const TextureRequest BLACK_KEYED[] = {
    {&tex_swords, "Data/Gfx/Kastrun_Mece01.bmp", COMMON},
    {&tex_flare24, "Data/Gfx/Particle/flare24.bmp", COMMON},
    {&fire_small_again, "Data/Gfx/Particle/firesmall.bmp", COMMON},
    {&tex_rainbow, "Data/Gfx/duha01.bmp", COMMON},
    {&tex_rainbow2, "Data/Gfx/duha02.bmp", TEX_TRILINEAR},
    {&tex_event_gold, "Data/Gfx/NahUdalosti/zlato.bmp", COMMON},
    {&tex_event_stone, "Data/Gfx/NahUdalosti/kameni.bmp", COMMON},
    {&tex_event_mana, "Data/Gfx/NahUdalosti/mana.bmp", COMMON},
    {&tex_water, "Data/Gfx/voda.bmp", COMMON},
    {&tex_lava, "Data/Gfx/lava.bmp", COMMON},
    {&tex_cross, "Data/Gfx/kriz.bmp", COMMON},
    {&help_page_textures[0], "Data/Gfx/Nap/strana1.bmp", COMMON},
    {&help_page_textures[1], "Data/Gfx/Nap/strana2.bmp", COMMON},
    {&help_page_textures[2], "Data/Gfx/Nap/strana3.bmp", COMMON},
    {&bolt_textures[0], "Data/Gfx/Particle/bolt1.bmp", COMMON},
    {&bolt_textures[1], "Data/Gfx/Particle/bolt2.bmp", COMMON},
    {&bolt_textures[2], "Data/Gfx/Particle/bolt3.bmp", COMMON},
};

// Pairs the SoundId to fill with the file that load_sounds passes to the music player.
struct MusicTrack {
  SoundId* id;
  const char* file;
};

const MusicTrack MUSIC[] = {
    {&menu_music, "Data/sound/hudba/menu.mp3"},
    {&battle_music, "Data/sound/hudba/tema1.mp3"},
    {&intro_music, "Data/sound/hudba/introXX.mp3"},
    {&outro_music, "Data/sound/hudba/outroXX.mp3"},
};

// In the order of effect_sounds; the extensions' case differs between files.
const char* const EFFECT_FILES[EFFECT_SOUND_COUNT] = {
    "jednotkaUtok1.WAV",     "jednotkaUtok2.WAV",    "jednotkaSmrt1.WAV", "jednotkaSmrt2.WAV",
    "jednotkaSmrt3.WAV",     "KataluptUtok.WAV",     "KatapultSmrt.wav",  "lukostrelecUtok.WAV",
    "stisknutiTlacitka.WAV", "lukostrelecUtok2.WAV", "Dest01.wav",        "Dest02.wav",
    "Fireball.wav",          "kouzloVZ.wav",         "FireballNar.wav",   "going.wav",
};

// Pairs a GUI screen with the menu script that load_screens loads into it.
struct ScreenScript {
  GuiScreen* screen;
  const char* file;
};

const ScreenScript SCREENS[] = {
    {&main_menu_screen, "Data/Menu/menu.men"},          {&hud_screen, "Data/Menu/menu_hra.men"},
    {&level_select_screen, "Data/Menu/menu_vyber.men"}, {&briefing_screen, "Data/Menu/menu_uvod.men"},
    {&settings_screen, "Data/Menu/menu_nast.men"},      {&research_screen, "Data/Menu/menu_vyz.men"},
    {&help_screen, "Data/Menu/menu_nap.men"},
};

constexpr int MUSIC_VOLUME_AT_START = 122;
constexpr int VIDEO_TEXTURE_SIZE = 512;
constexpr int VIDEO_LINEAR_FILTER = 1;

// Blending adds source colour weighted by its alpha onto what is drawn, and the alpha test, where
// enabled, passes only fragments whose alpha is exactly 1. LIGHT1 is set up with white ambient and
// diffuse, and the front material gets a 0.7 grey ambient.
void set_game_gl_state() {
  glLineWidth(2.0f);
  glDisable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glAlphaFunc(GL_EQUAL, 1.0f);

  const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat ambient[] = {0.7f, 0.7f, 0.7f, 1.0f};
  glLightfv(GL_LIGHT1, GL_AMBIENT, white);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
}

void request_textures(const TextureRequest* requests, std::size_t count, int common_filter) {
  for (std::size_t i = 0; i < count; ++i) {
    // For example, tex_arrow keeps NEAREST whatever the setting, while tex_event_gale takes
    // NEAREST when gfx_setting is 1 and LINEAR otherwise.
    const int filter = requests[i].filter == COMMON ? common_filter : requests[i].filter;
    *requests[i].handle = texture_store.add_texture(requests[i].file, filter, false);
  }
}

void load_sounds() {
  music_player.init();
  // Music is loaded after music_player.init, and the start volume is set only after all four
  // tracks are in.
  for (const MusicTrack& track : MUSIC) *track.id = music_player.load(track.file);
  music_player.set_volume(MUSIC_VOLUME_AT_START);
  for (int i = 0; i < EFFECT_SOUND_COUNT; ++i)
    effect_sounds[i] = effects_player.load(std::string("Data/sound/zvuky/") + EFFECT_FILES[i]);
}

void load_screens(int common_filter) {
  for (const ScreenScript& script : SCREENS) {
    // Each screen is given the current screen size before its script is loaded.
    script.screen->set_screen_size(static_cast<float>(screen_width), static_cast<float>(screen_height));
    script.screen->load(script.file, &texture_store, common_filter);
  }
}

void load_texture_table(int common_filter) {
  // The colour key is set with a tolerance of 0, unlike the key that load_everything sets earlier
  // for the screens.
  texture_store.set_color_key(0, 255, 0, static_cast<unsigned char>(0));
  request_textures(GREEN_KEYED, sizeof GREEN_KEYED / sizeof GREEN_KEYED[0], common_filter);
  texture_store.set_color_key(0, 0, 0, static_cast<unsigned char>(0));
  request_textures(BLACK_KEYED, sizeof BLACK_KEYED / sizeof BLACK_KEYED[0], common_filter);
  // This request comes after the switch to the black key, so the web logo is keyed like the
  // BLACK_KEYED table.
  tex_web_logo = texture_store.add_texture(std::string("Data/Gfx/") + WEB_ADDRESS + ".bmp", common_filter, false);
  // One load_all covers both tables and the logo, so no handle from this function has a GL texture
  // before this line.
  texture_store.load_all(false);
  // The GL id comes from the second, black-keyed request of the small fire, not from
  // tex_fire_small.
  fire_small_gl_id = texture_store.gl_id(fire_small_again);
}

// Requests are flushed in two batches: legend, light, heavy and catapult sheets first, then archer
// and mage sheets.
void load_unit_sprites() {
  load_legend_sprites();
  load_light_sprites();
  load_heavy_sprites();
  load_catapult_sprites();
  texture_store.load_all(false);
  load_archer_sprites();
  load_mage_sprites();
  texture_store.load_all(false);
}

void set_up_scene_light() {
  // The position is loaded under an identity modelview, so it is taken in eye coordinates. The
  // push and pop keep the caller's modelview matrix, and the matrix mode is left at GL_MODELVIEW.
  scene_light.enable(GL_LIGHT0);
  scene_light.colour = Vector3(1.0f, 1.0f, 1.0f);
  const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  scene_light.position = Vector4{0.0f, 0.0f, 5.0f, 0.0f};
  const GLfloat position[] = {0.0f, 0.0f, 5.0f, 0.0f};  // directional, from +z
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glPopMatrix();
}

void load_bonus_models() {
  for (int i = 0; i < 4; ++i) {
    // The file number runs two ahead of the slot: slot 0 reads bonus2.qfo and slot 3 reads
    // bonus5.qfo.
    bonus_models[i].load(format_string("Data/Models/bonus%d.qfo", i + 2));
    bonus_models[i].load_textures(&texture_store);
    bonus_models[i].divide_by(4.0f, 4.0f, 4.0f);
  }
}

// Level unlocks are loaded and applied to the level buttons before the HUD buttons are refreshed.
// Research state then also fills player_side.research_points before its buttons are enabled and
// its effects applied.
void load_progress() {
  load_level_unlocks("Data/data1.txt", level_unlocked);
  enable_numbered_buttons(level_select_screen, level_unlocked);
  update_hud_buttons();
  load_research_state("Data/data2.txt", research_available, &player_side.research_points);
  enable_numbered_buttons(research_screen, research_available);
  apply_research_effects(research_available);
}

void check_middle_difficulty() {
  GuiControl* control = settings_screen.get_control("ID_RADIOBUTTON4");
  // dynamic_cast yields null for a missing control or one of another type, and in that case
  // nothing is checked.
  if (auto* radio = dynamic_cast<GuiRadioButton*>(control)) radio->set_checked_in_group(true);
}

bool load_everything() {
  // The window's context is made current only when app_window exists, and it is released at the
  // end on the same condition.
  if (app_window) app_window->make_current();
  seed_random(platform::get_tick_count());
  load_sounds();
  texture_store.set_color_key(0, 255, 0, texture_store.key_tolerance);  // tolerance kept
  // Only gfx_setting 1 selects nearest filtering; any other value gives linear, and this filter is
  // used for the screens, the texture tables and the font.
  const int common_filter = gfx_setting == 1 ? NEAREST : LINEAR;
  load_screens(common_filter);
  load_texture_table(common_filter);
  load_unit_sprites();
  // The font size is the integer quotient of the width by 70, so a 1024 pixel screen gives 14.
  text_font.load(std::string("Data/Fonts/font1.ttf"), screen_width / 70);
  set_tooltip_font(&text_font);
  outline_font.create(main_hwnd);
  // This lookup and the later gl_id calls for smoke, cursor and flare23 depend on
  // load_texture_table having run load_all first.
  outline_font.texture = texture_store.gl_id(tex_lava);
  left_castle_smoke.set_up(texture_store.gl_id(tex_smoke));
  enemy_caustic = 0;
  // Both videos are opened with a 512 by 512 texture and filter flag 1.
  intro_video.open("Data/Avi/intro.avi", VIDEO_TEXTURE_SIZE, VIDEO_TEXTURE_SIZE, VIDEO_LINEAR_FILTER);
  outro_video.open("Data/Avi/outro.avi", VIDEO_TEXTURE_SIZE, VIDEO_TEXTURE_SIZE, VIDEO_LINEAR_FILTER);
  rain.init();
  info_boxes.layout();
  opponent_ai.side = &enemy_side;
  load_level_texts("Data/text.txt", level_texts);
  set_up_scene_light();
  cursor.texture = texture_store.gl_id(tex_cursor);
  cursor.width = 32.0f;
  cursor.height = 32.0f;
  MouseCursor::show_system_cursor(false);
  event_banner.enabled = true;
  load_bonus_models();
  load_progress();
  clear_damage_graphs();
  check_middle_difficulty();
  message_log.anchor = Vector2(20.0f, 400.0f);
  fading_sprites.texture = texture_store.gl_id(tex_flare23);
  // The player side is numbered 0 and the enemy side 1.
  player_side.side = 0;
  enemy_side.side = 1;
  load_phase = 3;
  if (app_window) app_window->release_current();
  // load_everything has no failure path, so game_on_init returns true once any nonzero phase
  // reaches it.
  return true;
}

}  // namespace

bool game_on_init() {
  set_game_gl_state();
  if (load_phase != 0) return load_everything();
  // Only the loading picture is requested and loaded here, so it can be drawn before the full load
  // runs.
  tex_loading = texture_store.add_texture("Data/Gfx/load.bmp", LINEAR, false);
  texture_store.load_all(false);
  load_phase = 1;
  return false;
}

void game_on_resize(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The aspect ratio comes from screen_width and screen_height rather than from the arguments, so
  // at 1024 by 768 it is about 1.333. The field of view is 45 degrees, with clip planes at 0.1 and
  // 100.
  gluPerspective(45.0, static_cast<GLdouble>(static_cast<float>(screen_width) / static_cast<float>(screen_height)), 0.1,
                 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
