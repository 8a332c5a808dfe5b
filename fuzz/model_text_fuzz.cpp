// Any text given to the text model reader: it must stop on the end of the
// input or on any failed read, and never loop or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Model model;
  model.load_text_stream(in);
  model.bounding_box();
  return 0;
}
