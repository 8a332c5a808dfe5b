// Random events (rolls, banner, one-shot and lasting effects, their undo),
// the bonus crate (drops, fall, pickup by either side, fade, reset) and the
// info boxes (slide in, stay, slide out, pauses).
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/army.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/message_log.h"
#include "game/mission_setup.h"
#include "game/random_events.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "tests/game/picture_names.h"
#include "tests/game/scene_test_helpers.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

namespace {

// The colour flag of an expected log line: RED for a line logged in pure red, GREEN for one logged
// in pure green.
constexpr bool RED = true;
constexpr bool GREEN = false;

// One message of the log, reduced to its text and whether it was logged red, so whole logs can be
// compared against a table.
struct Line {
  std::string text;
  bool red;
};

// Reads the global message log and checks each line's colour on the way: blue must be 0, and green
// must be the opposite of red. A line with r == 1 is taken as red; any other line must have g == 1
// and counts as green.
std::vector<Line> log_lines() {
  std::vector<Line> lines;
  for (const LogMessage& m : message_log.lines) {
    EXPECT_FLOAT_EQ(0.0f, m.b);
    // A line of r 1 must have g 0, and any other line must have g 1. A mixed colour fails here
    // with the message's text attached.
    EXPECT_FLOAT_EQ(m.r == 1.0f ? 0.0f : 1.0f, m.g) << m.text;
    lines.push_back({m.text, m.r == 1.0f});
  }
  return lines;
}

// Compares the whole log with a table in order, text and colour alike, so extra or missing
// messages fail too.
void expect_log(const std::vector<Line>& expected) {
  const std::vector<Line> lines = log_lines();
  // A size mismatch stops this helper before indexing past the shorter list. The calling test goes
  // on with its later checks.
  ASSERT_EQ(expected.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(expected[i].text, lines[i].text);
    EXPECT_EQ(expected[i].red, lines[i].red) << lines[i].text;
  }
}

// A battle of level 5 on both sides, no event running, the assets loaded
// (every picture a GL name of its own).
class BattleState : public ::testing::Test {
 protected:
  // Game state lives in globals, so every field the tests read is put back here. Tests that loop
  // over cases call SetUp again for each case, so one case cannot leak into the next.
  void SetUp() override {
    player_side = SideState{};
    enemy_side = SideState{};
    player_side.side = 0;
    enemy_side.side = 1;
    game_stats = GameStats{};
    message_log.clear();
    current_level = 5;
    game_paused = false;
    // No current or previous event, so the first apply_random_event of a test has nothing to undo.
    current_event = previous_event = EVENT_NONE;
    event_started = 0;
    unit_purchase_blocked = 0;
    shake_step = 0;
    storm_last_time = storm_elapsed_ms = 0;
    // enabled stands for the assets being loaded. The roll table's "before the assets" case clears
    // it and expects no draw at all.
    event_banner = EventBanner();
    event_banner.enabled = true;
    camera_preset = 0;
    // Preset 0 puts the camera where the earthquake test starts: y -3, z -10.
    apply_camera_preset();
    bonus_crate = BonusCrate();
    crate_alpha = 1.0f;
    player_army.units.clear();
    enemy_army.units.clear();
    ripples.entries.clear();
    frame_timer.fps = 60.0;
    // Picture names are handed back first, so each test gets a fresh set and the asserted names
    // stay distinct.
    picture_names::take_back();
    picture_names::give();
  }
  void TearDown() override {
    // Clears any random values a test scripted but did not use, so they cannot feed draws in the
    // next test.
    script_random_values({});
    picture_names::take_back();
  }

  // The frame after a banner of the event has started.
  static void first_frame_of(int event) {
    // event_started == 1 marks the first frame. apply_random_event runs the one-shot effect then
    // and sets it back to 0, as the effect test checks.
    current_event = event;
    event_started = 1;
    apply_random_event();
  }
  static void frame_without_event() {
    // With no current event, apply_random_event takes back whatever lasting effect previous_event
    // left in force.
    current_event = EVENT_NONE;
    apply_random_event();
  }
};

// draw is the single scripted random value offered to the roll. draws_taken is how many values the
// roll must consume: 0 when it does not roll at all.
struct RollCase {
  const char* name;
  int level;
  bool enabled;
  bool busy;
  int draw;
  int draws_taken;
  int event;  // started, or EVENT_NONE
  const char* title;
  const int* icon;  // the handle of the banner's picture
};

// The table shows values 1 to 9 each starting one event and 0 or 10 starting none. 1504 starts the
// magic storm like 4, and 1500 acts like 0. Below level 3, or with the banner disabled, nothing is
// drawn.
TEST_F(BattleState, RollsStartAnEventOnNineNumbersOfFifteenHundredFromLevelThree) {
  const RollCase cases[] = {
      {"level 2 draws nothing", 2, true, false, 1, 0, EVENT_NONE, "", nullptr},
      {"level 0", 0, true, false, 1, 0, EVENT_NONE, "", nullptr},
      {"before the assets", 3, false, false, 1, 0, EVENT_NONE, "", nullptr},
      {"earthquake", 3, true, false, 1, 1, EVENT_EARTHQUAKE, "Zemětřesení", &tex_event_earthquake},
      {"gale", 11, true, false, 2, 1, EVENT_GALE, "Vichřice", &tex_event_gale},
      {"plague", 4, true, false, 3, 1, EVENT_PLAGUE, "Mor", &tex_event_plague},
      {"magic storm", 4, true, false, 1504, 1, EVENT_MAGIC_STORM, "Magická bouře", &tex_event_storm},
      {"fire", 4, true, false, 5, 1, EVENT_FIRE, "Požár", &tex_event_fire},
      {"bandits", 4, true, false, 6, 1, EVENT_BANDITS, "Banditi", &tex_event_bandits},
      {"gold", 4, true, false, 7, 1, EVENT_GOLD, "Zlato", &tex_event_gold},
      {"stone", 4, true, false, 8, 1, EVENT_STONE, "Kamení", &tex_event_stone},
      {"mana", 4, true, false, 9, 1, EVENT_MANA, "Mana", &tex_event_mana},
      {"zero", 4, true, false, 0, 1, EVENT_NONE, "", nullptr},
      {"ten", 4, true, false, 10, 1, EVENT_NONE, "", nullptr},
      {"1500 is zero", 4, true, false, 1500, 1, EVENT_NONE, "", nullptr},
      {"a banner shows: the number is still drawn", 4, true, true, 1, 1, EVENT_NONE, "", nullptr},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.name);
    // roll_event starts the banner, so each case gets a fresh one.
    event_banner = EventBanner();
    event_banner.enabled = c.enabled;
    // A running bandits banner with an odd 1234 ms left, so the checks below can tell it was not
    // restarted or replaced.
    if (c.busy) event_banner.start(0, 1234, "Banditi", EVENT_BANDITS);
    // Cleared so that a 1 afterwards proves this roll started the event.
    event_started = 0;
    current_level = c.level;
    // draws_taken offers the scripted values and returns how many the call consumed. The busy case
    // still consumes its one value.
    EXPECT_EQ(c.draws_taken, scene_test::draws_taken({c.draw}, [] { event_banner.roll_event(); }));
    if (c.busy) {
      EXPECT_EQ(EVENT_BANDITS, event_banner.event) << "the running banner continues";
      EXPECT_EQ(1234, event_banner.remaining_ms);
      continue;
    }
    if (c.event == EVENT_NONE) {
      EXPECT_FALSE(event_banner.busy);
      EXPECT_EQ(0, event_started);
      continue;
    }
    EXPECT_TRUE(event_banner.showing);
    EXPECT_TRUE(event_banner.busy);
    EXPECT_EQ(c.event, event_banner.event);
    EXPECT_EQ(std::string(c.title), event_banner.title);
    EXPECT_EQ(picture_names::name_of(*c.icon), event_banner.icon);
    // A rolled event's banner runs 5000 ms, the span the banner countdown test walks through.
    EXPECT_EQ(5000, event_banner.remaining_ms);
    EXPECT_EQ(1, event_started);
  }
}

