// Spells: every spell's cost through both the button path and the keys, the
// effect and the statistics count, the resources spell by level, the drain's
// integer shares, the wall-clock durations of strength and slow, and the
// sparkles of the resources spell.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/debug/debug_text_list.h"
#include "engine/platform/clock.h"
#include "game/army.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "tests/game/picture_names.h"
#include "tests/support/gl_test.h"

namespace {

// Read by the scripted millisecond clock while a fixture has it installed; tests move it forward
// to step a spell across its wall-clock duration, and reset_spell_world puts it back at 1000.
std::uint32_t clock_ms = 1000;

// Puts every global a spell can touch back to a start state: empty records for both sides, no
// effects, messages or spell timers, level 0, unpaused, 60 frames a second and no scripted random
// values. Tests that loop over cases call it again between cases, because the fixture's SetUp runs
// only once per test.
void reset_spell_world() {
  player_side = SideState{};
  enemy_side = SideState{};
  // The opponent's record is marked as side 1, so the two records differ at least in their side.
  enemy_side.side = 1;
  game_stats = GameStats{};
  fireballs.clear();
  spell_effects.clear();
  message_log.clear();
  player_army.clear();
  strength_spell.reset();
  // The slow spell is cleared field by field here, while strength uses its own reset().
  slow_spell.active = false;
  slow_spell.elapsed_ms = 0;
  slow_spell.previous_ms = 0;
  protection_active = 0;
  forgetfulness_active = 0;
  protection_ticks = 0;
  forgetfulness_ticks = 0;
  reset_resource_sparkles();
  current_level = 0;
  game_paused = false;
  frame_timer.fps = 60.0;
  clock_ms = 1000;
  script_random_values({});
}

// SetUp clears the world before it installs the clock that reads clock_ms. TearDown takes the
// clock away again, clears the world once more and takes back the picture names, so no state
// reaches the next test.
class SpellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_spell_world();
    platform::set_test_millisecond_clock([] { return clock_ms; });
    picture_names::give();
  }
  void TearDown() override {
    platform::set_test_millisecond_clock({});
    reset_spell_world();
    picture_names::take_back();
  }
};

// Everything a spell may change, to see that a refused cast changes nothing.
struct World {
  SideState player;
  SideState enemy;
  GameStats stats;
  std::size_t fireball_count;
  std::size_t trail_count;
  std::size_t message_count;
  bool slow;
  bool strength;
  unsigned char protection;
  unsigned char forgetfulness;

  static World now() {
    return World{player_side,
                 enemy_side,
                 game_stats,
                 fireballs.fireballs.size(),
                 spell_effects.emitters.size(),
                 message_log.lines.size(),
                 slow_spell.active,
                 strength_spell.active,
                 protection_active,
                 forgetfulness_active};
  }
  // The side records and statistics are compared byte by byte with memcmp, so a change in any
  // field, floats included, counts as a difference; the rest are compared by value.
  bool operator==(const World& o) const {
    return std::memcmp(&player, &o.player, sizeof player) == 0 && std::memcmp(&enemy, &o.enemy, sizeof enemy) == 0 &&
           std::memcmp(&stats, &o.stats, sizeof stats) == 0 && fireball_count == o.fireball_count &&
           trail_count == o.trail_count && message_count == o.message_count && slow == o.slow &&
           strength == o.strength && protection == o.protection && forgetfulness == o.forgetfulness;
  }
};

// The cost in `mana` is also checked against SPELL_TABLE. `counted` says whether
// game_stats.spells_cast goes up, and `took_effect` checks the world after a cast from a reset
// world with the opponent holding 1000 gold.
struct SpellCase {
  int spell;
  char letter;
  int mana;
  bool counted;
  std::function<bool()> took_effect;
};

