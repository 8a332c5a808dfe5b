/*
 * A line reader turns a GUI script into control descriptions. Lines are read in chunks, comment
 * and blank chunks are skipped, and reading stops at "end.". Until a header with version 1.0
 * appears, lines are ignored. An "object" line selects a type rule, and each later line is matched
 * against every key pattern of that type, filling the shared ScriptValues. Once every required key
 * is present, the values are copied into a description, the required keys are marked absent and
 * the type is dropped until the next object line.
 */
#include "engine/gui/gui_script.h"

#include <cstdint>

#include "engine/core/log_file.h"
#include "engine/gui/script_pattern.h"

ScriptValues gui_script_values;

namespace {

// fgets with a 255-byte buffer: at most 254 characters per read.
constexpr int kLineChunk = 254;
// The header's number is compared exactly with this.
constexpr float kScriptVersion = 1.0f;
const char* const kHeaderPattern = "begin GUI_editor %f\n";
const char* const kObjectPattern = "object %s\n";
const char* const kEndLine = "end.";

// Each ScriptKey owns one bit of a type's required mask.
constexpr unsigned bit(ScriptKey key) { return 1u << static_cast<unsigned>(key); }

// Indexed by ScriptKey.
const char* const kKeyPatterns[] = {
    " name %s\n",        " rect %f %f %f %f\n", " image1 %s\n",  " image2 %s\n", " image3 %s\n",
    " color %d %d %d\n", " group %s\n",         " data1 %s\n",   " size %d\n",   " text %s\n",
    " max_arr %d\n",     " hod_arr %d\n",       " akt_arr %d\n",
};

// This ties a word-valued key to the matching string in the shared values and in a description, so
// word keys are copied, tested and reset by one table instead of a case each.
struct WordKey {
  ScriptKey key;
  std::string ScriptValues::*value;
  std::string GuiControlDesc::*field;
};

const WordKey kWordKeys[] = {
    {ScriptKey::NAME, &ScriptValues::name, &GuiControlDesc::name},
    {ScriptKey::IMAGE1, &ScriptValues::image1, &GuiControlDesc::image1},
    {ScriptKey::IMAGE2, &ScriptValues::image2, &GuiControlDesc::image2},
    {ScriptKey::IMAGE3, &ScriptValues::image3, &GuiControlDesc::image3},
    {ScriptKey::GROUP, &ScriptValues::group, &GuiControlDesc::group},
    {ScriptKey::DATA1, &ScriptValues::data1, &GuiControlDesc::data1},
    {ScriptKey::TEXT, &ScriptValues::text, &GuiControlDesc::text},
};

// Null means the key holds numbers, which sends callers to their numeric cases.
const WordKey* word_key(ScriptKey key) {
  for (const WordKey& w : kWordKeys)
    if (w.key == key) return &w;
  return nullptr;
}

// The slider reads the most keys, eight.
constexpr int kMaxTypeKeys = 8;

// The keys a type reads, in the order they are tried, and those it needs.
struct TypeRule {
  GuiControlType type;
  const char* word;
  int key_count;
  // Only the first key_count entries are used.
  ScriptKey keys[kMaxTypeKeys];
  // A bit mask of ScriptKey bits; keys read but not in it are optional.
  unsigned required;
};

using K = ScriptKey;
// Picture types always need name, rect, first picture and colour. The slider's three counts are
// optional, so their lines must come before the line that completes the required set, since later
// ones are not read for that object.
constexpr unsigned kPictureBase = bit(K::NAME) | bit(K::RECT) | bit(K::IMAGE1) | bit(K::COLOR);
constexpr unsigned kTextBase =
    bit(K::NAME) | bit(K::RECT) | bit(K::DATA1) | bit(K::SIZE) | bit(K::TEXT) | bit(K::COLOR);

// clang-format off
const TypeRule kTypeRules[] = {
    {GuiControlType::IMAGE, "IMAGE", 4, {K::NAME, K::RECT, K::IMAGE1, K::COLOR}, kPictureBase},
    {GuiControlType::BUTTON, "BUTTON", 6, {K::NAME, K::RECT, K::IMAGE1, K::IMAGE2, K::IMAGE3, K::COLOR},
     kPictureBase | bit(K::IMAGE2) | bit(K::IMAGE3)},
    {GuiControlType::CHECKBOX, "CHECKBOX", 5, {K::NAME, K::RECT, K::IMAGE1, K::IMAGE2, K::COLOR},
     kPictureBase | bit(K::IMAGE2)},
    {GuiControlType::RADIOBUTTON, "RADIOBUTTON", 6, {K::NAME, K::RECT, K::IMAGE1, K::IMAGE2, K::COLOR, K::GROUP},
     kPictureBase | bit(K::IMAGE2) | bit(K::GROUP)},
    {GuiControlType::LABEL, "LABEL", 6, {K::NAME, K::RECT, K::DATA1, K::SIZE, K::TEXT, K::COLOR}, kTextBase},
    {GuiControlType::EDIT, "EDIT", 6, {K::NAME, K::RECT, K::DATA1, K::SIZE, K::TEXT, K::COLOR}, kTextBase},
    {GuiControlType::SLIDER, "SLIDER", 8,
     {K::NAME, K::RECT, K::IMAGE1, K::IMAGE2, K::MAX_ARR, K::HOD_ARR, K::AKT_ARR, K::COLOR},
     kPictureBase | bit(K::IMAGE2)},
};
// clang-format on

const TypeRule* rule_for_word(const std::string& word) {
  // An unknown word yields null, which drops the current type, so lines are ignored until a known
  // object line.
  for (const TypeRule& rule : kTypeRules)
    if (word == rule.word) return &rule;
  return nullptr;
}

// The low 8 bits as a signed byte.
int low_byte(int value) {
  const int low = static_cast<int>(static_cast<std::uint32_t>(value) & 0xFFu);
  // For example, 16 stays 16, 200 becomes -56 and 300 becomes 44. Present needs a positive size,
  // so 200 counts as absent.
  return low >= 128 ? low - 256 : low;
}

// Copies one key's values from the shared set into a description.
void copy_key(ScriptKey key, const ScriptValues& values, GuiControlDesc& desc) {
  if (const WordKey* w = word_key(key)) {
    // Each '$' becomes a space, so "Start$Game" is stored as "Start Game".
    desc.*(w->field) = replace_dollars(values.*(w->value));
    return;
  }
  switch (key) {
    case K::RECT:
      desc.x = values.x;
      desc.y = values.y;
      desc.width = values.width;
      desc.height = values.height;
      break;
    case K::COLOR:
      desc.r = values.r;
      desc.g = values.g;
      desc.b = values.b;
      break;
    case K::SIZE: desc.size = values.size; break;
    case K::MAX_ARR: desc.max_arr = values.max_arr; break;
    case K::HOD_ARR: desc.hod_arr = values.hod_arr; break;
    case K::AKT_ARR: desc.akt_arr = values.akt_arr; break;
    default: break;
  }
}

// Reads up to 254 characters, or up to and including a line break; a CR
// right before a line break or the end of the file is dropped.
bool read_chunk(std::FILE* file, std::string& line) {
  // For example, "ab\r\n" gives "ab\n", a CR inside a line is kept, and "ab\r" at the end of the
  // file gives "ab". A line longer than 254 characters arrives as several chunks, each treated as
  // a line of its own.
  line.clear();
  while (static_cast<int>(line.size()) < kLineChunk) {
    int c = std::fgetc(file);
    if (c == EOF) break;
    if (c == '\r') {
      const int next = std::fgetc(file);
      if (next == EOF) break;
      if (next != '\n') {
        std::ungetc(next, file);
      } else {
        c = '\n';
      }
    }
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  // False only when nothing could be read, which is at the end of the file.
  return !line.empty();
}

bool is_end_line(const std::string& line) {
  std::string text = line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  // "end.\r\n" also matches, since the CR is dropped earlier, but surrounding spaces do not.
  return text == kEndLine;
}

// The state of one load: the header's version and the current object type.
class ScriptReader {
 public:
  ScriptReader(ScriptValues& shared, std::vector<GuiControlDesc>& out, LogFile* script_log)
      : values(shared), descriptions(out), log(script_log) {}

  void read_line(const std::string& line) {
    // Every line is tried as a header, so a later header can switch the version and stop or resume
    // reading.
    std::vector<ScannedValue> header = scan_pattern(line, kHeaderPattern);
    if (!header.empty()) {
      has_version = true;
      version = header[0].number;
    }
    if (!has_version || version != kScriptVersion) return;
    std::vector<ScannedValue> object = scan_pattern(line, kObjectPattern);
    // The object line itself is then also tried against the new type's key patterns.
    if (!object.empty()) current = rule_for_word(object[0].word);
    if (!current) return;
    for (int i = 0; i < current->key_count; ++i) values.store(current->keys[i], line);
    if (complete()) finish();
  }

 private:
  // Only required keys are tested, and each is judged by present's rules.
  bool complete() const {
    for (int i = 0; i < current->key_count; ++i) {
      const ScriptKey key = current->keys[i];
      if ((current->required & bit(key)) && !values.present(key)) return false;
    }
    return true;
  }

  void finish() {
    if (log) log->write_line(std::string("Laoding ") + current->word + " \"" + replace_dollars(values.name) + "\"");
    GuiControlDesc desc;
    desc.type = current->type;
    for (int i = 0; i < current->key_count; ++i) copy_key(current->keys[i], values, desc);
    descriptions.push_back(desc);
    reset();
  }

  void reset() {
    // The rect is always cleared. Keys not required keep their values in the shared set and carry
    // into the next object that reads them, except the slider's counts, which are zeroed here.
    values.x = values.y = values.width = values.height = 0.0f;
    for (int i = 0; i < current->key_count; ++i)
      if (current->required & bit(current->keys[i])) values.make_absent(current->keys[i]);
    if (current->type == GuiControlType::SLIDER) values.max_arr = values.hod_arr = values.akt_arr = 0;
    current = nullptr;
  }

  ScriptValues& values;
  std::vector<GuiControlDesc>& descriptions;
  LogFile* log;
  bool has_version = false;
  float version = 0.0f;
  const TypeRule* current = nullptr;
};

}  // namespace

const char* gui_control_type_word(GuiControlType type) {
  for (const TypeRule& rule : kTypeRules)
    if (rule.type == type) return rule.word;
  // A type with no rule gives an empty word.
  return "";
}

bool ScriptValues::present(ScriptKey key) const {
  if (const WordKey* w = word_key(key)) {
    const std::string& word = this->*(w->value);
    // A word is absent only while it starts with '#'; an empty word counts as present.
    return word.empty() || word[0] != '#';
  }
  switch (key) {
    case K::RECT: return width > 0.0f && height > 0.0f;
    // A script colour whose red is -1 therefore reads as missing.
    case K::COLOR: return r != -1;
    case K::SIZE: return size > 0;
    default: return true;
  }
}

// For colour only red is reset, since present looks at red alone.
void ScriptValues::make_absent(ScriptKey key) {
  if (const WordKey* w = word_key(key)) {
    this->*(w->value) = "#";
    return;
  }
  if (key == K::COLOR) r = -1;
  if (key == K::SIZE) size = 0;
  if (key == K::RECT) x = y = width = height = 0.0f;
}

void ScriptValues::store(ScriptKey key, const std::string& line) {
  const std::vector<ScannedValue> read = scan_pattern(line, kKeyPatterns[static_cast<int>(key)]);
  // A line that does not match leaves the earlier value in place.
  if (read.empty()) return;
  if (const WordKey* w = word_key(key)) {
    this->*(w->value) = read[0].word;
    return;
  }
  float* const rect[] = {&x, &y, &width, &height};
  int* const color[] = {&r, &g, &b};
  for (std::size_t i = 0; i < read.size(); ++i) {
    switch (key) {
      // The numbers fill x, y, width and height in the order they were read.
      case K::RECT: *rect[i] = read[i].number; break;
      case K::COLOR: *color[i] = read[i].integer; break;
      case K::SIZE: size = low_byte(read[i].integer); break;
      case K::MAX_ARR: max_arr = read[i].integer; break;
      case K::HOD_ARR: hod_arr = read[i].integer; break;
      case K::AKT_ARR: akt_arr = read[i].integer; break;
      default: break;
    }
  }
}

void ScriptValues::begin_load() {
  // Numeric values other than red keep whatever the previous load left.
  for (const WordKey& w : kWordKeys) this->*(w.value) = "#";
  r = -1;
}

std::string replace_dollars(const std::string& text) {
  std::string copy = text;
  for (char& c : copy)
    if (c == '$') c = ' ';
  return copy;
}

bool read_script_line(std::FILE* file, std::string& line) {
  // Only the first character is checked, so an indented comment is read as a line, and a
  // continuation chunk starting with '#' is skipped.
  while (read_chunk(file, line))
    if (line[0] != '#' && line[0] != '\n') return true;
  return false;
}

void read_gui_script(std::FILE* file, ScriptValues& values, std::vector<GuiControlDesc>& descriptions, LogFile* log) {
  // The shared values are reset for each load, but the reader's version and type start fresh, so
  // every script needs its own header.
  values.begin_load();
  ScriptReader reader(values, descriptions, log);
  std::string line;
  while (read_script_line(file, line)) {
    if (is_end_line(line)) break;
    reader.read_line(line);
  }
}
