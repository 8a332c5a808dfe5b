// The one error reporter of the program: a line in "cerr.txt", an optional
// message box, and the end of the program for a fatal report.
#pragma once

#include <cstdio>
#include <string>

struct ErrorRecord {
  int code = 0;
  bool fatal = false;
  std::string caption;
  std::string text;
  bool show_box = false;
};

class ErrorLog {
 public:
  ErrorLog();   // start()
  ~ErrorLog();  // end(), then the file is closed

  // Writes the report, shows the box when asked, ends the program when fatal
  // (exit status 1). Returns only for a report that is not fatal, or for a fatal
  // one made while the program is already exiting.
  void report(int code, bool fatal, bool show_box, const std::string& caption, const std::string& text);

  void start();
  void end();
  void write_separator(int count);
  void write(ErrorRecord* record);
  [[noreturn]] void terminate();

  // Marks that the program is on its way out (static destructors running);
  // a fatal report then no longer calls exit again.
  static void set_exiting();
  static bool is_exiting();

 private:
  std::FILE* error_stream = nullptr;
};

extern ErrorLog error_log;
