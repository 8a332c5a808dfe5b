#include "engine/core/config_file.h"

#include <climits>
#include <cstdio>

#include "engine/platform/regular_file.h"

namespace {

constexpr int kBlank = 32;
constexpr int kAt = 64;

enum class Mode { body, header, after_header };

}  // namespace

ConfigFile::ConfigFile(const std::string& name) : file_name(name) {}

ConfigFile::~ConfigFile() = default;

// The scratch copy marks every comment character with '#' and every blank with
// '@', so the parser only has to skip those two. A carriage return before a line
// feed is dropped, so files with CR LF line ends read like text mode on Windows.
void ConfigFile::preprocess_stream(std::FILE* in, std::FILE* out) {
  bool comment = false;
  int c = std::fgetc(in);
  while (c != EOF) {
    int next = std::fgetc(in);
    if (c == '\r' && next == '\n') {
      c = next;
      continue;
    }
    if (c == '#') {
      comment = true;
      std::fputc('#', out);
    } else if (c == '\n') {
      comment = false;
      std::fputc('\n', out);
    } else if (comment) {
      std::fputc('#', out);
    } else if (c == kBlank) {
      std::fputc(kAt, out);
    } else {
      std::fputc(c, out);
    }
    c = next;
  }
}

bool ConfigFile::preprocess(std::string* temp_name) {
  std::FILE* in = platform::open_regular_file(file_name, "r");
  if (!in) return false;
  std::FILE* out = platform::create_regular_file(config_temp_file, "w");
  if (!out) {
    std::fclose(in);
    return false;
  }
  preprocess_stream(in, out);
  // A source that cannot be read to its end or a copy that cannot be written
  // whole counts as a failed load, not as empty settings.
  const bool read_failed = std::ferror(in) != 0;
  std::fclose(in);
  bool write_failed = std::ferror(out) != 0;
  write_failed = std::fclose(out) != 0 || write_failed;
  if (read_failed || write_failed) {
    std::remove(config_temp_file);
    return false;
  }
  *temp_name = config_temp_file;
  return true;
}

int ConfigFile::parse_value(const std::string& token) {
  std::size_t i = 0;
  while (i < token.size() && (token[i] == ' ' || (token[i] >= '\t' && token[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (token[i] - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The character state machine over the scratch copy (see the .cfi format).
void ConfigFile::parse_stream(std::FILE* in, std::vector<ConfigEntry>* out) {
  Mode mode = Mode::body;
  bool comment = false;
  bool in_section = false;
  std::string section, header_name, key, token;
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
    const bool line_end = c == '\n';
    bool skip_header_step = false;
    if (c == '#') {
      comment = true;
      continue;
    }
    if (line_end) {
      comment = false;
    } else {
      if (comment || c == kAt) continue;
      if (c == ']') {
        mode = Mode::after_header;
        skip_header_step = true;
      }
    }
    if (!skip_header_step) {
      if (mode == Mode::header) header_name.push_back(static_cast<char>(c));
      if (c == '[') mode = Mode::header;
    }
    if (in_section && mode == Mode::body) {
      if (c == '=') {
        key = token;
        token.clear();
      } else if (line_end) {
        if (!key.empty()) out->push_back(ConfigEntry{section, key, parse_value(token)});
        key.clear();
        token.clear();
      } else {
        token.push_back(static_cast<char>(c));
      }
    } else if (mode == Mode::after_header && line_end) {
      section = header_name;
      header_name.clear();
      mode = Mode::body;
      in_section = true;
    }
  }
}

bool ConfigFile::load() {
  if (file_name.empty()) return false;
  std::string temp_name;
  if (!preprocess(&temp_name)) return false;
  std::FILE* in = platform::open_regular_file(temp_name, "r");
  if (!in) return false;
  parse_stream(in, &entries);
  std::fclose(in);
  std::remove(temp_name.c_str());
  return true;
}

bool ConfigFile::get_int(const std::string& section, const std::string& key, int* value) const {
  for (const ConfigEntry& entry : entries) {
    if (entry.section == section && entry.key == key) {
      *value = entry.value;
      return true;
    }
  }
  return false;
}
