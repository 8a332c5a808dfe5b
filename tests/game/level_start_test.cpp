// The level start: what it resets, what it carries over from the previous
// battle, the sides of each difficulty, the paused start with the briefing,
// the survival clock, the models of the level and the texture store over many
// level starts. The models are read from the generated Data folder.
#include "game/level_start.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/string_util.h"
#include "game/army.h"
#include "game/battle_effects.h"
#include "game/battle_outcome.h"
#include "game/battle_scene.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/game_tick.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "game/weather.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test.h"
#include "tests/support/gui_hover.h"

namespace {

// The opponent's level-start tick may draw random numbers; zeros make it
// buy and cast nothing, so the sides stay as the mission tables give them.
void script_quiet_opponent() { script_random_values(std::vector<int>(500, 0)); }

// Each case starts from the HUD menu loaded at 1024 x 768, normal difficulty, level index 2 and
// the quiet opponent. When ready() is false, SetUp stops after the base setup.
class LevelStartTest : public test_support::GlTest {
 protected:
  LevelStartTest() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    test_support::link_data_folder();
    hud_screen.clear();
    hud_screen.set_screen_size(1024.0f, 768.0f);
    // A fatal failure here skips the test body. Every later get_control lookup on hud_screen
    // depends on this load having succeeded.
    ASSERT_TRUE(hud_screen.load("Data/Menu/menu_hra.men", &no_textures, 0x1100));
    // The expected values of ClearsTheBattleAndSetsUpBothSides (12000 castle hit points, 1000
    // gold, armoury 1) come from this pair of defaults.
    difficulty = DIFFICULTY_NORMAL;
    current_level = 2;
    info_boxes.boxes.clear();  // they outlast a level start: none from a case before
    // Set per case, since TearDown empties the script. The two ticks run in expect_battle_cleared
    // also draw from these zeros.
    script_quiet_opponent();
  }
  void TearDown() override {
    // Empties the scripted sequence so that no later test draws the zeros left over from this one.
    script_random_values({});
    hud_screen.clear();
    GlTest::TearDown();
  }

  test_support::TempDir dir;
  test_support::NoTextures no_textures;
};

// ---- what it resets ----------------------------------------------------------------------

// The state a finished battle leaves behind.
void dirty_the_battle() {
  // Every value set here differs from what expect_battle_cleared checks afterwards. For example,
  // this camera is checked back at (0, -3, -10) with rotation zero, so each check proves that
  // start_level reset the value rather than that it was never changed.
  camera_rotation = Vector3(10.0f, 20.0f, 30.0f);
  camera_position = Vector3(1.0f, -2.0f, -7.0f);
  camera_preset = 2;
  fade_target = 2;
  game_result = RESULT_WON;
  message_log.add("old news", 1, 0, 0);
  player_army.units.push_back(Unit{});
  enemy_army.units.push_back(Unit{});
  spell_effects.emitters.emplace_back();
  // Both are set false so that the later checks that they are true show start_level paused the
  // game and opened the briefing itself.
  game_paused = false;
  briefing_visible = false;
  weather.next_mode = WEATHER_STORM;
  rain_count = 77;
  // One missile, effect or sprite of each kind, so that the emptiness checks of
  // expect_battle_cleared have something to remove.
  catapult_stones.spawn(0, Vector3(), 0);
  arrows.spawn(0, Vector3(), 1, 10);
  fireballs.fireballs.emplace_back();
  fading_sprites.add(Vector3(), 1.0f, 1.0f);
  for (SideState* side : {&player_side, &enemy_side}) {
    side->light_count = 1;
    side->heavy_count = 2;
    side->archer_count = 3;
    side->catapult_count = 4;
    side->mage_count = 5;
    side->monster_count = 6;
  }
  level_research_points = 64;
  // The figures of the statistics screen and the castles' damage sampling.
  game_stats.ticks_played = 3000;
  game_stats.buildings_built = 10;
  game_stats.units_made = 20;
  game_stats.spells_cast = 5;
  game_stats.units_killed = 30;
  game_stats.luck = -2;
  for (DamageGraph* graph : {&player_graph, &enemy_graph}) {
    graph->samples = {100, 200};
    graph->total = 300;
  }
  previous_player_castle_hp = 4000;
  previous_enemy_castle_hp = 5000;
  // The castles' losses of the battle's last tick, not yet in the graphs.
  player_castle_loss = 70;
  enemy_castle_loss = 90;
  strength_spell.active = true;
  strength_spell.elapsed_ms = 9000;
  strength_active = 1;
  bonus_crate.active = true;
  bonus_crate.state = CRATE_FALLING;
  // What the last frames showed: fog, a storm's flash, see-through walls, a
  // crate's ring and the hovered light-unit button with its caption.
  fog_colour[0] = 0.5f;
  // The fog is on both in GL, through enable_fog, and in the game's own flags. The checks
  // afterwards need both cleared: glIsEnabled(GL_FOG) false and fog_cleared 1.
  enable_fog();
  fog_enabled = 1;
  fog_density = 0.05f;
  fog_wanted = 1;
  fog_cleared = 0;
  lightning_flash = 1;
  // GateFade is given as {opacity, blending}, so these start away from the {1.0, false} that the
  // reset must restore.
  player_gate_fade = GateFade{0.3f, true};
  enemy_gate_fade = GateFade{0.4f, true};
  ripples.add(0, 0.0f, 0.1f, -2.0f, 0.4f, 0.28f, 0.01f);
  // Leaves a HUD button in its hover state, as the last frame of a battle would.
  // any_button_hovered must report none afterwards.
  hud_screen.get_control("ID_JED1")->on_hover(40, 220);
  hud_tooltip = "Koupit lehkou jednotku ";
}

