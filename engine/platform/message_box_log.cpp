/*
 * Formats a message box as one tab-separated line and appends it to the file that the environment
 * variable names.
 */
#include "engine/platform/message_box_log.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Doubling backslashes keeps a written "\n" apart from an escaped line end, so each box stays on
// one line and can be read back.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string describe_message_box(const MessageBoxRecord& box) {
  return box.icon + "\t" + box.buttons + "\t" + escaped(box.title) + "\t" + escaped(box.message) + "\n";
}

void log_message_box(const MessageBoxRecord& box) {
  const char* log = std::getenv("DRAVIK_MESSAGE_BOX_LOG");
  if (!log || !*log) return;
  if (std::FILE* file = std::fopen(log, "ab")) {
    const std::string line = describe_message_box(box);
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
}

}  // namespace platform
