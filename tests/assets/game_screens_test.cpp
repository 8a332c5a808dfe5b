// Every screen of the game drawn from the generated Data folder by the game's own code, at
// 1024 x 768 and at 800 x 600, as a player sees it: the assets loaded in both phases, then
// render_frame on each screen. Each frame is saved as a PNG picture in
// build/preview/game_screens for looking at. The checks find what the player would see go
// wrong: castles under the HUD or its panels, news lines that cannot be read over the scene,
// texts printed on the borders of the panels drawn for them, castles that stones fly through.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/render/quad_2d.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/battle_scene.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/hud.h"
#include "game/level_start.h"
#include "game/menu_screens.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/mouse_input.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/weather.h"
#include "tests/game/screen_test_support.h"
#include "tests/support/battle_view.h"
#include "tests/support/game_data.h"
#include "tests/assets/luminance.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Pixels = std::vector<unsigned char>;

struct Resolution {
  int width, height;
};

std::string name_of(const Resolution& r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }
void PrintTo(const Resolution& r, std::ostream* out) { *out << name_of(r); }

// A rectangle of window pixels, top left origin, right and bottom excluded.
struct Box {
  int x0, y0, x1, y1;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  Box grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x0 << ", " << b.y0 << ") to (" << b.x1 << ", " << b.y1 << ")";
}

// A read-back frame.
struct Picture {
  int width = 0, height = 0;
  Pixels rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
  bool lit(int x, int y) const {
    const unsigned char* p = at(x, y);
    return p[0] + p[1] + p[2] > 0;
  }
  // The bounding box of the lit pixels inside the box (empty when none is lit).
  Box ink(const Box& within) const {
    Box b{within.x1, within.y1, within.x0, within.y0};
    for (int y = std::max(0, within.y0); y < std::min(height, within.y1); ++y)
      for (int x = std::max(0, within.x0); x < std::min(width, within.x1); ++x)
        if (lit(x, y)) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    return b;
  }
  int lit_count(const Box& box) const {
    int n = 0;
    for (int y = std::max(0, box.y0); y < std::min(height, box.y1); ++y)
      for (int x = std::max(0, box.x0); x < std::min(width, box.x1); ++x) n += lit(x, y);
    return n;
  }
};

using test_support::contrast;
using test_support::luminance;