// Checks all six unit counters of one side. The SCOPED_TRACE at each call says which side a
// failure belongs to.
void expect_no_unit_counted(const SideState& side) {
  EXPECT_EQ(0, side.light_count);
  EXPECT_EQ(0, side.heavy_count);
  EXPECT_EQ(0, side.archer_count);
  EXPECT_EQ(0, side.catapult_count);
  EXPECT_EQ(0, side.mage_count);
  EXPECT_EQ(0, side.monster_count);
}

// Everything start_level clears itself or through the modules that stand.
void expect_battle_cleared() {
  // After start_level the camera has rotation (0, 0, 0) and position (0, -3, -10), whatever the
  // battle before left.
  EXPECT_FLOAT_EQ(0.0f, camera_rotation.x);
  EXPECT_FLOAT_EQ(0.0f, camera_rotation.y);
  EXPECT_FLOAT_EQ(0.0f, camera_rotation.z);
  EXPECT_FLOAT_EQ(0.0f, camera_position.x);
  EXPECT_FLOAT_EQ(-3.0f, camera_position.y);
  EXPECT_FLOAT_EQ(-10.0f, camera_position.z);
  EXPECT_EQ(0, camera_preset);
  EXPECT_EQ(0, fade_target);
  EXPECT_EQ(RESULT_RUNNING, game_result);
  EXPECT_TRUE(message_log.lines.empty());
  EXPECT_TRUE(player_army.units.empty());
  EXPECT_TRUE(enemy_army.units.empty()) << "the opponent's units of the battle before";
  EXPECT_TRUE(spell_effects.emitters.empty());
  EXPECT_TRUE(game_paused) << "every battle starts paused";
  EXPECT_TRUE(briefing_visible) << "with the briefing shown";
  EXPECT_EQ(WEATHER_CLEAR, weather.next_mode) << "the weather winds down to clear";
  EXPECT_EQ(0, rain_count);
  EXPECT_TRUE(catapult_stones.stones.empty());
  EXPECT_TRUE(arrows.arrows.empty());
  EXPECT_TRUE(fireballs.fireballs.empty());
  EXPECT_TRUE(fading_sprites.sprites.empty());
  {
    SCOPED_TRACE("the player's unit counters");
    expect_no_unit_counted(player_side);
  }
  {
    SCOPED_TRACE("the opponent's unit counters, and so its prices");
    expect_no_unit_counted(enemy_side);
  }
  EXPECT_EQ(0, level_research_points);
  EXPECT_EQ(0, game_stats.ticks_played);
  EXPECT_EQ(0, game_stats.buildings_built);
  EXPECT_EQ(0, game_stats.units_made);
  EXPECT_EQ(0, game_stats.spells_cast);
  EXPECT_EQ(0, game_stats.units_killed);
  EXPECT_EQ(0, game_stats.luck);
  for (const DamageGraph* graph : {&player_graph, &enemy_graph}) {
    EXPECT_TRUE(graph->samples.empty());
    EXPECT_EQ(0, graph->total);
  }
  EXPECT_EQ(0, previous_player_castle_hp) << "the new castles' hit points are no damage";
  EXPECT_EQ(0, previous_enemy_castle_hp);
  // Two ticks of the new battle, one of them moving the losses into the
  // graphs: neither graph counts damage of the battle before.
  for (int tick = 0; tick < 2; ++tick) {
    frame_drawn = 1;
    game_on_timer();
  }
  EXPECT_EQ(0, player_graph.total) << "the opponent's castle's loss of the battle before";
  EXPECT_EQ(0, enemy_graph.total) << "the player's castle's loss of the battle before";
  EXPECT_FALSE(strength_spell.active);
  EXPECT_EQ(0u, strength_spell.elapsed_ms);
  EXPECT_EQ(0, strength_active);
  EXPECT_FALSE(bonus_crate.active);
  EXPECT_EQ(CRATE_NONE, bonus_crate.state);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_EQ(0, fog_enabled) << "the next fog is enabled again as it fades in";
  EXPECT_FLOAT_EQ(0.0f, fog_density);
  EXPECT_EQ(0, fog_wanted);
  EXPECT_EQ(1, fog_cleared);
  EXPECT_EQ(0, lightning_flash);
  for (const GateFade* gate : {&player_gate_fade, &enemy_gate_fade}) {
    EXPECT_FLOAT_EQ(1.0f, gate->opacity);
    EXPECT_FALSE(gate->blending);
  }
  EXPECT_EQ(0, ripples.count());
  EXPECT_TRUE(hud_tooltip.empty());
  EXPECT_FALSE(test_support::any_button_hovered(hud_screen));
  // battle_level follows current_level, whichever level index the case started.
  EXPECT_EQ(current_level, battle_level);
}

