/*
 * Writes a text log under Data/Log/: open creates the file and writes a banner, each write flushes
 * at once, and close appends the end marker and releases the file.
 */
#include "engine/core/log_file.h"

#include "engine/platform/regular_file.h"

namespace {

constexpr std::size_t kMaxPath = 255;

}  // namespace

LogFile::LogFile() = default;

LogFile::LogFile(const char* log_name) { open(log_name); }

bool LogFile::open(const char* log_name) {
  name = log_name ? log_name : "";
  const std::string path = "Data/Log/" + name;
  // Data/Log/ takes 9 characters, so a name of up to 246 characters still fits.
  if (path.size() > kMaxPath) return false;
  file = platform::create_regular_file(path, "w");
  if (!file) return false;
  std::fprintf(file, "Start log file(Olvo Dravik) name : %s ...OK\n\n", name.c_str());
  std::fflush(file);
  return true;
}

void LogFile::write_line(const char* text) {
  if (!file || !text) return;
  std::fputs(text, file);
  std::fputc('\n', file);
  std::fflush(file);
}

void LogFile::write_line(const std::string& text) {
  // An empty string writes nothing here, while the char pointer form given an empty text would
  // write a bare newline.
  if (text.empty()) return;
  write_line(text.c_str());
}

void LogFile::write(const std::string& text) {
  if (!file || text.empty()) return;
  std::fputs(text.c_str(), file);
  std::fflush(file);
}

void LogFile::write_value(const std::string& text, int value) {
  if (!file || text.empty()) return;
  std::fprintf(file, "%s %d\n", text.c_str(), value);
  std::fflush(file);
}

void LogFile::close() {
  if (!file) return;
  std::fputs("end.\n", file);
  std::fclose(file);
  file = nullptr;
}
