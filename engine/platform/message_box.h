// Modal message boxes. Texts come in code page 1250 and are shown as UTF-8.
// The environment variable DRAVIK_MESSAGE_BOX answers every box at once
// without showing it: "ok" or "yes" (OK and Yes), "no" (OK and No).
#pragma once

#include <string>

namespace platform {

// flags: MB_OK or MB_YESNO combined with an icon (win_types.h); gives IDOK, IDYES or IDNO.
int message_box(const std::string& text, const std::string& caption, unsigned flags);

// What the boxes said, for tests: text and caption of the latest box, and a count.
struct MessageBoxRecord {
  std::string text;
  std::string caption;
  unsigned flags = 0;
};
const MessageBoxRecord& last_message_box();
int message_box_count();

}  // namespace platform