// The game loaded at one window size: one process per resolution, since the screens are
// laid out for the window size once, when the assets load.
class GameScreens : public ::testing::TestWithParam<Resolution> {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test_support::link_data_folder();
    size = GetParam();
    gl = std::make_unique<test_support::GlTestContext>(size.width, size.height);
    ASSERT_TRUE(gl->ok()) << gl->error();
    screen_width = size.width;
    screen_height = size.height;
    screen_test::set_frame_rate(60.0);
    load_phase = 0;
    game_on_init();
    game_on_resize(size.width, size.height);
  }
  void TearDown() override { platform::set_test_millisecond_clock({}); }

  void load_everything() {
    load_phase = 2;
    game_on_init();
    ASSERT_EQ(load_phase, 3);
  }

  Picture read() {
    glFinish();
    return Picture{size.width, size.height, gl->read_rgb()};
  }
  // The castles as the battle shows them: the pixels that they change on the battlefield
  // (the parts inside the mounds they stand on are hidden there), black elsewhere.
  Picture visible_castles() {
    const Picture ground = drawn_alone(draw_battlefield);
    Picture both = drawn_alone([] {
      draw_battlefield();
      draw_castles();
    });
    for (std::size_t i = 0; i < both.rgb.size(); i += 3)
      if (std::equal(&both.rgb[i], &both.rgb[i] + 3, &ground.rgb[i])) both.rgb[i] = both.rgb[i + 1] = both.rgb[i + 2] = 0;
    return both;
  }
  Picture frames(int n) {
    for (int i = 0; i < n; ++i) render_frame();
    return read();
  }
  // What the drawing steps put on a black window, with the battle's camera and light.
  Picture drawn_alone(const std::function<void()>& steps) {
    test_support::begin_battle_frame();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    steps();
    return read();
  }

  // Writes the picture as <name>_<resolution>.png into build/preview/game_screens.
  void save(const Picture& picture, const std::string& name) {
    const fs::path folder = fs::path(DRAVIK_BINARY_DIR) / "preview" / "game_screens";
    fs::create_directories(folder);
    const std::string file = (folder / (name + "_" + name_of(size) + ".png")).string();
    EXPECT_TRUE(screen_test::write_png(file, size.width, size.height, picture.rgb)) << file;
  }

  // The battle of the level as the level select starts it, the briefing panel shown; every
  // button that research can add to the HUD is shown too.
  void start_battle(int level) {
    weather = Weather();
    rain_count = 0;
    info_boxes.boxes.clear();
    current_level = level;
    difficulty = DIFFICULTY_NORMAL;
    research_market = true;
    research_temple = true;
    start_level();
    screen_state = SCREEN_BATTLE;
  }
  void run_battle() {
    game_paused = false;
    briefing_visible = false;
  }

  // A busy moment of the battle: units of every kind, missiles, both castles burning,
  // raised walls, news lines of every colour, an info box and an event banner.
  void make_busy() {
    run_battle();
    player_side.castle_hp = player_side.castle_hp_max / 5;
    enemy_side.castle_hp = enemy_side.castle_hp_max / 5;
    player_side.wall_height = 2.0f;
    enemy_side.wall_height = 3.0f;
    for (int type : {UNIT_LIGHT, UNIT_HEAVY, UNIT_ARCHER, UNIT_CATAPULT, UNIT_MAGE, UNIT_TROLL}) player_army.add_unit(type);
    for (int type : {UNIT_SKELETON, UNIT_HEAVY_ENEMY, UNIT_ARCHER_ENEMY, UNIT_CATAPULT_ENEMY, UNIT_MAGE_ENEMY,
                     UNIT_DEVIL})
      enemy_army.add_unit(type);
    const GLuint fire = texture_store.gl_id(tex_fire_small);
    fireballs.launch(fire, Vector3(-3.9f, 1.5f, -1.0f), Vector3(0.05f, 0, 0), 0.5f, 0);
    arrows.spawn(texture_store.gl_id(tex_arrow), Vector3(-1.0f, 0.5f, -1.5f), 0, 40);
    catapult_stones.spawn(texture_store.gl_id(tex_catapult_stone), Vector3(1.0f, 1.0f, -1.5f), 1);
    add_news();
    info_boxes.push(5000, "Info : \n -------------- \n Použitím kláves F2, F3, F4 můžeš \n přepínat pohledy.");
    event_banner.start(texture_store.gl_id(tex_event_gold), 5000, "Zlato", EVENT_GOLD);
  }

  // Eight news lines, as many as the log shows, in the three colours of the game's news.
  void add_news() {
    message_log.clear();
    const char* const texts[] = {"Postavil jsi zlatý důl ", "Vyměnil jsi 500 kameni za 200 zlata ",
                                 "Mor - nemúžeš nakupovat jednotky ", "Ziskal jsi bonus + 1000 zlata"};
    for (int i = 0; i < MESSAGE_LOG_VISIBLE; ++i) {
      const Colour& c = NEWS_COLOURS[i % 3];
      message_log.add(texts[i % 4], c.r, c.g, c.b);
    }
  }
  struct Colour {
    float r, g, b;
  };
  static constexpr Colour NEWS_COLOURS[3] = {{1, 1, 1}, {0, 1, 0}, {1, 0, 0}};

  // The visible HUD buttons of the running level, in window pixels.
  std::vector<Box> hud_buttons() const {
    std::vector<Box> boxes;
    for (const GuiControl* c : hud_screen.controls)
      if (c->visible)
        boxes.push_back({static_cast<int>(c->x), static_cast<int>(c->y), static_cast<int>(c->x + c->width),
                         static_cast<int>(c->y + c->height)});
    return boxes;
  }

  Resolution size{};
  std::unique_ptr<test_support::GlTestContext> gl;
  test_support::TempDir dir;
};

constexpr GameScreens::Colour GameScreens::NEWS_COLOURS[3];

