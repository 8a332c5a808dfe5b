// The message log: line positions, the eight-line limit, fading and removal.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/texture_font.h"
#include "game/game_globals.h"
#include "game/message_log.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/print_recorder.h"
#include "tests/support/test_support.h"

namespace {

// Each case works on the program's one message_log and frame_timer, so SetUp puts both into a
// known state: an empty log, the anchor at (20, 400) and 60 frames a second.
class MessageLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    message_log.clear();
    message_log.anchor = Vector2(20.0f, 400.0f);
    // At 60 fps each draw takes 0.12 / 60 = 0.002 off a line's alpha, which gives the 0.998 and
    // the 500 frames the cases below expect.
    frame_timer.fps = 60.0;
  }
  // y of each line that draw prints (the oldest eight).
  static std::vector<float> line_positions() {
    std::vector<float> ys;
    for (std::size_t i = 0; i < message_log.lines.size() && i < MESSAGE_LOG_VISIBLE; ++i)
      ys.push_back(message_log.line_y(i));
    return ys;
  }
};

TEST_F(MessageLogTest, ThreeMessagesStandAboveTheAnchor) {
  for (const char* text : {"a", "b", "c"}) message_log.add(text, 0, 1, 0);
  // Three lines stand 16 apart, the newest at 384, one row above the anchor's 400.
  EXPECT_EQ((std::vector<float>{352, 368, 384}), line_positions());
}

TEST_F(MessageLogTest, NineMessagesDrawEightLinesDownToTheAnchor) {
  for (int i = 0; i < 9; ++i) message_log.add("m" + std::to_string(i), 1, 0, 0);
  const auto ys = line_positions();
  ASSERT_EQ(8u, ys.size());
  // With nine lines the eight visible ones run from 400 - 7 * 16 = 288 down to the anchor itself.
  EXPECT_FLOAT_EQ(288.0f, ys.front());
  EXPECT_FLOAT_EQ(400.0f, ys.back());
  message_log.draw(nullptr);
  EXPECT_FLOAT_EQ(1.0f, message_log.lines[8].alpha) << "the ninth waits at full alpha";
  EXPECT_NEAR(0.998f, message_log.lines[0].alpha, 1e-6);
}

TEST_F(MessageLogTest, AMessageKeepsTheAnchorOfItsTimeAndItsText) {
  message_log.add("100% %d %s", 1, 1, 1);
  message_log.anchor = Vector2(50.0f, 100.0f);
  message_log.add("second", 0, 1, 0);
  EXPECT_FLOAT_EQ(20.0f, message_log.lines[0].position.x);
  EXPECT_FLOAT_EQ(400.0f, message_log.lines[0].position.y);
  EXPECT_FLOAT_EQ(50.0f, message_log.lines[1].position.x);
  EXPECT_FLOAT_EQ(100.0f, message_log.lines[1].position.y);
  EXPECT_EQ("100% %d %s", message_log.lines[0].text);
  EXPECT_EQ("second", message_log.lines[1].text);
}

TEST_F(MessageLogTest, FadedMessagesGoAndTheNextOneIsNotSkipped) {
  message_log.add("old", 1, 0, 0);
  message_log.add("older", 1, 0, 0);
  message_log.add("new", 0, 1, 0);
  // 0.001 is below one step of 0.002, so this draw removes both; the line after them must still
  // get its own fade in the same pass.
  message_log.lines[0].alpha = 0.001f;
  message_log.lines[1].alpha = 0.001f;
  message_log.draw(nullptr);
  ASSERT_EQ(1u, message_log.lines.size());
  EXPECT_EQ("new", message_log.lines[0].text);
  EXPECT_NEAR(0.998f, message_log.lines[0].alpha, 1e-6) << "the survivor was faded in the same draw";
}

TEST_F(MessageLogTest, ALineFadesOutInAboutEightSeconds) {
  message_log.add("x", 1, 1, 1);
  int frames = 0;
  while (!message_log.lines.empty() && frames < 10000) {
    message_log.draw(nullptr);
    ++frames;
  }
  // Alpha 1 at 0.002 a frame lasts 500 frames, about 8.3 s.
  EXPECT_NEAR(500, frames, 2);  // 1 / (0.12 / 60) frames at 60 fps
}

TEST_F(MessageLogTest, ZeroFrameRateFadesNothing) {
  message_log.add("x", 1, 1, 1);
  // With no frame rate the fade step is zero, so the line keeps full alpha and stays.
  frame_timer.fps = 0.0;
  message_log.draw(nullptr);
  ASSERT_EQ(1u, message_log.lines.size());
  EXPECT_FLOAT_EQ(1.0f, message_log.lines[0].alpha);
}

TEST_F(MessageLogTest, ClearEmptiesTheLog) {
  message_log.add("x", 1, 1, 1);
  message_log.clear();
  EXPECT_TRUE(message_log.lines.empty());
}

}  // namespace

