// The real game program in a folder of the test's, started under X and driven
// with the pointer and the keys as a player drives it. What it shows nowhere
// (the screen, the difficulty, the sides' records) is read from its memory.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/gui/gui_screen.h"
#include "game/battle_outcome.h"
#include "game/game_stats.h"
#include "game/mission_setup.h"
#include "game/side_state.h"
#include "game/weather.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/program_memory.h"
#include "tests/support/test_support.h"
#include "tests/support/x_driver.h"

namespace game_driver {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

using test_support::HANG_SECONDS;
using test_support::wait_until;

void sleep_ms(int ms);

// The mean of red + green + blue inside a control, 4 pixels in from its edges.
int brightness(const test_support::WindowPicture& picture, const GuiControl& control);

// The controls of a screen script laid out for the window, to find where a
// player clicks.
class Layout {
 public:
  explicit Layout(const std::string& script, int width = WIDTH, int height = HEIGHT);
  const GuiControl* control(const std::string& id) const { return screen.get_control(id); }

 private:
  test_support::NoTextures textures;
  GuiScreen screen;
};

class GameProgram {
 public:
  // Installs `program` as Dravik1 of the folder.
  GameProgram(const std::string& folder, const std::string& program);
  ~GameProgram();

  // Starts the program, waits for its window and opens its memory.
  bool start();

  int screen() const { return memory->read<int>("screen_state"); }
  int load_phase() const { return memory->read<int>("load_phase"); }
  bool paused() const { return memory->read<bool>("game_paused"); }
  SideState player() const { return memory->read<SideState>("player_side"); }
  SideState enemy() const { return memory->read<SideState>("enemy_side"); }
  GameStats stats() const { return memory->read<GameStats>("game_stats"); }
  int level() const { return memory->read<int>("current_level"); }
  int difficulty() const { return memory->read<Difficulty>("difficulty"); }
  int battle_result() const { return memory->read<GameResult>("game_result"); }
  int memory_int(const std::string& symbol) const { return memory->read<int>(symbol); }
  float memory_float(const std::string& symbol) const { return memory->read<float>(symbol); }
  int weather_mode() const { return memory->read<Weather>("weather").mode; }
  // The plague is on: unit buttons buy nothing.
  bool unit_purchase_blocked() const { return memory->read<unsigned char>("unit_purchase_blocked") != 0; }

  bool wait_for_screen(int state, int seconds = HANG_SECONDS);
  // Waits until the program has drawn this many more frames (at most 30 s
  // each); false at once when it has ended.
  bool wait_frames(int frames);

  // A key held until the program has drawn two frames, as a player holds it
  // (the game reads the keys once a frame); answers when it has drawn two
  // more, false when it drew none (it may have ended).
  bool press(const std::string& key);
  // The pointer moved onto the point and a left click there (the click
  // carries its own position); the answer comes when the program has drawn
  // two frames since. Two clicks within 500 ms and 4 pixels make a double
  // click, which buys nothing, so a click comes at least 600 ms after the one
  // before.
  void click_at(int x, int y);
  void click(const Layout& layout, const std::string& id);
  // The pointer moved onto the point, without a click; answers when the
  // window shows a frame drawn with the control under it hovered.
  void hover_at(int x, int y);

  test_support::WindowPicture picture(const std::string& name);
  // Seconds of sound the program has written so far, a mark for loudness_after.
  double audio_seconds() const;
  // The largest sample of the half second of sound the program plays after the
  // mark; waits until it has written that much. The sound mixed just before
  // the mark may still reach the file after it, so that much is skipped.
  // Empty when the program ended first.
  std::optional<int> loudness_after(double mark) const;

  test_support::ChildResult finish();

 private:
  void move_pointer(int x, int y);
  // The sound the program plays, as SDL's disk audio driver writes it.
  std::string audio_file() const;
  void xdo(const std::vector<std::string>& args);
  // The count of the frame timer, which the program takes once a frame; empty when its
  // memory can no longer be read, as it is while the program ends (a wait for frames ends
  // with the program, so that is no failure of its own).
  std::optional<std::int64_t> frame_stamp() const;

  std::string folder;
  std::string program;
  std::string window;
  pid_t pid = 0;
  std::atomic<bool> running{false};  // from the start until the program has ended
  std::thread runner;
  test_support::ChildResult result;
  std::unique_ptr<ProgramMemory> memory;
  std::chrono::steady_clock::time_point last_click;
};

// Game settings of the "gam_config.cfi" that the build ships.
std::string shipped_game_settings();

// A test with the program in its folder's "game", set up for a window of the
// size (1024 x 768 as shipped) with the game settings (as shipped).
class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(const std::string& program = std::string(DRAVIK_DIST_DIR) + "/Dravik1", int width = WIDTH,
                    int height = HEIGHT, const std::string& game_settings = shipped_game_settings())
      : program_file(program), width(width), height(height), game_settings(game_settings) {}
  void SetUp() override;

  // A file of the program's folder.
  std::string file(const std::string& name) const { return dir.file("game/" + name); }
  std::string script(const char* name) const { return file("Data/Menu/") + name; }
  // A screen script's controls laid out for the test's window.
  Layout layout(const char* name) const { return Layout(script(name), width, height); }
  // Writes the unlocked levels and keeps both progress files to compare later.
  void set_progress(const std::string& unlocks);
  // Starts the program and goes up to the main menu at once: ESC on the logos.
  void start_to_menu();
  // The main menu's first button opens the level select.
  void open_level_select();
  // ESC on the main menu ends the program; it leaves no report and closes every log.
  void quit_and_check();
  // On the level select: the first `enabled` level buttons are lit, the
  // others dimmed as locked.
  void expect_enabled_level_buttons(int enabled);
  // Neither progress file changed since set_progress.
  void expect_progress_kept() const;

  test_support::TempDir dir;
  std::string program_file;
  int width;
  int height;
  std::string game_settings;
  std::unique_ptr<GameProgram> game;
  std::string unlocks_before;
  std::string research_before;
};

}  // namespace game_driver
