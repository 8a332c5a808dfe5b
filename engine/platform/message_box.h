// Modal message boxes. Texts come in code page 1250 and are shown as UTF-8.
// Two environment variables serve tests; both are unset for a player:
// - DRAVIK_MESSAGE_BOX answers every box once it is built, without showing
//   it: "ok" or "yes" press the button that Enter presses (OK, Yes), "no" the
//   one that Escape presses (OK, No).
// - DRAVIK_MESSAGE_BOX_LOG names a file to which every box built appends one
//   line, as it is (or would be) shown: icon, buttons, title and message,
//   separated by tabs (see describe_message_box).
#pragma once

#include <string>

#include "engine/platform/message_box_log.h"

namespace platform {

// flags: MB_OK or MB_YESNO combined with an icon (win_types.h); gives IDOK, IDYES or IDNO.
int message_box(const std::string& text, const std::string& caption, unsigned flags);

// The latest box, for tests.
const MessageBoxRecord& last_message_box();
int message_box_count();

}  // namespace platform
