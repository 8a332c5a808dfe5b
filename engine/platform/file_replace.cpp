#include "engine/platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkDepth = 40;
// Names tried for the temporary file before the save gives up.
constexpr int kMaxNameTries = 100;

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save really writes: the path with every symbolic link of its last
// component followed (a dangling link names the file to create).
bool follow_links(std::string path, std::string* target) {
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = path;
      return true;
    }
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return false;
    const std::string link(buffer.data(), static_cast<std::size_t>(n));
    path = link[0] == '/' ? link : folder_of(path) + "/" + link;
  }
  return false;
}

enum class Existing { kNone, kWritable, kRefused };

// An existing file must be a regular file that this process may write; the
// permission bits of a new file are those the process would create it with.
Existing check_existing(const std::string& target, mode_t* mode) {
  struct stat st;
  if (stat(target.c_str(), &st) != 0) return errno == ENOENT ? Existing::kNone : Existing::kRefused;
  if (!S_ISREG(st.st_mode)) return Existing::kRefused;
  *mode = st.st_mode & 07777;
  const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Existing::kRefused;
  close(fd);
  return Existing::kWritable;
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return fsync(fd) == 0;
}

// The rename itself reaches the disk only with its folder.
void sync_folder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool write_in_place(const std::string& target, const std::string& bytes) {
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = write_all(fd, bytes);
  return close(fd) == 0 && written;
}

// The folder refuses new files, yet a writable file in it may still be rewritten.
bool folder_takes_no_file(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The bytes in a named temporary file of the folder.
bool write_named(const std::string& folder, const std::string& stem, mode_t mode, const std::string& bytes,
                 std::string* temp) {
  *temp = folder + "/." + stem + ".XXXXXX";
  const int fd = mkstemp(temp->data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, mode) == 0 && write_all(fd, bytes);
  const int error = errno;
  ok = close(fd) == 0 && ok;
  if (!ok) unlink(temp->c_str());
  errno = error;
  return ok;
}

// Gives an unnamed file a fresh name in the folder.
bool link_unnamed(int fd, const std::string& folder, const std::string& stem, std::string* temp) {
  const std::string handle = "/proc/self/fd/" + std::to_string(fd);
  for (int n = 0; n < kMaxNameTries; ++n) {
    *temp = folder + "/." + stem + "." + std::to_string(getpid()) + "-" + std::to_string(n);
    if (linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, temp->c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// A file of the folder with the bytes on disk, under a fresh name next to the
// target. The bytes go into an unnamed file first and get a name only once they
// are on disk, so a process that dies while writing them leaves nothing
// behind; where the file system has no unnamed files, a named temporary file
// is written instead. False, with errno, when the folder takes no file or the
// bytes cannot be written.
bool write_temporary(const std::string& folder, const std::string& stem, mode_t mode, const std::string& bytes,
                     std::string* temp) {
  const int unnamed = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed < 0) {
    if (folder_takes_no_file(errno)) return false;
    return write_named(folder, stem, mode, bytes, temp);
  }
  const bool written = fchmod(unnamed, mode) == 0 && write_all(unnamed, bytes);
  const int error = errno;
  const bool linked = written && link_unnamed(unnamed, folder, stem, temp);
  close(unnamed);
  if (linked) return true;
  if (!written) {
    errno = error;
    return false;
  }
  return write_named(folder, stem, mode, bytes, temp);
}

}  // namespace

bool replace_file_contents(const std::string& path, const std::string& bytes) {
  std::string target;
  if (!follow_links(path, &target)) return false;
  mode_t mode = new_file_mode();
  if (check_existing(target, &mode) == Existing::kRefused) return false;

  const std::string folder = folder_of(target);
  std::string temp;
  if (!write_temporary(folder, name_of(target), mode, bytes, &temp))
    return folder_takes_no_file(errno) && write_in_place(target, bytes);
  if (rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  sync_folder(folder);
  return true;
}

}  // namespace platform
