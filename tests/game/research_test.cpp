// Research purchases and their effects, the numbered buttons, and the booking
// of a finished battle by ENTER on the statistics screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug/debug_text_list.h"
#include "engine/gui/gui_button.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/game_tick.h"
#include "game/mission_setup.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "tests/game/flag_digits.h"
#include "tests/support/test_support.h"

using namespace test_support;

namespace {

constexpr int kArrow = 20;
constexpr int kFireArrow = 21;
constexpr int kStone = 12;
constexpr int kFireStone = 13;

std::string button_id(int n) { return "ID_BUTTON" + std::to_string(n); }

// The research globals as the program starts, and a research screen with its
// twelve buttons.
class ResearchTest : public ::testing::Test {
 protected:
  // Every test starts from the program-start research state, with no items owned and a fresh set
  // of research buttons.
  void SetUp() override { reset(); }
  // The screens hold raw pointers into buttons, so they are emptied before the fixture and its
  // buttons are destroyed; otherwise the global screens would keep dangling controls.
  void TearDown() override {
    research_screen.controls.clear();
    level_select_screen.controls.clear();
  }
  // Called again inside the per-item loops so that each purchase starts from nothing owned, all
  // flags available, zero points and the base yields 7, 4 and 2. TearDown runs first so the
  // previous iteration's buttons leave the screens before new ones are added; the old objects stay
  // owned by buttons.
  void reset() {
    TearDown();
    for (bool& flag : left_castle_smoke.research_flags) flag = false;
    gold_per_mine = 7;
    stone_per_quarry = 4;
    mana_per_temple = 2;
    // The texture globals start at the plain values, so a fire item's effect shows as a switch to
    // the fire value.
    tex_arrow = kArrow;
    tex_arrow_fire = kFireArrow;
    tex_catapult_stone = kStone;
    tex_catapult_stone_fire = kFireStone;
    flag_digits::set(research_available, "111111111111");
    player_side.research_points = 0;
    for (int n = 1; n <= LEVEL_COUNT; ++n) add_button(research_screen, button_id(n));
  }
  // The screen gets a non-owning pointer; the pointer is returned so callers can preset the
  // button's enabled state.
  GuiControl* add_button(GuiScreen& screen, const std::string& id) {
    buttons.push_back(std::make_unique<GuiButton>(id, 0, 0, 0, 0.0f, 0.0f, 10.0f, 10.0f, 255, 255, 255));
    screen.controls.push_back(buttons.back().get());
    return buttons.back().get();
  }
  // Only the flags of these items are set.
  static std::string owned_flags() {
    std::string digits;
    // One digit per flag, in flag order, in the same form as the strings built with
    // RESEARCH_ITEM_COUNT below.
    for (bool flag : left_castle_smoke.research_flags) digits += flag ? '1' : '0';
    return digits;
  }

  TempDir dir;
  // Sole owners of every button added; the screens only borrow them.
  std::vector<std::unique_ptr<GuiButton>> buttons;
};

// What owning each item does, and its price.
struct ItemEffect {
  int item;
  int cost;
  // True once the item's effect is visible in the globals, and false under the values reset sets.
  std::function<bool()> holds;
};

// The three yield items are checked against the reset bases: gold 7 to 8, stone 4 to 6, mana 2 to
// 3.
const ItemEffect kEffects[] = {
    {RESEARCH_ACID, 300, [] { return research_acid; }},
    {RESEARCH_FIRE_ARROWS, 300, [] { return tex_arrow == kFireArrow; }},
    {RESEARCH_FIRE_SHOTS, 300, [] { return tex_catapult_stone == kFireStone; }},
    {RESEARCH_FORTIFICATION, 250, [] { return research_fortification; }},
    {RESEARCH_ARMOUR, 400, [] { return research_armour; }},
    {RESEARCH_CHURCH, 450, [] { return research_church; }},
    {RESEARCH_GOLD_MINING, 200, [] { return gold_per_mine == 8; }},
    {RESEARCH_STONE_MINING, 200, [] { return stone_per_quarry == 6; }},
    {RESEARCH_MANA_GROWTH, 250, [] { return mana_per_temple == 3; }},
    {RESEARCH_HOME_GUARD, 250, [] { return research_home_guard; }},
    {RESEARCH_MARKET, 300, [] { return research_market; }},
    {RESEARCH_TEMPLE, 700, [] { return research_temple; }},
};

}  // namespace

