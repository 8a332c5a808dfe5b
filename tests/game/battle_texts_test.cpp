// What the battle screen says, read from the fonts as the game's own frames
// (render_frame) print it with the real assets: the wall and castle texts of
// both sides, the player's building counters under the HUD buttons each level
// shows, every line of the opponent's panel, the HUD's stock counters, the
// hovered button's description and price, the briefing of each mission, the
// news lines, the info box, the event banner and the survival clock. Every
// field of either side holds a value of its own, so a line that shows another
// field or the other side's field shows. The window is 1280 x 1024, a mode the
// settings offer, whose 5:4 tells a position scaled along the wrong axis.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/string_util.h"
#include "engine/gui/gui_control.h"
#include "engine/platform/clock.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/hud.h"
#include "game/level_start.h"
#include "game/message_log.h"
#include "game/mission_setup.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/weather.h"
#include "tests/game/hud_text_rules.h"
#include "tests/support/game_data.h"
#include "tests/support/loaded_game.h"
#include "tests/support/print_recorder.h"
#include "tests/support/screen_probe.h"

namespace {

using test_support::ExpectedPrint;
using test_support::PrintRecorder;
using test_support::Rgba;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 1024;
constexpr int FPS = 60;
// A position of the 640 x 480 screen the HUD is laid out on, in window pixels.
constexpr float SX = WIDTH / 640.0f;
constexpr float SY = HEIGHT / 480.0f;

const Rgba WHITE = {1.0f, 1.0f, 1.0f, 1.0f};
const Rgba BLUE = {0.0f, 0.0f, 1.0f, 1.0f};

std::int64_t frame_count = 0;

ExpectedPrint at_640(const std::string& text, float x, float y, std::optional<Rgba> colour) {
  return {text, x * SX, y * SY, colour};
}

// Each field of each side a value of its own.
void set_both_sides() {
  player_side.gold = 10101;
  player_side.stone = 20202;
  player_side.mana = 3033;
  player_side.castle_hp = 5432;
  player_side.wall_height = 1.25f;
  player_side.gold_mines = 1;
  player_side.quarries = 2;
  player_side.temples = 3;
  player_side.science_centres = 4;
  player_side.smithy_level = 5;
  player_side.armoury_level = 6;
  player_side.range_level = 7;
  player_side.workshop_level = 8;
  level_research_points = 404;
  enemy_side.gold = 40404;
  enemy_side.stone = 50505;
  enemy_side.mana = 6066;
  enemy_side.castle_hp = 7654;
  enemy_side.wall_height = 2.75f;
  enemy_side.gold_mines = 9;
  enemy_side.quarries = 10;
  enemy_side.temples = 15;
  enemy_side.science_centres = 16;
  enemy_side.smithy_level = 11;
  enemy_side.armoury_level = 12;
  enemy_side.range_level = 13;
  enemy_side.workshop_level = 14;
}

// The texts of a battle frame on the level, with the values of set_both_sides
// and the HUD description that the frame prints.
std::vector<ExpectedPrint> battle_texts(int level, const std::string& description) {
  std::vector<ExpectedPrint> texts = {
      // Beside the walls: the player's wall x 100, the opponent's, the player's castle.
      at_640("Zed : 125", 130, 390, WHITE),
      at_640("Zed : 275", 470, 390, WHITE),
      at_640("Hrad : 5432", 40, 390, WHITE),
  };
  // The player's building levels: two rows under the buttons, 40 apart,
  // each shown from the level that shows its button.
  struct Counter {
    const char* value;
    int column, row, first_level;
  };
  const Counter counters[] = {
      {"1", 0, 0, 0}, {"2", 1, 0, 0}, {"3", 2, 0, 2}, {"4", 3, 0, 3},
      {"5", 0, 1, 0}, {"6", 1, 1, 1}, {"7", 2, 1, 2}, {"8", 3, 1, 4},
  };
  for (const Counter& c : counters)
    if (level >= c.first_level) texts.push_back(at_640(c.value, 23.0f + 40.0f * c.column, c.row == 0 ? 55 : 105, BLUE));
  // The opponent's panel, a line of the font's size (the window's width / 70) apart.
  const char* const panel[] = {"Peníze : 40404", "Kamení : 50505", "Mana : 6066",    "Doly : 9",  "Hrad : 7654",
                               "Kovárny : 11",   "Zbrojnice : 12", "Střelnice : 13", "Dílny : 14"};
  for (int i = 0; i < 9; ++i)
    texts.push_back({panel[i], 555 * SX, 370 * SY + static_cast<float>(i * (WIDTH / 70)), WHITE});
  // The HUD's stock: gold, stone, mana and the battle's research points; then the description.
  texts.push_back(at_640("10101", 365, 3, WHITE));
  texts.push_back(at_640("20202", 440, 3, WHITE));
  texts.push_back(at_640("3033", 515, 3, WHITE));
  texts.push_back(at_640("404", 595, 3, WHITE));
  texts.push_back(at_640(description, 100, 3, WHITE));
  return texts;
}

class BattleTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!test_support::display_available()) return;
    game = new test_support::LoadedGame(WIDTH, HEIGHT, [] {
      test_support::install_shipped_progress();
      platform::set_test_performance_counter([] { return frame_count; }, FPS);
      platform::set_test_millisecond_clock(
          [] { return static_cast<std::uint32_t>(1000000 + frame_count * 1000 / FPS); });
    });
  }
  static void TearDownTestSuite() {
    platform::set_test_performance_counter({}, 0);
    platform::set_test_millisecond_clock({});
    delete game;
  }
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(game && game->ok()) << (game ? game->error() : "");
    screen_state = SCREEN_BATTLE;
    difficulty = DIFFICULTY_NORMAL;
  }

  // The level as the level select starts it: its briefing shown, the battle paused.
  static void start(int level) {
    weather = Weather();
    rain_count = 0;
    info_boxes.boxes.clear();
    event_banner = EventBanner();
    current_level = level;
    start_level();
    set_both_sides();
    update_hud_buttons();  // the prices the tick would announce
  }
  static void frame() {
    ++frame_count;
    render_frame();
  }

  static test_support::LoadedGame* game;
};

