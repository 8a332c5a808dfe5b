// The folder of the running executable.
#pragma once

#include <string>

namespace platform {

// Absolute folder of the running program, without a trailing slash; "." if unknown.
std::string executable_folder();

}  // namespace platform