TEST_F(ResearchTest, ExactPointsBuyAnItemWithItsEffectDisabledButtonAndSavedFile) {
  for (const ItemEffect& e : kEffects) {
    SCOPED_TRACE(e.item);
    reset();
    // Odd item numbers get 50 spare points and even ones pay exactly their price, so across the
    // table both the exact and the surplus case are run. For example, a 300-point item with an odd
    // number starts with 350 and must leave 50.
    player_side.research_points = e.cost + 50 * (e.item % 2);  // exact, or with some left over
    const int left = player_side.research_points - e.cost;
    EXPECT_TRUE(research_purchase(e.item));
    EXPECT_EQ(left, player_side.research_points);
    // Only the bought item's effect may show; every other item must still read as at reset.
    for (const ItemEffect& other : kEffects) EXPECT_EQ(other.item == e.item, other.holds()) << "item " << other.item;
    std::string owned(RESEARCH_ITEM_COUNT, '0');
    owned[e.item] = '1';
    EXPECT_EQ(owned, owned_flags());
    EXPECT_FALSE(research_available[e.item]);
    // Buttons are numbered from 1, so item n is controlled by ID_BUTTON(n + 1).
    EXPECT_FALSE(research_screen.get_control(button_id(e.item + 1))->enabled);
    std::string available(RESEARCH_ITEM_COUNT, '1');
    available[e.item] = '0';
    // The save is the remaining points, a newline, then the availability digits with the bought
    // item's digit cleared.
    EXPECT_EQ(std::to_string(left) + "\n" + flag_digits::file(available), read_file("Data/data2.txt"));
  }
}

TEST_F(ResearchTest, ShortPointsOrAnItemAlreadyBoughtChangeNothing) {
  for (const ItemEffect& e : kEffects) {
    SCOPED_TRACE(e.item);
    // No reset is needed between items here, because a refused purchase must leave points,
    // effects, flags and buttons exactly as they were.
    player_side.research_points = e.cost - 1;
    EXPECT_FALSE(research_purchase(e.item));
    EXPECT_EQ(e.cost - 1, player_side.research_points);
    EXPECT_FALSE(e.holds());
    EXPECT_TRUE(research_available[e.item]);
    EXPECT_TRUE(research_screen.get_control(button_id(e.item + 1))->enabled);
  }
  // A refused purchase writes no file at all.
  EXPECT_FALSE(file_exists("Data/data2.txt")) << "nothing was saved";

  player_side.research_points = 2000;
  ASSERT_TRUE(research_purchase(RESEARCH_GOLD_MINING));
  // Enough points are left for a second purchase, so the refusal can only come from the item
  // already being bought.
  EXPECT_FALSE(research_purchase(RESEARCH_GOLD_MINING));
  EXPECT_EQ(2000 - 200, player_side.research_points) << "charged once";
  EXPECT_EQ(8, gold_per_mine) << "raised once";
}

