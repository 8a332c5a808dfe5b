// The folder of the running executable.
#pragma once

#include <string>

namespace platform {

// Absolute folder of the running program, without a trailing slash; "." if unknown.
std::string executable_folder();

// Makes the executable's folder the working folder (the game reads and writes
// its files beside itself); false when it cannot.
bool change_to_executable_folder();

}  // namespace platform
