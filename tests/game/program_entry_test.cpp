// The program entry: the start with the window's settings, the game settings
// and the anisotropy they ask for, a window that cannot be made, and the real
// program's reports and start-up order (run as a child in its own folder).
#include "game/program_entry.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <FreeImage.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/config_file.h"
#include "engine/debug/debug_text_list.h"
#include "engine/platform/window_system.h"
#include "engine/render/gl_extensions.h"
#include "game/asset_loading.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/keyboard_input.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test.h"
#include "tests/support/loaded_game.h"
#include "tests/support/test_support.h"
#include "tests/support/windowed_game.h"

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::read_lines;
using test_support::write_file;

namespace {

const std::string SEPARATOR = "/**************************************************/\n";
const char* const GAME_SETTINGS = "[SETGFX]\ngfx=3\nanisotropic=1\n";

std::string engine_settings(int left, int right, int bottom, int fullscreen) {
  return "[GL_APP]\nrectL=" + std::to_string(left) + "\nrectT=40\nrectR=" + std::to_string(right) +
         "\nrectB=" + std::to_string(bottom) + "\nfullscreen=" + std::to_string(fullscreen) + "\nbpp=32\n";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The engine's logs, opened with its statics in the folder the test started in.
const std::string start_folder = fs::current_path().string();
std::string engine_log_text(const char* name) { return read_file(start_folder + "/Data/Log/" + name); }

// What a case wrote to one of those logs: they are the program's, shared by its cases.
class LogOfTheCase {
 public:
  explicit LogOfTheCase(const char* name) : name(name), before(engine_log_text(name).size()) {}
  std::string text() const { return engine_log_text(name).substr(before); }

 private:
  const char* name;
  std::size_t before;
};

const int GFX_SETTING_AT_START = gfx_setting;

// The settings readers keep what they once read (the first entry answers):
// each case reads its own files afresh, into the values the program starts with.
void forget_read_settings() {
  engine_config = ConfigFile(engine_config.get_file_name());
  game_config = ConfigFile(game_config.get_file_name());
  gfx_setting = GFX_SETTING_AT_START;
}

// The game's start in this process: its window object, built from the
// settings files of the working folder as the program builds it, and closed
// again after the case with what the game loaded in it.
class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    test_support::close_game_window();
    test_support::forget_loaded_game();
    forget_read_settings();
  }
  void TearDown() override { test_support::close_game_window(); }
  void make_window() { app_window = new GlWindow("Dravik - Ustel 2", nullptr); }
  test_support::GameDataDir dir;
  const LogOfTheCase ext_log{"ExtLog.txt"};
};

// The configured right and bottom edges are the window's size; the left edge
// places the window and plays no part in it. The loop here ends at once on a
// quit message posted before the start.
TEST_F(ProgramStart, TheScreenSizeIsTheRightAndBottomSettingAndTheCallbacksAreTheGames) {
  ASSERT_TRUE(write_file("eng_config.cfi", engine_settings(100, 900, 600, 0)));
  ASSERT_TRUE(write_file("gam_config.cfi", GAME_SETTINGS));
  make_window();
  platform::post_quit_message(0);
  EXPECT_EQ(0, win_main());
  EXPECT_EQ(900, screen_width);
  EXPECT_EQ(600, screen_height);
  EXPECT_EQ(app_window->get_hwnd(), main_hwnd);
  EXPECT_EQ(1, load_phase) << "the window's creation showed the loading picture";
  EXPECT_FALSE(debug_text_list.enabled);
  EXPECT_EQ(3, gfx_setting);
  EXPECT_EQ(&game_on_init, app_window->on_init);
  EXPECT_EQ(&game_on_resize, app_window->on_resize);
  EXPECT_EQ(&game_on_frame, app_window->on_draw);
  EXPECT_EQ(&game_on_keys, app_window->on_keys);
  EXPECT_EQ(&game_on_mouse_button, app_window->on_mouse);
  EXPECT_EQ(&game_on_timer, app_window->on_timer);
  EXPECT_EQ(200u, app_window->timer_interval_ms);
  const std::string engine_log_lines = engine_log_text("EngineLog.log");
  EXPECT_TRUE(contains(engine_log_lines, "OnInit time loding"));
  EXPECT_FALSE(contains(engine_log_lines, "alpha")) << "the framebuffer has no alpha bits";
}

// A fullscreen mode the display does not list, and the player declines the
// window: no window, no loading, status 1.
TEST_F(ProgramStart, AWindowThatCannotBeMadeEndsTheStartWithStatusOne) {
  setenv("DRAVIK_MESSAGE_BOX", "no", 1);
  ASSERT_TRUE(write_file("eng_config.cfi", engine_settings(0, 1234, 567, 1)));
  ASSERT_TRUE(write_file("gam_config.cfi", GAME_SETTINGS));
  make_window();
  EXPECT_EQ(1, win_main());
  EXPECT_EQ(0, load_phase);
  EXPECT_EQ(nullptr, main_hwnd);
  EXPECT_TRUE(contains(engine_log_text("ExtLog.txt"), "name : ExtLog.txt"));
  EXPECT_FALSE(contains(ext_log.text(), "Init glew")) << "nothing after the window ran";
}

