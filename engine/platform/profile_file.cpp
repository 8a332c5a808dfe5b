#include "engine/platform/profile_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/file_replace.h"
#include "engine/platform/regular_file.h"

namespace platform {
namespace {

// A profile file as its lines (without their "\n"), kept byte for byte.
struct ProfileText {
  std::vector<std::string> lines;
  bool ends_with_line_end = true;
};

enum class ReadResult { ok, missing, failed };

ReadResult read_profile(const std::string& file_name, ProfileText* text) {
  std::FILE* file = open_regular_file(file_name, "rb");
  if (!file) return errno == ENOENT ? ReadResult::missing : ReadResult::failed;
  std::string content;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, n);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return ReadResult::failed;

  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) {
      text->lines.push_back(content.substr(start));
      text->ends_with_line_end = false;
      break;
    }
    text->lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return ReadResult::ok;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trim(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && is_blank(text[first])) ++first;
  while (last > first && is_blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "[name]": the name between the brackets (to the line end when "]" is missing).
bool parse_section(const std::string& line, std::string* name) {
  std::string text = trim(line);
  if (text.empty() || text[0] != '[') return false;
  std::size_t close = text.find(']');
  *name = trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  return true;
}

// "key=value": the text before the first "=" and after it, both trimmed.
bool parse_key(const std::string& line, std::string* key, std::string* value) {
  std::size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  *key = trim(line.substr(0, equals));
  *value = trim(line.substr(equals + 1));
  return true;
}

// Where a key stands: its section's header line, its own line, and the line after
// the last non-empty line of the section (where a new key goes). -1 when missing.
struct KeyPlace {
  int section = -1;
  int key = -1;
  int section_end = -1;
  std::string value;
};

KeyPlace find_key(const ProfileText& text, const std::string& section, const std::string& key) {
  KeyPlace place;
  for (int i = 0; i < static_cast<int>(text.lines.size()); ++i) {
    const std::string& line = text.lines[static_cast<std::size_t>(i)];
    std::string name;
    std::string value;
    if (parse_section(line, &name)) {
      if (place.section >= 0) break;  // only the first section of that name counts
      if (same_name(name, section)) place.section = place.section_end = i;
    } else if (place.section >= 0) {
      if (place.key < 0 && parse_key(line, &name, &value) && same_name(name, key)) {
        place.key = i;
        place.value = value;
      }
    }
    if (place.section >= 0 && !trim(line).empty()) place.section_end = i + 1;
  }
  return place;
}

std::string join(const ProfileText& text) {
  std::string content;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    content += text.lines[i];
    if (i + 1 < text.lines.size() || text.ends_with_line_end) content += '\n';
  }
  return content;
}

}  // namespace

std::size_t get_private_profile_string(const std::string& section, const std::string& key,
                                       const std::string& default_value, char* buffer, std::size_t size,
                                       const std::string& file_name) {
  if (!buffer || size == 0) return 0;
  std::string value = trim(default_value);
  ProfileText text;
  if (read_profile(file_name, &text) == ReadResult::ok) {
    KeyPlace place = find_key(text, section, key);
    if (place.key >= 0) value = place.value;
  }
  std::size_t count = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return count;
}

bool write_private_profile_string(const std::string& section, const std::string& key, const std::string& value,
                                  const std::string& settings_name) {
  const std::string& file_name = settings_name;
  ProfileText text;
  ReadResult read = read_profile(file_name, &text);
  if (read == ReadResult::failed) return false;

  std::string line = key + "=" + value;
  KeyPlace place = find_key(text, section, key);
  if (place.key >= 0) {
    text.lines[static_cast<std::size_t>(place.key)] = line;
  } else if (place.section >= 0) {
    text.lines.insert(text.lines.begin() + place.section_end, line);
  } else {
    text.lines.push_back("[" + section + "]");
    text.lines.push_back(line);
  }
  // The engine's reader drops a last line without a line end: the file written
  // always ends with one, so the value just written is read.
  text.ends_with_line_end = true;
  // A failed write never leaves a half-written settings file; a link is
  // written through to its target.
  return replace_file_contents(file_name, join(text));
}

}  // namespace platform