// One one-shot effect at level 5. draws are the random values the first frame may consume. The
// earthquake takes three: the building roll, then the two values of its first shake.
struct EffectCase {
  const char* name;
  int event;
  std::vector<int> draws;
  // The player's buildings before: quarries, gold mines, armoury, range.
  int quarries, mines, armoury, range;
  // Afterwards.
  int quarries_after, mines_after, armoury_after, range_after;
  int gold, stone, mana;  // added
  // Expected game_stats after the first frame. luck goes up for a lucky outcome and down for a
  // loss, as the table shows: +1 when the armoury falls, -1 when the range falls.
  int luck, event_count;
  std::vector<Line> log;
};

// Level 5 throughout: the gifts grow with it.
const std::vector<EffectCase>& effect_cases() {
  // clang-format off
  static const std::vector<EffectCase> cases = {
      {"earthquake spares everything",
       EVENT_EARTHQUAKE, {17, 0, 0}, 3, 3, 2, 2, 3, 3, 2, 2, 0, 0, 0, 0, 0,
       {{"Právě začalo zemětřesení ", RED}, {"Naštěstí ti nespadla žádná budova :D ", GREEN}}},
      {"earthquake takes the armoury",
       EVENT_EARTHQUAKE, {18, 0, 0}, 3, 3, 2, 2, 3, 3, 1, 2, 0, 0, 0, 1, 1,
       {{"Právě začalo zemětřesení ", RED}, {"Spadla ti budova ZBROJNICE :( ", RED}}},
      {"earthquake, q 18, no armoury",
       EVENT_EARTHQUAKE, {38, 0, 0}, 3, 3, 0, 2, 3, 3, 0, 2, 0, 0, 0, 0, 0,
       {{"Právě začalo zemětřesení ", RED}}},
      {"earthquake takes the range",
       EVENT_EARTHQUAKE, {19, 0, 0}, 3, 3, 2, 1, 3, 3, 2, 0, 0, 0, 0, -1, 1,
       {{"Právě začalo zemětřesení ", RED}, {"Spadla ti budova STŘELNICE :( ", RED}}},
      {"earthquake, q 19, no range",
       EVENT_EARTHQUAKE, {19, 0, 0}, 3, 3, 2, 0, 3, 3, 2, 0, 0, 0, 0, 0, 0,
       {{"Právě začalo zemětřesení ", RED}}},
      {"gale", EVENT_GALE, {}, 3, 3, 1, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0,
       {{"Vichřice - jednotky jsou zpomalené ", RED}}},
      {"plague", EVENT_PLAGUE, {}, 3, 3, 1, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0,
       {{"Mor - nemúžeš nakupovat jednotky ", RED}}},
      {"magic storm", EVENT_MAGIC_STORM, {}, 3, 3, 1, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0,
       {{"Magická bouře - postupně ubíra manu ", RED}}},
      {"fire burns a quarry", EVENT_FIRE, {}, 3, 3, 1, 1, 2, 3, 1, 1, 0, 0, 0, -1, 1,
       {{"Požár - vypukl požár a shořel jeden důl na kamení", RED}}},
      {"fire spares two quarries", EVENT_FIRE, {}, 2, 3, 1, 1, 2, 3, 1, 1, 0, 0, 0, 1, 1,
       {{"Požár - vypukl požár ale nic ti nezhořelo", GREEN}}},
      {"bandits take a mine", EVENT_BANDITS, {}, 3, 3, 1, 1, 3, 2, 1, 1, 0, 0, 0, 0, 0,
       {{"Tvé doly okupují banditi  ", RED}, {"- 1 dul :(", RED}}},
      {"bandits spare two mines", EVENT_BANDITS, {}, 3, 2, 1, 1, 3, 2, 1, 1, 0, 0, 0, 1, 1,
       {{"Tvé doly okupují banditi  ", RED}}},
      {"gold", EVENT_GOLD, {}, 3, 3, 1, 1, 3, 3, 1, 1, 1500, 0, 0, 1, 1, {{"Zlato +1500 ", GREEN}}},
      {"stone", EVENT_STONE, {}, 3, 3, 1, 1, 3, 3, 1, 1, 0, 2000, 0, 1, 1, {{"Kamení +2000 ", GREEN}}},
      {"mana", EVENT_MANA, {}, 3, 3, 1, 1, 3, 3, 1, 1, 0, 0, 210, 1, 1, {{"Mana +210 ", GREEN}}},
  };
  // clang-format on
  return cases;
}

