// Battle frames drawn with the real assets at 1024 x 768: the game loads
// everything the way it does at start (both loading phases), starts a level
// and draws frames of the running battle. The checks find each piece of the
// scene where the battle places it by changing only that piece between two
// frames; the busy frames of levels 0, 4 and 11 are saved as PNG pictures in
// the test's folder (and copied to $DRAVIK_PNG_DIR when it is set).
#include <FreeImage.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/virtual_screen.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/battle_scene.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/level_start.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/random_events.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/weather.h"
#include "tests/support/battle_view.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;


// A rectangle of window pixels, top left origin.
struct Area {
  int x0, y0, x1, y1;  // x1, y1 excluded
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Where two frames differ.
struct Difference {
  int count = 0;
  int inside = 0;  // within the area asked about
  double mean_x = 0;
  double mean_y = 0;
};

Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, Area area)
{
  Difference d;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * WIDTH + x) * 3;
      if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
      ++d.count;
      d.mean_x += x;
      d.mean_y += y;
      if (area.contains(x, y)) ++d.inside;
    }
  if (d.count > 0) {
    d.mean_x /= d.count;
    d.mean_y /= d.count;
  }
  return d;
}

std::ostream& operator<<(std::ostream& out, const Difference& d)
{
  return out << d.count << " pixels differ, " << d.inside << " inside, centred at (" << d.mean_x << ", " << d.mean_y
             << ")";
}

void save_png(const std::vector<unsigned char>& rgb, const std::string& name)
{
  std::vector<unsigned char> bgr(rgb.size());
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    bgr[i] = rgb[i + 2];
    bgr[i + 1] = rgb[i + 1];
    bgr[i + 2] = rgb[i];
  }
  FIBITMAP* picture = FreeImage_ConvertFromRawBits(bgr.data(), WIDTH, HEIGHT, WIDTH * 3, 24, FI_RGBA_RED_MASK,
                                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
  ASSERT_NE(nullptr, picture);
  EXPECT_TRUE(FreeImage_Save(FIF_PNG, picture, name.c_str(), 0));
  FreeImage_Unload(picture);
  if (const char* folder = std::getenv("DRAVIK_PNG_DIR")) {
    fs::create_directories(folder);
    fs::copy_file(name, fs::path(folder) / name, fs::copy_options::overwrite_existing);
  }
}

// One window and one load of the assets for all the frames of this file.
class BattleRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!test_support::display_available()) return;
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder = new test_support::TempDir;
    test_support::link_data_folder();
    gl = new test_support::GlTestContext(WIDTH, HEIGHT);
    if (!gl->ok()) return;
    screen_width = WIDTH;
    screen_height = HEIGHT;
    game_on_init();  // the loading picture
    game_on_init();  // everything else
    game_on_resize(WIDTH, HEIGHT);
    loaded = load_phase == 3;
  }
  static void TearDownTestSuite() {
    delete gl;
    delete folder;
  }
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(gl && gl->ok()) << (gl ? gl->error() : "");
    ASSERT_TRUE(loaded);
    screen_state = SCREEN_BATTLE;
    difficulty = DIFFICULTY_NORMAL;
    player_army.clear();
    enemy_army.clear();
  }

  static test_support::TempDir* folder;
  static test_support::GlTestContext* gl;
  static bool loaded;

  // The level started and the briefing closed: the battle runs.
  static void start(int level) {
    weather = Weather();  // clear sky
    rain_count = 0;
    info_boxes.boxes.clear();
    current_level = level;
    start_level();
    game_paused = false;
    briefing_visible = false;
    frame_timer.fps = 60.0;
  }

  // The battle screen's frame around the scene: camera, light, the scene,
  // the message log and the HUD.
  std::vector<unsigned char> frame() {
    test_support::begin_battle_frame();
    render_battle();
    message_log.draw(&text_font);
    hud_screen.draw();
    glFinish();
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    return gl->read_rgb();
  }
  std::vector<unsigned char> frames(int n) {
    std::vector<unsigned char> last;
    for (int i = 0; i < n; ++i) last = frame();
    return last;
  }

  // The frame without one castle's model.
  std::vector<unsigned char> frame_without(Model& castle) {
    std::vector<MeshObject> objects;
    objects.swap(castle.objects);
    std::vector<unsigned char> picture = frame();
    objects.swap(castle.objects);
    return picture;
  }

  // The busiest battle of the level: both castles burning, walls, units of
  // every kind, missiles, a storm on the levels that have weather, news lines.
  void make_busy() {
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
    fireballs.launch(fire, Vector3(3.9f, 1.2f, -1.0f), Vector3(-0.05f, 0, 0), 0.5f, 1);
    arrows.spawn(texture_store.gl_id(tex_arrow), Vector3(-1.0f, 0.5f, -1.5f), 0, 40);
    catapult_stones.spawn(texture_store.gl_id(tex_catapult_stone), Vector3(1.0f, 1.0f, -1.5f), 1);
    weather.mode = WEATHER_STORM;
    weather.phase = PHASE_STEADY;
    weather.next_mode = WEATHER_STORM;
    rain_count = 250;
    message_log.add("+ 1000 zlata, + 1200 kamení", 0, 1, 0);
    message_log.add("Mor - nemúžeš nakupovat jednotky ", 1, 0, 0);
    info_boxes.push(5000, "Info : \n -------------- \n Použitím kláves F2, F3, F4 můžeš \n přepínat pohledy.");
  }
};

