// The statistics screen (victory and defeat) and the research screen drawn at
// 1024 x 768 with the real assets, saved as PNG pictures (in the test's folder
// and in /tmp/stats_png) for a look, and checked where a fault would show: the
// background of each outcome, the two curves and the graph frame, the bonus
// line, the blinking prompt, the outcome the frame hands over and the research
// description.
#include <FreeImage.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/gui_control.h"
#include "engine/platform/clock.h"
#include "engine/render/quad_2d.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/hud.h"
#include "game/level_start.h"
#include "game/mission_setup.h"
#include "game/mouse_input.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "tests/game/hud_text_rules.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/loaded_game.h"
#include "tests/support/print_recorder.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const char* const kPictureCopies = "/tmp/stats_png";

using Pixels = std::vector<unsigned char>;

Rgb pixel(const Pixels& p, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3;
  return {p[i], p[i + 1], p[i + 2]};
}

// Whether some pixel within two of (x, y) satisfies the test.
bool near(const Pixels& p, int x, int y, const std::function<bool(Rgb)>& test) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (test(pixel(p, x + dx, y + dy))) return true;
  return false;
}

// Differing pixels inside and outside the rows [top, bottom). A text's marks
// above its capitals (the ring of "ů", the caron of "Č") stand a few rows above
// the top it was printed at.
struct Difference {
  int inside = 0;
  int outside = 0;
};

Difference difference(const Pixels& a, const Pixels& b, int top, int bottom) {
  Difference d;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (pixel(a, x, y) != pixel(b, x, y)) (y >= top && y < bottom ? d.inside : d.outside) += 1;
  return d;
}

void save_png(const Pixels& p, const std::string& name) {
  FIBITMAP* bitmap = FreeImage_Allocate(kWidth, kHeight, 24);
  for (int y = 0; y < kHeight; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap, kHeight - 1 - y);
    for (int x = 0; x < kWidth; ++x) {
      const Rgb c = pixel(p, x, y);
      line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(c.r);
      line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(c.g);
      line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(c.b);
    }
  }
  FreeImage_Save(FIF_PNG, bitmap, name.c_str(), 0);
  FreeImage_Unload(bitmap);
  std::error_code error;
  fs::create_directories(kPictureCopies, error);
  fs::copy_file(name, std::string(kPictureCopies) + "/" + name, fs::copy_options::overwrite_existing, error);
}

// Every asset of the game, in a working folder of the suite's own: the Data
// folder's contents linked, the progress files copied, so nothing is written
// into the shared Data folder. Only a machine without a display skips; a Data
// folder that is missing or a loading that stops short fails every case.
class ProgressScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!display_available()) return;
    const std::string data = DRAVIK_DATA_DIR;
    if (data.empty() || !fs::exists(data + "/Menu")) {
      failure = "no generated Data folder at \"" + data + "\"";
      return;
    }
    folder = new TempDir;
    link_data_folder();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    gl = new GlTestContext(kWidth, kHeight);
    if (!gl->ok()) {
      failure = "no GL context: " + gl->error();
      return;
    }
    screen_width = kWidth;
    screen_height = kHeight;
    test_support::forget_loaded_game();  // a suite run before loaded into a context now gone
    game_on_init();
    game_on_init();
    game_on_resize(kWidth, kHeight);
    platform::set_test_millisecond_clock([] { return 5000u; });  // the prompt's timer stands still
    if (load_phase != 3) failure = "the loading stopped in phase " + std::to_string(load_phase);
  }
  static void TearDownTestSuite() {
    platform::set_test_millisecond_clock({});
    delete gl;
    delete folder;
  }
  void SetUp() override {
    if (!display_available()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(failure.empty()) << failure;
  }

  static Pixels draw(const std::function<void()>& screen) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    screen();
    glFinish();
    return gl->read_rgb();
  }
  static Pixels statistics(int outcome, int blink_ms) {
    enter_blink_ms = blink_ms;
    return draw([outcome] { render_statistics(outcome); });
  }

  // The whole screen in one texture, drawn as the statistics draw their background.
  static Pixels picture(int handle) {
    return draw([handle] {
      glColor3f(1.0f, 1.0f, 1.0f);
      Quad2D quad(texture_store.gl_id(handle), 0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight));
      quad.draw();
    });
  }

  static TempDir* folder;
  static GlTestContext* gl;
  static std::string failure;  // why the suite's set-up failed
};

TempDir* ProgressScreens::folder = nullptr;
GlTestContext* ProgressScreens::gl = nullptr;
std::string ProgressScreens::failure;

