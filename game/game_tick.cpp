#include "game/game_tick.h"

#include "game/army.h"
#include "game/asset_loading.h"
#include "game/game_stats.h"
#include "game/hud.h"
#include "game/mission_setup.h"
#include "game/opponent.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "game/weather.h"

unsigned char frame_drawn = 1;
int frames_since_tick = 0;
int fps_estimate = 0;
int load_ticks = 0;
int survival_clock = SURVIVAL_SECONDS;
int survival_step_counter = 0;
int mana_tick_counter = 0;
int science_tick_counter = 0;
int level_research_points = 0;
int previous_player_castle_hp = 0;
int previous_enemy_castle_hp = 0;
int player_castle_loss = 0;
int enemy_castle_loss = 0;
int graph_tick_counter = 0;

namespace {

constexpr int TICKS_PER_SECOND = 5;
constexpr int GIFT_BOX_MS = 4000;
constexpr int GOLD_GIFT_CLOCK = 250;
constexpr int GOLD_GIFT = 3000;
constexpr int ARCHER_GIFT_CLOCK = 280;
constexpr int MANA_EVERY_TICKS = 5;
constexpr int SCIENCE_EVERY_TICKS = 10;
constexpr int MAX_LEVEL_RESEARCH_POINTS = 100;
constexpr int PROTECTION_TICKS = 30;      // 6 seconds
constexpr int FORGETFULNESS_TICKS = 120;  // 24 seconds
constexpr int TUTORIAL_BOX_MS = 5000;
// The tick comes every 200 ms, yet the estimate takes four ticks for a second.
constexpr int FPS_FACTOR = 4;
constexpr int GRAPH_SAMPLE_TICKS = 20;

// The opponent's gold on the survival level, by the clock's value.
struct SurvivalGift {
  int clock;
  int gold;
};
const SurvivalGift OPPONENT_GIFTS[] = {
    {190, 2000}, {170, 4000}, {150, 3000}, {100, 3000}, {80, 2000}, {70, 4000}, {60, 1500}, {30, 3500}, {15, 8000},
};

// A help box of the first levels, when the battle has run this many ticks.
struct TutorialBox {
  int level;
  int ticks_played;
  const char* text;
};
const TutorialBox TUTORIAL_BOXES[] = {
    {0, 50, "Info : \n -------------- \n Použitím kláves F2, F3, F4 můžeš \n přepínat pohledy."},
    {0, 130, "Info : \n -------------- \n Použitím klávesy F5 můžeš zjistit \n aktuální FPS."},
    {2, 20, "Info : \n -------------- \n Od tohoto kola múžeš používat kouzla.\n Kouzla se zobrazují dole."},
    {2, 60, "Info : \n -------------- \n Pro rychlé použití kouzla Přidání \n surovin, použij klávesu A."},
};

void advance_loading() {
  if (load_phase != 1) return;
  load_ticks += 1;
  if (load_ticks > 2) {
    load_phase = 2;
    game_on_init();
  }
}

void survival_second() {
  survival_clock -= 1;
  if (survival_clock == GOLD_GIFT_CLOCK) {
    info_boxes.push(GIFT_BOX_MS, "Král Ardemar ti posílá jako pomoc \n 3000 zlata.");
    player_side.gold += GOLD_GIFT;
  }
  if (survival_clock == ARCHER_GIFT_CLOCK) {
    info_boxes.push(GIFT_BOX_MS, "Král Ardemar ze sousedního království \n ti jako pomoc posílá 1 odíl \n lučišníků.");
    player_army.add_unit(UNIT_ARCHER);
  }
  for (const SurvivalGift& gift : OPPONENT_GIFTS)
    if (survival_clock == gift.clock) enemy_side.gold += gift.gold;
  if (survival_clock < 0) survival_clock = 0;
}

// The clock loses one second on every fifth tick.
void run_survival_script() {
  if (survival_step_counter == TICKS_PER_SECOND) {
    survival_second();
    survival_step_counter = 1;
  } else {
    survival_step_counter += 1;
  }
}

void show_tutorial_boxes() {
  for (const TutorialBox& box : TUTORIAL_BOXES)
    if (current_level == box.level && game_stats.ticks_played == box.ticks_played)
      info_boxes.push(TUTORIAL_BOX_MS, box.text);
}

void collect_player_income() {
  player_side.gold += player_side.gold_mines * gold_per_mine;
  player_side.stone += player_side.quarries * stone_per_quarry;
  if (mana_tick_counter == MANA_EVERY_TICKS) {
    player_side.mana += player_side.temples * mana_per_temple;
    mana_tick_counter = 1;
  } else {
    mana_tick_counter += 1;
  }
  if (science_tick_counter == SCIENCE_EVERY_TICKS) {
    level_research_points += player_side.science_centres;
    science_tick_counter = 1;
  } else {
    science_tick_counter += 1;
  }
  if (level_research_points > MAX_LEVEL_RESEARCH_POINTS) level_research_points = MAX_LEVEL_RESEARCH_POINTS;
}

// A running spell effect ends on its last tick; casting it again meanwhile
// does not restart the count.
void count_spell_ticks(unsigned char& active, int& ticks, int duration) {
  if (!active) return;
  ticks += 1;
  if (ticks >= duration) {
    active = 0;
    ticks = 0;
  }
}

// The opponent's castle always regains hit points, the player's only with the
// home guard; neither goes above its maximum.
void regenerate_castle(SideState& side, bool regains) {
  if (regains) side.castle_hp += side.castle_regen;
  if (side.castle_hp > side.castle_hp_max) side.castle_hp = side.castle_hp_max;
}

void run_battle_step() {
  game_stats.ticks_played += 1;
  if (current_level == SURVIVAL_LEVEL) run_survival_script();
  show_tutorial_boxes();
  collect_player_income();
  update_hud_buttons();
  player_army.apply_tick_damage(&enemy_side);
  enemy_army.apply_tick_damage(&player_side);
  count_spell_ticks(protection_active, protection_ticks, PROTECTION_TICKS);
  regenerate_castle(player_side, research_home_guard);
  opponent_ai.tick(false);
  regenerate_castle(enemy_side, true);
  event_banner.roll_event();
  spawn_random_bonus();
  weather.maybe_change();
  count_spell_ticks(forgetfulness_active, forgetfulness_ticks, FORGETFULNESS_TICKS);
}

void book_castle_loss(int& previous_hp, int now_hp, int& loss) {
  if (previous_hp != 0) loss += previous_hp - now_hp;
  previous_hp = now_hp;
}

void take_graph_sample(DamageGraph& graph) {
  if (graph.total < 0) graph.total = 0;
  graph.samples.push_back(graph.total);
}

// Every second tick the castles' losses go into the damage totals of the
// graphs; every 20 ticks of battle screen, paused or not, both totals are sampled.
void sample_damage() {
  book_castle_loss(previous_player_castle_hp, player_side.castle_hp, player_castle_loss);
  book_castle_loss(previous_enemy_castle_hp, enemy_side.castle_hp, enemy_castle_loss);
  if (graph_tick_counter % 2 == 0) {
    player_graph.total += enemy_castle_loss;
    enemy_graph.total += player_castle_loss;
    player_castle_loss = 0;
    enemy_castle_loss = 0;
  }
  if (graph_tick_counter >= GRAPH_SAMPLE_TICKS && screen_state == SCREEN_BATTLE) {
    take_graph_sample(player_graph);
    take_graph_sample(enemy_graph);
    graph_tick_counter = 0;
  }
  graph_tick_counter += 1;
}

}  // namespace

void game_on_timer() {
  // Battle time stands still while no frame is drawn (the window in the background).
  if (frame_drawn == 0) return;
  advance_loading();
  if (screen_state == SCREEN_BATTLE && !game_paused) run_battle_step();
  fps_estimate = frames_since_tick * FPS_FACTOR;
  frames_since_tick = 0;
  sample_damage();
  frame_drawn = 0;
}

void reset_damage_sampling() {
  previous_player_castle_hp = 0;
  previous_enemy_castle_hp = 0;
  player_castle_loss = 0;
  enemy_castle_loss = 0;
}