// Each effect also carries its own picture.
const SpellCase SPELL_CASES[] = {
    {SPELL_RESOURCES, 'A', 200, true,
     [] {
       // At level 0 the spell gives 1000 gold and 1000 * 12 / 10 = 1200 stone, as
       // TheResourcesSpellGivesMoreEveryTwoLevels lays out.
       return player_side.gold == 1000 && player_side.stone == 1200 && resource_sparkles_active(0) &&
              player_sparkles.texture == picture_names::name_of(tex_flare27);
     }},
    {SPELL_FIREBALL, 'S', 200, true,
     [] {
       return fireballs.fireballs.size() == 1 &&
              fireballs.fireballs[0].emitter.texture == picture_names::name_of(tex_fire_small);
     }},
    {SPELL_DRAIN, 'D', 400, true,
     [] {
       // The drain takes a quarter of the opponent's 1000 gold: 250 goes from one side to the
       // other, and one trail emitter shows it.
       return enemy_side.gold == 750 && player_side.gold == 250 && spell_effects.emitters.size() == 1 &&
              spell_effects.emitters.back().texture == picture_names::name_of(tex_pul);
     }},
    {SPELL_SLOW, 'F', 300, true, [] { return slow_spell.active && enemy_side.speed_mode == -1; }},
    {SPELL_STRENGTH, 'G', 300, true, [] { return strength_spell.active; }},
    {SPELL_FORGETFULNESS, 'H', 300, true, [] { return forgetfulness_active == 1; }},
    {SPELL_PROTECTION, 'J', 400, true, [] { return protection_active == 1; }},
    // The troll itself comes from the army module.
    {SPELL_SUMMON, 'K', 500, false, [] { return true; }},
};

// Every spell is tried twice, by button and by key, each time with one mana too few and with
// exactly enough.
TEST_F(SpellTest, ManaExactlyEqualCastsAndOneShortDoesNothingOnBothPaths) {
  for (bool by_key : {false, true}) {
    for (const SpellCase& c : SPELL_CASES) {
      const std::string what = std::string(1, c.letter) + (by_key ? " by key" : " by button");
      EXPECT_EQ(c.mana, SPELL_TABLE[c.spell].mana) << what;
      // cast_spell_by_key gives no result, so the lambda answers true for it; only the button
      // path's refusal can be checked through the return value.
      auto cast = [&] {
        if (by_key) {
          cast_spell_by_key(c.letter);
          return true;
        }
        return cast_player_spell(c.spell);
      };

      reset_spell_world();
      enemy_side.gold = 1000;
      player_side.mana = c.mana - 1;
      const World before = World::now();
      const bool done = cast();
      if (!by_key) {
        EXPECT_FALSE(done) << what;
      }
      // A refused cast must leave the mana, the statistics, the effects and the flags exactly as
      // they were.
      EXPECT_TRUE(World::now() == before) << what << ": nothing changes";

      reset_spell_world();
      enemy_side.gold = 1000;
      player_side.mana = c.mana;
      EXPECT_TRUE(cast()) << what;
      // Exactly enough mana is spent down to 0, which shows each spell charges its whole table
      // cost and no more.
      EXPECT_EQ(0, player_side.mana) << what;
      EXPECT_EQ(c.counted ? 1 : 0, game_stats.spells_cast) << what;
      EXPECT_TRUE(c.took_effect()) << what;
    }
  }
}

TEST_F(SpellTest, LettersOutsideTheTableCastNothing) {
  player_side.mana = 5000;
  // Lower-case forms of table letters such as 's' are refused along with the rest, so the key path
  // matches letters case by case.
  for (char letter : {'B', 'a', 's', 'Z', '\0'}) cast_spell_by_key(letter);
  EXPECT_EQ(5000, player_side.mana);
  // Both ends of the spell range are checked: one below the first index and SPELL_COUNT, one past
  // the last.
  EXPECT_FALSE(cast_player_spell(-1));
  EXPECT_FALSE(cast_player_spell(SPELL_COUNT));
  EXPECT_EQ(0, game_stats.spells_cast);
}

TEST_F(SpellTest, TheFireballLeavesThePlayersCastleAtARandomHeight) {
  player_side.mana = 200;
  // With the draws 37 and 12 scripted, the fireball is expected at x -3.963, height 2.2 and z -1,
  // moving right at 0.05 for side 0.
  script_random_values({37, 12});
  cast_spell_by_key('S');
  ASSERT_EQ(1u, fireballs.fireballs.size());
  const Fireball& fireball = fireballs.fireballs[0];
  EXPECT_NEAR(-3.963f, fireball.position.x, 1e-5);
  EXPECT_NEAR(2.2f, fireball.position.y, 1e-5);
  EXPECT_FLOAT_EQ(-1.0f, fireball.position.z);
  EXPECT_FLOAT_EQ(0.05f, fireball.velocity.x);
  EXPECT_FLOAT_EQ(0.5f, fireball.size);
  EXPECT_EQ(0, fireball.side);
}