test_support::LoadedGame* BattleTexts::game = nullptr;

// The briefing of every mission shows that mission's own text; over it and
// in the running battle every text shows its own side's value, on each level.
TEST_F(BattleTexts, EveryTextOfEveryLevelShowsItsOwnValue) {
  const std::vector<std::string> missions = screen_probe::mission_texts();
  ASSERT_EQ(static_cast<std::size_t>(LEVEL_COUNT), missions.size());
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    start(level);
    survival_clock = 187;
    {
      SCOPED_TRACE("the briefing");
      PrintRecorder recorder;
      frame();
      std::vector<ExpectedPrint> expected = battle_texts(level, "");
      expected.push_back(at_640(missions[level], 170, 100, {}));
      EXPECT_TRUE(test_support::prints_are(recorder.prints(), expected));
    }
    game_paused = false;
    briefing_visible = false;
    PrintRecorder recorder;
    frame();
    EXPECT_TRUE(test_support::prints_are(recorder.prints(), battle_texts(level, "")));
    // The survival clock of level 4 shows the minutes and seconds left, the seconds
    // with a leading 0 below ten.
    if (level == SURVIVAL_LEVEL) {
      ASSERT_EQ(1u, recorder.outlines().size());
      EXPECT_EQ("3:07", recorder.outlines()[0].text);
      const std::pair<int, const char*> clocks[] = {{130, "2:10"}, {179, "2:59"}, {60, "1:00"}};
      for (const auto& [seconds, text] : clocks) {
        survival_clock = seconds;
        recorder.clear();
        frame();
        ASSERT_EQ(1u, recorder.outlines().size());
        EXPECT_EQ(text, recorder.outlines()[0].text);
      }
    } else {
      EXPECT_TRUE(recorder.outlines().empty()) << "a clock on a level without one";
    }
  }
}

