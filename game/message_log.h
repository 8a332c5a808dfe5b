// Short coloured news lines on the battle screen, stacked above an anchor near
// the lower left; each line fades out on its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/vector.h"

class TextureFont;

struct LogMessage {
  Vector2 position;  // the anchor when the message was added
  std::string text;
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float alpha = 1.0f;
};

class MessageLog {
 public:
  MessageLog();
  void add(const std::string& text, float r, float g, float b);
  // Draws and fades the oldest eight messages (once per battle frame).
  void draw(TextureFont* font);
  void clear();
  // Where line i is printed while the log holds its present messages.
  float line_y(std::size_t i) const;

  std::vector<LogMessage> lines;
  Vector2 anchor;
};

constexpr int MESSAGE_LOG_VISIBLE = 8;
constexpr float MESSAGE_LOG_LINE_HEIGHT = 16.0f;
constexpr float MESSAGE_LOG_FADE_PER_SECOND = 0.12f;

extern MessageLog message_log;