TEST_F(ProgramStart, NoWindowObjectEndsTheStartWithStatusOne) {
  app_window = nullptr;
  EXPECT_EQ(1, win_main());
}

// The game settings with the window's context current: the filter setting,
// and the anisotropy for the bound texture and every later one.
class GameSettings : public test_support::GlTest {
 protected:
  GameSettings() : GlTest(64, 64) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    test_support::forget_loaded_game();
    forget_read_settings();
    init_glew();
    FIBITMAP* bitmap = FreeImage_Allocate(8, 8, 24, 0, 0, 0);
    ASSERT_TRUE(FreeImage_Save(FIF_BMP, bitmap, "later.bmp", 0));
    FreeImage_Unload(bitmap);
    glGenTextures(1, &bound);
    glBindTexture(GL_TEXTURE_2D, bound);
    set_test_renderer_name("Test graphics card");  // the test display's llvmpipe stands for one
  }
  void TearDown() override {
    set_test_renderer_name("");
    GlTest::TearDown();
  }
  static float anisotropy_of(GLuint texture) {
    GLfloat value = 0.0f;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
    return value;
  }
  // The settings applied, then a texture made: its anisotropy.
  float later_texture_anisotropy() {
    apply_game_settings();
    texture_store.load_all(false);  // nothing pending: the bound texture stays bound
    bound_after = anisotropy_of(bound);
    const int handle = texture_store.add_texture("later.bmp", 0x1100, false);
    texture_store.load_all(false);
    return anisotropy_of(texture_store.gl_id(handle));
  }
  test_support::TempDir dir;
  GLuint bound = 0;
  float bound_after = 0.0f;
  const LogOfTheCase ext_log{"ExtLog.txt"};
};

TEST_F(GameSettings, TheDriversLargestAnisotropyOfSixteenGivesFourToTheBoundAndEveryLaterTexture) {
  if (!ready()) return;
  GLfloat driver_max = 0.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &driver_max);
  ASSERT_EQ(16.0f, driver_max) << "the test display's renderer";
  ASSERT_TRUE(write_file("gam_config.cfi", "[SETGFX]\ngfx=1\nanisotropic=1\n"));
  EXPECT_EQ(4.0f, later_texture_anisotropy());
  EXPECT_EQ(4.0f, bound_after);
  EXPECT_EQ(4.0f, texture_store.get_anisotropy());
  EXPECT_EQ(1, gfx_setting);
  EXPECT_EQ(2.0f, game_anisotropy(2.0f)) << "a smaller driver maximum is taken as it is";
}

TEST_F(GameSettings, AnisotropicZeroMakesNoAnisotropyCallAndAMissingGfxKeepsLinearFiltering) {
  if (!ready()) return;
  ASSERT_TRUE(write_file("gam_config.cfi", "[SETGFX]\nanisotropic=0\n"));
  EXPECT_EQ(1.0f, later_texture_anisotropy());
  EXPECT_EQ(1.0f, bound_after);
  EXPECT_EQ(0.0f, texture_store.get_anisotropy());
  EXPECT_EQ(0, gfx_setting);
  EXPECT_TRUE(contains(ext_log.text(), "Init glew ..... TRUE"));
  EXPECT_FALSE(contains(ext_log.text(), "anisotropic")) << "not even asked";
}

// A software renderer is given no anisotropy, whatever the setting; the
// extension log names the renderer.
TEST_F(GameSettings, ASoftwareRendererGetsNoAnisotropy) {
  if (!ready()) return;
  set_test_renderer_name("");
  ASSERT_TRUE(write_file("gam_config.cfi", "[SETGFX]\ngfx=3\nanisotropic=1\n"));
  EXPECT_EQ(1.0f, later_texture_anisotropy());
  EXPECT_EQ(1.0f, bound_after);
  EXPECT_EQ(0.0f, texture_store.get_anisotropy());
  EXPECT_EQ(3, gfx_setting);
  const std::string log = ext_log.text();
  EXPECT_TRUE(contains(log, "GL_EXT_texture_filter_anisotropic supported ..... TRUE")) << log;
  EXPECT_TRUE(contains(log, "Software renderer (llvmpipe")) << log;
  EXPECT_TRUE(contains(log, ") ..... TRUE")) << log;
}

TEST(SoftwareRenderers, AreKnownByTheirNames) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 Software Rasterizer", true},
      {"GDI Generic", true},
      {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(software, is_software_renderer_name(name)) << name;
}