// A battle of some minutes: the player's curve stays low, the opponent's
// climbs far above the graph and is squeezed.
void set_battle_figures() {
  game_stats = GameStats{};
  game_stats.ticks_played = 3000;
  game_stats.buildings_built = 10;
  game_stats.units_made = 20;
  game_stats.spells_cast = 5;
  game_stats.units_killed = 30;
  game_stats.luck = 1;
  game_stats.event_count = 3;
  player_graph.samples = {0, 100, 200, 300, 250};
  enemy_graph.samples = {0, 20000, 30000, 40000, 40000};
  current_level = 2;
}

bool blue(Rgb c) { return c.b > 180 && c.r < 90 && c.g < 90; }
bool red(Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; }
bool white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

}  // namespace

TEST_F(ProgressScreens, StatisticsOfAVictoryAndADefeat) {
  set_battle_figures();
  const Pixels victory = statistics(0, 600);
  save_png(victory, "statistics_victory.png");
  const Pixels defeat = statistics(1, 600);
  save_png(defeat, "statistics_defeat.png");

  // The graph rectangle (30, 200, 580, 240) is (48, 320, 928, 384) here; its
  // inner rectangle starts at x 63 and ends at y 689, 898 x 354 pixels.
  const int left = 63;
  const int bottom = 689;
  const float step = 898.0f / 4;
  // Halfway along the first segment of each curve.
  EXPECT_TRUE(near(victory, left + static_cast<int>(step / 2), bottom - 50, blue)) << "the player's curve, unscaled";
  const float enemy_first = 20000.0f * 354.0f / 40000.0f;
  EXPECT_TRUE(near(victory, left + static_cast<int>(step / 2), bottom - static_cast<int>(enemy_first / 2), red))
      << "the opponent's curve, squeezed to the inner height";
  EXPECT_TRUE(near(victory, left + static_cast<int>(step * 3.5f), bottom - 354, red)) << "its top reaches the frame";
  EXPECT_TRUE(near(victory, left - 7, 500, white)) << "the frame 7 pixels outside the inner rectangle";
  EXPECT_TRUE(near(victory, left + 449, bottom + 7, white));

  // Right of the figures and above the graph only the background shows: each
  // outcome its own picture.
  const Pixels victory_picture = picture(tex_stats_victory);
  const Pixels defeat_picture = picture(tex_stats_defeat);
  int told_apart = 0;
  for (const auto& [x, y] : {std::pair<int, int>{900, 120}, {700, 60}, {1000, 250}, {800, 300}}) {
    SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
    EXPECT_EQ(pixel(victory_picture, x, y), pixel(victory, x, y));
    EXPECT_EQ(pixel(defeat_picture, x, y), pixel(defeat, x, y));
    told_apart += pixel(victory_picture, x, y) != pixel(defeat_picture, x, y) ? 1 : 0;
  }
  EXPECT_GT(told_apart, 0) << "the two pictures differ where they are compared";
}

TEST_F(ProgressScreens, TheBonusLineShowsOnVictoriesOnly) {
  set_battle_figures();
  const int defeat_picture = tex_stats_defeat;
  tex_stats_defeat = tex_stats_victory;  // the same background for both
  const Pixels victory = statistics(0, 600);
  const Pixels defeat = statistics(1, 600);
  tex_stats_defeat = defeat_picture;
  // The bonus row: y 180 of the virtual screen is 288 here.
  const Difference d = difference(victory, defeat, 288 - 4, 288 + 24);
  EXPECT_GT(d.inside, 100);
  EXPECT_EQ(0, d.outside);
}