// Casting again while a spell is on still charges 400 + 300 mana and counts both casts, but the
// flags stay at 1 and the running tick counts are not restarted.
TEST_F(SpellTest, ProtectionAndForgetfulnessCastAgainOnlySetTheirFlags) {
  player_side.mana = 2000;
  protection_active = 1;
  protection_ticks = 12;
  forgetfulness_active = 1;
  forgetfulness_ticks = 80;
  cast_spell_by_key('J');
  cast_spell_by_key('H');
  EXPECT_EQ(1, protection_active);
  EXPECT_EQ(1, forgetfulness_active);
  EXPECT_EQ(12, protection_ticks) << "the tick keeps its count";
  EXPECT_EQ(80, forgetfulness_ticks);
  EXPECT_EQ(2000 - 400 - 300, player_side.mana);
  EXPECT_EQ(2, game_stats.spells_cast);
}

// ---------------------------------------------------------------------------
// Resources and drain

TEST_F(SpellTest, TheResourcesSpellGivesMoreEveryTwoLevels) {
  // Gold is 1000 * (level / 2 + 1) and stone is 1.2 times the gold; for example, level 3 gives
  // 2000 gold and 2400 stone.
  const int gold_by_level[12] = {1000, 1000, 2000, 2000, 3000, 3000, 4000, 4000, 5000, 5000, 6000, 6000};
  for (int level = 0; level < 12; ++level) {
    reset_spell_world();
    current_level = level;
    player_side.gold = 10;
    player_side.stone = 20;
    cast_resources_spell(&player_side, 0, 0);
    EXPECT_EQ(10 + gold_by_level[level], player_side.gold) << level;
    EXPECT_EQ(20 + gold_by_level[level] * 12 / 10, player_side.stone) << level;
  }
}

// Only the player's cast writes a message, in green (r 0, g 1). The texture argument, 31, is used
// as it is given, and the burst of 20 particles starts at x -4 over the player's castle; the
// opponent's burst starts at x +4.
TEST_F(SpellTest, ThePlayersResourcesSpellSaysSoAndSparklesOverTheLeftCastle) {
  current_level = 3;
  debug_text_list.enabled = true;
  debug_text_list.lines.clear();
  cast_resources_spell(&player_side, 0, 31);
  ASSERT_EQ(1u, message_log.lines.size());
  EXPECT_EQ("+ 2000 zlata, + 2400 kamení", message_log.lines[0].text);
  EXPECT_FLOAT_EQ(0.0f, message_log.lines[0].r);
  EXPECT_FLOAT_EQ(1.0f, message_log.lines[0].g);
  ASSERT_FALSE(debug_text_list.lines.empty());
  EXPECT_EQ("kameni + 2400", debug_text_list.lines.back());
  EXPECT_TRUE(resource_sparkles_active(0));
  EXPECT_FALSE(resource_sparkles_active(1));
  EXPECT_EQ(20u, player_sparkles.particles.size());
  EXPECT_TRUE(player_sparkles.stopped);
  EXPECT_EQ(31u, player_sparkles.texture);
  EXPECT_FLOAT_EQ(-4.0f, player_sparkles.spawn_position.x);
  EXPECT_FLOAT_EQ(20.0f, player_sparkles.spread);
  EXPECT_FLOAT_EQ(1.0f, player_sparkles.end_colour.g);

  cast_resources_spell(&enemy_side, 1, 31);
  EXPECT_EQ(1u, message_log.lines.size()) << "no message for the opponent";
  EXPECT_EQ(2000, enemy_side.gold);
  EXPECT_TRUE(resource_sparkles_active(1));
  EXPECT_FLOAT_EQ(4.0f, enemy_sparkles.spawn_position.x);
  cast_resources_spell(&enemy_side, 1, 31);
  // A second cast on the same side replaces the burst instead of adding to it, so the count stays
  // at 20.
  EXPECT_EQ(20u, enemy_sparkles.particles.size()) << "each burst starts afresh";
  reset_resource_sparkles();
  EXPECT_FALSE(resource_sparkles_active(0));
  EXPECT_FALSE(resource_sparkles_active(1));
}

// The opponent's starting gold, stone and mana, followed by the whole units the drain is expected
// to take from each.
struct DrainCase {
  int gold, stone, mana;
  int dg, ds, dm;
};

