// A plain text log "Data/Log/<name>" with a start banner and "end." at close.
#pragma once

#include <cstdio>
#include <string>

class LogFile {
 public:
  LogFile();
  explicit LogFile(const char* name);
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  // No closing here: each owner calls close() from its own destructor.
  ~LogFile() = default;

  // Opens "Data/Log/" + name and writes the banner; false and no file when the
  // path is over 255 characters or the file cannot be created (also when
  // something else, such as a FIFO, is in its place).
  bool open(const char* name);
  void write_line(const char* text);
  void write_line(const std::string& text);
  void write(const std::string& text);
  void write_value(const std::string& text, int value);
  void close();

  bool is_open() const { return file != nullptr; }
  const std::string& get_name() const { return name; }

 private:
  std::string name;
  std::FILE* file = nullptr;
};

extern LogFile engine_log;
