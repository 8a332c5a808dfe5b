// The screens around the battle: the logos' timing, the videos' ends, the
// main menu's globe and web line, the mission highlight and the research
// pointer of the level select.
#include "game/menu_screens.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/gui_button.h"
#include "engine/platform/clock.h"
#include "engine/video/avi_player.h"
#include "game/asset_loading.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/mission_setup.h"
#include "game/mouse_input.h"
#include "game/screen_state.h"
#include "tests/game/screen_test_support.h"
#include "tests/support/game_data.h"
#include "tests/support/menu_screen_state.h"

namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;

std::uint32_t clock_ms = 1000;

class MenuScreensTest : public screen_test::ScreenTest {
 protected:
  MenuScreensTest() : ScreenTest(WIDTH, HEIGHT) {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (!ready()) return;
    test_support::MENU_SCREENS_AT_START.restore();
    log_lines_before = screen_test::log_lines(level_select_screen, start_dir).size();
    load_phase = 3;
    clock_ms = 1000;
    platform::set_test_millisecond_clock([] { return clock_ms; });
  }
  void TearDown() override {
    level_select_screen.clear();
    controls.clear();
    platform::set_test_millisecond_clock({});
    ScreenTest::TearDown();
  }

  // The lines the level select's log got in this case (the log is the program's).
  std::vector<std::string> new_log_lines() const {
    const std::vector<std::string> lines = screen_test::log_lines(level_select_screen, start_dir);
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(log_lines_before, lines.size())), lines.end()};
  }

  GuiButton* add_button(GuiScreen& screen, const std::string& id, float x, float y, float w, float h, GLuint picture) {
    controls.push_back(std::make_unique<GuiButton>(id, picture, picture, picture, x, y, w, h, 255, 255, 255));
    screen.controls.push_back(controls.back().get());
    return static_cast<GuiButton*>(controls.back().get());
  }

  // A one-pixel texture of one colour.
  GLuint solid_texture(unsigned char r, unsigned char g, unsigned char b) {
    const unsigned char pixel[4] = {r, g, b, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return name;
  }

  std::vector<std::unique_ptr<GuiControl>> controls;
  std::size_t log_lines_before = 0;
};

// The square's speed is fixed by its first frame of the run (the fixture
// gives each case a run of its own).
TEST_F(MenuScreensTest, TheMissionSquareGrowsAndShrinksAtTheSpeedOfItsFirstFrame) {
  if (!ready()) return;
  current_level = 0;
  research_hint_pending = false;
  highlight_size = 41.0f;
  std::vector<float> sizes;
  for (int frame = 0; frame < 400; ++frame) {
    if (frame == 10) frame_timer.fps = 30.0;  // later frame rates do not change the speed
    draw_level_button_highlight();
    sizes.push_back(highlight_size);
  }
  EXPECT_FLOAT_EQ(sizes[0], 43.0f) << "120 / 60 pixels per frame";
  float largest = 0.0f, smallest = 1000.0f;
  int turns = 0;
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    EXPECT_NEAR(std::abs(sizes[i] - sizes[i - 1]), 2.0f, 1e-3) << i;
    largest = std::max(largest, sizes[i]);
    smallest = std::min(smallest, sizes[i]);
    if (i >= 2 && (sizes[i] - sizes[i - 1]) * (sizes[i - 1] - sizes[i - 2]) < 0) ++turns;
  }
  EXPECT_GT(largest, 140.0f);
  EXPECT_LE(largest, 142.0f);
  EXPECT_LT(smallest, 40.0f);
  EXPECT_GE(smallest, 38.0f);
  EXPECT_GE(turns, 3) << "grows, shrinks and grows again";
}

TEST_F(MenuScreensTest, TheSquareSitsOnTheCurrentMissionsButton) {
  if (!ready()) return;
  add_button(level_select_screen, "ID_BUTTON3", 100.0f, 100.0f, 40.0f, 20.0f, 0);
  EXPECT_FLOAT_EQ(control_centre(level_select_screen, "ID_BUTTON3").x, 120.0f);
  EXPECT_FLOAT_EQ(control_centre(level_select_screen, "ID_BUTTON3").y, 110.0f);
  current_level = 2;
  research_hint_pending = false;
  highlight_size = 60.0f;
  glClear(GL_COLOR_BUFFER_BIT);
  draw_level_button_highlight();  // no swords picture here: a plain square at 0.6
  const int edge = static_cast<int>(highlight_size / 2.0f);
  EXPECT_NEAR(gl->read_pixel(120, 110).r, 153, 2);
  EXPECT_NEAR(gl->read_pixel(120 - edge + 2, 110).r, 153, 2);
  EXPECT_EQ(gl->read_pixel(120 - edge - 2, 110).r, 0);
}

