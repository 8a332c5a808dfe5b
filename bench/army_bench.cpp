// The armies' work in a battle with 50, 200 and 800 units a side: one frame
// (contacts and update of both armies, in the battle scene's order), the
// contact pass alone, one game tick's damage pass, and one whole game tick
// (game_on_timer during an unpaused battle of level 8: income, HUD buttons,
// damage, timers, the opponent, the random rolls, the graph sampling). The units stand spread
// over the battlefield: ranged units patrol their own halves, the melee lines
// overlap in the middle, so a part of them is in contact. Every iteration
// starts again from the same armies (the restore is not timed). Beside them
// the worst case of the touch rule, and a bare pass that only walks every
// unit record of both armies once (its figure is mostly the cost of pausing
// the timer around the restore, which every benchmark but the worst case pays).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/army.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/hud.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/opponent.h"
#include "game/random_events.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "tests/support/game_data.h"

namespace {

constexpr float FPS = 60.0f;

// Evenly spread positions in [low, high), the i-th of n, shuffled by a stride.
float spread(int i, int n, float low, float high) {
  const int k = (i * 37) % n;
  return low + (high - low) * static_cast<float>(k) / static_cast<float>(n);
}

// One side's mix: per ten units six soldiers, two archers, one catapult, one mage.
void fill(Army& army, int count) {
  const bool player = army.side == 0;
  const int melee[2] = {player ? UNIT_LIGHT : UNIT_SKELETON, player ? UNIT_HEAVY : UNIT_HEAVY_ENEMY};
  for (int i = 0; i < count; ++i) {
    const int slot = i % 10;
    int type = melee[slot % 2];
    if (slot == 6 || slot == 7) type = player ? UNIT_ARCHER : UNIT_ARCHER_ENEMY;
    if (slot == 8) type = player ? UNIT_CATAPULT : UNIT_CATAPULT_ENEMY;
    if (slot == 9) type = player ? UNIT_MAGE : UNIT_MAGE_ENEMY;
    army.add_unit(type);
    Unit& unit = army.units.back();
    const bool ranged = unit.unit_class != CLASS_MELEE;
    if (player)
      unit.position.x = ranged ? spread(i, count, -5.8f, -3.2f) : spread(i, count, -4.0f, 1.0f);
    else
      unit.position.x = ranged ? spread(i, count, 2.4f, 5.8f) : spread(i, count, -0.5f, 4.0f);
  }
}

void set_up_sides() {
  for (SideState* s : {&player_side, &enemy_side}) {
    *s = SideState{};
    s->castle_hp = s->castle_hp_max = 1000000;
    s->smithy_level = s->armoury_level = s->range_level = s->workshop_level = 2;
    s->temples = 2;
  }
  player_side.side = 0;
  enemy_side.side = 1;
}

// Both armies with count units a side after one contact pass, kept to be
// restored before every iteration.
struct Battle {
  explicit Battle(int count, void (*stock)() = nullptr) {
    set_up_sides();
    if (stock) stock();
    fill(player_army, count);
    fill(enemy_army, count);
    player_army.resolve_contacts(2.0f, &enemy_side, &enemy_army);
    enemy_army.resolve_contacts(-2.0f, &player_side, &player_army);
    player_units = player_army.units;
    enemy_units = enemy_army.units;
    player_record = player_side;
    enemy_record = enemy_side;
  }
  ~Battle() {
    player_army.clear();
    enemy_army.clear();
  }
  void restore() {
    player_army.units = player_units;
    enemy_army.units = enemy_units;
    player_side = player_record;
    enemy_side = enemy_record;
    arrows.clear();
    catapult_stones.reset();
    fading_sprites.clear();
  }
  int in_contact() const {
    int n = 0;
    for (const Unit& u : player_units) n += u.state == UNIT_IN_MELEE || u.state == UNIT_PUSHED_BACK;
    for (const Unit& u : enemy_units) n += u.state == UNIT_IN_MELEE || u.state == UNIT_PUSHED_BACK;
    return n;
  }
  std::vector<Unit> player_units, enemy_units;
  SideState player_record{}, enemy_record{};
};

template <typename Step>
void run(benchmark::State& state, Step step) {
  Battle battle(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    battle.restore();
    state.ResumeTiming();
    step();
    benchmark::ClobberMemory();
  }
  state.counters["in_contact"] = battle.in_contact();
  state.SetComplexityN(state.range(0));
}

void BM_ArmyFrame(benchmark::State& state) {
  run(state, [] {
    player_army.resolve_contacts(2.0f, &enemy_side, &enemy_army);
    player_army.update(&player_side, FPS);
    enemy_army.resolve_contacts(-2.0f, &player_side, &player_army);
    enemy_army.update(&enemy_side, FPS);
  });
}

void BM_ContactsOnly(benchmark::State& state) {
  run(state, [] {
    player_army.resolve_contacts(2.0f, &enemy_side, &enemy_army);
    enemy_army.resolve_contacts(-2.0f, &player_side, &player_army);
  });
}

void BM_TickDamage(benchmark::State& state) {
  run(state, [] {
    player_army.apply_tick_damage(&enemy_side);
    enemy_army.apply_tick_damage(&player_side);
  });
}

// The worst case of the touch rule: every player soldier stands on one spot
// that only the opponent's newest unit reaches, all its older units far
// behind, so each touching unit looks through the whole opposing list.
void BM_ContactsAllTouchTheLast(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  set_up_sides();
  for (int i = 0; i < count; ++i) {
    player_army.add_unit(UNIT_LIGHT);
    player_army.units.back().position.x = 0.0f;
    enemy_army.add_unit(UNIT_SKELETON);
    enemy_army.units.back().position.x = i == count - 1 ? 0.2f : 3.0f + 0.001f * static_cast<float>(i);
  }
  for (auto _ : state) {
    player_army.resolve_contacts(2.0f, &enemy_side, &enemy_army);
    benchmark::ClobberMemory();
  }
  state.counters["target"] = player_army.units[0].target;
  player_army.clear();
  enemy_army.clear();
  state.SetComplexityN(count);
}

// The floor: one pass over every record of both armies moving it a step.
void BM_BareUnitPass(benchmark::State& state) {
  run(state, [] {
    for (Army* army : {&player_army, &enemy_army})
      for (Unit& unit : army->units)
        if (unit.alive) unit.position.x += unit.speed_factor * static_cast<float>(unit.walk_speed) / FPS;
  });
}

// Stocks of a battle in full swing, for the tick: the opponent can buy and
// cast, the player's HUD buttons have prices to compare.
void stock_sides() {
  for (SideState* s : {&player_side, &enemy_side}) {
    s->castle_hp = 40000;
    s->castle_hp_max = 50000;
    s->castle_regen = 1;
    s->gold_mines = 9;
    s->quarries = 5;
    s->science_centres = 2;
    s->gold = 5000;
    s->stone = 2000;
    s->mana = 600;
  }
}

// The HUD screen of the game (prices and enabled states of its buttons are
// part of the tick), laid out without pictures.
bool load_hud() {
  static test_support::NoTextures no_textures;
  hud_screen.clear();
  hud_screen.set_screen_size(1024.0f, 768.0f);
  if (!hud_screen.load(std::string(DRAVIK_DATA_DIR) + "/Menu/menu_hra.men", &no_textures, 0x1100)) return false;
  configure_buy_panel(hud_screen, current_level);
  return true;
}

// One game tick during an unpaused battle of level 8; with drawn = false the
// tick finds no frame drawn and returns at once (the bare baseline, which
// pays the same untimed restore).
void run_game_tick(benchmark::State& state, bool drawn) {
  current_level = 8;
  screen_state = SCREEN_BATTLE;
  game_paused = false;
  opponent_ai.side = &enemy_side;
  event_banner.enabled = true;
  if (!load_hud()) {
    state.SkipWithError("no Data/Menu/menu_hra.men");
    return;
  }
  Battle battle(static_cast<int>(state.range(0)), stock_sides);
  for (auto _ : state) {
    state.PauseTiming();
    battle.restore();
    fireballs.clear();
    spell_effects.clear();
    message_log.clear();
    info_boxes.boxes.clear();
    frame_drawn = drawn ? 1 : 0;
    frames_since_tick = 5;
    state.ResumeTiming();
    game_on_timer();
    benchmark::ClobberMemory();
  }
  state.counters["in_contact"] = battle.in_contact();
  state.SetComplexityN(state.range(0));
}

void BM_GameTick(benchmark::State& state) { run_game_tick(state, true); }
void BM_GameTickNoFrameDrawn(benchmark::State& state) { run_game_tick(state, false); }

BENCHMARK(BM_ArmyFrame)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ContactsOnly)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_TickDamage)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ContactsAllTouchTheLast)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_BareUnitPass)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_GameTick)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_GameTickNoFrameDrawn)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