TEST_F(ResearchTest, LoadedStateAppliesEveryBoughtItemInOrderThenLogsTheMarketFlag) {
  struct Case {
    const char* available;
    std::vector<int> owned;
    const char* debug_line;
  };
  const Case cases[] = {
      {"111111111111", {}, "hmm 0"},
      {"010101010101", {0, 2, 4, 6, 8, 10}, "hmm 1"},
      // What a research file with a first token that is no number leaves.
      {"000000000000", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "hmm 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.available);
    reset();
    // A local array rather than the global research_available, so the effects must come from the
    // argument. A false entry means the item is owned.
    bool available[RESEARCH_ITEM_COUNT];
    flag_digits::set(available, c.available);
    apply_research_effects(available);
    for (const ItemEffect& e : kEffects) {
      const bool owned = std::find(c.owned.begin(), c.owned.end(), e.item) != c.owned.end();
      EXPECT_EQ(owned, e.holds()) << "item " << e.item;
      EXPECT_EQ(owned, left_castle_smoke.research_flags[e.item]) << "item " << e.item;
    }
    ASSERT_FALSE(debug_text_list.lines.empty());
    // Only the last debug line is checked; it must be the whole expected text.
    EXPECT_EQ(c.debug_line, debug_text_list.lines.back());
  }
  reset();
  // All false means all twelve items are owned. The yields still rise by a single step from the
  // reset bases, so each effect is applied once, not once per earlier item.
  bool none[RESEARCH_ITEM_COUNT] = {};
  apply_research_effects(none);
  EXPECT_EQ(8, gold_per_mine);
  EXPECT_EQ(6, stone_per_quarry);
  EXPECT_EQ(3, mana_per_temple);
}

TEST_F(ResearchTest, NumberedButtonsFollowTheFlagsAndMissingNumbersAreSkipped) {
  GuiScreen& screen = level_select_screen;
  const std::string digits = "110011001100";
  // Each button stands the other way round before, so both directions show.
  for (int n = 1; n <= LEVEL_COUNT; ++n)
    if (n != 7) add_button(screen, button_id(n))->enabled = digits[n - 1] != '1';
  // ID_BUTTON13 lies past the flags and ID_BUTTON01 has a leading zero; neither may be touched, so
  // both stay enabled as created.
  GuiControl* thirteenth = add_button(screen, button_id(13));
  GuiControl* other = add_button(screen, "ID_BUTTON01");
  bool flags[LEVEL_COUNT];
  flag_digits::set(flags, digits);
  enable_numbered_buttons(screen, flags);
  std::string enabled;
  for (int n = 1; n <= LEVEL_COUNT; ++n) {
    const GuiControl* control = screen.get_control(button_id(n));
    enabled += control == nullptr ? '-' : control->enabled ? '1' : '0';
  }
  // The '-' marks the missing seventh button, which must be skipped without failing.
  EXPECT_EQ("110011-01100", enabled);
  EXPECT_TRUE(thirteenth->enabled);
  EXPECT_TRUE(other->enabled);
}

// ---------------------------------------------------------------- booking a battle

namespace {

constexpr float kDecisionFade = 0.005f;

class BookingTest : public ResearchTest {
 protected:
  // The statistics screen after a decided battle, with the progress files as
  // the game loaded them. The files use CR LF, so any rewrite shows.
  void prepare(GameResult result, int level, const std::string& unlocks, int points, int earned) {
    // Both files are written with CR LF and loaded through the game's own readers, so the globals
    // match what the game would hold.
    ASSERT_TRUE(write_file("Data/data1.txt", unlocks_file = flag_digits::file(unlocks, "\r\n")));
    ASSERT_TRUE(write_file(
        "Data/data2.txt", research_file = std::to_string(points) + "\r\n" + flag_digits::file("101111111111", "\r\n")));
    load_level_unlocks(LEVEL_UNLOCKS_FILE, level_unlocked);
    load_research_state(RESEARCH_STATE_FILE, research_available, &player_side.research_points);
    // This clears any earlier booking, so the first book_level_result of the battle counts.
    reset_battle_stats();
    game_result = result;
    current_level = level;
    level_research_points = earned;
    screen_state = SCREEN_STATISTICS;
    // This is the fade state of a decided battle; the booking is expected to change the mode to 1
    // and the target to 2, or both to 0 for the outro.
    fade_mode = 0;
    fade_target = 1;
    fade_out_speed = kDecisionFade;
    fade_out_alpha = 1.0f;
  }
  // The exact bytes before booking, compared after a loss to prove that neither file was
  // rewritten.
  std::string unlocks_file;
  std::string research_file;
};

}  // namespace

TEST_F(BookingTest, EnterBooksAVictoryOnceAndALossNotAtAll) {
  struct Case {
    const char* name;
    GameResult result;
    int level;
    const char* unlocks;
    int points;
    int earned;
    const char* unlocks_after;
    int points_after;
    int level_after;
    ScreenState screen_after;
    int fade_after;
    int target_after;
    bool saved;
  };
  const Case cases[] = {
      {"first win of level 2: bonus 200 and 40 earned", RESULT_WON, 2, "111000000000", 100, 40, "111100000000", 340, 3,
       SCREEN_STATISTICS, 1, 2, true},
      {"repeat win of level 2: only the earned points", RESULT_WON, 2, "111100000000", 100, 40, "111100000000", 140, 3,
       SCREEN_STATISTICS, 1, 2, true},
      {"first win of level 0", RESULT_WON, 0, "100000000000", 0, 0, "110000000000", 50, 1, SCREEN_STATISTICS, 1, 2,
       true},
      {"first win of level 10: bonus 1000", RESULT_WON, 10, "111111111110", 5, 100, "111111111111", 1105, 11,
       SCREEN_STATISTICS, 1, 2, true},
      {"last level: the outro at once, no fade, no bonus", RESULT_WON, 11, "111111111111", 10, 25, "111111111111", 35,
       11, SCREEN_OUTRO, 0, 0, true},
      {"loss: nothing saved, the points lost, the level reread", RESULT_LOST, 3, "111111000000", 100, 40,
       "111111000000", 100, 5, SCREEN_STATISTICS, 1, 2, false},
      // The points of an edited file may stand at the largest value the reader
      // accepts: the sums stop there, and the file keeps a value it reads back.
      {"first win at the limit: bonus and earned points add nothing", RESULT_WON, 2, "111000000000", INT_MAX, 40,
       "111100000000", INT_MAX, 3, SCREEN_STATISTICS, 1, 2, true},
      {"repeat win just below the limit: the earned points stop at it", RESULT_WON, 2, "111100000000", INT_MAX - 10, 40,
       "111100000000", INT_MAX, 3, SCREEN_STATISTICS, 1, 2, true},
      {"first win whose bonus alone reaches the limit", RESULT_WON, 0, "100000000000", INT_MAX - 20, 0, "110000000000",
       INT_MAX, 1, SCREEN_STATISTICS, 1, 2, true},
      {"last level at the limit", RESULT_WON, 11, "111111111111", INT_MAX, 25, "111111111111", INT_MAX, 11,
       SCREEN_OUTRO, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    prepare(c.result, c.level, c.unlocks, c.points, c.earned);
    // The level select's buttons stand the other way round before the booking.
    for (int n = 1; n <= LEVEL_COUNT; ++n)
      add_button(level_select_screen, button_id(n))->enabled = c.unlocks_after[n - 1] != '1';
    book_level_result();
    EXPECT_EQ(c.unlocks_after, flag_digits::of(level_unlocked));
    std::string buttons;
    for (int n = 1; n <= LEVEL_COUNT; ++n)
      buttons += level_select_screen.get_control(button_id(n))->enabled ? '1' : '0';
    EXPECT_EQ(c.unlocks_after, buttons) << "the level select's buttons follow the unlocks";
    EXPECT_EQ(c.points_after, player_side.research_points);
    EXPECT_EQ(c.level_after, current_level);
    EXPECT_EQ(c.screen_after, screen_state);
    EXPECT_EQ(c.fade_after, fade_mode);
    EXPECT_EQ(c.target_after, fade_target);
    // Every path, the outro included, leaves the fade speed at 0.05.
    EXPECT_FLOAT_EQ(0.05f, fade_out_speed);
    if (c.saved) {
      EXPECT_EQ(flag_digits::file(c.unlocks_after), read_file("Data/data1.txt"));
      // The saved files use LF only, and the research digits are the loaded availability,
      // unchanged by the booking.
      EXPECT_EQ(std::to_string(c.points_after) + "\n" + flag_digits::file("101111111111"), read_file("Data/data2.txt"));
      int reread = 0;
      // Reading the file back shows that even INT_MAX is written in a form the loader accepts.
      load_research_state(RESEARCH_STATE_FILE, research_available, &reread);
      EXPECT_EQ(c.points_after, reread) << "the saved points read back";
    } else {
      EXPECT_EQ(unlocks_file, read_file("Data/data1.txt"));
      EXPECT_EQ(research_file, read_file("Data/data2.txt"));
    }
  }
}

TEST_F(BookingTest, ASecondEnterDuringTheFadeBooksNothingUntilTheNextBattle) {
  prepare(RESULT_WON, 2, "111000000000", 100, 40);
  book_level_result();
  ASSERT_EQ(340, player_side.research_points);
  // An alpha between the decision value 1 and the end, as if the fade were under way.
  fade_out_alpha = 0.6f;  // the fade is on its way
  const std::string unlocks = read_file("Data/data1.txt");
  // A file with only level 0 unlocked, so any reread or save by the second ENTER would show.
  ASSERT_TRUE(write_file("Data/data1.txt", flag_digits::file("100000000000")));  // would show a reread

  book_level_result();
  EXPECT_EQ(340, player_side.research_points) << "the battle's points are not added twice";
  EXPECT_EQ(3, current_level);
  EXPECT_EQ(1, fade_mode);
  EXPECT_FLOAT_EQ(0.6f, fade_out_alpha) << "the fade goes on undisturbed";
  EXPECT_EQ(flag_digits::file("100000000000"), read_file("Data/data1.txt")) << "nothing saved again";

  // The next level start clears the booking; that battle's ENTER books again.
  ASSERT_TRUE(write_file("Data/data1.txt", unlocks));
  // The next level start clears the booking. The second win of level 2 adds only its 40 points,
  // 340 + 40 = 380, because level 3 is already unlocked.
  reset_battle_stats();
  current_level = 2;  // won again
  screen_state = SCREEN_STATISTICS;
  book_level_result();
  EXPECT_EQ(380, player_side.research_points);
}

TEST_F(BookingTest, ASecondEnterAfterALossRereadsNothing) {
  prepare(RESULT_LOST, 2, "111000000000", 100, 40);
  book_level_result();
  // The loss set the level to 2, the last unlocked index of 111000000000.
  ASSERT_EQ(2, current_level);
  // Five unlocked levels in the file: a reread would move the current level to 4.
  ASSERT_TRUE(write_file("Data/data1.txt", flag_digits::file("111110000000")));
  book_level_result();
  EXPECT_EQ(2, current_level);
  EXPECT_EQ("111000000000", flag_digits::of(level_unlocked));
}
