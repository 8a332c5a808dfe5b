// Small reading operations of the model formats: little-endian values and
// 0-terminated strings from a byte buffer, keywords and quoted strings from
// a text stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>

// A binary model file read from the front: bytes held in memory, or an open
// file of a known size, whose lists are then read straight into place.
struct BinaryInput {
  const unsigned char* data = nullptr;  // unused while file is set
  std::size_t size = 0;
  std::size_t pos = 0;
  std::FILE* file = nullptr;

  std::size_t remaining() const { return size - pos; }
};

// Copies the next count bytes; false when fewer remain or the file fails.
bool read_bytes(BinaryInput& in, void* out, std::size_t count);

// The float stored in four little-endian bytes.
float little_endian_float(const unsigned char* bytes);

// Each gives false (and leaves value unchanged) when the input ends first.
bool read_i32(BinaryInput& in, std::int32_t& value);
bool read_u32(BinaryInput& in, std::uint32_t& value);
bool read_f32(BinaryInput& in, float& value);
bool read_u8(BinaryInput& in, std::uint8_t& value);
// Bytes up to a 0 byte, which is consumed and not kept; false (with the bytes
// read so far in text) when the input ends before the 0 byte.
bool read_cstring(BinaryInput& in, std::string& text);

// Reads words until one equals keyword; false when the stream ends or fails first.
bool skip_to_keyword(std::istream& in, const std::string& keyword);
// A string in double quotes that may span words: the first character of the
// first word is dropped, words are joined with one blank up to the closing
// quote, and the rest of that word is dropped. False when the stream ends
// before the closing quote.
bool read_quoted_string(std::istream& in, std::string& text);
