#include "tests/e2e/game_driver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <signal.h>

#include "engine/core/frame_timer.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "tests/game/flag_digits.h"
#include "tests/support/audio_fixture.h"
#include "tests/support/game_data.h"

namespace fs = std::filesystem;
using test_support::ChildResult;
using test_support::read_file;
using test_support::write_file;

namespace game_driver {

namespace {

const std::string SEPARATOR = "/**************************************************/\n";
// Two presses within 500 ms and 4 pixels make a double click, which buys
// nothing: every click waits this long after the one before.
constexpr int CLICK_SPACING_MS = 600;
// A key is held until the program has drawn two frames, but never longer
// than this (a program that no longer draws). The test display does not
// repeat a held key (tests/run-with-display.sh).
constexpr int KEY_HOLD_MAX_MS = 10000;
// A loudness check hears this much sound.
constexpr double HEARD_SECONDS = 0.5;
// Sound mixed before a moment that may be written after it: the device's
// buffer of 23 ms and the file's own buffer, with room to spare.
constexpr double MIXED_AHEAD_SECONDS = 0.1;

// The shipped "eng_config.cfi" but for the window's size.
std::string engine_settings(int width, int height) {
  return "[GL_APP]\nrectL=0\nrectT=0\nrectR=" + std::to_string(width) + "\nrectB=" + std::to_string(height) +
         "\nfullscreen=0\nbpp=32\n";
}

}  // namespace

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int brightness(const test_support::WindowPicture& picture, const GuiControl& control) {
  long sum = 0;
  int count = 0;
  for (int y = static_cast<int>(control.y) + 4; y < static_cast<int>(control.y + control.height) - 4; ++y)
    for (int x = static_cast<int>(control.x) + 4; x < static_cast<int>(control.x + control.width) - 4; ++x, ++count) {
      const test_support::Rgb v = picture.at(x, y);
      sum += v.r + v.g + v.b;
    }
  return count ? static_cast<int>(sum / count) : 0;
}

std::string shipped_game_settings() { return read_file(std::string(DRAVIK_SOURCE_DIR) + "/data/gam_config.cfi"); }

Layout::Layout(const std::string& script, int width, int height) {
  screen.set_screen_size(static_cast<float>(width), static_cast<float>(height));
  screen.load(script, &textures, 0x1100);
}

GameProgram::GameProgram(const std::string& folder, const std::string& program)
    : folder(folder), program(test_support::install_game_program(folder, program)) {}

// A test that stopped early (a failed assertion) has not ended the program:
// it is ended here, so the failure is reported now and not after the
// program's time limit.
GameProgram::~GameProgram() {
  if (!runner.joinable()) return;
  if (pid > 0) kill(pid, SIGKILL);
  runner.join();
}

bool GameProgram::start() {
  if (runner.joinable()) runner.join();
  const std::string audio = audio_file();
  running = true;
  runner = std::thread([this, audio] {
    result = test_support::run_child(
        program, {}, folder, {{"DRAVIK_MESSAGE_BOX", "ok"}, {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audio}},
        300);
    running = false;
  });
  // A window that goes away while xdotool walks the window tree (a short-lived
  // one of the program's start) ends xdotool with an X error: it searches again.
  ChildResult found;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(HANG_SECONDS);
  do {
    found = test_support::xdotool({"search", "--sync", "--onlyvisible", "--classname", "^Dravik1$"});
  } while (found.exit_status != 0 && running && std::chrono::steady_clock::now() < deadline);
  window = found.output.substr(0, found.output.find('\n'));
  if (found.exit_status != 0 || window.empty()) {
    ADD_FAILURE() << "no window: " << found.output;
    return false;
  }
  const ChildResult found_pid = test_support::xdotool({"getwindowpid", window});
  if (found_pid.exit_status != 0) {
    ADD_FAILURE() << "the window " << window << " names no process: " << found_pid.output;
    return false;
  }
  pid = std::atoi(found_pid.output.c_str());
  memory = std::make_unique<ProgramMemory>(pid, program);
  if (!memory->ok()) ADD_FAILURE() << "the memory of process " << pid << " could not be opened";
  return memory->ok();
}

// A program that has ended shows no screen any more: the wait ends with it.
bool GameProgram::wait_for_screen(int state, int seconds) {
  return wait_until([&] { return !running || screen() == state; }, seconds) && running;
}

bool GameProgram::wait_frames(int frames) {
  for (int i = 0; i < frames; ++i) {
    const std::optional<std::int64_t> before = frame_stamp();
    if (!before) return false;
    const auto drawn = [&] {
      const std::optional<std::int64_t> now = frame_stamp();
      return now && *now != *before;
    };
    if (!wait_until([&] { return !running || drawn(); }) || !running) return false;
  }
  return true;
}

bool GameProgram::press(const std::string& key) {
  xdo({"keydown", key});
  // The frame being drawn may have read its events before the press came;
  // the one after it reads them with the key still down. Released after
  // one frame only, the press and the release could both reach the same
  // frame, and that frame would see the key up.
  const auto release = std::chrono::steady_clock::now() + std::chrono::milliseconds(KEY_HOLD_MAX_MS);
  for (int frames = 0; frames < 2 && running; ++frames) {
    const std::optional<std::int64_t> before = frame_stamp();
    while (running && before && frame_stamp() == before && std::chrono::steady_clock::now() < release) sleep_ms(10);
  }
  xdo({"keyup", key});
  return wait_frames(2);
}

void GameProgram::click_at(int x, int y) {
  move_pointer(x, y);
  const auto earliest = last_click + std::chrono::milliseconds(CLICK_SPACING_MS);
  std::this_thread::sleep_until(earliest);
  xdo({"click", "1"});
  last_click = std::chrono::steady_clock::now();
  EXPECT_TRUE(wait_frames(2));
}

void GameProgram::click(const Layout& layout, const std::string& id) {
  const GuiControl* c = layout.control(id);
  ASSERT_NE(nullptr, c) << id;
  click_at(static_cast<int>(c->x + c->width / 2), static_cast<int>(c->y + c->height / 2));
}

void GameProgram::move_pointer(int x, int y) {
  xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
}

void GameProgram::hover_at(int x, int y) {
  move_pointer(x, y);
  // The frame under way may have read the pointer before it moved; the next
  // one finds the control under it after drawing, the one after that draws
  // it hovered, and that one is on the screen when a fourth frame begins.
  EXPECT_TRUE(wait_frames(4));
}

test_support::WindowPicture GameProgram::picture(const std::string& name) {
  return test_support::take_window_picture(window, folder + "/" + name);
}

std::string GameProgram::audio_file() const { return folder + "/audio.raw"; }

double GameProgram::audio_seconds() const {
  const test_support::DiskAudioOutput format;
  std::error_code error;
  const std::uintmax_t bytes = fs::file_size(audio_file(), error);
  return error ? 0.0 : static_cast<double>(bytes) / (format.rate * format.channels * sizeof(std::int16_t));
}

std::optional<int> GameProgram::loudness_after(double mark) const {
  const double from = mark + MIXED_AHEAD_SECONDS;
  const double to = from + HEARD_SECONDS;
  if (!wait_until([&] { return !running || audio_seconds() >= to; }) || audio_seconds() < to) return std::nullopt;
  return test_support::read_disk_audio(audio_file()).peak(from, to);
}

ChildResult GameProgram::finish() {
  if (runner.joinable()) runner.join();
  return result;
}

std::optional<std::int64_t> GameProgram::frame_stamp() const {
  FrameTimer timer{};
  if (!memory->read_bytes("frame_timer", &timer, sizeof timer)) return std::nullopt;
  return timer.count;
}

void GameProgram::xdo(const std::vector<std::string>& args) {
  const ChildResult r = test_support::xdotool(args);
  EXPECT_EQ(0, r.exit_status) << r.output;
}

void GameTest::SetUp() {
  if (!test_support::display_available()) GTEST_SKIP() << "no X display";
  ASSERT_TRUE(fs::exists(program_file)) << program_file;
  game = std::make_unique<GameProgram>(file(""), program_file);
  ASSERT_FALSE(game_settings.empty());
  ASSERT_TRUE(write_file(file("eng_config.cfi"), engine_settings(width, height)));
  ASSERT_TRUE(write_file(file("gam_config.cfi"), game_settings));
}

void GameTest::set_progress(const std::string& unlocks) {
  ASSERT_TRUE(write_file(file("Data/data1.txt"), flag_digits::file(unlocks, "\r\n")));
  unlocks_before = read_file(file("Data/data1.txt"));
  research_before = read_file(file("Data/data2.txt"));
}

void GameTest::start_to_menu() {
  ASSERT_TRUE(game->start());
  ASSERT_TRUE(wait_until([&] { return game->load_phase() == 3; }));
  game->press("Escape");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_MAIN_MENU));
}