// The shares use integer division: gold 3 / 4 = 0 and 4 / 4 = 1; 1003 / 4 = 250, 999 / 4 = 249 and
// 14 / 5 = 2; empty stores give nothing. The player starts with 100 gold and no stone or mana, so
// the gains can be read off directly.
TEST_F(SpellTest, TheDrainTakesAQuarterOfGoldAndStoneAndAFifthOfManaInWholeUnits) {
  // clang-format off
  const DrainCase cases[] = {
      {3, 3, 4, 0, 0, 0}, {4, 4, 5, 1, 1, 1}, {1003, 999, 14, 250, 249, 2}, {0, 0, 0, 0, 0, 0},
  };
  // clang-format on
  for (const DrainCase& c : cases) {
    reset_spell_world();
    enemy_side.gold = c.gold;
    enemy_side.stone = c.stone;
    enemy_side.mana = c.mana;
    player_side.gold = 100;
    cast_drain_spell(&player_side, &enemy_side, 0, 0);
    EXPECT_EQ(c.gold - c.dg, enemy_side.gold);
    EXPECT_EQ(c.stone - c.ds, enemy_side.stone);
    EXPECT_EQ(c.mana - c.dm, enemy_side.mana);
    EXPECT_EQ(100 + c.dg, player_side.gold);
    EXPECT_EQ(c.ds, player_side.stone);
    EXPECT_EQ(c.dm, player_side.mana);
  }
}

// Here the opponent drains the player's 400 gold, 249 stone and 2 mana: 400 / 4 = 100, 249 / 4 =
// 62 and 2 / 5 = 0. That cast is reported as a red loss, while the player's own gain is reported
// in green.
TEST_F(SpellTest, TheDrainStreamsFromTheReceiverAndTellsBothWays) {
  enemy_side.gold = 1003;
  enemy_side.stone = 999;
  enemy_side.mana = 14;
  cast_drain_spell(&player_side, &enemy_side, 0, 8);
  player_side.gold = 400;
  cast_drain_spell(&enemy_side, &player_side, 1, 8);
  ASSERT_EQ(2u, message_log.lines.size());
  EXPECT_EQ("+ 250 zlata, + 249 kamení, + 2 many", message_log.lines[0].text);
  EXPECT_FLOAT_EQ(1.0f, message_log.lines[0].g);
  EXPECT_EQ("- 100 zlata, - 62 kamení, - 0 many ", message_log.lines[1].text);
  EXPECT_FLOAT_EQ(1.0f, message_log.lines[1].r);
  EXPECT_FLOAT_EQ(0.0f, message_log.lines[1].g);
  ASSERT_EQ(2u, spell_effects.emitters.size()) << "the trails stay";
  // Each trail starts at the receiving side: x -4.5 for the player and 3.8 for the opponent. Both
  // trails are still there after the second cast.
  EXPECT_FLOAT_EQ(-4.5f, spell_effects.emitters.front().spawn_position.x);
  EXPECT_FLOAT_EQ(3.8f, spell_effects.emitters.back().spawn_position.x);
  EXPECT_EQ(8u, spell_effects.emitters.back().texture);
}

// ---------------------------------------------------------------------------
// Strength and slow on the wall clock

TEST_F(SpellTest, StrengthLastsThirtySecondsAndASecondCastLongAfterLastsAsLong) {
  // The second cast, at 500000, shows that the 30 seconds are counted from each cast and not from
  // the start of the clock. At exactly 30000 ms the spell ends, strength_active drops to 0 and
  // elapsed_ms is back at 0.
  for (std::uint32_t cast_at : {1000u, 500000u}) {
    clock_ms = cast_at;
    strength_spell.start();
    strength_spell.count_time();
    EXPECT_TRUE(strength_spell.active);
    EXPECT_EQ(1, strength_active);
    clock_ms = cast_at + 29999;
    strength_spell.count_time();
    EXPECT_TRUE(strength_spell.active) << cast_at;
    clock_ms = cast_at + 30000;
    strength_spell.count_time();
    EXPECT_FALSE(strength_spell.active) << cast_at;
    EXPECT_EQ(0, strength_active);
    EXPECT_EQ(0u, strength_spell.elapsed_ms);
  }
}

TEST_F(SpellTest, StrengthDoesNotOutliveTheLevel) {
  strength_spell.start();
  strength_spell.count_time();
  ASSERT_EQ(1, strength_active);
  // reset() also lowers strength_active, so a level change cannot leave the bonus on.
  strength_spell.reset();
  EXPECT_FALSE(strength_spell.active);
  EXPECT_EQ(0, strength_active);
}