// The log drawn with a real font: each line's ink stands in its own 16-pixel
// row above the anchor, in the line's colour scaled by its alpha.
namespace {

// Window size for the pixel checks; the expected tops below count rows from the window's top.
constexpr int kGlWidth = 128;
constexpr int kGlHeight = 224;

// Summary of one band of rows: how many rows hold ink, the leftmost inked column and the brightest
// value seen in each channel.
struct LineInk {
  int rows = 0;  // rows of the band that hold any ink
  int left = kGlWidth;
  int max_r = 0, max_g = 0, max_b = 0;
};

// Scans rows from from_row up to but not including to_row of an RGB buffer of 3 bytes a pixel and
// kGlWidth pixels a row; a pixel counts as ink when any channel reaches 40, so the black
// background is left out.
LineInk ink_between(const std::vector<unsigned char>& rgb, int from_row, int to_row) {
  LineInk ink;
  for (int y = from_row; y < to_row; ++y) {
    bool row_has_ink = false;
    for (int x = 0; x < kGlWidth; ++x) {
      const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * kGlWidth + x) * 3];
      if (std::max({p[0], p[1], p[2]}) < 40) continue;
      row_has_ink = true;
      ink.left = std::min(ink.left, x);
      ink.max_r = std::max<int>(ink.max_r, p[0]);
      ink.max_g = std::max<int>(ink.max_g, p[1]);
      ink.max_b = std::max<int>(ink.max_b, p[2]);
    }
    if (row_has_ink) ++ink.rows;
  }
  return ink;
}

TEST(MessageLogGl, LinesStandInTheirRowsInTheirColours) {
  if (!test_support::display_available()) GTEST_SKIP() << "no display";
  test_support::GlTestContext gl(kGlWidth, kGlHeight);
  ASSERT_TRUE(gl.ok());
  glViewport(0, 0, kGlWidth, kGlHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  TextureFont font;
  // A 16-pixel font matches the 16-pixel spacing of the lines, so each line's ink fits its own
  // band.
  font.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16u);

  frame_timer.fps = 60.0;
  message_log.clear();
  message_log.anchor = Vector2(10.0f, 200.0f);
  message_log.add("HHH", 0, 1, 0);
  message_log.add("HHH", 1, 0, 0);
  message_log.add("HHH", 0, 0, 1);
  // Half alpha on the red line should give red near 128, checked below as 100 to 160.
  message_log.lines[1].alpha = 0.5f;
  // The recorder collects what draw asks the font to print, so text, position and colour are
  // checked apart from the pixels.
  test_support::PrintRecorder recorder;
  message_log.draw(&font);
  EXPECT_TRUE(test_support::prints_are(recorder.prints(), {{"HHH", 10, 152, test_support::Rgba{0, 1, 0, 1}},
                                                           {"HHH", 10, 168, test_support::Rgba{1, 0, 0, 0.5f}},
                                                           {"HHH", 10, 184, test_support::Rgba{0, 0, 1, 1}}}));
  EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blending is switched off after each line";
  const std::vector<unsigned char> rgb = gl.read_rgb();

  struct Expected {
    int top;  // first row of the line, from the window's top
    int r_min, r_max, g_min, g_max, b_min, b_max;
  };
  // The lines stand at 200 - 48, 200 - 32 and 200 - 16; a channel limit of 39 means no ink in that
  // channel, since 40 is the ink threshold.
  const Expected lines[] = {
      {152, 0, 39, 200, 255, 0, 39},  // green at full alpha
      {168, 100, 160, 0, 39, 0, 39},  // red at half alpha
      {184, 0, 39, 0, 39, 200, 255},  // blue
  };
  for (const Expected& e : lines) {
    SCOPED_TRACE(e.top);
    const LineInk ink = ink_between(rgb, e.top, e.top + 16);
    EXPECT_GT(ink.rows, 8);
    // The anchor's x is 10; a few columns of slack cover where the first glyph's ink starts.
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 13);
    EXPECT_GE(ink.max_r, e.r_min);
    EXPECT_LE(ink.max_r, e.r_max);
    EXPECT_GE(ink.max_g, e.g_min);
    EXPECT_LE(ink.max_g, e.g_max);
    EXPECT_GE(ink.max_b, e.b_min);
    EXPECT_LE(ink.max_b, e.b_max);
  }
  EXPECT_EQ(0, ink_between(rgb, 0, 152).rows) << "nothing above the oldest line";
  EXPECT_EQ(0, ink_between(rgb, 200, kGlHeight).rows) << "nothing below the anchor";
  font.release();
}

// Of nine messages the oldest eight are printed, each with its own text as
// it stands (no format directive taken) and its own colour, the lowest on
// the anchor; the ninth waits.
TEST(MessageLogGl, NineMessagesPrintTheOldestEightInTheirColours) {
  if (!test_support::display_available()) GTEST_SKIP() << "no display";
  test_support::GlTestContext gl(16, 16);
  ASSERT_TRUE(gl.ok());
  TextureFont font;  // no glyphs: only what it is asked to print counts here
  frame_timer.fps = 60.0;
  message_log.clear();
  message_log.anchor = Vector2(30.0f, 300.0f);
  std::vector<test_support::ExpectedPrint> expected;
  for (int i = 0; i < 9; ++i) {
    // Shades 0.0 to 0.8 give each line a colour of its own, so a print in the wrong slot would
    // show.
    const float shade = static_cast<float>(i) / 10.0f;
    message_log.add("%s " + std::to_string(i) + "%", shade, 1.0f - shade, 0.5f);
    if (i < 8)
      expected.push_back(
          {"%s " + std::to_string(i) + "%", 30, 300.0f - 16 * (7 - i), test_support::Rgba{shade, 1 - shade, 0.5f, 1}});
  }
  test_support::PrintRecorder recorder;
  message_log.draw(&font);
  EXPECT_TRUE(test_support::prints_are(recorder.prints(), expected));
}

}  // namespace