// Each case starts from SetUp. The clock object outlives the loop, so its time only grows across
// cases.
TEST_F(BattleState, EveryEventHasItsOneShotEffectInItsFirstFrameOnly) {
  scene_test::ScriptedClock clock;
  for (const EffectCase& c : effect_cases()) {
    SCOPED_TRACE(c.name);
    SetUp();
    player_side.quarries = c.quarries;
    player_side.gold_mines = c.mines;
    player_side.armoury_level = c.armoury;
    player_side.range_level = c.range;
    player_side.gold = 100;
    player_side.stone = 200;
    player_side.mana = 300;
    // The opponent holds the same, so an effect on the wrong side shows.
    enemy_side.quarries = c.quarries;
    enemy_side.gold_mines = c.mines;
    enemy_side.armoury_level = c.armoury;
    enemy_side.range_level = c.range;
    enemy_side.gold = 100;
    enemy_side.stone = 200;
    enemy_side.mana = 300;
    // Copied after the setup, so a byte comparison of the whole record later catches any change to
    // the opponent.
    const SideState enemy_before = enemy_side;
    // Later earthquake frames each consume two draws for their shake. Every other event draws
    // nothing after its first frame.
    const int shake = c.event == EVENT_EARTHQUAKE ? 2 : 0;
    EXPECT_EQ(static_cast<int>(c.draws.size()), scene_test::draws_taken(c.draws, [&] { first_frame_of(c.event); }));
    EXPECT_EQ(c.quarries_after, player_side.quarries);
    EXPECT_EQ(c.mines_after, player_side.gold_mines);
    EXPECT_EQ(c.armoury_after, player_side.armoury_level);
    EXPECT_EQ(c.range_after, player_side.range_level);
    EXPECT_EQ(100 + c.gold, player_side.gold);
    EXPECT_EQ(200 + c.stone, player_side.stone);
    EXPECT_EQ(300 + c.mana, player_side.mana);
    EXPECT_EQ(c.luck, game_stats.luck);
    EXPECT_EQ(c.event_count, game_stats.event_count);
    expect_log(c.log);
    EXPECT_EQ(0, event_started);
    EXPECT_EQ(c.event, previous_event);
    // Events touch only the player; the gale slows both sides.
    SideState enemy_after = enemy_before;
    if (c.event == EVENT_GALE) enemy_after.speed_mode = -1;
    // Compares the raw bytes of the whole struct, so a change to any field shows, not only the
    // ones checked above.
    EXPECT_EQ(0, std::memcmp(&enemy_after, &enemy_side, sizeof enemy_side)) << "the opponent's record";

    // Later frames of the same event repeat no one-shot effect.
    clock.now += 5;
    // Two zeros are offered. Only the earthquake's shake should take them.
    EXPECT_EQ(shake, scene_test::draws_taken({0, 0}, [&] { apply_random_event(); }));
    EXPECT_EQ(c.quarries_after, player_side.quarries);
    EXPECT_EQ(100 + c.gold, player_side.gold);
    EXPECT_EQ(c.log.size(), message_log.lines.size());
    // The storm's later frame comes only 5 ms after its first, below the drain threshold, so it
    // counts as one more luck outcome.
    const int storm_outcome = c.event == EVENT_MAGIC_STORM ? 1 : 0;  // 5 ms: no drain yet
    EXPECT_EQ(c.luck + storm_outcome, game_stats.luck);
  }
}

// From SideState{}'s zero resources, level 3 gives 1100 gold, 1400 stone and 130 mana. Level 5
// gives 1500, 2000 and 210 in the effect table.
TEST_F(BattleState, GiftsGrowWithTheLevel) {
  current_level = 3;
  first_frame_of(EVENT_GOLD);
  first_frame_of(EVENT_STONE);
  first_frame_of(EVENT_MANA);
  EXPECT_EQ(1100, player_side.gold);
  EXPECT_EQ(1400, player_side.stone);
  EXPECT_EQ(130, player_side.mana);
  // Each gift counts one lucky event.
  EXPECT_EQ(3, game_stats.luck);
  EXPECT_EQ(3, game_stats.event_count);
}

struct LastingCase {
  const char* name;
  int event;
};

// What each lasting event holds while current, and that its end takes it back.
TEST_F(BattleState, LastingEffectsHoldWhileCurrentAndAreUndoneWhenTheEventEnds) {
  // The three events whose effect lasts over many frames and needs undoing. The other six are
  // checked by the test after next.
  const LastingCase cases[] = {{"gale", EVENT_GALE}, {"plague", EVENT_PLAGUE}, {"earthquake", EVENT_EARTHQUAKE}};
  for (const LastingCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // A non-default preset, so the undo must restore the current preset's camera (y -2, z -7)
    // rather than preset 0's (y -3, z -10).
    camera_preset = 1;
    apply_camera_preset();
    // The first earthquake frame takes 3 draws and each of the 11 later frames takes 2, which is
    // 25 draws. Forty values cover that with room to spare.
    script_random_values(std::vector<int>(40, 30));
    first_frame_of(c.event);
    for (int i = 0; i < 10; ++i) apply_random_event();
    // A paused frame still applies the event, so the shake step below counts it.
    game_paused = true;  // the effects go on behind the briefing
    apply_random_event();
    game_paused = false;
    if (c.event == EVENT_GALE) {
      EXPECT_EQ(-1, player_side.speed_mode);
      EXPECT_EQ(-1, enemy_side.speed_mode);
    }
    EXPECT_EQ(c.event == EVENT_PLAGUE ? 1 : 0, unit_purchase_blocked);
    if (c.event == EVENT_EARTHQUAKE) {
      EXPECT_NE(0.0f, camera_position.x);
      // One shake per frame: the first frame, ten more and the paused one make 12.
      EXPECT_EQ(12, shake_step);
    }

    // The frame after the event clears speed_mode, the purchase block and the shake in one call.
    frame_without_event();
    EXPECT_EQ(EVENT_NONE, previous_event);
    EXPECT_EQ(0, player_side.speed_mode);
    EXPECT_EQ(0, enemy_side.speed_mode);
    EXPECT_EQ(0, unit_purchase_blocked);
    EXPECT_FLOAT_EQ(0.0f, camera_position.x);
    EXPECT_FLOAT_EQ(-2.0f, camera_position.y) << "the camera of the current preset";
    EXPECT_FLOAT_EQ(-7.0f, camera_position.z);
  }
}

// The undo sets both sides' speed_mode to 0 whatever else set it. So a slow spell still running on
// the opponent loses its effect too.
TEST_F(BattleState, TheGalesEndAlsoEndsTheSlowSpellsEffect) {
  first_frame_of(EVENT_GALE);
  enemy_side.speed_mode = -1;  // the slow spell runs as well
  apply_random_event();
  frame_without_event();
  EXPECT_EQ(0, enemy_side.speed_mode);
}

// Non-default values are set before, so any reset by these events' ends would show.
TEST_F(BattleState, EndsOfEventsWithoutLastingEffectsChangeNothing) {
  player_side.speed_mode = -1;
  unit_purchase_blocked = 1;
  camera_position = Vector3(1.0f, 2.0f, 3.0f);
  for (int event : {EVENT_MAGIC_STORM, EVENT_FIRE, EVENT_BANDITS, EVENT_GOLD, EVENT_STONE, EVENT_MANA}) {
    first_frame_of(event);
    frame_without_event();
    EXPECT_EQ(-1, player_side.speed_mode) << event;
    EXPECT_EQ(1, unit_purchase_blocked) << event;
    EXPECT_FLOAT_EQ(1.0f, camera_position.x) << event;
  }
  // After the loop previous_event is already EVENT_NONE, so this frame finds nothing to take back.
  frame_without_event();  // nothing in force: nothing to undo
  EXPECT_EQ(1, unit_purchase_blocked);
}

// first_frame_of replaces current_event directly, so the plague's first frame finds the gale as
// previous_event and must undo it there.
TEST_F(BattleState, AnEventThatFollowsWithoutAFrameBetweenTakesThePreviousEffectBack) {
  first_frame_of(EVENT_GALE);
  apply_random_event();
  // The gale's slowdown is gone and the plague's purchase block is in force in the same call.
  first_frame_of(EVENT_PLAGUE);  // started by the tick right after the gale's last frame
  EXPECT_EQ(0, player_side.speed_mode);
  EXPECT_EQ(0, enemy_side.speed_mode);
  EXPECT_EQ(1, unit_purchase_blocked);
  frame_without_event();
  EXPECT_EQ(0, unit_purchase_blocked);
}