void GameTest::open_level_select() {
  game->click(layout("menu.men"), "ID_BUTTON1");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_LEVEL_SELECT));
}

void GameTest::quit_and_check() {
  ASSERT_TRUE(game->wait_for_screen(SCREEN_MAIN_MENU));
  game->press("Escape");
  const ChildResult result = game->finish();
  EXPECT_EQ(0, result.signal);
  EXPECT_EQ(0, result.exit_status) << result.output;
  EXPECT_EQ(SEPARATOR + "START\nEND\n" + SEPARATOR, read_file(file("cerr.txt")));
  int logs = 0;
  for (const auto& log : fs::directory_iterator(file("Data/Log"))) {
    const std::vector<std::string> lines = test_support::read_lines(log.path().string());
    EXPECT_TRUE(!lines.empty() && lines.back() == "end.") << log.path();
    ++logs;
  }
  EXPECT_EQ(12, logs) << "the engine's two, the textures', seven screens' and two videos'";
}

void GameTest::expect_enabled_level_buttons(int enabled) {
  game->hover_at(width / 2, height - 40);  // off every button
  const test_support::WindowPicture shot = game->picture("levels.ppm");
  ASSERT_FALSE(shot.empty());
  const Layout level_select = layout("menu_vyber.men");
  int darkest_enabled = 1000;
  int brightest_locked = 0;
  for (int n = 1; n <= LEVEL_COUNT; ++n) {
    const int light = brightness(shot, *level_select.control("ID_BUTTON" + std::to_string(n)));
    if (n <= enabled)
      darkest_enabled = std::min(darkest_enabled, light);
    else
      brightest_locked = std::max(brightest_locked, light);
  }
  EXPECT_GT(darkest_enabled, brightest_locked + 40) << "enabled " << darkest_enabled << ", locked " << brightest_locked;
}

void GameTest::expect_progress_kept() const {
  EXPECT_EQ(unlocks_before, read_file(file("Data/data1.txt")));
  EXPECT_EQ(research_before, read_file(file("Data/data2.txt")));
}

}  // namespace game_driver
