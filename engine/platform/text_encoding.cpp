#include "engine/platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace platform {

namespace {

// Converts with iconv; a byte or character that cannot be converted becomes '?'.
std::string convert(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string out;
  std::vector<char> buffer(text.size() * 4 + 16);
  char* in_ptr = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  while (in_left > 0) {
    char* out_ptr = buffer.data();
    std::size_t out_left = buffer.size();
    std::size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    out.append(buffer.data(), buffer.size() - out_left);
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // Invalid or incomplete input: skip one byte (for UTF-8 input, the whole sequence).
      out.push_back('?');
      std::size_t skip = 1;
      const unsigned char lead = static_cast<unsigned char>(*in_ptr);
      if (std::string(from) == "UTF-8" && lead >= 0xC0) {
        skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (skip > in_left) skip = in_left;
      }
      in_ptr += skip;
      in_left -= skip;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string cp1250_to_utf8(const std::string& text) { return convert(text, "UTF-8", "CP1250"); }

std::string utf8_to_cp1250(const std::string& text) { return convert(text, "CP1250", "UTF-8"); }

}  // namespace platform
