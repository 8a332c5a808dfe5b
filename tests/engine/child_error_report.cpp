// A program that makes one error report, chosen by its argument, so tests can
// see the error file and the exit status of a real process.
#include <cstring>

#include "engine/core/error_log.h"
#include "engine/core/log_file.h"
#include "engine/window/window.h"
#include "engine/window/window_manager.h"

namespace {

// A window whose destructor reports a fatal error, as a failed context release does.
class ReportingWindow : public Window {
 public:
  ~ReportingWindow() override { error_log.report(0, true, true, "SHUTDOWN ERROR", "Release Rendering Context Failed"); }
};

WindowManager manager;

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  engine_log.write_line("main started");
  if (std::strcmp(mode, "fatal") == 0) {
    error_log.report(0, true, false, "Nemuzu nacist configuracni soubor", "Chyba v programu");
    engine_log.write_line("not reached");
    return 0;
  }
  if (std::strcmp(mode, "fatal_box") == 0) {
    error_log.report(4, true, true, "gl_0", "Nepodařilo se zaregistrovat třídu");
    return 0;
  }
  if (std::strcmp(mode, "nonfatal") == 0) {
    error_log.report(5, false, false, "", "");
    error_log.report(6, false, false, "caption %d", "text %s");
    return 0;
  }
  if (std::strcmp(mode, "fatal_at_exit") == 0) {
    manager.add_window(new ReportingWindow);
    return 0;
  }
  return 2;
}
