// The message log: line positions, the eight-line limit, fading and removal.
#include <gtest/gtest.h>

#include "game/game_globals.h"
#include "game/message_log.h"

namespace {

class MessageLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    message_log.clear();
    message_log.anchor = Vector2(20.0f, 400.0f);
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
  EXPECT_EQ((std::vector<float>{352, 368, 384}), line_positions());
}

TEST_F(MessageLogTest, NineMessagesDrawEightLinesDownToTheAnchor) {
  for (int i = 0; i < 9; ++i) message_log.add("m" + std::to_string(i), 1, 0, 0);
  const auto ys = line_positions();
  ASSERT_EQ(8u, ys.size());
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
  EXPECT_EQ("100% %d %s", message_log.lines[0].text);
}

TEST_F(MessageLogTest, FadedMessagesGoAndTheNextOneIsNotSkipped) {
  message_log.add("old", 1, 0, 0);
  message_log.add("older", 1, 0, 0);
  message_log.add("new", 0, 1, 0);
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
  EXPECT_NEAR(500, frames, 2);  // 1 / (0.12 / 60) frames at 60 fps
}

TEST_F(MessageLogTest, ZeroFrameRateFadesNothing) {
  message_log.add("x", 1, 1, 1);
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