// The shake adds a / 600 * cos(n) to x and b / 1200 * cos(n) to y, from two draws a and b per
// shake. With a = 30 and b = 24 at n = 0 that is +0.05 and +0.02. Shakes add up rather than
// resetting the camera.
TEST_F(BattleState, TheEarthquakeShakeAddsUpOnTheCamera) {
  // Values in order: the building roll 0, then (30, 24), (30, 24), (49, 0) for shakes n = 0, 1, 2.
  // That is all seven.
  script_random_values({0, 30, 24, 30, 24, 49, 0});
  first_frame_of(EVENT_EARTHQUAKE);  // q 0, then the first shake with n = 0
  EXPECT_NEAR(0.05, camera_position.x, 1e-6);
  EXPECT_NEAR(-3.0 + 0.02, camera_position.y, 1e-6);
  apply_random_event();  // n = 1
  EXPECT_NEAR(0.05 + 0.05 * std::cos(1.0), camera_position.x, 1e-6);
  EXPECT_NEAR(-2.98 + 0.02 * std::cos(1.0), camera_position.y, 1e-6);
  // b = 0 leaves y where it was. x moves by 49 / 600 * cos 2, a negative amount, so the camera
  // swings back.
  apply_random_event();  // n = 2: cos is negative, a = 49, b = 0
  EXPECT_NEAR(0.05 + 0.05 * std::cos(1.0) + 49.0 / 600.0 * std::cos(2.0), camera_position.x, 1e-6);
  EXPECT_NEAR(-2.98 + 0.02 * std::cos(1.0), camera_position.y, 1e-6);
  EXPECT_FLOAT_EQ(-10.0f, camera_position.z);
  EXPECT_EQ(3, shake_step);
}

struct StormStep {
  std::uint32_t now;
  int mana_after;
  int luck_after;
  std::uint32_t elapsed_after;
};

// Each later frame adds the time since the last frame to storm_elapsed_ms. Once that exceeds 20 ms
// and mana is left, one mana is drained and the sum starts again at 0. Otherwise the frame counts
// as one luck outcome and one event.
TEST_F(BattleState, TheMagicStormDrainsManaEvery21MsAndCountsTheOtherFrames) {
  scene_test::ScriptedClock clock(1000);
  player_side.mana = 2;
  // At 1080 the sum reaches 30, over the threshold, but no mana is left. So it counts as an
  // outcome and the 30 ms stay in the sum.
  const StormStep steps[] = {
      {1000, 2, 0, 0},   // the first frame only takes the time
      {1010, 2, 1, 10},  // no drain yet: an outcome
      {1020, 2, 2, 20},  // 20 is not above 20
      {1021, 1, 2, 0},   // drained
      {1050, 0, 2, 0},   // drained
      {1080, 0, 3, 30},  // no mana left: an outcome instead
  };
  // The clock reads 1000 here, so the first frame records 1000 as the storm's last time.
  first_frame_of(EVENT_MAGIC_STORM);
  for (const StormStep& s : steps) {
    SCOPED_TRACE(s.now);
    clock.now = s.now;
    // The 1000 row checks the state the first frame left, without another frame.
    if (s.now != 1000) apply_random_event();
    EXPECT_EQ(s.mana_after, player_side.mana);
    EXPECT_EQ(s.luck_after, game_stats.luck);
    EXPECT_EQ(s.luck_after, game_stats.event_count);
    EXPECT_EQ(s.elapsed_after, storm_elapsed_ms);
    EXPECT_EQ(s.now, storm_last_time);
  }
  game_paused = true;  // the storm drains also while paused
  player_side.mana = 5;
  clock.now += 30;
  apply_random_event();
  // The kept 30 ms plus these 30 make 60, above 20, so one mana goes even though the game is
  // paused. One drain takes only one mana, however much time has passed.
  EXPECT_EQ(4, player_side.mana);
  frame_without_event();
  // The final frame's time is recorded, and ending the storm does not clear it.
  EXPECT_EQ(clock.now, storm_last_time) << "the storm's time is kept after it ends";
}

// The banner draws with the HUD's 640 x 480 layout; pixels are read back.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The GL fixtures return from SetUp early when ready() is false, leaving the state untouched.
class EventsGl : public test_support::GlTest {
 protected:
  EventsGl() : GlTest(kWidth, kHeight) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With alpha testing on, only fragments of alpha exactly 1 pass. Drawing code that relies on
    // blending has to cope with that.
    glAlphaFunc(GL_EQUAL, 1.0f);  // as the game sets it
    hud_screen.set_screen_size(kWidth, kHeight);
    screen_width = kWidth;
    screen_height = kHeight;
    frame_timer.fps = 60.0;
    game_paused = false;
    event_banner = EventBanner();
    event_banner.enabled = true;
    current_event = previous_event = EVENT_NONE;
    info_boxes = InfoBoxQueue();
    // layout reads the screen size, so it runs after the sizes above are set.
    info_boxes.layout();
    info_box_last_time = 0;
  }
  void TearDown() override {
    script_random_values({});
    GlTest::TearDown();
  }
};

struct BannerStep {
  std::uint32_t now;
  bool paused;
  int remaining_after;
  bool showing_after;
  int current_after;
};

// Each draw subtracts the time since the last unpaused draw. A paused draw freezes the count and
// moves the reference, so 4000 to 10000 costs nothing. From 10000, 2999 ms gives 1 left at 12999.
TEST_F(EventsGl, TheBannerCountsDownFiveSecondsOfUnpausedTime) {
  scene_test::ScriptedClock clock;
  ASSERT_TRUE(event_banner.start(0, 5000, "Mor", EVENT_PLAGUE));
  // start refuses while a banner is busy and keeps the running one.
  EXPECT_FALSE(event_banner.start(0, 100, "Mana", EVENT_MANA)) << "one banner at a time";
  // At 13000 the count reaches 0 and the banner stops showing, but current_event holds the plague
  // for that frame. The next draw clears it.
  const BannerStep steps[] = {
      {1000, false, 5000, true, EVENT_PLAGUE},  // the first frame takes the time
      {3000, false, 3000, true, EVENT_PLAGUE},
      {4000, true, 3000, true, EVENT_PLAGUE},  // paused: frozen
      {9000, true, 3000, true, EVENT_PLAGUE},
      {10000, false, 3000, true, EVENT_PLAGUE},  // the pause is not counted
      {12999, false, 1, true, EVENT_PLAGUE},
      {13000, false, 0, false, EVENT_PLAGUE},  // current for its last frame too
      {13100, false, 0, false, EVENT_NONE},
  };
  for (const BannerStep& s : steps) {
    SCOPED_TRACE(s.now);
    clock.now = s.now;
    game_paused = s.paused;
    event_banner.draw();
    EXPECT_EQ(s.remaining_after, event_banner.remaining_ms);
    EXPECT_EQ(s.showing_after, event_banner.showing);
    EXPECT_EQ(s.showing_after, event_banner.busy);
    EXPECT_EQ(s.current_after, current_event);
  }
  EXPECT_TRUE(event_banner.start(0, 100, "Mana", EVENT_MANA)) << "free again";
}