// Uses the SetUp defaults of level index 2 on normal, so the side values and button visibility
// checked below are those of that table row.
TEST_F(LevelStartTest, ClearsTheBattleAndSetsUpBothSides) {
  dirty_the_battle();
  start_level();
  expect_battle_cleared();
  // Level 2 of the normal table.
  EXPECT_EQ(12000, player_side.castle_hp);
  EXPECT_EQ(12000, player_side.castle_hp_max);
  EXPECT_EQ(1, player_side.armoury_level);
  EXPECT_EQ(1000, player_side.gold);
  EXPECT_EQ(4, enemy_side.gold_mines);
  EXPECT_EQ(2, enemy_side.armoury_level);
  EXPECT_EQ(12000, enemy_side.castle_hp_max);
  // The buttons of level 2.
  EXPECT_TRUE(hud_screen.get_control("ID_BUT3")->visible);
  EXPECT_TRUE(hud_screen.get_control("ID_KOU1")->visible);
  EXPECT_FALSE(hud_screen.get_control("ID_BUT4")->visible);
}

TEST_F(LevelStartTest, EachDifficultyTakesItsOwnTable) {
  // Level 4's player castle and level 2's player armoury differ by difficulty.
  const struct {
    Difficulty difficulty;
    int level4_castle;
    int level2_armoury;
  } cases[] = {{DIFFICULTY_EASY, 20000, 0}, {DIFFICULTY_NORMAL, 20000, 1}, {DIFFICULTY_HARD, 16000, 0}};
  // Level 4 and then level 2 are started with each difficulty, so each start must overwrite the
  // values the one before left. For example, on hard the castle is 16000 on level 4, and the
  // armoury is 0 on level 2 after level 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.difficulty));
    difficulty = c.difficulty;
    current_level = 4;
    start_level();
    EXPECT_EQ(c.level4_castle, player_side.castle_hp);
    // The wall height is 1.0 after every start, on each difficulty.
    EXPECT_FLOAT_EQ(1.0f, player_side.wall_height);
    current_level = 2;
    start_level();
    EXPECT_EQ(c.level2_armoury, player_side.armoury_level);
  }
}

