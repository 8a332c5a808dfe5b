// The battle state that the army and combat tests start from: both side
// records empty but for their side index, no spells, no research, no missiles,
// a scripted millisecond clock and an unscripted random generator. The
// fixture also gives every picture and unit sheet a GL name of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/platform/clock.h"
#include "game/army.h"
#include "game/battle_effects.h"
#include "game/game_stats.h"
#include "game/missiles.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "tests/game/picture_names.h"

namespace army_test {

// The millisecond clock the tests move by hand.
inline std::uint32_t clock_ms = 1000;

inline void reset_battle_state() {
  player_side = SideState{};
  enemy_side = SideState{};
  player_side.side = 0;
  enemy_side.side = 1;
  game_stats = GameStats{};
  strength_active = protection_active = forgetfulness_active = 0;
  for (bool& flag : left_castle_smoke.research_flags) flag = false;
  enemy_caustic = 0;
  game_paused = false;
  arrows.clear();
  catapult_stones.reset();
  fading_sprites.clear();
  slow_marker_pulse = MarkerPulse{};
  script_random_values({});
  clock_ms = 1000;
  platform::set_test_millisecond_clock([] { return clock_ms; });
}

// How many random draws the action takes: the draws are scripted with
// distinct values, so the first value still unused tells.
template <typename Action>
int draws_taken(Action action) {
  std::vector<int> script;
  for (int i = 0; i < 32; ++i) script.push_back(1000 + i);
  script_random_values(script);
  action();
  const int next = random_draw();
  script_random_values({});
  return next - 1000;
}

class ArmyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_battle_state();
    picture_names::give();
  }
  void TearDown() override {
    platform::set_test_millisecond_clock({});
    script_random_values({});
    picture_names::take_back();
  }

  // Adds one unit of the type and answers it, placed at x.
  Unit& add(Army& army, int type, float x) {
    army.add_unit(type);
    Unit& unit = army.units.back();
    unit.position.x = x;
    return unit;
  }

  Army player{0};
  Army enemy{1};
};

}  // namespace army_test