// ENTER books the won battle at once, and the booking moves current_level on
// to the highest open level; the statistics stay on screen through the fade
// that follows and keep the bonus of the level that was played.
TEST_F(ProgressScreens, TheBonusLineKeepsThePlayedLevelWhileEnterFadesOut) {
  const struct {
    const char* unlocks;
    const char* what;
  } cases[] = {
      {"1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n", "a first win of mission 1: 50, not 100"},
      {"1\n1\n1\n1\n1\n1\n0\n0\n0\n0\n0\n0\n", "a repeat win of mission 1 with six open: 50, not 250"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(write_file("Data/data1.txt", c.unlocks));
    load_level_unlocks("Data/data1.txt", level_unlocked);
    current_level = 0;
    start_level();
    set_battle_figures();
    current_level = 0;
    game_result = RESULT_WON;
    const Pixels before = statistics(0, 600);
    book_level_result();
    ASSERT_NE(0, current_level) << "the booking moved the level on";
    PrintRecorder recorder;
    const Pixels during_the_fade = statistics(0, 600);
    const Difference d = difference(before, during_the_fade, 0, kHeight);
    EXPECT_EQ(0, d.inside) << "pixels of the statistics that changed";
    EXPECT_EQ(1u, recorder.starting_with("Bonus, 50 bodů pro výzkum.").size()) << recorder.listing();
  }
}

// The frame of the statistics screen shows the decided battle's outcome: a
// victory with its picture and bonus line, a defeat without.
TEST_F(ProgressScreens, TheFrameShowsTheOutcomeOfTheDecidedBattle) {
  set_battle_figures();
  battle_level = 2;
  screen_state = SCREEN_STATISTICS;
  fade_mode = 0;
  const float cursor_width = cursor.width;
  cursor.width = 0.0f;  // the cursor would stand wherever the display's pointer is
  const struct {
    GameResult result;
    int outcome;
  } cases[] = {{RESULT_WON, 0}, {RESULT_LOST, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome == 0 ? "victory" : "defeat");
    const Pixels expected = statistics(c.outcome, 600);
    const Pixels other = statistics(1 - c.outcome, 600);
    game_result = c.result;
    enter_blink_ms = 600;
    PrintRecorder recorder;
    render_frame();
    glFinish();
    const Pixels frame = gl->read_rgb();
    const std::vector<RecordedPrint> bonus = recorder.starting_with("Bonus");
    if (c.outcome == 0) {
      ASSERT_EQ(1u, bonus.size()) << recorder.listing();
      EXPECT_EQ("Bonus, 200 bodů pro výzkum.", bonus[0].text) << "the third mission's bonus";
    } else {
      EXPECT_TRUE(bonus.empty()) << recorder.listing();
    }
    EXPECT_EQ(1u, recorder.starting_with("Bodů celkem : 851").size()) << recorder.listing();
    EXPECT_EQ(0, difference(expected, frame, 0, kHeight).inside) << "pixels unlike the screen of the outcome";
    EXPECT_GT(difference(other, frame, 0, kHeight).inside, 1000) << "the other outcome's screen differs";
  }
  cursor.width = cursor_width;
  game_result = RESULT_RUNNING;
}

TEST_F(ProgressScreens, ThePromptShowsInTheSecondHalfOfEachSecond) {
  set_battle_figures();
  const Pixels hidden = statistics(0, 0);
  const Pixels shown = statistics(0, 501);
  EXPECT_EQ(501, enter_blink_ms);
  // The prompt's row: y 440 of the virtual screen is 704 here.
  const Difference d = difference(hidden, shown, 704 - 4, 704 + 24);
  EXPECT_GT(d.inside, 100);
  EXPECT_EQ(0, d.outside);
  statistics(0, 1001);
  EXPECT_EQ(0, enter_blink_ms) << "a new second begins";
}

TEST_F(ProgressScreens, ResearchScreenWithPointsDescriptionAndABoughtItem) {
  player_side.research_points = 1234;
  GuiControl* temple = research_screen.get_control("ID_BUTTON12");
  ASSERT_NE(nullptr, temple);
  temple->set_enabled(false);
  research_tooltip.clear();
  const Pixels bare = draw(render_research_screen);
  research_tooltip =
      "Cena : 300 vyzkumnych bodu \n Vyzkum : Z hradu se bude na neřátelské jednotky \n vypouštět žiravina..";
  const Pixels described = draw(render_research_screen);
  save_png(described, "research.png");
  // The description starts at (177, 311) of the virtual screen: (283, 497) here.
  const Difference d = difference(bare, described, 497 - 4, kHeight);
  EXPECT_GT(d.inside, 100);
  EXPECT_EQ(0, d.outside);
}

// The research screen as its frames print it: the cursor over each item's
// button gives that item's own description, a bought item's as well as one
// for sale, beside the player's points; each item's button stands enabled
// while it is for sale.
TEST_F(ProgressScreens, EachResearchItemShowsItsStateAndItsOwnDescription) {
  screen_state = SCREEN_RESEARCH;
  bool available_before[RESEARCH_ITEM_COUNT];
  std::copy(std::begin(research_available), std::end(research_available), available_before);
  // Two items bought, the first and the last for sale.
  for (int item = 0; item < RESEARCH_ITEM_COUNT; ++item) research_available[item] = item != 2 && item != 6;
  enable_numbered_buttons(research_screen, research_available);
  player_side.research_points = 2345;
  for (int item = 0; item < RESEARCH_ITEM_COUNT; ++item) {
    SCOPED_TRACE("item " + std::to_string(item));
    const GuiControl* button = research_screen.get_control("ID_BUTTON" + std::to_string(item + 1));
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(item != 2 && item != 6, button->enabled);
    handle_cursor(0, static_cast<int>(button->x + button->width / 2), static_cast<int>(button->y + button->height / 2));
    test_support::PrintRecorder recorder;
    render_frame();
    const test_support::Rgba white = {1, 1, 1, 1};
    EXPECT_TRUE(test_support::prints_are(
        recorder.prints(), {{hud_text_rules::TEXTS[hud_text_rules::RESEARCH + item], 177 * 1.6f, 311 * 1.6f, white},
                            {"Výzkumných bodů : 2345", 20 * 1.6f, 300 * 1.6f, white}}));
  }
  std::copy(std::begin(available_before), std::end(available_before), research_available);
  enable_numbered_buttons(research_screen, research_available);
}