// A plain yellow picture as the icon, so its glow is easy to tell from the black clear colour.
TEST_F(EventsGl, TheBannerIconGlowsInTheTopRightCorner) {
  scene_test::ScriptedClock clock;
  const GLuint icon = scene_test::solid_texture(255, 255, 0);
  event_banner.start(icon, 5000, "Zlato", EVENT_GOLD);
  event_banner.draw();
  // Inside the icon's square near the top right. The next two reads, left of it and below it, must
  // stay black.
  const test_support::Rgb inside = gl->read_pixel(585, 70);
  EXPECT_GT(inside.r, 200);  // 0.8 of yellow added on black
  EXPECT_GT(inside.g, 200);
  EXPECT_LT(inside.b, 10);
  EXPECT_EQ(0, gl->read_pixel(550, 70).r);
  EXPECT_EQ(0, gl->read_pixel(585, 105).g);
  glDeleteTextures(1, &icon);
}

struct LayoutCase {
  int width, height;
  float x, y, box_width, box_height;
};

// The 640 x 480 values scale with width / 640: by 1.6 for 1024 (200 to 320, 100 to 160) and by
// 1.25 for 800.
TEST_F(EventsGl, InfoBoxesAreLaidOutCentredNearTheTop) {
  const LayoutCase cases[] = {
      {640, 480, 200, 20, 240, 100},
      {1024, 768, 320, 32, 384, 160},  // the height takes the horizontal factor
      {800, 600, 250, 25, 300, 125},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.width);
    hud_screen.set_screen_size(c.width, c.height);
    screen_width = c.width;
    screen_height = c.height;
    info_boxes.layout();
    EXPECT_FLOAT_EQ(c.x, info_boxes.box_x);
    EXPECT_FLOAT_EQ(c.y, info_boxes.box_y);
    EXPECT_FLOAT_EQ(c.box_width, info_boxes.box_width);
    EXPECT_FLOAT_EQ(c.box_height, info_boxes.box_height);
  }
}

// A box goes through phase 0 (sliding in), phase 1 (counting down its time) and phase 2 (sliding
// out). When it becomes inactive it stays in the queue.
TEST_F(EventsGl, AnInfoBoxSlidesInStaysItsTimeAndSlidesOut) {
  scene_test::ScriptedClock clock;
  info_boxes.push(4000, "Info : \n text");
  ASSERT_EQ(1u, info_boxes.boxes.size());
  InfoBox& box = info_boxes.boxes[0];
  EXPECT_TRUE(box.active);
  EXPECT_EQ(0, box.phase);

  // 240 pixels a second: 4 a frame at 60 frames per second, 25 frames for 100.
  info_boxes.draw(60.0f);
  EXPECT_TRUE(box.sound_played);
  EXPECT_FLOAT_EQ(4.0f, box.visible_height);
  game_paused = true;
  info_boxes.draw(60.0f);
  EXPECT_FLOAT_EQ(4.0f, box.visible_height) << "the slide waits while paused";
  game_paused = false;
  // The first, unpaused draw counts as frame one. The paused draw made no progress and is not
  // counted.
  int frames = 1;
  while (box.phase == 0 && frames < 100) {
    info_boxes.draw(60.0f);
    ++frames;
  }
  // 25 steps of 4 pixels reach the full 100, and the 25th draw moves the box into phase 1.
  EXPECT_EQ(25, frames);
  EXPECT_FLOAT_EQ(100.0f, box.visible_height);

  // The first phase-1 draw only records the time, so remaining_ms stays 4000.
  clock.now = 2000;
  info_boxes.draw(60.0f);  // the countdown takes its reference
  EXPECT_EQ(4000, box.remaining_ms);
  clock.now = 3000;
  info_boxes.draw(60.0f);
  EXPECT_EQ(3000, box.remaining_ms);
  game_paused = true;
  clock.now = 5000;
  info_boxes.draw(60.0f);
  EXPECT_EQ(3000, box.remaining_ms) << "the time stands while paused";
  // A paused draw leaves the recorded time at the last unpaused draw.
  EXPECT_EQ(3000u, info_box_last_time);
  game_paused = false;
  clock.now = 5500;
  info_boxes.draw(60.0f);
  // Unlike the banner, the box counts the paused span: 3000 - (5500 - 3000) = 500.
  EXPECT_EQ(500, box.remaining_ms) << "the paused time is taken off at once";
  EXPECT_EQ(1, box.phase);
  clock.now = 6000;
  info_boxes.draw(60.0f);
  EXPECT_EQ(2, box.phase);
  // When the countdown ends, the recorded time is cleared to 0, so the next box takes a fresh
  // reference.
  EXPECT_EQ(0u, info_box_last_time);

  frames = 0;
  while (box.active && frames < 100) {
    info_boxes.draw(60.0f);
    ++frames;
  }
  // The slide-out takes as many frames as the slide-in, with the same 4-pixel step at 60 fps.
  EXPECT_EQ(25, frames);
  EXPECT_EQ(1u, info_boxes.boxes.size()) << "finished boxes stay in the list";
}

// A slide-out whose steps leave a sliver of the box, under a pixel, still
// ends the box the frame after: a box left active would keep the next one
// from counting down.
TEST_F(EventsGl, ASlideOutEndsBelowAPixelToo) {
  scene_test::ScriptedClock clock;
  info_boxes.push(4000, "first");
  InfoBox& box = info_boxes.boxes[0];
  box.phase = 2;
  box.visible_height = 100.0f;
  int frames = 0;
  while (box.active && frames < 100) {
    // At this rate the step is 240 / fps = 3.998 pixels. 25 steps leave 0.05 of a pixel, and the
    // 26th draw ends the box.
    info_boxes.draw(240.0f / 3.998f);  // 25 steps leave 0.05 of 100 pixels
    ++frames;
  }
  EXPECT_EQ(26, frames);
  EXPECT_FALSE(box.active);
}

// Both boxes are pushed at once and slide in together. Only the one at the front of the queue has
// its time counted.
TEST_F(EventsGl, OnlyTheFirstOfTwoShownBoxesCountsDown) {
  scene_test::ScriptedClock clock;
  info_boxes.push(5000, "first");
  info_boxes.push(5000, "second");
  for (int i = 0; i < 30; ++i) info_boxes.draw(60.0f);
  ASSERT_EQ(1, info_boxes.boxes[0].phase);
  ASSERT_EQ(1, info_boxes.boxes[1].phase);
  // Nine draws at 100 ms intervals move the clock to 2800.
  for (std::uint32_t t = 2000; t <= 2800; t += 100) {
    clock.now = t;
    info_boxes.draw(60.0f);
  }
  // The first box has lost 1800 ms. The second stays at its full 5000 until the first is done.
  EXPECT_EQ(3200, info_boxes.boxes[0].remaining_ms);
  EXPECT_EQ(5000, info_boxes.boxes[1].remaining_ms) << "the second waits";
}