// The research button's copy grows by a pixel a frame at 60 fps on every side
// while it fades, and starts again about every 1.33 s.
TEST_F(MenuScreensTest, TheResearchPointerPulsesUntilTheButtonIsHovered) {
  if (!ready()) return;
  const GLuint red = solid_texture(255, 0, 0);
  add_button(level_select_screen, "ID_BUTTON2", 10.0f, 10.0f, 10.0f, 10.0f, 0);
  add_button(level_select_screen, "ID_BUT_VYZ", 100.0f, 150.0f, 40.0f, 20.0f, red);
  current_level = 1;
  research_hint_pending = true;
  research_hover = false;
  pulse_offset = 0.0f;
  pulse_alpha = 1.0f;
  auto frame = [] {
    glClear(GL_COLOR_BUFFER_BIT);
    draw_level_button_highlight();
  };
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_NEAR(pulse_offset, 30.0f, 1e-3);
  EXPECT_NEAR(pulse_alpha, 0.7f, 1e-4);
  EXPECT_NEAR(gl->read_pixel(75, 160).r, 178, 3) << "inside the grown copy";
  EXPECT_EQ(gl->read_pixel(65, 160).r, 0) << "beyond it";

  int frames = 30;
  while (pulse_offset > 0.0f && frames < 1000) {
    frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 80, 1) << "(1.0 - 0.2) / 0.6 seconds";

  for (int i = 0; i < 20; ++i) frame();
  research_hover = true;
  frame();
  EXPECT_FLOAT_EQ(pulse_offset, 0.0f);
  EXPECT_FLOAT_EQ(pulse_alpha, 1.0f);
  EXPECT_EQ(gl->read_pixel(101, 160).r, 0) << "no copy while hovered";
  research_hover = false;
  frame();
  EXPECT_NEAR(pulse_offset, 1.0f, 1e-4) << "again from the button's own size";
}

TEST_F(MenuScreensTest, NoResearchPointerOutsideTheSecondMissionOrOnceTheHintIsGone) {
  if (!ready()) return;
  const GLuint red = solid_texture(255, 0, 0);
  add_button(level_select_screen, "ID_BUTTON1", 10.0f, 10.0f, 10.0f, 10.0f, 0);
  add_button(level_select_screen, "ID_BUTTON2", 10.0f, 10.0f, 10.0f, 10.0f, 0);
  add_button(level_select_screen, "ID_BUT_VYZ", 100.0f, 150.0f, 40.0f, 20.0f, red);
  struct Case {
    int level;
    bool pending;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " pending " << c.pending);
    current_level = c.level;
    research_hint_pending = c.pending;
    pulse_offset = 0.0f;
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < 10; ++i) draw_level_button_highlight();
    EXPECT_FLOAT_EQ(pulse_offset, 0.0f);
    EXPECT_EQ(gl->read_pixel(101, 160).r, 0);
  }
}

TEST_F(MenuScreensTest, AMissingControlSkipsItsStepWithOneLogLine) {
  if (!ready()) return;
  current_level = 1;
  research_hint_pending = true;
  const float size = highlight_size;
  for (int i = 0; i < 5; ++i) draw_level_button_highlight();
  EXPECT_NE(highlight_size, size) << "the square's own step still runs";
  EXPECT_EQ(new_log_lines(),
            (std::vector<std::string>{"Missing control : ID_BUTTON2", "Missing control : ID_BUT_VYZ"}));
  EXPECT_FLOAT_EQ(control_centre(level_select_screen, "ID_BUTTON2").x, 0.0f);
}

