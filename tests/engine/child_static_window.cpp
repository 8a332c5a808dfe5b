// The application window built as a static object, as the program entry
// builds it: without "eng_config.cfi" its constructor reports a fatal error
// with a message box while the statics are still being built. With
// STATIC_BOX set, a static before it shows a box that is not fatal, and main
// prints what the message box record holds.
#include <cstdio>
#include <cstdlib>

#include "engine/core/error_log.h"
#include "engine/platform/message_box.h"
#include "engine/window/gl_window.h"

namespace {
struct EarlyReport {
  EarlyReport() {
    if (std::getenv("STATIC_BOX")) error_log.report(3, false, true, "early caption", "early text");
  }
} early_report;
}  // namespace

GlWindow app_window(nullptr, nullptr);

int main() {
  const platform::MessageBoxRecord& box = platform::last_message_box();
  std::printf("main: %d box(es), last \"%s\" \"%s\"\n", platform::message_box_count(), box.caption.c_str(),
              box.text.c_str());
  return 0;
}