// The blue picture replaces the info box background, and the text is empty, so only the background
// can colour the pixels.
TEST_F(EventsGl, TheBoxBackgroundShowsItsVisibleHeight) {
  scene_test::ScriptedClock clock;
  picture_names::store(tex_info_box, "info box", scene_test::solid_texture(0, 0, 255));
  info_boxes.push(4000, "");
  // The armies, drawn before in the battle frame, leave the red of a health
  // bar's frame as the current colour.
  glColor3f(1.0f, 0.0f, 0.0f);
  // 10 frames at 4 pixels show 40 of the 100 pixels, rows 20 to 60 of a box at x 200 to 440.
  for (int i = 0; i < 10; ++i) info_boxes.draw(60.0f);  // 40 of 100 pixels
  glFinish();
  // The background's picture in its own blue.
  EXPECT_EQ((test_support::Rgb{0, 0, 255}), gl->read_pixel(320, 25));
  EXPECT_EQ((test_support::Rgb{0, 0, 255}), gl->read_pixel(201, 58));
  EXPECT_EQ(0, gl->read_pixel(320, 62).b) << "below the visible part";
  EXPECT_EQ(0, gl->read_pixel(198, 25).b) << "left of the box";
  EXPECT_EQ(0, gl->read_pixel(320, 17).b) << "above the box";
  picture_names::take_back();
}

// The crate of the battle: level 5, both armies empty.
class Crate : public BattleState {
 protected:
  // A unit with just the fields the pickup reads set. Its default z of -2 becomes the ripple's z
  // when it collects.
  static Unit unit_at(float x, float width, float z = -2.0f) {
    Unit unit;
    unit.position = Vector3(x, 0.0f, z);
    unit.width = width;
    return unit;
  }
  // Drops a gold crate and runs 60 fps frames until it lands. The 800-frame bound stops a crate
  // that never lands from hanging the test.
  static void land() {
    bonus_crate.drop(&bonus_models[1], 0.01f, BONUS_GOLD);
    for (int i = 0; i < 800 && bonus_crate.state != CRATE_LANDED; ++i) bonus_crate.update(60.0f);
  }
};

TEST_F(Crate, ACrateFallsFromSevenAndLandsAfterAboutTwelveSeconds) {
  const float rates[] = {60.0f, 30.0f, 120.0f};
  for (float fps : rates) {
    SCOPED_TRACE(fps);
    bonus_crate.reset();
    bonus_crate.drop(&bonus_models[1], 0.01f, BONUS_GOLD);
    EXPECT_TRUE(bonus_crate.active);
    EXPECT_EQ(CRATE_FALLING, bonus_crate.state);
    EXPECT_FLOAT_EQ(0.0f, bonus_crate.position.x);
    EXPECT_FLOAT_EQ(7.0f, bonus_crate.position.y);
    EXPECT_FLOAT_EQ(-2.5f, bonus_crate.position.z);
    int frames = 0;
    while (bonus_crate.state == CRATE_FALLING && frames < 5000) {
      bonus_crate.update(fps);
      ++frames;
    }
    // The falling loop stops at 5000 frames, so a crate that never lands fails here rather than
    // hanging the test.
    EXPECT_NEAR(11.7, frames / fps, 0.05);
    EXPECT_EQ(CRATE_LANDED, bonus_crate.state);
    EXPECT_FLOAT_EQ(0.0f, bonus_crate.position.y);
    bonus_crate.update(fps);
    EXPECT_FLOAT_EQ(0.0f, bonus_crate.position.y) << "a landed crate stays on the ground";
  }
  // An update with a frame rate of zero on a landed crate leaves it on the ground.
  bonus_crate.update(0.0f);
  EXPECT_FLOAT_EQ(0.0f, bonus_crate.position.y);
}

// drop does nothing while a crate is active: type, model and the fall in progress all stay.
TEST_F(Crate, ACrateInPlayIsNotReplaced) {
  bonus_crate.drop(&bonus_models[1], 0.01f, BONUS_GOLD);
  bonus_crate.update(60.0f);
  bonus_crate.drop(&bonus_models[0], 0.05f, BONUS_STONE);
  EXPECT_EQ(BONUS_GOLD, bonus_crate.type);
  EXPECT_EQ(&bonus_models[1], bonus_crate.model);
  // One 60 fps frame has moved the first crate down 0.01 from 7. The second drop did not put it
  // back at 7.
  EXPECT_FLOAT_EQ(6.99f, bonus_crate.position.y);
}

struct SpawnCase {
  const char* name;
  int level;
  std::vector<int> draws;
  int draws_taken;
  int type;         // 0: no crate
  int model_index;  // into bonus_models
};

// The first value picks the crate: 1 gold, 2 stone (1502 acts like 2), 3 mana from level 2, 4
// research only after a second draw. 0 and 5 give none, and level 0 draws nothing.
TEST_F(Crate, TheTickDropsOneOfFourCratesByItsRoll) {
  // model_index shows which of bonus_models each crate type uses.
  const SpawnCase cases[] = {
      {"no crate on level 0", 0, {1}, 0, 0, 0},
      {"gold", 1, {1}, 1, BONUS_GOLD, 1},
      {"stone", 1, {1502}, 1, BONUS_STONE, 0},
      {"mana needs level 2", 1, {3}, 1, 0, 0},
      {"mana", 2, {3}, 1, BONUS_MANA, 2},
      {"research on a second draw of 2", 1, {4, 10}, 2, BONUS_RESEARCH, 3},
      {"no research on another second draw", 1, {4, 7}, 2, 0, 0},
      {"nothing on 5", 11, {5}, 1, 0, 0},
      {"nothing on 0", 11, {0}, 1, 0, 0},
  };
  for (const SpawnCase& c : cases) {
    SCOPED_TRACE(c.name);
    bonus_crate.reset();
    current_level = c.level;
    EXPECT_EQ(c.draws_taken, scene_test::draws_taken(c.draws, [] { spawn_random_bonus(); }));
    EXPECT_EQ(c.type != 0, bonus_crate.active);
    if (c.type == 0) continue;
    EXPECT_EQ(c.type, bonus_crate.type);
    EXPECT_EQ(&bonus_models[c.model_index], bonus_crate.model);
    EXPECT_FLOAT_EQ(0.01f, bonus_crate.fall_speed);
  }
}

struct PickupCase {
  const char* name;
  float x, width;
  bool alive;
  int death_phase;
  bool collects;
};