// Three pictures fade in and out in about 8.3 s whatever the frame rate; then the intro.
TEST_F(MenuScreensTest, TheLogosTakeTheSameTimeAtEveryFrameRate) {
  if (!ready()) return;
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    frame_timer.fps = fps;
    screen_state = SCREEN_LOGOS;
    logo_alpha = 0.0f;
    logo_step = 0.012f;
    first_logo_done = false;
    last_logo_shown = false;
    int frames = 0;
    double first_done = 0.0, last_shown = 0.0;
    while (screen_state == SCREEN_LOGOS && frames < 100000) {
      render_logos();
      ++frames;
      if (first_logo_done && first_done == 0.0) first_done = frames / fps;
      if (last_logo_shown && last_shown == 0.0) last_shown = frames / fps;
    }
    EXPECT_EQ(screen_state, SCREEN_INTRO);
    // One fade in or out; each turn at a limit may overshoot by up to two frames.
    const double phase = 1.0 / 0.72;
    const double frame = 1.0 / fps;
    EXPECT_GE(first_done, 2 * phase - frame);
    EXPECT_LE(first_done, 2 * phase + 4 * frame);
    EXPECT_GE(last_shown, 4 * phase - frame);
    EXPECT_LE(last_shown, 4 * phase + 8 * frame);
    EXPECT_GE(frames / fps, 6 * phase - frame);
    EXPECT_LE(frames / fps, 6 * phase + 12 * frame) << "about 8.3 s";
  }
}

// A long frame (a busy machine) carries a fade far past full opacity or
// below zero; the shorter frames after it still turn it back once, and the
// logos show each picture and end.
TEST_F(MenuScreensTest, ALongFramePastALimitDoesNotHoldOrSkipTheLogos) {
  if (!ready()) return;
  const struct {
    const char* name;
    float alpha, step;
    double seconds_after;  // at 0.72 alpha a second
  } cases[] = {
      {"past full opacity", 0.9f, 0.012f, (1.26 + 2 * 2.0) / 0.72},    // down from 1.26, two pictures more
      {"below zero", 0.1f, -0.012f, (0.26 + 1.0 + 1.0 + 2.0) / 0.72},  // up from -0.26, then the last picture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen_state = SCREEN_LOGOS;
    logo_alpha = c.alpha;
    logo_step = c.step;
    first_logo_done = false;
    last_logo_shown = false;
    frame_timer.fps = 2.0;  // one frame of half a second: 0.36 alpha
    render_logos();
    ASSERT_GT(std::fabs(logo_alpha - 0.5f), 0.75f) << logo_alpha;
    frame_timer.fps = 60.0;
    int frames = 0;
    while (screen_state == SCREEN_LOGOS && frames < 60 * 60) {
      render_logos();
      ++frames;
    }
    EXPECT_EQ(screen_state, SCREEN_INTRO);
    EXPECT_NEAR(frames / 60.0, c.seconds_after, 0.1);
  }
}

// The same for the web line's green past either limit.
TEST_F(MenuScreensTest, ALongFramePastALimitDoesNotHoldTheWebLine) {
  if (!ready()) return;
  for (const float start : {0.75f, 0.45f}) {
    SCOPED_TRACE(start);
    web_text_green = start;
    web_text_step = start > 0.6f ? 0.02f : -0.02f;
    frame_timer.fps = 4.0;  // 0.3 in one frame
    glLoadIdentity();
    render_main_menu();
    ASSERT_TRUE(web_text_green > 1.0f || web_text_green < 0.2f) << web_text_green;
    frame_timer.fps = 60.0;
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 4 * 60; ++i) {
      glLoadIdentity();
      render_main_menu();
      if (i >= 60) {  // by then back between the limits
        lowest = std::min(lowest, web_text_green);
        highest = std::max(highest, web_text_green);
      }
    }
    EXPECT_LT(highest, 0.83f);
    EXPECT_GT(lowest, 0.37f);
    EXPECT_LT(lowest, 0.42f);
    EXPECT_GT(highest, 0.78f);
  }
}

// The main menu's globe turns 24 degrees a second; the web line's green
// swings between its limits.
TEST_F(MenuScreensTest, TheGlobeTurnsAtItsSpeedAndTheWebLinePulses) {
  if (!ready()) return;
  for (double fps : {30.0, 60.0}) {
    SCOPED_TRACE(fps);
    frame_timer.fps = fps;
    globe_angle = 0.0f;
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < static_cast<int>(2 * fps); ++i) {
      glLoadIdentity();
      render_main_menu();
      lowest = std::min(lowest, web_text_green);
      highest = std::max(highest, web_text_green);
    }
    EXPECT_NEAR(globe_angle, 48.0f, 1e-2);
    EXPECT_GT(highest, 0.8f);
    EXPECT_LT(highest, 0.8f + 0.02f * 60.0f / fps + 1e-4f);
    EXPECT_LT(lowest, 0.4f);
  }
}