// The difficulty is cast from 3, a value the table-driven cases above never use. The battle must
// still be cleared while the sides' set-up values stay as they were.
TEST_F(LevelStartTest, AnUnknownDifficultyKeepsBothSidesButClearsTheRest) {
  // Distinct, non-table values on both sides, so that any overwrite by start_level shows up in the
  // checks below.
  for (SideState* side : {&player_side, &enemy_side}) {
    side->castle_hp = 4321;
    side->castle_hp_max = 9999;
    side->gold_mines = 17;
    side->wall_height = 2.5f;
  }
  player_side.gold = 5555;
  dirty_the_battle();
  difficulty = static_cast<Difficulty>(3);
  start_level();
  expect_battle_cleared();
  for (const SideState* side : {&player_side, &enemy_side}) {
    EXPECT_EQ(4321, side->castle_hp);
    EXPECT_EQ(9999, side->castle_hp_max);
    EXPECT_EQ(17, side->gold_mines);
    EXPECT_FLOAT_EQ(2.5f, side->wall_height);
  }
  EXPECT_EQ(5555, player_side.gold);
}

TEST_F(LevelStartTest, TheSurvivalClockIsWoundOnLevelFourOnly) {
  // Levels 0 and 11 are the two ends of the level range. Only level 4 winds the clock to 300; the
  // others leave the 17 set before each start untouched.
  for (int level : {3, 4, 5, 0, 11}) {
    SCOPED_TRACE(level);
    current_level = level;
    survival_clock = 17;
    start_level();
    EXPECT_EQ(level == 4 ? 300 : 17, survival_clock);
    EXPECT_TRUE(game_paused);
    EXPECT_TRUE(briefing_visible);
  }
}

// The opponent's caustic walls belong to the fourth mission and those after
// it: one of the first three played after them has none.
TEST_F(LevelStartTest, EachMissionHasTheCausticOfItsOwnLevel) {
  for (Difficulty d : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
    difficulty = d;
    // The order alternates levels with and without caustic walls, so a value carried over from the
    // previous start fails. For example, 3 (1) is followed by 0 (0), and 4 (1) by 1 (0). Levels 0
    // and 2 expect 0; levels 3, 4 and 11 expect 1.
    for (int level : {0, 3, 0, 11, 2, 4, 1}) {
      SCOPED_TRACE(std::to_string(d) + " level " + std::to_string(level));
      current_level = level;
      start_level();
      EXPECT_EQ(level >= 3 ? 1 : 0, enemy_caustic);
    }
  }
}

// ---- what it carries over ----------------------------------------------------------------

TEST_F(LevelStartTest, CarriesOverWhatLastsBeyondABattle) {
  // Every value set here is one a fresh game would not have, so each check after start_level
  // proves that the value was carried over and not reset.
  player_side.research_points = 777;
  player_side.speed_mode = -1;
  enemy_side.speed_mode = -1;
  game_stats.event_count = 9;
  protection_active = 1;
  protection_ticks = 7;
  forgetfulness_active = 1;
  forgetfulness_ticks = 33;
  InfoBox box;
  box.text = "still sliding";
  info_boxes.boxes.push_back(box);
  event_banner.showing = true;
  event_banner.busy = true;
  event_banner.remaining_ms = 1234;
  event_banner.title = "Mor";
  current_event = EVENT_PLAGUE;
  // start_level sets weather.next_mode to clear (see expect_battle_cleared) but leaves the current
  // mode and phase alone.
  weather.mode = WEATHER_RAIN;
  weather.phase = PHASE_STEADY;
  research_market = true;
  research_acid = true;
  mana_tick_counter = 3;
  science_tick_counter = 8;
  survival_step_counter = 4;

  current_level = 1;
  start_level();

  EXPECT_EQ(777, player_side.research_points);
  EXPECT_EQ(-1, player_side.speed_mode);
  EXPECT_EQ(-1, enemy_side.speed_mode);
  EXPECT_EQ(9, game_stats.event_count);
  EXPECT_EQ(1, protection_active);
  EXPECT_EQ(7, protection_ticks);
  EXPECT_EQ(1, forgetfulness_active);
  EXPECT_EQ(33, forgetfulness_ticks);
  ASSERT_EQ(1u, info_boxes.boxes.size());
  EXPECT_EQ("still sliding", info_boxes.boxes[0].text);
  EXPECT_TRUE(event_banner.showing);
  EXPECT_TRUE(event_banner.busy);
  EXPECT_EQ(1234, event_banner.remaining_ms);
  EXPECT_EQ("Mor", event_banner.title);
  EXPECT_EQ(EVENT_PLAGUE, current_event);
  EXPECT_EQ(WEATHER_RAIN, weather.mode) << "only the next kind is set";
  EXPECT_EQ(PHASE_STEADY, weather.phase);
  EXPECT_TRUE(research_market);
  EXPECT_TRUE(research_acid);
  EXPECT_EQ(3, mana_tick_counter);
  EXPECT_EQ(8, science_tick_counter);
  EXPECT_EQ(4, survival_step_counter);
}