TEST_F(Crate, ALivingUnitWhoseSpriteOverlapsTheMiddleCollects) {
  // Any death_phase but 0, or alive == false, keeps a unit from collecting even over the middle.
  const PickupCase cases[] = {
      {"over the middle", -0.1f, 0.2f, true, 0, true},
      {"left edge inside", -0.55f, 0.2f, true, 0, true},
      {"right edge inside", 0.39f, 0.2f, true, 0, true},
      {"left of the middle", -0.7f, 0.2f, true, 0, false},
      {"at 0.4", 0.4f, 0.2f, true, 0, false},
      {"dying", -0.1f, 0.2f, true, 1, false},
      {"fading", -0.1f, 0.2f, true, 2, false},
      {"dead", -0.1f, 0.2f, false, 0, false},
  };
  for (int who : {0, 1}) {
    for (const PickupCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (who == 0 ? " (player)" : " (opponent)"));
      SetUp();
      land();
      Army& army = who == 0 ? player_army : enemy_army;
      SideState& side = who == 0 ? player_side : enemy_side;
      // z -1.5 differs from the crate's -2.5, so the ring's z below must come from the unit.
      Unit unit = unit_at(c.x, c.width, -1.5f);
      unit.alive = c.alive;
      unit.death_phase = c.death_phase;
      army.units.push_back(unit);
      bonus_crate.try_pickup(&side, &army, who);
      EXPECT_EQ(c.collects ? CRATE_COLLECTED : CRATE_LANDED, bonus_crate.state);
      EXPECT_EQ(c.collects ? 3500 : 0, side.gold);
      // A pickup adds one ripple ring at the crate's x, 0.1 up, at the unit's depth.
      EXPECT_EQ(c.collects ? 1 : 0, ripples.count());
      if (!c.collects) continue;
      const RippleEntry& ring = ripples.entries[0];
      EXPECT_FLOAT_EQ(0.0f, ring.position.x);
      EXPECT_FLOAT_EQ(0.1f, ring.position.y);
      EXPECT_FLOAT_EQ(-1.5f, ring.position.z);
      EXPECT_FLOAT_EQ(0.4f, ring.size);
      EXPECT_FLOAT_EQ(0.28f, ring.growth);
      EXPECT_FLOAT_EQ(0.01f, ring.fade);
      EXPECT_EQ(picture_names::name_of(tex_flare24), ring.texture);
      // The player's pickup logs green. The opponent's logs red, the same flag as who == 1.
      expect_log({{who == 0 ? "Ziskal jsi bonus + 3500 zlata" : "Nepritel ziskal bonus + 3500 zlata", who == 1}});
    }
  }
}

struct RewardCase {
  int type;
  int who;
  int SideState::*field;
  int amount;
  const char* text;
};

// At level 5 the rewards are 3500 gold, 4200 stone, 150 mana or 60 research points. They go to the
// side passed in and are logged in that side's colour.
TEST_F(Crate, EachRewardGoesToTheCollectingSideWithItsMessage) {
  const RewardCase cases[] = {
      {BONUS_GOLD, 0, &SideState::gold, 3500, "Ziskal jsi bonus + 3500 zlata"},
      {BONUS_STONE, 0, &SideState::stone, 4200, "Ziskal jsi bonus + 4200 kameni"},
      {BONUS_MANA, 0, &SideState::mana, 150, "Ziskal jsi bonus + 150 many"},
      {BONUS_RESEARCH, 0, &SideState::research_points, 60, "Ziskal jsi bonus + 60 bodu pro vyzkum"},
      {BONUS_GOLD, 1, &SideState::gold, 3500, "Nepritel ziskal bonus + 3500 zlata"},
      {BONUS_STONE, 1, &SideState::stone, 4200, "Nepritel ziskal bonus + 4200 kameni"},
      {BONUS_MANA, 1, &SideState::mana, 150, "Nepritel ziskal bonus + 150 many"},
      {BONUS_RESEARCH, 1, &SideState::research_points, 60, "Nepritel ziskal bonus + 60 bodu pro vyzkum"},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    // Forced to the landed state, skipping the fall, since only a landed crate can be collected.
    bonus_crate.drop(&bonus_models[0], 0.01f, c.type);
    bonus_crate.state = CRATE_LANDED;
    Army& army = c.who == 0 ? player_army : enemy_army;
    SideState& side = c.who == 0 ? player_side : enemy_side;
    SideState& other = c.who == 0 ? enemy_side : player_side;
    // Starting at 7 shows the reward is added to what the side holds, not assigned.
    side.*c.field = 7;
    army.units.push_back(unit_at(-0.2f, 0.3f));
    bonus_crate.try_pickup(&side, &army, c.who);
    EXPECT_EQ(7 + c.amount, side.*c.field);
    // SideState{} starts the other side at 0, so any reward sent to the wrong side shows here.
    EXPECT_EQ(0, other.*c.field);
    expect_log({{c.text, c.who == 1}});
  }
}

// The player's research points come from a file that may hold the largest int.
TEST_F(Crate, AResearchBonusStopsAtTheLimitOfThePoints) {
  // INT_MAX - 59 plus 60 would go one past INT_MAX. Both cases must end at INT_MAX rather than
  // wrap.
  for (int points : {INT_MAX, INT_MAX - 59}) {
    SCOPED_TRACE(points);
    SetUp();
    bonus_crate.drop(&bonus_models[0], 0.01f, BONUS_RESEARCH);
    bonus_crate.state = CRATE_LANDED;
    player_side.research_points = points;
    player_army.units.push_back(unit_at(-0.2f, 0.3f));
    bonus_crate.try_pickup(&player_side, &player_army, 0);
    EXPECT_EQ(INT_MAX, player_side.research_points);
  }
}

// Units are checked in army order. The one at -3 is out of reach, and the one at -0.3 collects.
// After that the crate is no longer landed, so the later player unit and the opponent get nothing.
TEST_F(Crate, OnlyTheFirstOverlappingUnitOfTheFirstSideCollects) {
  land();
  player_army.units.push_back(unit_at(-3.0f, 0.2f, -1.0f));
  player_army.units.push_back(unit_at(-0.3f, 0.2f, -2.0f));
  player_army.units.push_back(unit_at(0.1f, 0.2f, -3.0f));
  // This opponent unit is right over the middle, so only the crate's state can stop it.
  enemy_army.units.push_back(unit_at(0.0f, 0.2f, -4.0f));
  bonus_crate.try_pickup(&player_side, &player_army, 0);
  bonus_crate.try_pickup(&enemy_side, &enemy_army, 1);
  EXPECT_EQ(3500, player_side.gold);
  EXPECT_EQ(0, enemy_side.gold);
  ASSERT_EQ(1, ripples.count());
  EXPECT_FLOAT_EQ(-2.0f, ripples.entries[0].position.z);
  EXPECT_EQ(1u, message_log.lines.size());
}

TEST_F(Crate, AFallingCrateCannotBeCollected) {
  bonus_crate.drop(&bonus_models[1], 0.01f, BONUS_GOLD);
  // 600 frames at 60 fps is 6 s, about halfway down a fall of roughly 700 frames.
  for (int i = 0; i < 600; ++i) bonus_crate.update(60.0f);
  player_army.units.push_back(unit_at(-0.1f, 0.2f));
  bonus_crate.try_pickup(&player_side, &player_army, 0);
  EXPECT_EQ(CRATE_FALLING, bonus_crate.state);
  EXPECT_EQ(0, player_side.gold);
}

