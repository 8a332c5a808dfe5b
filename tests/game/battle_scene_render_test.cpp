// Battle frames drawn with the real assets at 1024 x 768: the game loads
// everything the way it does at start (both loading phases), starts a level
// and draws the game's own frames of the running battle (render_frame: the
// battle scene, the news, the HUD with its counters) at a steady 60 frames
// per second of simulated time, with the 200 ms tick between them. The checks
// find each piece of the scene where the battle places it by changing only
// that piece between two frames. The busy frames of levels 0, 4 and 11 (both
// armies marching into contact, arrows, stones, fireballs, burning castles, a
// storm with lightning on the levels that have weather, news and a help box)
// are saved as PNG pictures in the test's folder and copied to
// $DRAVIK_PNG_DIR (by default /tmp/battle_png).
#include <FreeImage.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/virtual_screen.h"
#include "engine/platform/clock.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/battle_scene.h"
#include "game/frame.h"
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
#include "tests/support/game_data.h"
#include "tests/support/loaded_game.h"
#include "tests/support/print_recorder.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int FPS = 60;
constexpr int FRAMES_PER_TICK = FPS / 5;  // the 200 ms tick

// Simulated time: the high-resolution counter counts frames, the millisecond
// clock follows them, so the frame rate is steady whatever the drawing costs.
std::int64_t frame_count = 0;

