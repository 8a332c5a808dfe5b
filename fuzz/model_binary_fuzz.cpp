// Any bytes given to the binary model reader: it must stop cleanly, never
// read past the input, and never allocate more than the input can fill.
#include <cstddef>
#include <cstdint>

#include "engine/model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Model model;
  model.load_binary_bytes(data, size);
  model.bounding_box();
  model.find_point("POINT_OHEN");
  return 0;
}
