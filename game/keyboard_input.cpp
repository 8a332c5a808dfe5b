#include "game/keyboard_input.h"

#include <GL/gl.h>

#include <string>
#include <vector>

#include "engine/core/string_util.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/game_globals.h"
#include "game/program_entry.h"
#include "game/research.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/spells.h"

int screenshot_counter = 0;

namespace {

// The names P gave out since the last drawn frame.
std::vector<std::string> pending_screenshots;

constexpr int KEY_ENTER = 0x0D;
constexpr int KEY_ESCAPE = 0x1B;
constexpr int KEY_F2 = 0x71;
constexpr int KEY_F5 = 0x74;
constexpr int KEY_F6 = 0x75;
constexpr int KEY_C = 'C';
constexpr int KEY_P = 'P';
constexpr int KEY_V = 'V';
constexpr int SCREENSHOT_JPEG = 4;

// The camera each of F2, F3 and F4 sets; F3 stands nearer than preset 1 restores.
struct CameraKey {
  Vector3 position;
  int preset;
};
const CameraKey CAMERA_KEYS[] = {
    {Vector3(0.0f, -3.0f, -10.0f), 0},
    {Vector3(0.0f, -2.0f, -8.0f), 1},
    {Vector3(0.0f, -4.0f, -10.0f), 2},
};

// A key that acts once per press: true when it is down, and its entry is cleared.
bool take_key(KeyStates keys, int code) {
  if (!keys[code]) return false;
  keys[code] = 0;
  return true;
}

void toggle_lighting() {
  if (lighting_enabled) {
    glDisable(GL_LIGHTING);
    lighting_enabled = false;
  } else {
    glEnable(GL_LIGHTING);
    lighting_enabled = true;
  }
}

void toggle_briefing_panel() {
  if (game_paused && briefing_visible) {
    game_paused = false;
    briefing_visible = false;
  } else if (game_result == RESULT_RUNNING) {
    game_paused = true;
    briefing_visible = true;
  }
}

void leave_video(SoundId music) {
  screen_state = SCREEN_MAIN_MENU;
  music_player.stop(music);
}

void press_escape() {
  switch (screen_state) {
    case SCREEN_BATTLE: toggle_briefing_panel(); break;
    case SCREEN_MAIN_MENU: quit_game(); break;
    case SCREEN_OUTRO: leave_video(outro_music); break;
    case SCREEN_INTRO: leave_video(intro_music); break;
    case SCREEN_LOGOS:
    case SCREEN_CREDITS:
    case SCREEN_SETTINGS:
    case SCREEN_LEVEL_SELECT: screen_state = SCREEN_MAIN_MENU; break;
    case SCREEN_RESEARCH:
    case SCREEN_STATISTICS: screen_state = SCREEN_LEVEL_SELECT; break;
    case SCREEN_HELP: break;
  }
}

// Held keys act on every frame: the last held preset wins.
void apply_camera_keys(const KeyStates keys) {
  for (int i = 0; i < 3; ++i) {
    if (!keys[KEY_F2 + i]) continue;
    camera_rotation = Vector3(0.0f, 0.0f, 0.0f);
    camera_position = CAMERA_KEYS[i].position;
    camera_preset = CAMERA_KEYS[i].preset;
  }
}

// The number is given now; the picture is the frame drawn after these keys.
void take_screenshot() {
  pending_screenshots.push_back(format_string("image%d.jpg", screenshot_counter));
  ++screenshot_counter;
}

// Held spell letters cast on every frame while the mana lasts.
void cast_held_spells(const KeyStates keys) {
  for (const SpellInfo& spell : SPELL_TABLE)
    if (keys[static_cast<unsigned char>(spell.letter)]) cast_spell_by_key(spell.letter);
}

void keys_of_screen(KeyStates keys) {
  switch (screen_state) {
    case SCREEN_BATTLE:
      if (game_paused) return;
      cast_held_spells(keys);
      hud_screen.on_key(keys);
      break;
    case SCREEN_MAIN_MENU: main_menu_screen.on_key(keys); break;
    case SCREEN_STATISTICS:
      if (take_key(keys, KEY_ENTER)) book_level_result();
      break;
    default: break;
  }
}

}  // namespace

void game_on_keys(KeyStates keys) {
  take_key(keys, KEY_C);
  take_key(keys, KEY_V);
  if (take_key(keys, KEY_F5)) show_fps = !show_fps;
  if (take_key(keys, KEY_F6)) toggle_lighting();
  if (take_key(keys, KEY_ESCAPE)) press_escape();
  apply_camera_keys(keys);
  if (take_key(keys, KEY_P)) take_screenshot();
  keys_of_screen(keys);
}

void save_pending_screenshots() {
  for (const std::string& name : pending_screenshots)
    texture_store.save_screenshot(name, screen_width, screen_height, SCREENSHOT_JPEG);
  pending_screenshots.clear();
}