// reset clears the crate from any state. No pickup can happen after it, and a new drop is
// accepted.
TEST_F(Crate, AResetCrateIsGoneWhateverStateItWasIn) {
  const int states[] = {CRATE_FALLING, CRATE_LANDED, CRATE_COLLECTED};
  for (int state : states) {
    SCOPED_TRACE(state);
    SetUp();
    land();
    // The crate is moved into each state directly after landing, so reset is checked from all
    // three.
    bonus_crate.state = state;
    crate_alpha = 0.4f;
    bonus_crate.reset();
    EXPECT_FALSE(bonus_crate.active);
    EXPECT_EQ(CRATE_NONE, bonus_crate.state);
    EXPECT_FLOAT_EQ(1.0f, crate_alpha);
    EXPECT_FLOAT_EQ(0.0f, bonus_crate.position.y);
    EXPECT_FLOAT_EQ(0.0f, bonus_crate.position.z);
    // A unit over the middle would collect a crate that was still live.
    player_army.units.push_back(unit_at(-0.1f, 0.2f));
    bonus_crate.try_pickup(&player_side, &player_army, 0);
    EXPECT_EQ(CRATE_NONE, bonus_crate.state);
    EXPECT_EQ(0, player_side.gold);
    EXPECT_TRUE(message_log.lines.empty());
    bonus_crate.drop(&bonus_models[1], 0.01f, BONUS_GOLD);
    EXPECT_TRUE(bonus_crate.active) << "the next crate can fall";
  }
}

// Adds a fresh crate and full alpha to the GL fixture. It skips them, like its base, when no
// context is ready.
class CrateGl : public EventsGl {
 protected:
  void SetUp() override {
    EventsGl::SetUp();
    if (!ready()) return;
    bonus_crate = BonusCrate();
    crate_alpha = 1.0f;
  }
};

// A collected crate loses 0.03 alpha per draw. After 33 draws 0.01 is left, and the 34th ends the
// crate and sets the alpha back to 1.
TEST_F(CrateGl, ACollectedCrateFadesOutInAboutAThirdOfASecondOfDraws) {
  bonus_crate.drop(&bonus_models[1], 0.01f, BONUS_GOLD);
  bonus_crate.draw();
  EXPECT_FLOAT_EQ(1.0f, crate_alpha) << "only a collected crate fades";
  bonus_crate.state = CRATE_COLLECTED;
  int draws = 0;
  while (bonus_crate.active && draws < 200) {
    bonus_crate.draw();
    ++draws;
    if (bonus_crate.active) {
      // Checked only while the crate is active, since the ending draw has already reset the alpha.
      EXPECT_NEAR(1.0f - 0.03f * draws, crate_alpha, 1e-4);
    }
  }
  EXPECT_EQ(34, draws);  // 1.8 a second at 60 frames per second
  EXPECT_EQ(CRATE_NONE, bonus_crate.state);
  EXPECT_FLOAT_EQ(1.0f, crate_alpha);
  EXPECT_TRUE(bonus_models[1].alpha_test) << "the model's own alpha test is kept";
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  // The draw leaves the modelview stack at depth 1 and blending disabled, so the pushes and state
  // changes it makes for fading are undone.
  EXPECT_EQ(1, depth);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace

// The real crate model from the Data folder, seen through the battle camera.
class CrateModelGl : public CrateGl {
 protected:
  // Loads the real crate model through a Data/Models link inside a temporary folder and scales it
  // down by 4 on each axis.
  void SetUp() override {
    CrateGl::SetUp();
    if (!ready()) return;
    // The folder lives as long as the fixture, and TearDown drops it before the GL teardown.
    folder = std::make_unique<test_support::TempDir>();
    ASSERT_EQ(0, symlink(DRAVIK_DATA_DIR "/Models", "Data/Models"));
    bonus_models[1].clear();
    bonus_models[1].load("Data/Models/bonus3.qfo");
    bonus_models[1].load_textures(&texture_store);
    bonus_models[1].divide_by(4.0f, 4.0f, 4.0f);
  }
  void TearDown() override {
    folder.reset();
    CrateGl::TearDown();
  }
  // A battle frame's projection and camera, then the crate.
  void draw_crate() {
    // Depth and colour are cleared so each call's pixels come from this crate alone.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A 45-degree perspective with the 640 / 480 aspect and a near plane of 0.1, then the camera's
    // translation, as in the battle.
    gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(camera_position.x, camera_position.y, camera_position.z);
    glColor4f(1, 1, 1, 1);
    bonus_crate.draw();
    glLoadIdentity();
  }
  // The box around the bright pixels plus the brightest value. left > right (right stays -1) means
  // nothing was drawn.
  struct Ink {
    int left = kWidth, right = -1, top = kHeight, bottom = -1, brightest = 0;
  };
  Ink ink() const {
    Ink result;
    // Rows are read kWidth * 3 bytes apart, three bytes per pixel.
    const std::vector<unsigned char> rgb = gl->read_rgb();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
        const int v = std::max({p[0], p[1], p[2]});
        // A pixel counts only if one of its channels reaches 30, so near-black noise does not
        // widen the box.
        if (v < 30) continue;
        result.left = std::min(result.left, x);
        result.right = std::max(result.right, x);
        result.top = std::min(result.top, y);
        result.bottom = std::max(result.bottom, y);
        result.brightest = std::max(result.brightest, v);
      }
    return result;
  }
  std::unique_ptr<test_support::TempDir> folder;
};

TEST_F(CrateModelGl, TheCrateStandsInTheMiddleAndFadesWhenCollected) {
  bonus_crate.drop(&bonus_models[1], 0.01f, BONUS_GOLD);
  draw_crate();
  const Ink falling = ink();
  // The landed crate is placed directly at ground height, without running the fall.
  bonus_crate.position.y = 0.0f;
  bonus_crate.state = CRATE_LANDED;
  draw_crate();
  const Ink landed = ink();
  ASSERT_GE(landed.right, 0) << "the crate is drawn";
  // The crate lies at x 0, the camera's centre line, so it must land within 4 pixels of the middle
  // column.
  EXPECT_NEAR(kWidth / 2, (landed.left + landed.right) / 2, 4) << "in the middle of the battlefield";
  EXPECT_GT(landed.top, kHeight / 2) << "on the ground, below the eye";
  EXPECT_LT(falling.bottom, landed.top) << "a falling crate is drawn higher up";

  bonus_crate.state = CRATE_COLLECTED;
  // Half alpha on a collected crate over black should bring its brightest pixel below three
  // quarters of the landed value, while the crate stays visible above the threshold of 30.
  crate_alpha = 0.5f;
  draw_crate();
  const Ink fading = ink();
  EXPECT_LT(fading.brightest, landed.brightest * 3 / 4) << "half transparent over black";
  EXPECT_GT(fading.brightest, 30);
}