// start() slows the opponent at once, before any update. The spell ends at exactly 12000 ms, when
// the speed mode goes back to 0.
TEST_F(SpellTest, SlowHalvesTheOpponentForTwelveSecondsAndASecondCastLongAfterLastsAsLong) {
  for (std::uint32_t cast_at : {1000u, 900000u}) {
    clock_ms = cast_at;
    slow_spell.start();
    EXPECT_EQ(-1, enemy_side.speed_mode) << "at once";
    slow_spell.update();
    clock_ms = cast_at + 11999;
    slow_spell.update();
    EXPECT_EQ(-1, enemy_side.speed_mode) << cast_at;
    clock_ms = cast_at + 12000;
    slow_spell.update();
    EXPECT_EQ(0, enemy_side.speed_mode) << cast_at;
    EXPECT_FALSE(slow_spell.active);
    enemy_side.speed_mode = 5;
    slow_spell.update();
    EXPECT_EQ(5, enemy_side.speed_mode) << "an ended spell leaves the mode alone";
    // The mode is set back to 0 so the next cast time starts from an unslowed opponent.
    enemy_side.speed_mode = 0;
  }
}

// ---------------------------------------------------------------------------
// Drawing: the strength overlay and the sparkles

class SpellDrawTest : public test_support::GlTest {
 protected:
  SpellDrawTest() : GlTest(64, 48) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    reset_spell_world();
    platform::set_test_millisecond_clock([] { return clock_ms; });
    // The screen size globals match the 64 x 48 window while drawing; TearDown restores 1024 x
    // 768.
    screen_width = 64;
    screen_height = 48;
    glViewport(0, 0, 64, 48);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    platform::set_test_millisecond_clock({});
    reset_spell_world();
    screen_width = 1024;
    screen_height = 768;
    GlTest::TearDown();
  }
};

// The overlay's brightness runs 0.2 + 0.005 * n on frame n: 0.205 on the first frame and 0.4 on
// the 40th. It peaks at 0.605 on frame 81 and then falls by 0.005 a frame to 0.095, which is 102
// frames later, on frame 183.
TEST_F(SpellDrawTest, TheStrengthOverlayPulsesOverTheScreenWhileTheSpellRuns) {
  if (!ready()) return;
  strength_spell.draw(0);
  EXPECT_EQ(0, gl->read_pixel(32, 24).r) << "nothing while inactive";
  EXPECT_EQ(0, strength_active);
  strength_spell.start();
  strength_spell.draw(0);
  const int first = gl->read_pixel(32, 24).r;
  EXPECT_NEAR(0.205 * 255, first, 2) << "additive white at the pulse";
  EXPECT_EQ(first, gl->read_pixel(1, 1).r) << "over the whole screen";
  EXPECT_EQ(1, strength_active);
  // The overlay draws additively but leaves blending switched off afterwards.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));

  // Each later frame on a cleared screen: the brightness climbs by 0.005 a
  // frame past 0.6, then falls by as much below 0.1.
  std::vector<int> shown = {first};
  for (int frame = 2; frame <= 200; ++frame) {
    glClear(GL_COLOR_BUFFER_BIT);
    strength_spell.draw(0);
    shown.push_back(gl->read_pixel(32, 24).r);
  }
  EXPECT_NEAR(0.4 * 255, shown[39], 2) << "the 40th frame";
  const auto peak = std::max_element(shown.begin(), shown.end());
  EXPECT_NEAR(0.605 * 255, *peak, 2);
  // Adding 1 to the distance from begin turns the index into a frame number that counts from 1.
  EXPECT_NEAR(81, peak - shown.begin() + 1, 1) << "the frame of the peak";
  const auto low = std::min_element(peak, shown.end());
  EXPECT_NEAR(0.095 * 255, *low, 2);
  EXPECT_NEAR(183, low - shown.begin() + 1, 1) << "the frame of the low";
}

// After 149 steps the sparkles are still on; after 299 steps they are off.
TEST_F(SpellDrawTest, SparklesStayAtLeastOneHundredFiftyStepsAndUntilTheLastParticleDies) {
  if (!ready()) return;
  cast_resources_spell(&player_side, 0, 0);
  for (int frame = 0; frame < 149; ++frame) draw_resource_sparkles();
  EXPECT_TRUE(resource_sparkles_active(0));
  for (int frame = 0; frame < 150; ++frame) draw_resource_sparkles();
  EXPECT_FALSE(resource_sparkles_active(0));
}

TEST_F(SpellDrawTest, PausedSparklesDoNotBurnOut) {
  if (!ready()) return;
  cast_resources_spell(&enemy_side, 1, 0);
  game_paused = true;
  glEnable(GL_FOG);
  // While the game is paused, 400 steps do not use up the burst. The fog that was on before
  // drawing is on again afterwards.
  for (int frame = 0; frame < 400; ++frame) draw_resource_sparkles();
  EXPECT_TRUE(resource_sparkles_active(1));
  EXPECT_TRUE(glIsEnabled(GL_FOG)) << "the fog comes back";
}

}  // namespace