// Button visibility is decided when the level starts. Turning research_market on after a start
// shows nothing until start_level runs again.
TEST_F(LevelStartTest, TheMarketResearchShowsItsButtonsFromTheNextStart) {
  research_market = false;
  start_level();
  EXPECT_FALSE(hud_screen.get_control("ID_TRH1")->visible);
  research_market = true;
  research_temple = true;
  start_level();
  EXPECT_TRUE(hud_screen.get_control("ID_TRH1")->visible);
  EXPECT_TRUE(hud_screen.get_control("ID_TRH2")->visible);
  EXPECT_TRUE(hud_screen.get_control("ID_KOU8")->visible);
}

// ---- the models of a level ---------------------------------------------------------------

BoundingBox model_box(const std::string& file) {
  Model model;
  model.load(file);
  return model.bounding_box();
}

// The castle file number is level / 3 + 1. For example, level index 5 gives 5 / 3 + 1 = 2 (DHrad2,
// ZHrad2), and 9 gives 4. The level file is numbered level + 1, so level index 0 loads level1.qfo.
TEST_F(LevelStartTest, LoadsTheLevelAndItsCastlesScaledToAThird) {
  const struct {
    int level;
    int castle;
  } cases[] = {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {8, 3}, {9, 4}, {11, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    current_level = c.level;
    start_level();
    const BoundingBox level = model_box(format_string("Data/Models/level%d.qfo", c.level + 1));
    // The level model is compared unscaled, while the castles are compared at a third of their
    // file's size, within 1e-4.
    EXPECT_FLOAT_EQ(level.max_x, level_model.bounding_box().max_x);
    EXPECT_FLOAT_EQ(level.min_z, level_model.bounding_box().min_z);
    const struct {
      const char* file;
      const Model& model;
    } castles[] = {{"Data/Models/DHrad%d.qfo", player_castle_model}, {"Data/Models/ZHrad%d.qfo", enemy_castle_model}};
    for (const auto& castle : castles) {
      const BoundingBox full = model_box(format_string(castle.file, c.castle));
      const BoundingBox shown = castle.model.bounding_box();
      EXPECT_NEAR(full.max_y / 3.0f, shown.max_y, 1e-4) << castle.file;
      EXPECT_NEAR(full.min_z / 3.0f, shown.min_z, 1e-4) << castle.file;
    }
    // Every material of the three models must have a nonzero GL id after the start. The texture
    // path is printed for any material that has none.
    for (const Model* model : {&level_model, &player_castle_model, &enemy_castle_model})
      for (const ModelMaterial& material : model->materials) EXPECT_NE(0u, material.gl_id) << material.texture_path;
  }
}

TEST_F(LevelStartTest, TwentyLevelStartsDoNotGrowTheTextureStore) {
  std::vector<std::size_t> entries;
  std::vector<int> bytes;
  for (int start = 0; start < 20; ++start) {
    // start % LEVEL_COUNT visits every level index once before any is repeated, so the store is
    // full after the first LEVEL_COUNT starts.
    current_level = start % LEVEL_COUNT;
    start_level();
    entries.push_back(texture_store.get_entries().size());
    bytes.push_back(texture_store.get_total_bytes());
  }
  std::cout << "texture store after each of 20 level starts (levels 0-11, then 0-7):\n";
  for (std::size_t i = 0; i < entries.size(); ++i)
    std::cout << "  start " << i + 1 << ": " << entries[i] << " textures, " << bytes[i] << " bytes\n";
  // Every texture of every level is in the store after the first round;
  // the second round reuses them all.
  for (std::size_t i = LEVEL_COUNT; i < entries.size(); ++i) {
    EXPECT_EQ(entries[LEVEL_COUNT - 1], entries[i]) << "start " << i + 1;
    EXPECT_EQ(bytes[LEVEL_COUNT - 1], bytes[i]) << "start " << i + 1;
  }
  // The same level twice adds nothing either.
  current_level = 0;
  const std::size_t before = texture_store.get_entries().size();
  start_level();
  EXPECT_EQ(before, texture_store.get_entries().size());
}

}  // namespace
