// What a message box shows, and the line it adds to the file that the
// environment variable DRAVIK_MESSAGE_BOX_LOG names (tests). Plain C++ without
// SDL, so the settings dialog records its own boxes in the same lines.
#pragma once

#include <string>

namespace platform {

// A box as asked for (text, caption and flags in code page 1250) and as built
// for the screen.
struct MessageBoxRecord {
  std::string text;
  std::string caption;
  unsigned flags = 0;
  // "error", "warning" or "information".
  std::string icon;
  // Each button in its order as "[label: answer, keys]", e.g. "[Ano: yes, Enter] [Ne: no, Esc]".
  std::string buttons;
  // The title and the message in UTF-8.
  std::string title;
  std::string message;
};

// The line a box adds to the DRAVIK_MESSAGE_BOX_LOG file: icon, buttons,
// title and message with tabs between them, the message's line ends written
// as "\n" and its tabs as "\t"; the line ends with a line end.
std::string describe_message_box(const MessageBoxRecord& box);

// Appends the box's line to that file when the variable names one.
void log_message_box(const MessageBoxRecord& box);

}  // namespace platform
