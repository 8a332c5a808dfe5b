#include "game/message_log.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/core/frame_timer.h"
#include "engine/render/texture_font.h"
#include "game/game_globals.h"

MessageLog::MessageLog() : anchor(0.0f, 0.0f) {}

void MessageLog::add(const std::string& text, float r, float g, float b) {
  LogMessage message;
  message.position = anchor;
  message.text = text;
  message.r = r;
  message.g = g;
  message.b = b;
  message.alpha = 1.0f;
  lines.push_back(message);
}

// Lines stand 16 pixels apart, oldest on top; from eight messages on the
// block moves down a row per extra message, so the lowest drawn line sits on
// the anchor. A removed message leaves its successor at the same index.
void MessageLog::draw(TextureFont* font) {
  const float fps = static_cast<float>(frame_timer.fps);
  std::size_t i = 0;
  while (i < lines.size() && i < static_cast<std::size_t>(MESSAGE_LOG_VISIBLE)) {
    LogMessage& message = lines[i];
    const float y = line_y(i);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(message.r, message.g, message.b, message.alpha);
    if (font) font->print(message.position.x, y, "%s", message.text.c_str());
    glDisable(GL_BLEND);
    if (fps > 0.0f) message.alpha -= MESSAGE_LOG_FADE_PER_SECOND / fps;
    if (message.alpha <= 0.0f)
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void MessageLog::clear() { lines.clear(); }

float MessageLog::line_y(std::size_t i) const {
  const int count = static_cast<int>(lines.size());
  return lines[i].position.y - MESSAGE_LOG_LINE_HEIGHT * static_cast<float>(count - static_cast<int>(i)) +
         MESSAGE_LOG_LINE_HEIGHT * static_cast<float>(std::max(0, count - 7));
}