// The videos of the generated Data folder (intro 18 s, outro 27 s, 25 frames a
// second), played on the test clock.
class VideoScreenTest : public MenuScreensTest {
 protected:
  void SetUp() override {
    MenuScreensTest::SetUp();
    if (!ready()) return;
    test_support::link_data_folder();
    AviPlayer::reset_shared_clock();
    // Players that never opened a file, as the program starts with them: a
    // failed open keeps the frame count of the file opened before.
    for (AviPlayer* video : {&intro_video, &outro_video}) {
      video->close();
      video->frame_count = 0;
    }
  }
  // Frames of the screen, the clock moving by step ms a frame, until it is
  // left; answers the seconds the screen was shown.
  static double show(ScreenState screen, int step_ms, int frame_limit = 2000) {
    screen_state = screen;
    const std::uint32_t start = clock_ms;
    int frames = 0;
    while (screen_state == screen && frames < frame_limit) {
      render_frame();
      clock_ms += static_cast<std::uint32_t>(step_ms);
      ++frames;
    }
    return (clock_ms - start) / 1000.0;
  }

  test_support::TempDir dir;
};

TEST_F(VideoScreenTest, TheIntroPlaysToItsEndThenTheMainMenuWithItsMusicStartedOnce) {
  if (!ready()) return;
  ASSERT_TRUE(intro_video.open("Data/Avi/intro.avi", 512, 512, 1));
  intro_music_started = false;
  last_drawn_screen = SCREEN_LOGOS;
  const double seconds = show(SCREEN_INTRO, 100);
  EXPECT_EQ(screen_state, SCREEN_MAIN_MENU);
  EXPECT_NEAR(seconds, 18.0, 0.25);
  EXPECT_TRUE(intro_music_started);
}

// A slow frame that jumps past the last frame still ends the video.
TEST_F(VideoScreenTest, AFrameThatSkipsTheLastVideoFrameStillEndsTheVideo) {
  if (!ready()) return;
  ASSERT_TRUE(intro_video.open("Data/Avi/intro.avi", 512, 512, 1));
  screen_state = SCREEN_INTRO;
  for (int i = 0; i < 10; ++i) {
    render_frame();
    clock_ms += 1790;  // 17.9 s after these frames: frame 447 of 450
  }
  ASSERT_EQ(screen_state, SCREEN_INTRO);
  clock_ms += 700;
  render_frame();
  EXPECT_EQ(screen_state, SCREEN_MAIN_MENU);
}

// Every showing starts at the video's first frame and lasts the whole video,
// also the second one in a run and after time has passed elsewhere.
TEST_F(VideoScreenTest, EveryShowingOfTheOutroPlaysTheWholeVideo) {
  if (!ready()) return;
  ASSERT_TRUE(intro_video.open("Data/Avi/intro.avi", 512, 512, 1));
  ASSERT_TRUE(outro_video.open("Data/Avi/outro.avi", 512, 512, 1));
  show(SCREEN_INTRO, 400);
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    screen_state = SCREEN_MAIN_MENU;
    render_frame();
    clock_ms += 60000;  // a battle in between
    const double seconds = show(SCREEN_OUTRO, 250);
    EXPECT_EQ(screen_state, SCREEN_MAIN_MENU);
    EXPECT_NEAR(seconds, 27.0, 0.3);
  }
}

TEST_F(VideoScreenTest, AFailedIntroPassesOnAtOnceAFailedOutroStays) {
  if (!ready()) return;
  EXPECT_FALSE(intro_video.open("Data/Avi/missing.avi", 512, 512, 1));
  EXPECT_FALSE(outro_video.open("Data/Avi/missing.avi", 512, 512, 1));
  intro_music_started = false;
  screen_state = SCREEN_INTRO;
  render_frame();
  EXPECT_EQ(screen_state, SCREEN_MAIN_MENU);
  EXPECT_TRUE(intro_music_started);
  const double seconds = show(SCREEN_OUTRO, 500, 200);
  EXPECT_EQ(screen_state, SCREEN_OUTRO) << "waits for ESC";
  EXPECT_NEAR(seconds, 100.0, 0.01);
}

}  // namespace
