// Conversion between the program's code page 1250 and UTF-8 (for SDL and FLTK).
#pragma once

#include <string>

namespace platform {

std::string cp1250_to_utf8(const std::string& text);
// Characters without a code page 1250 form become '?'.
std::string utf8_to_cp1250(const std::string& text);

}  // namespace platform
