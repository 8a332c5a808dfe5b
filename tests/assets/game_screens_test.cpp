// Every screen of the game drawn from the generated Data folder by the game's own code, at
// 1024 x 768 and at 800 x 600, as a player sees it: the assets loaded in both phases, then
// render_frame on each screen. Each frame is saved as a PNG picture in
// build/preview/game_screens for looking at. The checks find what the player would see go
// wrong: a screen showing another screen's pictures, texts or state (a defeat for a victory,
// one help page for another, an item bought that is for sale), castles under the HUD or its
// panels, news lines that cannot be read over the scene, texts printed on the borders of the
// panels drawn for them, castles that stones fly through.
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
#include <sstream>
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
#include "tests/assets/luminance.h"
#include "tests/game/hud_text_rules.h"
#include "tests/game/screen_test_support.h"
#include "tests/support/battle_view.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/loaded_game.h"
#include "tests/support/menu_screen_state.h"
#include "tests/support/print_recorder.h"
#include "tests/support/screen_probe.h"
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

using screen_probe::Bitmap;
using screen_probe::brightness;
using screen_probe::control_rects;
using screen_probe::count;
using screen_probe::difference;
using screen_probe::expect_shows;
using screen_probe::find_control;
using screen_probe::ink;
using screen_probe::Rect;
using screen_probe::scaled;
using screen_probe::ScriptControl;
using screen_probe::Shade;
using screen_probe::white;
using test_support::contrast;
using test_support::luminance;
using Controls = std::vector<ScriptControl>;

// A disabled control is drawn at this share of its picture's colours.
constexpr float DISABLED_TINT = 0.4f;