void install_frame_clocks() {
  platform::set_test_performance_counter([] { return frame_count; }, FPS);
  platform::set_test_millisecond_clock([] { return static_cast<std::uint32_t>(1000000 + frame_count * 1000 / FPS); });
}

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

Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, Area area) {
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

std::ostream& operator<<(std::ostream& out, const Difference& d) {
  return out << d.count << " pixels differ, " << d.inside << " inside, centred at (" << d.mean_x << ", " << d.mean_y
             << ")";
}

void save_png(const std::vector<unsigned char>& rgb, const std::string& name) {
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
  const char* folder = std::getenv("DRAVIK_PNG_DIR");
  const fs::path copy_dir = folder && *folder ? folder : "/tmp/battle_png";
  std::error_code error;
  fs::create_directories(copy_dir, error);
  fs::copy_file(name, copy_dir / name, fs::copy_options::overwrite_existing, error);
}

// One window and one load of the assets for all the frames of this file.
class BattleRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The progress as the game ships it: nothing researched, so no acid smoke
    // or other effect of a bought item moves on its own in the frames compared.
    if (test_support::display_available())
      game = new test_support::LoadedGame(WIDTH, HEIGHT, [] {
        test_support::install_shipped_progress();
        install_frame_clocks();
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
    player_army.clear();
    enemy_army.clear();
  }

  static test_support::LoadedGame* game;
  bool ticking = false;
  int arrows_shot[2] = {0, 0};  // an arrow of the side was seen in flight

  // The level started and the briefing closed: the battle runs.
  static void start(int level) {
    weather = Weather();  // clear sky
    rain_count = 0;
    fog_wanted = 0;
    fog_density = 0.0f;
    bolt_active = 0;
    lightning_flash = 0;
    info_boxes.boxes.clear();
    current_level = level;
    start_level();
    game_paused = false;
    briefing_visible = false;
    // The frame timer averages its last frames: fill them with the steady rate.
    for (int i = 0; i < 20; ++i) {
      ++frame_count;
      frame_timer.update();
    }
  }

  // One frame of the game, 1/60 s after the previous one; the tick comes
  // every twelfth frame while ticks run.
  std::vector<unsigned char> frame() {
    ++frame_count;
    render_frame();
    if (ticking && frame_count % FRAMES_PER_TICK == 0) game_on_timer();
    glFinish();
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    return game->gl->read_rgb();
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
  // every kind on both sides (the soldiers between the walls, the ranged
  // units behind their own walls), missiles, a storm with its fog on the
  // levels that have weather, news lines and a help box. The battle then
  // runs with its ticks until the soldiers fight.
  void make_busy() {
    player_side.castle_hp = player_side.castle_hp_max / 5;
    enemy_side.castle_hp = enemy_side.castle_hp_max / 5;
    player_side.wall_height = 2.0f;
    enemy_side.wall_height = 3.0f;
    struct Placed {
      int type;
      float x;
    };
    const Placed player_units[] = {{UNIT_LIGHT, -1.7f},  {UNIT_HEAVY, -1.5f},    {UNIT_TROLL, -1.9f},
                                   {UNIT_ARCHER, -3.4f}, {UNIT_CATAPULT, -4.4f}, {UNIT_MAGE, -5.2f}};
    const Placed enemy_units[] = {{UNIT_SKELETON, 0.6f},     {UNIT_HEAVY_ENEMY, 1.0f},    {UNIT_DEVIL, 1.4f},
                                  {UNIT_ARCHER_ENEMY, 2.5f}, {UNIT_CATAPULT_ENEMY, 3.4f}, {UNIT_MAGE_ENEMY, 4.3f}};
    for (const Placed& p : player_units) {
      player_army.add_unit(p.type);
      player_army.units.back().position.x = p.x;
    }
    for (const Placed& p : enemy_units) {
      enemy_army.add_unit(p.type);
      enemy_army.units.back().position.x = p.x;
    }
    // A storm that came after clear weather: steady at once, its fog faded
    // in (the levels without weather never ask for the fog).
    weather.mode = WEATHER_STORM;
    weather.phase = PHASE_STEADY;
    weather.next_mode = WEATHER_STORM;
    rain_count = 250;
    if (current_level <= 8) {
      fog_wanted = 1;
      fog_density = 0.06f;
    }
    message_log.add("+ 1000 zlata, + 1200 kamení", 0, 1, 0);
    message_log.add("Mor - nemúžeš nakupovat jednotky ", 1, 0, 0);
    info_boxes.push(5000, "Info : \n -------------- \n Použitím kláves F2, F3, F4 můžeš \n přepínat pohledy.");
    ticking = true;
  }

  // The busy battle after 1.5 s of play, the last frame with a lightning
  // bolt; a stone of each side has flown for half a second, a fireball of
  // each side for a third.
  std::vector<unsigned char> busy_frame() {
    make_busy();
    for (int i = 0; i < 89; ++i) {
      if (i == 60) {
        const GLuint stone = texture_store.gl_id(tex_catapult_stone);
        catapult_stones.spawn(stone, Vector3(-3.0f, 1.0f, -1.5f), 0);
        catapult_stones.spawn(stone, Vector3(2.5f, 1.0f, -1.5f), 1);
      }
      if (i == 70) {
        const GLuint fire = texture_store.gl_id(tex_fire_small);
        fireballs.launch(fire, Vector3(-3.9f, 1.5f, -1.0f), Vector3(0.05f, 0, 0), 0.5f, 0);
        fireballs.launch(fire, Vector3(3.9f, 1.2f, -1.0f), Vector3(-0.05f, 0, 0), 0.5f, 1);
      }
      frame();
      for (const Arrow& a : arrows.arrows) arrows_shot[a.side] = std::max(arrows_shot[a.side], a.alive ? 1 : 0);
    }
    bolt_active = 1;
    bolt_time = 0.0f;
    bolt_position = Vector3(-7.0f, 0.0f, -20.0f);
    const std::vector<unsigned char> picture = frame();
    ticking = false;
    return picture;
  }

  // Where a point of the battlefield lands in the window (top left origin),
  // with the battle camera of the frame.
  static bool project(Vector3 p, double* x, double* y) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(camera_position.x, camera_position.y, camera_position.z);
    glRotatef(camera_rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(camera_rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(camera_rotation.z, 0.0f, 0.0f, 1.0f);
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPopMatrix();
    GLdouble wx = 0, wy = 0, wz = 0;
    if (gluProject(p.x, p.y, p.z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return false;
    *x = wx;
    *y = HEIGHT - wy;
    return true;
  }

  // Both armies stand where the battle put them: each living unit's health
  // bar (green, over its sprite) is in the picture at the unit's place, the
  // soldiers of both sides fight between the walls, the player's units on
  // the left of the opponent's.
  void expect_armies_in_place(const std::vector<unsigned char>& picture) {
    bool player_fights = false;
    bool enemy_fights = false;
    float player_front = -100.0f;
    float enemy_front = 100.0f;
    for (Army* army : {&player_army, &enemy_army})
      for (const Unit& u : army->units) {
        if (!u.alive || u.death_phase != 0) continue;
        SCOPED_TRACE("unit type " + std::to_string(u.type) + " at x " + std::to_string(u.position.x));
        const bool fights = u.state == UNIT_IN_MELEE && u.position.x > -2.0f && u.position.x < 2.0f;
        if (army->side == 0) {
          player_fights = player_fights || fights;
          player_front = std::max(player_front, u.position.x + u.width);
        } else {
          enemy_fights = enemy_fights || fights;
          enemy_front = std::min(enemy_front, u.position.x);
        }
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const float top = u.position.y + u.height;
        const float right = u.position.x + u.width * static_cast<float>(u.hp) / static_cast<float>(u.hp_max);
        ASSERT_TRUE(project(Vector3(u.position.x, top, u.position.z), &x0, &y1));
        ASSERT_TRUE(project(Vector3(right, top + 0.12f, u.position.z), &x1, &y0));
        int green = 0;
        for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y)
          for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
            if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) continue;
            const std::size_t i = (static_cast<std::size_t>(y) * WIDTH + x) * 3;
            if (picture[i + 1] > 100 && picture[i + 1] > 2 * picture[i] && picture[i + 1] > 2 * picture[i + 2]) ++green;
          }
        EXPECT_GT(green, 20) << "health bar at (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ")";
      }
    EXPECT_TRUE(player_fights) << "the player's soldiers fight between the walls";
    EXPECT_TRUE(enemy_fights) << "the opponent's soldiers fight between the walls";
    EXPECT_LT(player_front - 1.0f, enemy_front) << "the player's units on the left, the opponent's on the right";
    EXPECT_EQ(1, arrows_shot[0]) << "the player's archer shoots";
    EXPECT_EQ(1, arrows_shot[1]) << "the opponent's archer shoots";
  }
};

test_support::LoadedGame* BattleRenderTest::game = nullptr;

// Areas of the window where the battle places its texts (640 x 480 positions
// scaled by 1.6), a little larger than the texts themselves.
const Area PLAYER_CASTLE_TEXT{64, 618, 260, 645};    // "Hrad : %d" at (40, 390)
const Area OPPONENT_GOLD_LINE{888, 588, 1024, 610};  // "Peníze : %d" at (555, 370)
const Area GOLD_MINE_COUNTER{30, 84, 70, 106};       // under ID_BUT1, (23, 55)
const Area PLAYER_GOLD_COUNTER{578, 0, 700, 30};     // the HUD's gold at (365, 3)
// The clock stands in the camera's space at (-0.9, 0, 1): low in the middle.
const Area CLOCK{300, 480, 800, 768};

TEST_F(BattleRenderTest, Level0PlacesCastlesWallsAndTexts) {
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

  // Each text where the battle prints it, and nowhere else, saying what it shows
  // (printed at its 640 x 480 position, scaled by 1.6).
  struct TextCase {
    const char* name;
    int* value;
    int changed;
    Area area;
    const char* text;
    float x, y;
  };
  const TextCase texts[] = {
      {"player castle", &player_side.castle_hp, 5432, PLAYER_CASTLE_TEXT, "Hrad : 5432", 40, 390},
      {"opponent gold", &enemy_side.gold, 98765, OPPONENT_GOLD_LINE, "Peníze : 98765", 555, 370},
      {"gold mines", &player_side.gold_mines, 7, GOLD_MINE_COUNTER, "7", 23, 55},
      {"player gold", &player_side.gold, 76543, PLAYER_GOLD_COUNTER, "76543", 365, 3},
  };
  for (const TextCase& t : texts) {
    SCOPED_TRACE(t.name);
    const int kept = *t.value;
    *t.value = t.changed;
    test_support::PrintRecorder recorder;
    const Difference d = compare(calm, frame(), t.area);
    *t.value = kept;
    std::cout << t.name << ": " << d << "\n";
    EXPECT_GT(d.inside, 20);
    EXPECT_EQ(d.count, d.inside);
    const std::vector<RecordedPrint> printed = recorder.at(t.x * 1.6f, t.y * 1.6f);
    ASSERT_EQ(1u, printed.size()) << recorder.listing();
    EXPECT_EQ(t.text, printed[0].text);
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

  const std::vector<unsigned char> busy = busy_frame();
  save_png(busy, "battle_level0.png");
  expect_armies_in_place(busy);
}

TEST_F(BattleRenderTest, Level4ShowsTheSurvivalClock) {
  start(4);
  ASSERT_EQ(300, survival_clock);
  frames(120);  // the clock's characters have flown in
  test_support::PrintRecorder five_minutes_printed;
  const std::vector<unsigned char> five_minutes = frame();
  ASSERT_EQ(1u, five_minutes_printed.outlines().size());
  EXPECT_EQ("5:00", five_minutes_printed.outlines()[0].text);
  EXPECT_EQ(4, five_minutes_printed.outlines()[0].visible) << "every character has flown in";
  const Difference unchanged = compare(five_minutes, frames(2), CLOCK);  // what moves on its own
  survival_clock = 9;
  test_support::PrintRecorder nine_seconds_printed;
  const Difference d = compare(five_minutes, frames(2), CLOCK);
  ASSERT_EQ(2u, nine_seconds_printed.outlines().size());
  EXPECT_EQ("0:09", nine_seconds_printed.outlines()[1].text);
  std::cout << "clock 5:00 against 5:00: " << unchanged << "\nclock 5:00 against 0:09: " << d << "\n";
  EXPECT_GT(d.inside, unchanged.inside + 100);
  survival_clock = 300;

  const std::vector<unsigned char> busy = busy_frame();
  save_png(busy, "battle_level4.png");
  expect_armies_in_place(busy);
}

TEST_F(BattleRenderTest, Level11CastlesAndTheBusyFrame) {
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

  const std::vector<unsigned char> busy = busy_frame();
  save_png(busy, "battle_level11.png");
  expect_armies_in_place(busy);
}

}  // namespace
