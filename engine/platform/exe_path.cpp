/*
 * Finds the running program's folder by reading the /proc/self/exe link and cutting at its last
 * slash, and can make that folder the working folder.
 */
#include "engine/platform/exe_path.h"

#include <unistd.h>

#include <climits>

namespace platform {

std::string executable_folder() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  // readlink adds no 0 byte, so exactly n bytes are taken.
  std::string path(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // A program in the root folder gives "/".
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool change_to_executable_folder() { return chdir(executable_folder().c_str()) == 0; }

}  // namespace platform
