#include "engine/platform/regular_file.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform {

namespace {

// The size of an open regular file; -1 for a folder or anything else.
long long regular_size(std::FILE* file) {
  struct stat info {};
  if (fstat(fileno(file), &info) != 0) return -1;
  if (!S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  return static_cast<long long>(info.st_size);
}

template <typename Bytes>
bool read_whole(const std::string& path, Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  const long long size = regular_size(file);
  bool ok = size >= 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  return ok;
}

}  // namespace

std::FILE* open_regular_file(const std::string& path, const char* mode) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file && regular_size(file) < 0) {
    const int error = errno;
    std::fclose(file);
    errno = error;
    return nullptr;
  }
  return file;
}

bool read_regular_file(const std::string& path, std::vector<unsigned char>& bytes) { return read_whole(path, bytes); }

bool read_regular_file(const std::string& path, std::string& bytes) { return read_whole(path, bytes); }

bool can_open_regular_file(const std::string& path) {
  std::FILE* file = open_regular_file(path, "rb");
  if (file) std::fclose(file);
  return file != nullptr;
}

}  // namespace platform
