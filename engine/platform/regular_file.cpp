#include "engine/platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Closes a descriptor that is given up; the failure's errno stays.
int give_up(int fd) {
  const int error = errno;
  close(fd);
  errno = error;
  return -1;
}

// Opens the path with the flags and keeps it only when it names a regular
// file. The open itself does not block: a FIFO waits there for its other end
// (and a device may too), so it is opened non-blocking, looked at, and
// refused; a regular file then blocks as usual. The size goes to size.
int open_regular(const std::string& path, int flags, long long* size) {
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return -1;
  struct stat info {};
  const int status_flags = fcntl(fd, F_GETFL);
  bool ok = fstat(fd, &info) == 0 && status_flags != -1;
  if (ok && !S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ok = false;
  }
  ok = ok && fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) == 0;
  if (!ok) return give_up(fd);
  if (size) *size = static_cast<long long>(info.st_size);
  return fd;
}

std::FILE* stream_of(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, mode);
  if (!file) give_up(fd);
  return file;
}

bool read_into(std::FILE* file, void* buffer, std::size_t size) {
  const bool ok = std::fread(buffer, 1, size, file) == size;
  std::fclose(file);
  return ok;
}

}  // namespace

std::FILE* open_regular_file(const std::string& path, const char* mode, std::size_t* size) {
  long long length = 0;
  std::FILE* file = stream_of(open_regular(path, O_RDONLY, &length), mode);
  if (file && size) *size = static_cast<std::size_t>(length);
  return file;
}

std::FILE* create_regular_file(const std::string& path, const char* mode) {
  // Emptied only once it is known to be a regular file.
  int fd = open_regular(path, O_WRONLY | O_CREAT, nullptr);
  if (fd >= 0 && ftruncate(fd, 0) != 0) fd = give_up(fd);
  return stream_of(fd, mode);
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
