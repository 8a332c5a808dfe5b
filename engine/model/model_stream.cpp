/*
 * Reads the model formats' basic values: little-endian integers and floats and 0-terminated
 * strings from a BinaryInput, and words and quoted strings from a text stream. A BinaryInput is
 * read either by copying from its bytes in memory or by reading its open file. Every binary read
 * checks remaining() first and advances pos by what it consumed. A file read that comes up short
 * sets pos to size, so every later read sees nothing left. Numbers are assembled byte by byte, so
 * the result does not depend on the host's byte order.
 */
#include "engine/model/model_stream.h"

#include <cstring>

namespace {

// Takes 1 to 4 bytes, lowest first: with bytes = 2, the bytes 0x34 0x12 give 0x1234. On failure
// value is not touched.
bool read_le(BinaryInput& in, std::uint32_t& value, int bytes) {
  unsigned char data[4];
  if (!read_bytes(in, data, static_cast<std::size_t>(bytes))) return false;
  std::uint32_t result = 0;
  for (int i = 0; i < bytes; ++i) result |= static_cast<std::uint32_t>(data[i]) << (8 * i);
  value = result;
  return true;
}

// Reads one byte at a time, since where the 0 byte lies is unknown; pos counts each byte so
// remaining() stays right. Running out of declared size before a 0 byte gives false.
bool read_file_cstring(BinaryInput& in, std::string& text) {
  text.clear();
  while (in.remaining() > 0) {
    const int c = std::getc(in.file);
    if (c == EOF) {
      in.pos = in.size;  // a file that ended early ends the input
      return false;
    }
    ++in.pos;
    if (c == 0) return true;
    text.push_back(static_cast<char>(c));
  }
  return false;
}

}  // namespace

bool read_bytes(BinaryInput& in, void* out, std::size_t count) {
  if (in.remaining() < count) return false;
  if (in.file) {
    if (std::fread(out, 1, count, in.file) != count) {
      in.pos = in.size;
      return false;
    }
  } else if (count > 0) {
    std::memcpy(out, in.data + in.pos, count);
  }
  in.pos += count;
  return true;
}

bool read_u32(BinaryInput& in, std::uint32_t& value) { return read_le(in, value, 4); }

bool read_i32(BinaryInput& in, std::int32_t& value) {
  std::uint32_t bits = 0;
  if (!read_le(in, bits, 4)) return false;
  // The unsigned bits are taken as two's complement: 0xFFFFFFFF becomes -1.
  value = static_cast<std::int32_t>(bits);
  return true;
}

float little_endian_float(const unsigned char* bytes) {
  const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  float value;
  // memcpy carries the bit pattern into the float without reading one type through a pointer to
  // another.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool read_f32(BinaryInput& in, float& value) {
  unsigned char data[4];
  if (!read_bytes(in, data, sizeof data)) return false;
  value = little_endian_float(data);
  return true;
}

bool read_u8(BinaryInput& in, std::uint8_t& value) {
  std::uint32_t bits = 0;
  if (!read_le(in, bits, 1)) return false;
  value = static_cast<std::uint8_t>(bits);
  return true;
}

bool read_cstring(BinaryInput& in, std::string& text) {
  if (in.file) return read_file_cstring(in, text);
  // memchr searches only the remaining bytes, so it never reads past size. Example: "ab\0c" at pos
  // 0 gives text "ab" and pos 3. Without a 0 byte, the rest goes into text, pos reaches size and
  // the result is false.
  const void* end = in.remaining() ? std::memchr(in.data + in.pos, 0, in.remaining()) : nullptr;
  const std::size_t length =
      end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - (in.data + in.pos)) : in.remaining();
  text.assign(reinterpret_cast<const char*>(in.data + in.pos), length);
  in.pos += length;
  if (!end) return false;
  ++in.pos;  // the 0 byte
  return true;
}

bool skip_to_keyword(std::istream& in, const std::string& keyword) {
  std::string word;
  // Words are split at whitespace, so the keyword matches only as a whole word.
  while (in >> word) {
    if (word == keyword) return true;
  }
  return false;
}

bool read_quoted_string(std::istream& in, std::string& text) {
  text.clear();
  std::string word;
  if (!(in >> word)) return false;
  std::size_t start = 1;  // the opening quote
  for (;;) {
    // Trace: the words "my then name"x give "my", then a blank, then "name", and x is dropped. A
    // lone " adds nothing and moves on to the next word.
    const std::size_t quote = word.find('"', start < word.size() ? start : word.size());
    if (quote != std::string::npos) {
      text.append(word, start, quote - start);
      return true;
    }
    if (start < word.size()) text.append(word, start, std::string::npos);
    if (!(in >> word)) return false;
    text.push_back(' ');
    start = 0;
  }
}
