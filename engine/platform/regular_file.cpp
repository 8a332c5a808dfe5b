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

bool read_into(std::FILE* file, void* buffer, std::size_t size) {
  const bool ok = std::fread(buffer, 1, size, file) == size;
  std::fclose(file);
  return ok;
}

}  // namespace

std::FILE* open_regular_file(const std::string& path, const char* mode, std::size_t* size) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (!file) return nullptr;
  const long long length = regular_size(file);
  if (length < 0) {
    const int error = errno;
    std::fclose(file);
    errno = error;
    return nullptr;
  }
  if (size) *size = static_cast<std::size_t>(length);
  return file;
}

bool read_regular_file(const std::string& path, FileBytes& bytes) {
  std::size_t size = 0;
  std::FILE* file = open_regular_file(path, "rb", &size);
  if (!file) return false;
  bytes.data.reset(new unsigned char[size > 0 ? size : 1]);
  bytes.size = size;
  return read_into(file, bytes.data.get(), size);
}

bool read_regular_file(const std::string& path, std::string& bytes) {
  std::size_t size = 0;
  std::FILE* file = open_regular_file(path, "rb", &size);
  if (!file) return false;
  bytes.resize(size);
  return read_into(file, &bytes[0], size);
}

bool can_open_regular_file(const std::string& path) {
  std::FILE* file = open_regular_file(path, "rb");
  if (file) std::fclose(file);
  return file != nullptr;
}

}  // namespace platform