test_support::TempDir* BattleRenderTest::folder = nullptr;
test_support::GlTestContext* BattleRenderTest::gl = nullptr;
bool BattleRenderTest::loaded = false;

// Areas of the window where the battle places its texts (640 x 480 positions
// scaled by 1.6), a little larger than the texts themselves.
const Area PLAYER_CASTLE_TEXT{64, 618, 260, 645};  // "Hrad : %d" at (40, 390)
const Area OPPONENT_GOLD_LINE{888, 588, 1024, 610};  // "Peníze : %d" at (555, 370)
const Area GOLD_MINE_COUNTER{30, 84, 70, 106};       // under ID_BUT1, (23, 55)
// The clock stands in the camera's space at (-0.9, 0, 1): low in the middle.
const Area CLOCK{300, 480, 800, 768};

TEST_F(BattleRenderTest, Level0PlacesCastlesWallsAndTexts)
{
  start(0);
  const std::vector<unsigned char> calm = frames(3);

  // The player's castle on the left, the opponent's on the right.
  const Difference player_castle = compare(calm, frame_without(player_castle_model), Area{0, 0, WIDTH / 2, HEIGHT});
  std::cout << "player castle: " << player_castle << "\n";
  EXPECT_GT(player_castle.count, 2000);
  EXPECT_GT(player_castle.inside, player_castle.count * 99 / 100);
  EXPECT_LT(player_castle.mean_x, 300);
  const Difference enemy_castle = compare(calm, frame_without(enemy_castle_model), Area{WIDTH / 2, 0, WIDTH, HEIGHT});
  std::cout << "opponent castle: " << enemy_castle << "\n";
  EXPECT_GT(enemy_castle.count, 2000);
  EXPECT_GT(enemy_castle.inside, enemy_castle.count * 99 / 100);
  EXPECT_GT(enemy_castle.mean_x, WIDTH - 300);

  // The walls at x = -2 and x = 2 of the battlefield: left and right of the middle.
  player_side.wall_height = 3.0f;
  const Difference player_wall = compare(calm, frame(), Area{260, 300, 460, 720});
  std::cout << "player wall: " << player_wall << "\n";
  player_side.wall_height = 0.0f;
  EXPECT_GT(player_wall.inside, 2000);
  EXPECT_GT(player_wall.mean_x, 300);
  EXPECT_LT(player_wall.mean_x, WIDTH / 2);
  enemy_side.wall_height = 3.0f;
  const Difference enemy_wall = compare(calm, frame(), Area{564, 300, 764, 720});
  std::cout << "opponent wall: " << enemy_wall << "\n";
  enemy_side.wall_height = 0.0f;
  EXPECT_GT(enemy_wall.inside, 2000);
  EXPECT_GT(enemy_wall.mean_x, WIDTH / 2);
  EXPECT_LT(enemy_wall.mean_x, WIDTH - 300);

  // Each text where the battle prints it, and nowhere else.
  struct TextCase {
    const char* name;
    int* value;
    int changed;
    Area area;
  };
  const TextCase texts[] = {
      {"player castle", &player_side.castle_hp, 5432, PLAYER_CASTLE_TEXT},
      {"opponent gold", &enemy_side.gold, 98765, OPPONENT_GOLD_LINE},
      {"gold mines", &player_side.gold_mines, 7, GOLD_MINE_COUNTER},
  };
  for (const TextCase& t : texts) {
    SCOPED_TRACE(t.name);
    const int kept = *t.value;
    *t.value = t.changed;
    const Difference d = compare(calm, frame(), t.area);
    *t.value = kept;
    std::cout << t.name << ": " << d << "\n";
    EXPECT_GT(d.inside, 20);
    EXPECT_EQ(d.count, d.inside);
  }

  // The counters are blue.
  int blue = 0;
  for (int y = GOLD_MINE_COUNTER.y0; y < GOLD_MINE_COUNTER.y1; ++y)
    for (int x = GOLD_MINE_COUNTER.x0; x < GOLD_MINE_COUNTER.x1; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * WIDTH + x) * 3;
      if (calm[i + 2] > 180 && calm[i] < 80 && calm[i + 1] < 80) ++blue;
    }
  EXPECT_GT(blue, 10);

  // No clock on this level.
  survival_clock = 59;
  EXPECT_EQ(0, compare(calm, frame(), CLOCK).count);

  make_busy();
  save_png(frames(30), "battle_level0.png");
}

