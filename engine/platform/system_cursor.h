// The system mouse cursor with a display count like the Windows one: each show
// adds 1, each hide takes 1, and the cursor is visible while the count is >= 0.
#pragma once

namespace platform {

// Steps the count and returns the new value (ShowCursor in spirit).
int show_cursor(bool show);
// The current count, for tests.
int cursor_display_count();

}  // namespace platform
