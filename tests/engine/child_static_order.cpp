// A program whose own static object, like any of the game's, is built after
// the engine's statics and destroyed before them.
#include "engine/core/error_log.h"
#include "engine/core/log_file.h"

namespace {

struct LaterStatic {
  LaterStatic() {
    engine_log.write_line("later static built");
    error_log.report(9, false, false, "order", "built after the error log");
  }
  ~LaterStatic() {
    engine_log.write_line("later static destroyed");
    error_log.report(9, false, false, "order", "destroyed before the error log");
  }
} later_static;

}  // namespace

int main() { return 0; }