// The game loaded at one window size, afresh in every case: the screens are laid out for
// the window size when the assets load.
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
    test_support::forget_loaded_game();
    test_support::MENU_SCREENS_AT_START.restore();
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
      if (std::equal(&both.rgb[i], &both.rgb[i] + 3, &ground.rgb[i]))
        both.rgb[i] = both.rgb[i + 1] = both.rgb[i + 2] = 0;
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
    for (int type : {UNIT_LIGHT, UNIT_HEAVY, UNIT_ARCHER, UNIT_CATAPULT, UNIT_MAGE, UNIT_TROLL})
      player_army.add_unit(type);
    for (int type :
         {UNIT_SKELETON, UNIT_HEAVY_ENEMY, UNIT_ARCHER_ENEMY, UNIT_CATAPULT_ENEMY, UNIT_MAGE_ENEMY, UNIT_DEVIL})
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

  // What the screen checks measure against: the window, the screen scripts laid out for it,
  // the pictures of the Data folder.
  Rect whole() const { return {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)}; }
  Controls script(const char* name) const {
    return screen_probe::read_script(std::string("Data/Menu/") + name, size.width, size.height);
  }
  // A script's full-screen picture.
  static Bitmap background(const Controls& controls) {
    for (const ScriptControl& c : controls)
      if (c.type == "IMAGE" && !c.pictures.empty()) return Bitmap::load(c.pictures[0]);
    ADD_FAILURE() << "no picture";
    return Bitmap::filled("no picture", 255, 0, 255);
  }
  // The share of the box's pixels that differ clearly from the picture stretched over the window.
  double share_differing(const Picture& frame, const Rect& box, const Bitmap& picture) const {
    int differing = 0, all = 0;
    screen_probe::for_each_point(frame, box, {}, 1, [&](int x, int y) {
      differing += screen_probe::distance(screen_probe::pixel(frame, x, y), picture.over(whole(), x, y)) > 60;
      ++all;
    });
    return all ? static_cast<double>(differing) / all : 0.0;
  }
  // Every button, box and slider of the script shows its first picture at its place.
  void expect_controls_shown(const Picture& frame, const Controls& controls) {
    for (const ScriptControl& c : controls) {
      if (c.type == "IMAGE" || c.pictures.empty()) continue;
      EXPECT_LT(screen_probe::difference(frame, c.rect.inset(2), c.rect, Bitmap::load(c.pictures[0])), 8.0)
          << c.name << " is not at " << c.rect;
    }
  }
  // The text alone, white on black, where the briefing panel prints it.
  Picture briefing_text_alone(const std::string& text) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
    const Rect at = scaled(170, 100, 0, 0, size.width, size.height);
    text_font.print(static_cast<float>(static_cast<int>(at.x)), static_cast<float>(static_cast<int>(at.y)), "%s",
                    text.c_str());
    return read();
  }
  // The briefing panel over the battle: its buttons at their places and the level's own text,
  // not the next level's: the frame is lighter where only the own text has ink than where
  // only the other's has.
  void expect_briefing(const Picture& frame, const Controls& briefing, int level) {
    expect_controls_shown(frame, briefing);
    const std::vector<std::string> texts = screen_probe::mission_texts();
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(LEVEL_COUNT));
    const Picture own = briefing_text_alone(texts[level]);
    const Picture other = briefing_text_alone(texts[(level + 1) % LEVEL_COUNT]);
    double own_sum = 0, other_sum = 0;
    int own_ink = 0, other_ink = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        const bool in_own = brightness(screen_probe::pixel(own, x, y)) > 450;
        const bool in_other = brightness(screen_probe::pixel(other, x, y)) > 450;
        if (in_own == in_other) continue;
        (in_own ? own_sum : other_sum) += brightness(screen_probe::pixel(frame, x, y));
        ++(in_own ? own_ink : other_ink);
      }
    ASSERT_GT(own_ink, 200);
    ASSERT_GT(other_ink, 200);
    EXPECT_GT(own_sum / own_ink, other_sum / other_ink + 150) << "the text of mission " << level + 1;
  }
  // The frames, each of which prints the level's own mission text, whole, where the panel holds it.
  Picture frames_printing_briefing(int n, int level) {
    test_support::PrintRecorder recorder;
    const Picture last = frames(n);
    const Rect at = scaled(170, 100, 0, 0, size.width, size.height);
    const std::vector<RecordedPrint> printed = recorder.at(at.x, at.y);
    EXPECT_EQ(static_cast<std::size_t>(n), printed.size()) << recorder.listing();
    const std::string own = screen_probe::mission_texts().at(level);
    for (const RecordedPrint& p : printed)
      EXPECT_EQ(test_support::utf8(own), test_support::utf8(p.text)) << "the text of mission " << level + 1;
    return last;
  }

  Resolution size{};
  std::unique_ptr<test_support::GlTestContext> gl;
  test_support::TempDir dir;
};

constexpr GameScreens::Colour GameScreens::NEWS_COLOURS[3];