TEST_F(BattleRenderTest, Level4ShowsTheSurvivalClock)
{
  start(4);
  ASSERT_EQ(300, survival_clock);
  frames(120);  // the clock's characters have flown in
  const std::vector<unsigned char> five_minutes = frame();
  const Difference unchanged = compare(five_minutes, frames(2), CLOCK);  // what moves on its own
  survival_clock = 9;
  const Difference d = compare(five_minutes, frames(2), CLOCK);
  std::cout << "clock 5:00 against 5:00: " << unchanged << "\nclock 5:00 against 0:09: " << d << "\n";
  EXPECT_GT(d.inside, unchanged.inside + 100);
  survival_clock = 300;

  make_busy();
  save_png(frames(30), "battle_level4.png");
}

TEST_F(BattleRenderTest, Level11CastlesAndTheBusyFrame)
{
  start(11);
  frames(3);
  // The lava plane of this level moves on its own: each castle is measured
  // against two frames with both castles, as far apart as the frames compared.
  const Area left{0, 0, WIDTH / 2, HEIGHT};
  const Area right{WIDTH / 2, 0, WIDTH, HEIGHT};
  std::vector<unsigned char> before = frame();
  const Difference player_castle = compare(before, frame_without(player_castle_model), left);
  const Difference player_moving = compare(before, frame(), left);
  before = frame();
  const Difference enemy_castle = compare(before, frame_without(enemy_castle_model), right);
  const Difference enemy_moving = compare(before, frame(), right);
  std::cout << "player castle: " << player_castle << "\n  moving alone: " << player_moving
            << "\nopponent castle: " << enemy_castle << "\n  moving alone: " << enemy_moving << "\n";
  EXPECT_GT(player_castle.inside, player_moving.inside + 2000);
  EXPECT_LT(player_castle.count - player_castle.inside, player_moving.count - player_moving.inside + 200);
  EXPECT_GT(enemy_castle.inside, enemy_moving.inside + 2000);
  EXPECT_LT(enemy_castle.count - enemy_castle.inside, enemy_moving.count - enemy_moving.inside + 200);

  make_busy();
  save_png(frames(30), "battle_level11.png");
}

}  // namespace