TEST_P(GameScreens, EveryScreenAsAPlayerSeesIt) {
  save(frames(1), "loading");
  load_everything();

  // The three logos, each at its brightest.
  screen_state = SCREEN_LOGOS;
  for (int logo = 0; logo < 3; ++logo) {
    Picture brightest;
    for (int i = 0; i < 400 && screen_state == SCREEN_LOGOS; ++i) {
      const float before = logo_step;
      const Picture frame = frames(1);
      if (before > 0 && logo_step < 0) {
        brightest = frame;
        break;
      }
    }
    ASSERT_FALSE(brightest.rgb.empty()) << "logo " << logo + 1;
    save(brightest, "logo" + std::to_string(logo + 1));
  }

  // The videos some seconds into their showing.
  std::uint32_t clock_ms = 100000;
  platform::set_test_millisecond_clock([&clock_ms] { return clock_ms; });
  struct Video {
    const char* name;
    ScreenState screen;
  };
  for (const Video& v : {Video{"intro", SCREEN_INTRO}, Video{"outro", SCREEN_OUTRO}}) {
    screen_state = v.screen;
    frames(1);
    clock_ms += 6000;
    const Picture frame = frames(2);  // the first shows the frame chosen before the clock moved
    EXPECT_EQ(screen_state, v.screen);
    EXPECT_GT(frame.lit_count({0, 0, size.width, size.height}), size.width * size.height / 4) << v.name;
    save(frame, v.name);
    clock_ms += 60000;
  }
  platform::set_test_millisecond_clock({});

  struct Menu {
    const char* name;
    ScreenState screen;
    int level, help_page, frames;
  };
  const Menu menus[] = {
      {"main_menu", SCREEN_MAIN_MENU, 0, 0, 60},       {"settings", SCREEN_SETTINGS, 0, 0, 2},
      {"level_select", SCREEN_LEVEL_SELECT, 1, 0, 20}, {"help1", SCREEN_HELP, 0, 0, 2},
      {"help2", SCREEN_HELP, 0, 1, 2},                 {"help3", SCREEN_HELP, 0, 2, 2},
      {"credits", SCREEN_CREDITS, 0, 0, 240},
  };
  for (const Menu& m : menus) {
    screen_state = m.screen;
    current_level = m.level;
    help_page = m.help_page;
    research_hint_pending = true;
    save(frames(m.frames), m.name);
  }

  screen_state = SCREEN_RESEARCH;
  player_side.research_points = 1234;
  research_tooltip = RESEARCH_DESCRIPTIONS[4];
  save(frames(2), "research");

  // Battles of three levels (the fifth with its survival clock), each with its briefing at
  // the start and, on the first, the same panel opened in the middle of the battle. The
  // clock stands, so the info box and the event banner stay up however long a frame takes.
  platform::set_test_millisecond_clock([&clock_ms] { return clock_ms; });
  for (int level : {0, 4, 11}) {
    const std::string name = "battle" + std::to_string(level + 1);
    start_battle(level);
    for (int type : {UNIT_LIGHT, UNIT_HEAVY}) player_army.add_unit(type);
    enemy_army.add_unit(UNIT_SKELETON);
    save(frames(3), name + "_briefing");
    make_busy();
    save(frames(60), name);
    if (level != 0) continue;
    game_paused = briefing_visible = true;
    save(frames(2), name + "_paused");
  }
  platform::set_test_millisecond_clock({});

  screen_state = SCREEN_STATISTICS;
  game_stats = GameStats{3000, 10, 20, 5, 30, 1, 3};
  player_graph.samples = {0, 100, 200, 300, 250};
  enemy_graph.samples = {0, 2000, 3000, 4000, 4000};
  current_level = 2;
  for (GameResult result : {RESULT_WON, RESULT_LOST}) {
    enter_blink_ms = 600;
    game_result = result;
    save(frames(1), result == RESULT_WON ? "statistics_victory" : "statistics_defeat");
  }
}

