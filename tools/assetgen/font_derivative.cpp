/*
 * Builds a rewritten TrueType file. enlarge_em reads the table directory into a map ordered by tag
 * and drops the signature table. It raises unitsPerEm in head and rebuilds the name table through
 * renamed. It then writes a new directory and the table bodies, each padded to four bytes. Each
 * table checksum is recomputed, and head's checkSumAdjustment is zeroed before the whole-file sum
 * and filled in last. All reads go through read16, which throws when an offset runs past the end.
 */
#include "tools/assetgen/font_derivative.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {

using Bytes = std::string;

uint32_t read16(const Bytes& b, size_t at) {
  if (at + 2 > b.size()) throw std::runtime_error("font file cut short");
  // Big-endian: the first byte is the high one.
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]));
}
// Built from two 16-bit reads, so it also throws on a file that is cut short.
uint32_t read32(const Bytes& b, size_t at) { return read16(b, at) << 16 | read16(b, at + 2); }

void put16(Bytes& b, uint32_t v) {
  b += static_cast<char>(v >> 8 & 0xff);
  b += static_cast<char>(v & 0xff);
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xffff);
}
void set16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<char>(v >> 8 & 0xff);
  b[at + 1] = static_cast<char>(v & 0xff);
}
void set32(Bytes& b, size_t at, uint32_t v) {
  set16(b, at, v >> 16);
  set16(b, at + 2, v & 0xffff);
}

// Sums big-endian 32-bit words with wrap-around; a tail shorter than four bytes is padded with
// zeros, so the bytes 01 02 03 give the word 0x01020300.
uint32_t checksum(const Bytes& b) {
  uint32_t sum = 0;
  for (size_t i = 0; i < b.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < b.size() ? static_cast<unsigned char>(b[i + k]) : 0);
    sum += word;
  }
  return sum;
}

// A name string as its platform stores it: Macintosh Roman bytes, or UTF-16 big-endian for
// the Unicode and Windows platforms. The names given are ASCII.
Bytes encoded(const std::string& ascii, uint32_t platform) {
  if (platform == 1) return ascii;
  Bytes out;
  for (unsigned char c : ascii) put16(out, c);
  return out;
}

// The name table (format 0) with the family, unique, full and PostScript names replaced.
Bytes renamed(const Bytes& name, const FontNames& names) {
  // Header fields: format at 0, record count at 2, string storage offset at 4; the 12-byte records
  // start at 6.
  if (read16(name, 0) != 0) throw std::runtime_error("name table of an unknown format");
  const uint32_t count = read16(name, 2), storage = read16(name, 4);
  const std::map<uint32_t, std::string> replaced = {
      {1, names.family}, {3, names.unique}, {4, names.full}, {6, names.postscript}, {16, names.family}};
  Bytes records, strings;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t r = 6 + i * 12;
    const uint32_t platform = read16(name, r), id = read16(name, r + 6);
    // Record fields: platform at +0, name id at +6, string length at +8, offset within storage at
    // +10.
    Bytes text = name.substr(storage + read16(name, r + 10), read16(name, r + 8));
    if (replaced.count(id)) text = encoded(replaced.at(id), platform);
    // Platform, encoding, language and name id are copied as they are; length and offset are
    // rewritten because the strings are repacked in record order, one copy per record.
    records += name.substr(r, 8);
    put16(records, static_cast<uint32_t>(text.size()));
    put16(records, static_cast<uint32_t>(strings.size()));
    strings += text;
  }
  Bytes out;
  put16(out, 0);
  put16(out, count);
  // Storage now follows the records directly: 6 header bytes plus 12 per record.
  put16(out, 6 + count * 12);
  return out + records + strings;
}

}  // namespace

std::string enlarge_em(const std::string& ttf, int units_per_em, const FontNames& names) {
  if (read32(ttf, 0) != 0x00010000) throw std::runtime_error("not a TrueType font");
  std::map<std::string, Bytes> tables;  // by tag, in tag order as the directory wants them
  const uint32_t count = read16(ttf, 4);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t r = 12 + i * 16;
    const std::string tag = ttf.substr(r, 4);
    const uint32_t offset = read32(ttf, r + 8), length = read32(ttf, r + 12);
    // The sum is taken in 64 bits so a huge offset plus length cannot wrap past the check.
    if (offset + static_cast<uint64_t>(length) > ttf.size()) throw std::runtime_error("font table out of the file");
    if (tag != "DSIG") tables[tag] = ttf.substr(offset, length);  // a signature no longer holds
  }
  if (!tables.count("head") || !tables.count("name")) throw std::runtime_error("font without head or name table");
  Bytes& head = tables["head"];
  // unitsPerEm sits at byte 18 of head; a smaller em would enlarge the glyphs instead of shrinking
  // them.
  if (units_per_em < static_cast<int>(read16(head, 18)) || units_per_em > 16384)
    throw std::runtime_error("the em may only grow, up to 16384 units");
  set16(head, 18, static_cast<uint32_t>(units_per_em));
  set32(head, 8, 0);  // checkSumAdjustment, set once the whole file is known
  tables["name"] = renamed(tables["name"], names);

  const uint32_t n = static_cast<uint32_t>(tables.size());
  uint32_t power = 1, log2 = 0;
  while (power * 2 <= n) power *= 2, ++log2;
  Bytes out;
  put32(out, 0x00010000);
  put16(out, n);
  put16(out, power * 16);
  put16(out, log2);
  put16(out, n * 16 - power * 16);
  // The first table starts after the 12-byte header and n 16-byte directory records.
  uint32_t offset = 12 + n * 16;
  Bytes body;
  size_t head_at = 0;
  for (const auto& [tag, data] : tables) {
    out += tag;
    put32(out, checksum(data));
    put32(out, offset);
    put32(out, static_cast<uint32_t>(data.size()));
    if (tag == "head") head_at = offset;
    Bytes padded = data;
    // Only the body is padded; the directory keeps the unpadded length, and the checksum of the
    // padded bytes is the same because the pad is zeros.
    padded.resize((data.size() + 3) / 4 * 4, '\0');
    body += padded;
    offset += static_cast<uint32_t>(padded.size());
  }
  out += body;
  // The file is summed while the adjustment is still zero, and the adjustment is then set so that
  // the whole file sums to the fixed total the format prescribes.
  set32(out, head_at + 8, 0xB1B0AFBAu - checksum(out));
  return out;
}

}  // namespace assetgen
