// Any bytes as a settings file: both passes of the reader run on memory streams.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> copy(data, data + size);
  // The added zero lies past size, so the reader never sees it; it keeps the buffer non-empty for
  // a zero-size input, which opens one byte and skips the reader.
  copy.push_back(0);
  std::FILE* in = fmemopen(copy.data(), size ? size : 1, "r");
  if (!in) return 0;
  char* scratch = nullptr;
  std::size_t scratch_size = 0;
  std::FILE* out = open_memstream(&scratch, &scratch_size);
  if (!out) {
    std::fclose(in);
    return 0;
  }
  // The first pass feeds the second: parse_stream reads exactly what preprocess_stream wrote.
  if (size) ConfigFile::preprocess_stream(in, out);
  std::fclose(in);
  std::fclose(out);
  std::FILE* copy_in = fmemopen(scratch, scratch_size ? scratch_size : 1, "r");
  if (copy_in) {
    std::vector<ConfigEntry> entries;
    if (scratch_size) ConfigFile::parse_stream(copy_in, &entries);
    std::fclose(copy_in);
  }
  // After fclose the memstream's buffer belongs to the caller and is freed here.
  std::free(scratch);
  return 0;
}