// The globe that the main menu turns covers no letter of the title in its background, and
// neither do the buttons or the web-address line.
TEST_P(GameScreens, TheMainMenuShowsTheWholeTitle) {
  load_everything();
  auto gold = [](const unsigned char* p) { return p[0] > 120 && p[0] > p[2] + 60; };
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  main_menu_screen.draw();
  const Picture background = read();
  screen_state = SCREEN_MAIN_MENU;
  const Picture menu = frames(30);
  int title = 0, covered = 0;
  for (int y = 0; y < size.height / 2; ++y)
    for (int x = 0; x < size.width; ++x) {
      if (!gold(background.at(x, y))) continue;
      ++title;
      covered += !std::equal(background.at(x, y), background.at(x, y) + 3, menu.at(x, y));
    }
  EXPECT_GT(title, 1000);
  EXPECT_EQ(covered, 0) << "of " << title << " title pixels";
}

// On every level the castles stay clear of the HUD's buttons (those that research adds
// included), of the opponent's panel and of the castle and wall texts; the panel stays
// inside the window.
TEST_P(GameScreens, TheCastlesLeaveTheHudAndItsPanelsClear) {
  load_everything();
  const Box window{0, 0, size.width, size.height};
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    start_battle(level);
    enemy_side.gold = enemy_side.stone = enemy_side.castle_hp = 999999;
    const Picture castles = visible_castles();
    const Box panel = drawn_alone(draw_opponent_panel).ink(window);
    const Box texts = drawn_alone(draw_wall_and_castle_texts).ink(window);
    ASSERT_FALSE(panel.empty());
    ASSERT_FALSE(texts.empty());
    EXPECT_LE(panel.x1, size.width - 8) << "the opponent's panel reaches the window's edge";
    std::vector<Box> clear = hud_buttons();
    clear.push_back(panel);
    clear.push_back(texts);
    for (const Box& box : clear)
      EXPECT_EQ(castles.lit_count(box.grown(2)), 0) << "castle pixels in " << box;
  }
}

// News lines stay readable where they cross the player's castle, and no HUD button hides
// them: the log is drawn over the battle scene and under the HUD.
TEST_P(GameScreens, NewsLinesStayReadableOverTheCastles) {
  load_everything();
  const int h = screen_width / 70;  // the size of the text font
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    start_battle(level);
    run_battle();
    add_news();
    const Picture castles = visible_castles();
    const std::vector<Box> buttons = hud_buttons();
    for (std::size_t i = 0; i < message_log.lines.size(); ++i) {
      const LogMessage& line = message_log.lines[i];
      const float y = message_log.line_y(i);
      text_font.print(line.position.x, y, "%s", line.text.c_str());
      const Box box{static_cast<int>(line.position.x), static_cast<int>(y), text_font.line_right[0] - static_cast<int>(line.position.x),
                    static_cast<int>(y) + h + h / 4};
      for (const Box& button : buttons) EXPECT_FALSE(button.overlaps(box)) << "a HUD button at " << button << " covers line " << i;
      double sum = 0;
      int n = 0;
      for (int py = box.y0; py < box.y1; ++py)
        for (int px = box.x0; px < box.x1; ++px)
          if (castles.lit(px, py)) sum += luminance(castles.at(px, py)), ++n;
      if (n == 0) continue;
      const double under = sum / n;
      const Colour& c = NEWS_COLOURS[i % 3];
      const unsigned char text[3] = {static_cast<unsigned char>(c.r * 255), static_cast<unsigned char>(c.g * 255),
                                     static_cast<unsigned char>(c.b * 255)};
      // Red, the darkest of the three, gets the lower bar.
      const double needed = c.g == 0 ? 2.0 : 3.0;
      EXPECT_GE(contrast(luminance(text), under), needed) << "line " << i << " \"" << line.text << "\" over luminance " << under;
    }
  }
}

