#include "game/level_start.h"

#include "engine/core/string_util.h"
#include "game/army.h"
#include "game/battle_effects.h"
#include "game/battle_outcome.h"
#include "game/battle_scene.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/game_tick.h"
#include "game/hud.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/opponent.h"
#include "game/prices.h"
#include "game/program_entry.h"
#include "game/random_events.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "game/weather.h"

namespace {

// The castles are modelled three times their size on the battlefield.
constexpr float CASTLE_SCALE_DOWN = 3.0f;
// One castle model serves three levels in a row.
constexpr int LEVELS_PER_CASTLE = 3;

void reset_camera() {
  camera_rotation = Vector3(0.0f, 0.0f, 0.0f);
  camera_position = Vector3(0.0f, -3.0f, -10.0f);
  camera_preset = 0;
}

// Any other difficulty leaves both records as the previous battle left them.
void set_up_sides() {
  using SetUp = void (*)(SideState*, int);
  SetUp set_up = nullptr;
  switch (difficulty) {
    case DIFFICULTY_EASY: set_up = setup_side_easy; break;
    case DIFFICULTY_NORMAL: set_up = setup_side_normal; break;
    case DIFFICULTY_HARD: set_up = setup_side_hard; break;
  }
  if (!set_up) return;
  set_up(&player_side, 0);
  set_up(&enemy_side, 1);
}

void load_castle(Model& castle, const char* file_format, int number) {
  castle.clear();
  castle.load(format_string(file_format, number));
  castle.divide_by(CASTLE_SCALE_DOWN, CASTLE_SCALE_DOWN, CASTLE_SCALE_DOWN);
  castle.load_textures(&texture_store);
}

// The textures of the previous level's models stay in the store: it answers
// a file it holds with its old handle, so reloading never adds a texture twice.
void load_level_models() {
  level_model.clear();
  level_model.load(format_string("Data/Models/level%d.qfo", current_level + 1));
  level_model.load_textures(&texture_store);
  const int castle = current_level / LEVELS_PER_CASTLE + 1;
  load_castle(player_castle_model, "Data/Models/DHrad%d.qfo", castle);
  load_castle(enemy_castle_model, "Data/Models/ZHrad%d.qfo", castle);
}

// No fog of the battle before, in GL and in its fade: a level without weather
// never shows it, and the next fog fades in from nothing with the fog enabled.
void clear_fog() {
  disable_fog();
  fog_enabled = 0;
  fog_density = 0.0f;
  fog_wanted = 0;
  fog_cleared = 1;
}

// What the last frames of the battle before leave on the screen: the hovered
// HUD button with its caption and price hint, the storm's light on the
// castles, see-through walls and the crate's ring.
void clear_battle_view() {
  hud_tooltip.clear();
  hud_screen.clear_hover();
  lightning_flash = 0;
  player_gate_fade = GateFade{};
  enemy_gate_fade = GateFade{};
  ripples.entries.clear();
}

void clear_missiles_and_effects() {
  catapult_stones.reset();
  arrows.clear();
  bonus_crate.reset();
  fireballs.clear();
  fading_sprites.clear();
  reset_resource_sparkles();
}

}  // namespace

// The level select's click runs it between frames, where no GL context is
// current; the fog and the models need the window's.
void start_level() {
  if (app_window) app_window->make_current();
  reset_camera();
  clear_fog();
  strength_spell.reset();
  if (current_level == SURVIVAL_LEVEL) survival_clock = SURVIVAL_SECONDS;
  fade_target = 0;
  game_result = RESULT_RUNNING;
  set_up_sides();
#ifdef DRAVIK_WEAK_CASTLE
  // Test build only: this side's castle has no hit points to lose or regain
  // and falls at the first blow, and the side has neither stock nor income
  // to buy defenders with, so a battle is decided within seconds on any level.
  {
    SideState& weak = side_record(DRAVIK_WEAK_CASTLE);
    weak.castle_hp = 0;
    weak.castle_hp_max = 0;
    weak.gold = weak.stone = weak.mana = 0;
    weak.gold_mines = weak.quarries = weak.temples = 0;
  }
#endif
  clear_damage_graphs();
  reset_damage_sampling();
  reset_battle_stats();
  message_log.clear();
  player_army.clear();
  enemy_army.clear();
  spell_effects.clear();
  configure_buy_panel(hud_screen, current_level);
  load_level_models();
  game_paused = true;
  briefing_visible = true;
  weather.set_next(WEATHER_CLEAR);
  rain_count = 0;
  player_side.mage_count = 0;
  enemy_side.mage_count = 0;
  clear_missiles_and_effects();
  reset_unit_counts(player_side);
  reset_unit_counts(enemy_side);
  level_research_points = 0;
  opponent_ai.tick(true);
  clear_battle_view();
  battle_level = current_level;
  if (app_window) app_window->release_current();
}
