/*
 * Walks the pattern one character at a time over a single line, using a cursor that only moves
 * forward. A blank in the pattern skips blanks in the line, and any other plain character must
 * match exactly. Each conversion first skips leading blanks, then reads a word, an integer or a
 * number and appends it. The first failure ends the scan and returns what was read so far.
 */
#include "engine/gui/script_pattern.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The same six characters that isspace accepts in the C locale, without depending on the current
// locale.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class LineCursor {
 public:
  explicit LineCursor(const std::string& line) : text(line) {}

  bool at_end() const { return pos >= text.size(); }
  char peek(std::size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
  bool has(std::size_t ahead) const { return pos + ahead < text.size(); }

  void skip_blanks() {
    while (!at_end() && is_blank(text[pos])) ++pos;
  }

  bool literal(char c) {
    if (at_end() || text[pos] != c) return false;
    ++pos;
    return true;
  }

  // Takes at most SCRIPT_WORD_MAX non-blank characters; the rest of a longer word stays for the
  // next conversion, so 300 letters read as 255 and then 45.
  bool word(std::string& out) {
    std::size_t start = pos;
    while (!at_end() && !is_blank(text[pos]) && pos - start < static_cast<std::size_t>(SCRIPT_WORD_MAX)) ++pos;
    out.assign(text, start, pos - start);
    return pos > start;
  }

  // The position is moved only on success, so a lone sign such as "-" is left unread.
  bool integer(int& out) {
    std::size_t p = pos;
    bool negative = false;
    if (has(0) && (peek() == '+' || peek() == '-')) {
      negative = peek() == '-';
      ++p;
    }
    if (p >= text.size() || !is_digit(text[p])) return false;
    std::uint32_t value = 0;  // wraps: only the low bits of a long number remain
    while (p < text.size() && is_digit(text[p])) value = value * 10u + static_cast<std::uint32_t>(text[p++] - '0');
    // Negating in unsigned arithmetic keeps the wrap defined: "-5" gives 0 - 5, which converts
    // back to -5.
    if (negative) value = 0u - value;
    out = static_cast<int>(value);
    pos = p;
    return true;
  }

  // The token's extent is found first and only that is given to strtof, so in "2e" the number is 2
  // and the "e" without digits stays unread.
  bool number(float& out) {
    std::size_t p = pos;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    std::size_t digits = 0;
    while (p < text.size() && is_digit(text[p])) ++p, ++digits;
    if (p < text.size() && text[p] == '.') {
      ++p;
      while (p < text.size() && is_digit(text[p])) ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
      std::size_t q = p + 1;
      if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
      if (q < text.size() && is_digit(text[q])) {
        while (q < text.size() && is_digit(text[q])) ++q;
        p = q;
      }
    }
    const std::string token(text, pos, p - pos);
    out = std::strtof(token.c_str(), nullptr);
    pos = p;
    return true;
  }

 private:
  const std::string& text;
  std::size_t pos = 0;
};

}  // namespace

std::vector<ScannedValue> scan_pattern(const std::string& text, const char* pattern) {
  std::vector<ScannedValue> values;
  LineCursor cursor(text);
  for (const char* p = pattern; *p; ++p) {
    if (is_blank(*p)) {
      cursor.skip_blanks();
      continue;
    }
    if (*p != '%') {
      if (!cursor.literal(*p)) break;
      continue;
    }
    // A '%' at the very end of the pattern ends the scan without reading.
    const char conversion = *++p;
    if (conversion == '\0') break;
    cursor.skip_blanks();
    ScannedValue value;
    bool read = false;
    if (conversion == 's') read = cursor.word(value.word);
    if (conversion == 'd') read = cursor.integer(value.integer);
    if (conversion == 'f') read = cursor.number(value.number);
    if (!read) break;
    values.push_back(value);
  }
  return values;
}