// Where the statistics and research screens print, their pictures show a panel's inside:
// no text, no graph frame and no prompt lies on a panel's border or off the panels.
TEST_P(GameScreens, TextsLieInsideTheirPanels) {
  load_everything();
  // A pixel of a border (gold, or its dark edge) or of the background outside the panels.
  auto off_panel = [](const unsigned char* p) { return std::max({p[0], p[1], p[2]}) >= 30 && std::abs(p[0] - p[2]) >= 20; };
  auto check = [&](const char* name, const Picture& with_texts, const Picture& picture, int skip_row) {
    SCOPED_TRACE(name);
    int drawn = 0, off = 0;
    for (int y = 2; y < size.height - 2; ++y) {
      if (std::abs(y - skip_row) <= 2) continue;
      for (int x = 2; x < size.width - 2; ++x) {
        const unsigned char *a = with_texts.at(x, y), *b = picture.at(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 60) continue;  // not drawn over
        ++drawn;
        bool near_border = false;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) near_border = near_border || off_panel(picture.at(x + dx, y + dy));
        off += near_border;
      }
    }
    EXPECT_GT(drawn, 1000);
    EXPECT_EQ(off, 0) << "drawn pixels on or next to a border, or off the panels";
  };

  game_stats = GameStats{3000 * 60, 123, 456, 78, 910, -12, 345};
  player_graph.samples = {0, 100, 200, 300, 250};
  enemy_graph.samples = {0, 2000, 3000, 4000, 4000};
  current_level = 9;  // the largest bonus
  for (int outcome : {0, 1}) {
    enter_blink_ms = 600;  // the prompt shows
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    render_statistics(outcome);
    const Picture statistics = read();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Quad2D background(texture_store.gl_id(outcome == 0 ? tex_stats_victory : tex_stats_defeat), 0, 0,
                      static_cast<float>(size.width), static_cast<float>(size.height));
    glColor3f(1, 1, 1);
    background.draw();
    const int separator = hud_screen.scale_y(155) - 5;
    check(outcome == 0 ? "victory" : "defeat", statistics, read(), separator);
  }

  player_side.research_points = 99999;
  for (int item = 0; item < RESEARCH_ITEM_COUNT; ++item) {
    research_tooltip = RESEARCH_DESCRIPTIONS[item];
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    render_research_screen();
    const Picture research = read();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    research_screen.draw();
    check(("research item " + std::to_string(item)).c_str(), research, read(), -10);
  }
}

// A stone hits a castle of every size where its model stands, and flies on over it.
TEST_P(GameScreens, StonesHitTheCastlesWhereTheyStand) {
  load_everything();
  for (int level : {0, 3, 6, 9}) {
    SCOPED_TRACE("level " + std::to_string(level));
    start_battle(level);
    run_battle();
    const BoundingBox box = player_castle_model.bounding_box();
    const float top = box.max_y;
    ASSERT_GT(top, 2.5f);
    struct Shot {
      float x, y;
      int side;
      bool hits;
    };
    // Stone positions (their lower left corner; stones are 0.3 wide) at the castles, which
    // the game places at x -4.9 and 5.
    const Shot shots[] = {{-4.9f, 1.0f, 1, true}, {-4.6f, top - 0.5f, 1, true}, {-4.9f, top + 0.3f, 1, false},
                          {4.85f, 1.0f, 0, true},  {4.4f, top - 0.5f, 0, true},  {4.85f, top + 0.3f, 0, false}};
    for (const Shot& shot : shots) {
      SCOPED_TRACE("stone at " + std::to_string(shot.x) + ", " + std::to_string(shot.y));
      catapult_stones.reset();
      SideState& target = shot.side == 1 ? player_side : enemy_side;
      SideState& shooter = shot.side == 1 ? enemy_side : player_side;
      shooter.workshop_level = 1;
      const int hp = target.castle_hp;
      catapult_stones.spawn(0, Vector3(shot.x, shot.y, -1.5f), shot.side);
      drawn_alone(draw_castles);
      EXPECT_EQ(catapult_stones.stones.empty(), shot.hits) << "a stone that hits is gone";
      EXPECT_EQ(target.castle_hp, shot.hits ? hp - 100 : hp);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, GameScreens, ::testing::Values(Resolution{1024, 768}, Resolution{800, 600}),
                         [](const ::testing::TestParamInfo<Resolution>& info) { return "At" + name_of(info.param); });

}  // namespace