// Without the extension the setting is skipped; the extension log tells. Mesa
// reads its override of the extension list once in a process, and the other
// cases want the extension: a program of its own applies the settings.
TEST(GameSettingsWithoutAnisotropy, TheSettingIsSkipped) {
  if (!test_support::display_available()) GTEST_SKIP() << "no display";
  test_support::TempDir dir;
  ASSERT_TRUE(write_file("gam_config.cfi", GAME_SETTINGS));
  const test_support::ChildResult result = test_support::run_child(
      test_support::child_program("child_game_settings"), {}, dir.path(),
      {{"DRAVIK_MESSAGE_BOX", "ok"},
       {"MESA_EXTENSION_OVERRIDE", "-GL_EXT_texture_filter_anisotropic -GL_ARB_texture_filter_anisotropic"}});
  EXPECT_EQ(0, result.exit_status) << result.output;
  EXPECT_TRUE(contains(result.output, "anisotropy 0\n")) << result.output;
  EXPECT_TRUE(
      contains(read_file(dir.file("Data/Log/ExtLog.txt")), "GL_EXT_texture_filter_anisotropic supported ..... FALSE"));
}

// The logs that the game's objects open take their numbers from the order
// in which the objects are built.
TEST(GameObjects, LogNumbersFollowTheOrderOfTheObjects) {
  EXPECT_EQ("GfxLog0.txt", texture_store.get_log().get_name());
  const GuiScreen* const screens[] = {&main_menu_screen, &hud_screen,      &level_select_screen, &briefing_screen,
                                      &settings_screen,  &research_screen, &help_screen};
  for (int i = 0; i < 7; ++i) EXPECT_EQ("GuiLog" + std::to_string(i) + ".txt", screens[i]->log.get_name());
  EXPECT_EQ("logAviFile0.txt", intro_video.log.get_name());
  EXPECT_EQ("logAviFile1.txt", outro_video.log.get_name());
}

// The real program in a folder of its own.
class GameProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    program = test_support::install_game_program(dir.path());
  }
  test_support::ChildResult run() {
    return test_support::run_child(program, {}, dir.path(), {{"DRAVIK_MESSAGE_BOX", "ok"}});
  }
  // A log of the program's folder: opened with its banner and closed with "end.".
  void expect_closed_log(const std::string& name) {
    const std::vector<std::string> lines = read_lines(dir.file("Data/Log/" + name));
    ASSERT_GE(lines.size(), 3u) << name;
    EXPECT_EQ("Start log file(Olvo Dravik) name : " + name + " ...OK", lines.front()) << name;
    EXPECT_EQ("end.", lines.back()) << name;
  }
  test_support::TempDir dir;
  std::string program;
};

// A missing file, or a folder in its place: the report is fatal and the
// window with the loading picture was already there.
TEST_F(GameProgram, WithoutTheGameSettingsTheProgramReportsAndEnds) {
  ASSERT_TRUE(write_file(dir.file("eng_config.cfi"), engine_settings(0, 640, 480, 0)));
  for (bool folder : {false, true}) {
    if (folder) fs::create_directory(dir.file("gam_config.cfi"));
    const test_support::ChildResult result = run();
    EXPECT_EQ(1, result.exit_status) << result.output;
    EXPECT_EQ(SEPARATOR + "START\n" +
                  "  0 :error konec(1) T :Nebyl nalezen conf. soubor gam_config.cfi L :Configuracni soubor\n" +
                  "END\n" + SEPARATOR,
              read_file(dir.file("cerr.txt")))
        << (folder ? "a folder" : "a missing file");
    EXPECT_TRUE(contains(read_file(dir.file("Data/Log/EngineLog.log")), "OnInit time loding"));
  }
}

// Without the window's settings the window object, built last of all, ends
// the program: every object of the game was built before it (their logs are
// there) and destroyed before the error log wrote its end.
TEST_F(GameProgram, TheWindowObjectIsBuiltLastOfAll) {
  ASSERT_TRUE(write_file(dir.file("gam_config.cfi"), GAME_SETTINGS));
  const test_support::ChildResult result = run();
  EXPECT_EQ(1, result.exit_status) << result.output;
  EXPECT_EQ(SEPARATOR + "START\n" + "  0 :error konec(1) T :Chyba v programu L :Nemuzu nacist configuracni soubor\n" +
                "END\n" + SEPARATOR,
            read_file(dir.file("cerr.txt")));
  std::vector<std::string> logs = {"EngineLog.log", "ExtLog.txt", "GfxLog0.txt", "logAviFile0.txt", "logAviFile1.txt"};
  for (int i = 0; i < 7; ++i) logs.push_back("GuiLog" + std::to_string(i) + ".txt");
  for (const std::string& name : logs) expect_closed_log(name);
  EXPECT_FALSE(fs::exists(dir.file("Data/Log/GuiLog7.txt")));
}

}  // namespace