TEST_P(GameScreens, EveryScreenAsAPlayerSeesIt) {
  const Rect window = whole();
  const Bitmap black = Bitmap::filled("nothing drawn", 0, 0, 0);
  {
    SCOPED_TRACE("loading");
    const Picture loading = frames(1);
    save(loading, "loading");
    expect_shows(loading, window, window, Bitmap::load("Data/Gfx/load.bmp"), {&black});
  }
  load_everything();

  // The three logos, each at its brightest, in their order.
  const Rect logo_place = scaled(120, 180, 400, 120, size.width, size.height);
  const Bitmap logos[3] = {Bitmap::load("Data/Gfx/Log/Logo_Pelmont05.bmp"),
                           Bitmap::load("Data/Gfx/www.pelmont.example.bmp"),
                           Bitmap::load("Data/Gfx/Log/Nap_Kastrun01.bmp")};
  screen_state = SCREEN_LOGOS;
  for (int logo = 0; logo < 3; ++logo) {
    SCOPED_TRACE("logo " + std::to_string(logo + 1));
    Picture brightest;
    for (int i = 0; i < 400 && screen_state == SCREEN_LOGOS; ++i) {
      const float before = logo_step;
      const Picture frame = frames(1);
      if (before > 0 && logo_step < 0) {
        brightest = frame;
        break;
      }
    }
    ASSERT_FALSE(brightest.rgb.empty());
    save(brightest, "logo" + std::to_string(logo + 1));
    expect_shows(brightest, logo_place, logo_place, logos[logo],
                 {&logos[(logo + 1) % 3], &logos[(logo + 2) % 3], &black});
  }

  // The videos some seconds into their showing: the intro (whose picture lies farther away,
  // inside a black border) at its two castles, the right one with red roofs; the outro, over
  // the whole window, at its credits under the free land's blue flags.
  std::uint32_t clock_ms = 100000;
  platform::set_test_millisecond_clock([&clock_ms] { return clock_ms; });
  struct Video {
    const char* name;
    ScreenState screen;
    bool framed;
  };
  const auto red = [](const Shade& c) { return c[0] > 140 && c[1] < 90 && c[2] < 90; };
  const auto lit = [](const Shade& c) { return brightness(c) > 0; };
  const auto any = [](const Shade&) { return true; };
  const Rect bottom_band{0, size.height * 0.97f, static_cast<float>(size.width), size.height * 0.03f};
  const Rect right_band{size.width * 0.97f, 0, size.width * 0.03f, static_cast<float>(size.height)};
  for (const Video& v : {Video{"intro", SCREEN_INTRO, true}, Video{"outro", SCREEN_OUTRO, false}}) {
    SCOPED_TRACE(v.name);
    screen_state = v.screen;
    frames(1);
    clock_ms += 6000;
    const Picture frame = frames(2);  // the first shows the frame chosen before the clock moved
    EXPECT_EQ(screen_state, v.screen);
    save(frame, v.name);
    const int band_pixels = count(frame, bottom_band, lit) + count(frame, right_band, lit);
    const int band_size = count(frame, bottom_band, any) + count(frame, right_band, any);
    if (v.framed)
      EXPECT_EQ(band_pixels, 0) << "the video reaches the window's edges";
    else
      EXPECT_GT(band_pixels, band_size * 9 / 10) << "the video leaves a border";
    const int roofs = count(frame, {size.width / 2.0f, 0, size.width / 2.0f, static_cast<float>(size.height)}, red);
    if (v.framed)
      EXPECT_GT(roofs, size.width * size.height / 2000) << "no red roofs on the right castle";
    else
      EXPECT_EQ(roofs, 0) << "red in the free land";
    clock_ms += 60000;
  }
  platform::set_test_millisecond_clock({});

  // The menus, each told from the screens a slip would show in its place by its background
  // picture, where the controls leave it free, and by what it draws over it.
  const Controls main_menu = script("menu.men"), settings = script("menu_nast.men"), levels = script("menu_vyber.men"),
                 research = script("menu_vyz.men"), help = script("menu_nap.men");
  const Bitmap main_menu_picture = background(main_menu), settings_picture = background(settings),
               levels_picture = background(levels), research_picture = background(research);
  const Bitmap pages[3] = {Bitmap::load("Data/Gfx/Nap/strana1.bmp"), Bitmap::load("Data/Gfx/Nap/strana2.bmp"),
                           Bitmap::load("Data/Gfx/Nap/strana3.bmp")};
  const Bitmap credits = Bitmap::load("Data/Gfx/credits.bmp").keyed(0, 255, 0);
  const Bitmap swords = Bitmap::load("Data/Gfx/Kastrun_Mece01.bmp");
  struct Menu {
    const char* name;
    ScreenState screen;
    int level, help_page, frames;
  };
  // clang-format off
  const Menu menus[] = {
      {"main_menu", SCREEN_MAIN_MENU, 0, 0, 60},       {"settings", SCREEN_SETTINGS, 0, 0, 2},
      {"level_select", SCREEN_LEVEL_SELECT, 1, 0, 20}, {"help1", SCREEN_HELP, 0, 0, 2},
      {"help2", SCREEN_HELP, 0, 1, 2},                 {"help3", SCREEN_HELP, 0, 2, 2},
      {"credits", SCREEN_CREDITS, 0, 0, 240},
  };
  // clang-format on
  const int h = size.width / 70;  // the size of the text font
  for (const Menu& m : menus) {
    SCOPED_TRACE(m.name);
    screen_state = m.screen;
    current_level = m.level;
    help_page = m.help_page;
    research_hint_pending = true;
    test_support::PrintRecorder recorder;
    const Picture frame = frames(m.frames);
    save(frame, m.name);
    switch (m.screen) {
      case SCREEN_MAIN_MENU: {
        // The globe turns over the middle of the window.
        const Rect globe{size.width / 2.0f - size.height * 0.3f, size.height * 0.2f, size.height * 0.6f,
                         size.height * 0.6f};
        std::vector<Rect> free = control_rects(main_menu);
        free.push_back(globe);
        expect_shows(frame, window, window, main_menu_picture, {&settings_picture, &levels_picture}, free);
        const Rect middle = globe.inset(size.height * 0.15f);
        EXPECT_GT(share_differing(frame, middle, main_menu_picture), 0.9) << "no globe over the middle";
        break;
      }
      case SCREEN_SETTINGS:
        expect_shows(frame, window, window, settings_picture, {&main_menu_picture, &levels_picture},
                     control_rects(settings));
        break;
      case SCREEN_LEVEL_SELECT: {
        // The swords over the current mission's button, the pointer to the research beside
        // its button; the first mission alone is open.
        const ScriptControl& pointer_button = find_control(levels, "ID_BUT_VYZ");
        const Rect hint{pointer_button.rect.x + pointer_button.rect.w + 45,
                        pointer_button.rect.y + pointer_button.rect.h / 2 - h / 2, size.width * 0.45f,
                        static_cast<float>(h)};
        std::vector<Rect> free = control_rects(levels);
        free.push_back(pointer_button.rect.inset(-100));
        free.push_back(hint);
        expect_shows(frame, window, window, levels_picture, {&main_menu_picture, &research_picture}, free);
        // The square of the swords as the last frame drew it, centred on a button.
        const float side = highlight_size;
        const auto square_on = [&](const Rect& r) {
          return Rect{r.x + r.w / 2 - side / 2, r.y + r.h / 2 - side / 2, side, side};
        };
        for (int n = 1; n <= LEVEL_COUNT; ++n) {
          SCOPED_TRACE("mission button " + std::to_string(n));
          const ScriptControl& button = find_control(levels, "ID_BUTTON" + std::to_string(n));
          const Bitmap picture = Bitmap::load(button.pictures.at(0));
          const double open = difference(frame, button.rect, button.rect, picture, 1.0f);
          const double locked = difference(frame, button.rect, button.rect, picture, DISABLED_TINT);
          EXPECT_EQ(open < locked, n == 1) << "open " << open << ", locked " << locked;
          // Where the blades and hilts would lie over it, the button shows its own look or
          // the swords over it.
          const Rect square = square_on(button.rect);
          const float tint = open < locked ? 1.0f : DISABLED_TINT;
          long off = 0, points = 0;
          screen_probe::for_each_point(frame, square, {}, 1, [&](int x, int y) {
            if (brightness(swords.over(square, x, y)) < 150) return;
            off += screen_probe::distance(screen_probe::pixel(frame, x, y), picture.over(button.rect, x, y, tint));
            ++points;
          });
          ASSERT_GT(points, 100);
          const double swords_shown = off / (3.0 * points);
          if (n == m.level + 1)
            EXPECT_GT(swords_shown, 30.0) << "no swords over the current mission";
          else
            EXPECT_LT(swords_shown, 12.0) << "swords over another mission";
        }
        EXPECT_GT(ink(frame, hint, window, levels_picture), 5 * h) << "the pointer to the research";
        // What the pointer says, in every frame, and nothing else printed.
        const test_support::ExpectedPrint pointer = {" <<< Ve výzkumu můžete zkoumat nové technologie! !!! ",
                                                     pointer_button.rect.x + pointer_button.rect.w + 20,
                                                     pointer_button.rect.y + pointer_button.rect.h / 2 - h / 2,
                                                     {}};
        EXPECT_TRUE(test_support::prints_are(
            recorder.prints(), std::vector<test_support::ExpectedPrint>(static_cast<std::size_t>(m.frames), pointer)));
        break;
      }
      case SCREEN_HELP: {
        std::vector<const Bitmap*> others = {&credits};
        for (int page = 0; page < 3; ++page)
          if (page != m.help_page) others.push_back(&pages[page]);
        expect_shows(frame, window, window, pages[m.help_page], others, control_rects(help));
        expect_controls_shown(frame, help);
        break;
      }
      case SCREEN_CREDITS: {
        // The picture in the middle third, a fire burning in the lower half on either side.
        const Rect middle{static_cast<float>(size.width / 3), 0, static_cast<float>(size.width / 3),
                          static_cast<float>(size.height)};
        expect_shows(frame, middle, middle, credits, {&pages[0], &black});
        const auto fire = [](const Shade& c) { return c[0] > 150 && c[1] > 150 && c[2] < c[0] / 2; };
        for (float third : {0.0f, 2.0f}) {
          const Rect side{third * size.width / 3, size.height / 2.0f, size.width / 3.0f, size.height / 2.0f};
          EXPECT_GT(count(frame, side, fire), size.width * size.height / 400) << "no fire in " << side;
        }
        break;
      }
      default: break;
    }
  }

  // Research: two items bought as the player buys them (their buttons dimmed, the others
  // still for sale), the points and the hovered item's description printed on their panels.
  // Then the items are for sale again; their effects stay, harmless to the battles below.
  {
    SCOPED_TRACE("research");
    screen_state = SCREEN_RESEARCH;
    bool available_before[RESEARCH_ITEM_COUNT];
    std::copy(std::begin(research_available), std::end(research_available), available_before);
    const int bought[] = {RESEARCH_FIRE_SHOTS, RESEARCH_GOLD_MINING};
    player_side.research_points = 1234 + 300 + 200;  // the two items' prices
    for (int item : bought) ASSERT_TRUE(research_purchase(item)) << "item " << item;
    ASSERT_EQ(player_side.research_points, 1234);
    // The cursor over the fifth item's button.
    const Rect armour = find_control(research, "ID_BUTTON5").rect;
    handle_cursor(0, static_cast<int>(armour.x + armour.w / 2), static_cast<int>(armour.y + armour.h / 2));
    test_support::PrintRecorder recorder;
    const Picture frame = frames(2);
    save(frame, "research");
    const Rect points = scaled(20, 300, 150, 15, size.width, size.height);
    const Rect description = scaled(177, 311, 250, 45, size.width, size.height);
    const test_support::ExpectedPrint texts[] = {
        {hud_text_rules::TEXTS[hud_text_rules::RESEARCH + 4], description.x, description.y, {}},
        {"Výzkumných bodů : 1234", points.x, points.y, {}}};
    EXPECT_TRUE(test_support::prints_are(recorder.prints(), {texts[0], texts[1], texts[0], texts[1]}));
    std::vector<Rect> free = control_rects(research);
    free.push_back(points);
    free.push_back(description);
    expect_shows(frame, window, window, research_picture, {&levels_picture, &settings_picture}, free);
    for (int item = 0; item < RESEARCH_ITEM_COUNT; ++item) {
      SCOPED_TRACE("item " + std::to_string(item));
      const ScriptControl& button = find_control(research, "ID_BUTTON" + std::to_string(item + 1));
      const Bitmap picture = Bitmap::load(button.pictures.at(0));
      const double for_sale = difference(frame, button.rect, button.rect, picture, 1.0f);
      const double sold = difference(frame, button.rect, button.rect, picture, DISABLED_TINT);
      const bool is_bought = std::find(std::begin(bought), std::end(bought), item) != std::end(bought);
      EXPECT_EQ(sold < for_sale, is_bought) << "for sale " << for_sale << ", bought " << sold;
      EXPECT_LT(std::min(for_sale, sold), 10.0);
    }
    EXPECT_GT(count(frame, points, white), 5 * h) << "the research points";
    EXPECT_GT(count(frame, description, white), 20 * h) << "the description";
    std::copy(std::begin(available_before), std::end(available_before), research_available);
    enable_numbered_buttons(research_screen, research_available);
  }

  // Battles of three levels (the fifth with its survival clock), each with its briefing at
  // the start and, on the first, the same panel opened in the middle of the battle. The
  // clock stands, so the info box and the event banner stay up however long a frame takes.
  const Controls briefing = script("menu_uvod.men"), hud = script("menu_hra.men");
  const Controls panel_button = {find_control(hud, "ID_BUT_LISTA")};
  platform::set_test_millisecond_clock([&clock_ms] { return clock_ms; });
  for (int level : {0, 4, 11}) {
    const std::string name = "battle" + std::to_string(level + 1);
    SCOPED_TRACE(name);
    start_battle(level);
    for (int type : {UNIT_LIGHT, UNIT_HEAVY}) player_army.add_unit(type);
    enemy_army.add_unit(UNIT_SKELETON);
    const Picture at_start = frames_printing_briefing(3, level);
    save(at_start, name + "_briefing");
    expect_controls_shown(at_start, panel_button);
    expect_briefing(at_start, briefing, level);
    make_busy();
    const Picture running = frames(60);
    save(running, name);
    expect_controls_shown(running, panel_button);
    for (const ScriptControl& button : briefing) {
      EXPECT_GT(difference(running, button.rect, button.rect, Bitmap::load(button.pictures.at(0))), 20.0)
          << "the briefing's " << button.name << " over the running battle";
    }
    if (level != 0) continue;
    game_paused = briefing_visible = true;
    const Picture paused = frames_printing_briefing(2, level);
    save(paused, name + "_paused");
    expect_briefing(paused, briefing, level);
  }
  platform::set_test_millisecond_clock({});

  // The statistics of a victory and of a defeat: each on its own background, the bonus line
  // under the score on the victory alone, the figures and the prompt on both.
  screen_state = SCREEN_STATISTICS;
  game_stats = GameStats{3000, 10, 20, 5, 30, 1, 3};
  player_graph.samples = {0, 100, 200, 300, 250};
  enemy_graph.samples = {0, 2000, 3000, 4000, 4000};
  current_level = 2;
  const Bitmap victory = Bitmap::load("Data/Gfx/Background/TPBvytezstvy.bmp"),
               defeat = Bitmap::load("Data/Gfx/Background/TPBprohra.bmp");
  const auto row = [&](int y) { return scaled(20, static_cast<float>(y), 300, 15, size.width, size.height); };
  const Rect figures = scaled(20, 50, 300, 150, size.width, size.height), score = row(155), bonus = row(180),
             prompt = scaled(200, 440, 260, 15, size.width, size.height),
             graph = scaled(30, 200, 580, 240, size.width, size.height);
  for (GameResult result : {RESULT_WON, RESULT_LOST}) {
    const bool won = result == RESULT_WON;
    SCOPED_TRACE(won ? "victory" : "defeat");
    enter_blink_ms = 600;
    game_result = result;
    const Picture frame = frames(1);
    save(frame, won ? "statistics_victory" : "statistics_defeat");
    expect_shows(frame, window, window, won ? victory : defeat, {won ? &defeat : &victory},
                 {figures, bonus, prompt, graph});
    EXPECT_GT(count(frame, score, white), 5 * h) << "the score";
    EXPECT_GT(count(frame, prompt, white), 10 * h) << "the prompt";
    if (won)
      EXPECT_GT(count(frame, bonus, white), 10 * h) << "no bonus line";
    else
      EXPECT_EQ(count(frame, bonus, white), 0) << "a bonus line";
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
      // The title's letters, above the globe and right of the buttons, whose gold looks alike.
      title += x >= size.width / 4 && x < size.width * 3 / 4 && y < size.height / 5;
      covered += !std::equal(background.at(x, y), background.at(x, y) + 3, menu.at(x, y));
    }
  EXPECT_GT(title, 1000) << "no title in the background";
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
    ASSERT_GT(castles.lit_count(window), size.width * size.height / 50) << "no castles drawn";
    const Box panel = drawn_alone(draw_opponent_panel).ink(window);
    const Box texts = drawn_alone(draw_wall_and_castle_texts).ink(window);
    ASSERT_FALSE(panel.empty());
    ASSERT_FALSE(texts.empty());
    EXPECT_LE(panel.x1, size.width - 8) << "the opponent's panel reaches the window's edge";
    std::vector<Box> clear = hud_buttons();
    ASSERT_GE(clear.size(), 5u) << "the HUD shows hardly a button";
    clear.push_back(panel);
    clear.push_back(texts);
    for (const Box& box : clear) EXPECT_EQ(castles.lit_count(box.grown(2)), 0) << "castle pixels in " << box;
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
    ASSERT_EQ(message_log.lines.size(), static_cast<std::size_t>(MESSAGE_LOG_VISIBLE));
    int crossing = 0;  // lines over castle pixels, whose contrast is measured
    for (std::size_t i = 0; i < message_log.lines.size(); ++i) {
      const LogMessage& line = message_log.lines[i];
      const float y = message_log.line_y(i);
      text_font.print(line.position.x, y, "%s", line.text.c_str());
      const Box box{static_cast<int>(line.position.x), static_cast<int>(y),
                    text_font.line_right[0] - static_cast<int>(line.position.x), static_cast<int>(y) + h + h / 4};
      for (const Box& button : buttons)
        EXPECT_FALSE(button.overlaps(box)) << "a HUD button at " << button << " covers line " << i;
      double sum = 0;
      int n = 0;
      for (int py = box.y0; py < box.y1; ++py)
        for (int px = box.x0; px < box.x1; ++px)
          if (castles.lit(px, py)) sum += luminance(castles.at(px, py)), ++n;
      if (n == 0) continue;
      ++crossing;
      const double under = sum / n;
      const Colour& c = NEWS_COLOURS[i % 3];
      const unsigned char text[3] = {static_cast<unsigned char>(c.r * 255), static_cast<unsigned char>(c.g * 255),
                                     static_cast<unsigned char>(c.b * 255)};
      // Red, the darkest of the three, gets the lower bar.
      const double needed = c.g == 0 ? 2.0 : 3.0;
      EXPECT_GE(contrast(luminance(text), under), needed)
          << "line " << i << " \"" << line.text << "\" over luminance " << under;
    }
    EXPECT_GT(crossing, 0) << "no line crosses a castle";
  }
}

// Where the statistics and research screens print, their pictures show a panel's inside:
// no text, no graph frame and no prompt lies on a panel's border or off the panels.
TEST_P(GameScreens, TextsLieInsideTheirPanels) {
  load_everything();
  // A pixel of a border (gold, or its dark edge) or of the background outside the panels.
  auto off_panel = [](const unsigned char* p) {
    return std::max({p[0], p[1], p[2]}) >= 30 && std::abs(p[0] - p[2]) >= 20;
  };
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
                          {4.85f, 1.0f, 0, true}, {4.4f, top - 0.5f, 0, true},  {4.85f, top + 0.3f, 0, false}};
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