// The cursor of a test stands at (0, 0) of the window: the button moved there
// is hovered. Its description shows at the top of the HUD and its price, for
// the player's own building levels and mana, at the cursor; a market button
// has no description and leaves the one shown before.
TEST_F(BattleTexts, EveryHoveredButtonShowsItsDescriptionAndItsPrice) {
  const int level = 11;  // every button shown, the researched ones too
  research_market = research_temple = true;
  start(level);
  research_market = research_temple = false;
  game_paused = false;
  briefing_visible = false;
  struct Hovered {
    const char* id;
    int description;  // in hud_text_rules::TEXTS; -1 none
    const char* price;
  };
  // A building's price grows by half its base per level; the player has no units yet.
  const Hovered cases[] = {
      {"ID_BUT1", 0, "Cena :\n  1500zl.\n  600kam."},     // gold mines 1
      {"ID_BUT2", 1, "Cena :\n  1600zl.\n  400kam."},     // quarries 2
      {"ID_BUT3", 2, "Cena :\n  7500zl.\n  5000kam."},    // temples 3
      {"ID_BUT4", 3, "Cena :\n  15000zl.\n  12000kam."},  // science centres 4
      {"ID_BUT5", 4, "Cena :\n  1000zl.\n  3000kam."},    // the wall at one price
      {"ID_BUTA", 5, "Cena :\n  1750zl.\n  2100kam."},    // smithy 5
      {"ID_BUTB", 6, "Cena :\n  4000zl.\n  2400kam."},    // armoury 6
      {"ID_BUTC", 7, "Cena :\n  9000zl.\n  2700kam."},    // range 7
      {"ID_BUTD", 8, "Cena :\n  10000zl.\n  3000kam."},   // workshop 8
      {"ID_KOU1", 9, " Suroviny \n Mana : 200  "},
      {"ID_KOU2", 10, " Ohnivá koule \n Mana : 200 "},
      {"ID_KOU3", 11, " Vysatí zásob \n Mana : 400 "},
      {"ID_KOU4", 12, " Zpomalení \n Mana : 300 "},
      {"ID_KOU5", 13, " Dračí úder \n Mana : 300 "},
      {"ID_KOU6", 14, " Zapomnětlivost \n Mana : 300 "},
      {"ID_KOU7", 15, " Boží ochrana \n Mana : 400 "},
      {"ID_KOU8", 16, " Vyvolání příšery \n Mana : 500 "},
      {"ID_JED1", 17, "Cena :\n  500zl."},
      {"ID_JED2", 18, "Cena :\n  700zl."},
      {"ID_JED3", 19, "Cena :\n  1000zl."},
      {"ID_JED4", 20, "Cena :\n  2000zl."},
      {"ID_JED5", 21, "Cena :\n  400zl."},
      {"ID_TRH1", -1, "500 kamení >> 200 zlata "},
      {"ID_TRH2", -1, "50 many >> 200 zlata "},
  };
  for (const Hovered& c : cases) {
    SCOPED_TRACE(c.id);
    GuiControl* button = hud_screen.get_control(c.id);
    ASSERT_NE(nullptr, button);
    ASSERT_TRUE(button->visible);
    const float x = button->x;
    const float y = button->y;
    button->x = button->y = 0.0f;
    hud_tooltip = "";
    PrintRecorder recorder;
    frame();
    button->x = x;
    button->y = y;
    std::vector<ExpectedPrint> expected =
        battle_texts(level, c.description < 0 ? "" : hud_text_rules::TEXTS[c.description]);
    expected.push_back({c.price, 0, 0, WHITE});
    EXPECT_TRUE(test_support::prints_are(recorder.prints(), expected));
  }
}

// The news lines stand above their anchor in their colours; the info box
// that has slid in and the event banner print their texts in their places.
TEST_F(BattleTexts, TheNewsTheInfoBoxAndTheBanner) {
  const int level = 3;
  start(level);
  game_paused = false;
  briefing_visible = false;
  message_log.add("Postavil jsi zlatý důl ", 0, 1, 0);
  message_log.add("Mor - nemúžeš nakupovat jednotky ", 1, 0, 0);
  message_log.add("100% %d %s", 1, 1, 1);
  info_boxes.push(5000, "Info : \n Použitím kláves F2, F3, F4 můžeš \n přepínat pohledy.");
  info_boxes.boxes.back().visible_height = info_boxes.box_height;  // slid in
  event_banner.start(0, 5000, "Zemětřesení", EVENT_NONE);
  frame();  // the box comes to rest

  PrintRecorder recorder;
  frame();
  std::vector<ExpectedPrint> expected = battle_texts(level, "");
  // The news: 16 pixels apart, the newest just above the anchor (20, 400), in their
  // colours (faded by one frame, well within the colour's tolerance).
  expected.push_back({"Postavil jsi zlatý důl ", 20, 352, Rgba{0, 1, 0, 1}});
  expected.push_back({"Mor - nemúžeš nakupovat jednotky ", 20, 368, Rgba{1, 0, 0, 1}});
  expected.push_back({"100% %d %s", 20, 384, Rgba{1, 1, 1, 1}});
  // The info box, 240 wide in the middle of the window, its text 15 and 10 pixels in.
  expected.push_back({"Info : \n Použitím kláves F2, F3, F4 můžeš \n přepínat pohledy.", WIDTH / 2 - 120 * SX + 15,
                      20 * SY + 10, WHITE});
  // The banner's title 15 pixels above its icon at (555, 40).
  expected.push_back({"Zemětřesení", 555 * SX, 40 * SY - 15, WHITE});
  EXPECT_TRUE(test_support::prints_are(recorder.prints(), expected));
}

}  // namespace
