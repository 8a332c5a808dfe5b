#include "engine/core/error_log.h"

#include <cstdlib>

#include "engine/platform/message_box.h"
#include "engine/platform/regular_file.h"
#include "engine/platform/win_types.h"

namespace {

constexpr const char* kErrorFile = "cerr.txt";
constexpr const char* kSeparator = "/**************************************************/";
bool exiting = false;

}  // namespace

ErrorLog::ErrorLog() { start(); }

ErrorLog::~ErrorLog() {
  set_exiting();
  end();
  if (error_stream) std::fclose(error_stream);
  error_stream = nullptr;
}

// Something other than a file in its place (a FIFO would block the start) loses the reports.
void ErrorLog::start() {
  error_stream = platform::create_regular_file(kErrorFile, "w");
  write_separator(1);
  if (error_stream) {
    std::fputs("START\n", error_stream);
    std::fflush(error_stream);
  }
}

void ErrorLog::end() {
  if (!error_stream) return;
  std::fputs("END\n", error_stream);
  write_separator(1);
}

void ErrorLog::write_separator(int count) {
  if (!error_stream) return;
  for (int i = 0; i < count; ++i) {
    std::fputs(kSeparator, error_stream);
    std::fputc('\n', error_stream);
    std::fflush(error_stream);
  }
}

void ErrorLog::report(int code, bool fatal, bool show_box, const std::string& caption, const std::string& text) {
  ErrorRecord* record = new ErrorRecord{code, fatal, caption, text, show_box};
  write(record);
  if (fatal && !is_exiting()) terminate();
}

// The line is on disk before the box shows, so a crash or kill while the box is
// up still leaves the report behind.
void ErrorLog::write(ErrorRecord* record) {
  if (error_stream) {
    std::fprintf(error_stream, "  %d :error konec(%d) T :%s L :%s\n", record->code, record->fatal ? 1 : 0,
                 record->text.c_str(), record->caption.c_str());
    std::fflush(error_stream);
  }
  if (record->show_box) platform::message_box(record->text, record->caption, platform::MB_OK | platform::MB_ICONERROR);
  delete record;
}

// A fatal report ends with status 1 so that a failure never looks like success;
// exit() still runs the static destructors, so the logs get "end." and "END".
void ErrorLog::terminate() {
  set_exiting();
  std::exit(1);
}

void ErrorLog::set_exiting() { exiting = true; }

bool ErrorLog::is_exiting() { return exiting; }
