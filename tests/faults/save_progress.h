// The saving program's progress, shared with the test through a small file
// both map: a count of steps that grows by one as each save begins and by one
// as it ends. Odd: a save is in progress. Steps 4i+1..4i+4 are pass i: the
// level file's save begins and ends, then the research file's.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace save_progress {

constexpr const char* FILE_NAME = "save_progress";

using Counter = std::atomic<std::int64_t>;
static_assert(Counter::is_always_lock_free, "shared between processes");

// The counter in the file of the working folder, created when missing; null
// when it cannot be mapped.
inline Counter* map_counter() {
  const int fd = open(FILE_NAME, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  void* memory = nullptr;
  if (ftruncate(fd, sizeof(Counter)) == 0)
    memory = mmap(nullptr, sizeof(Counter), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return memory == MAP_FAILED || !memory ? nullptr : static_cast<Counter*>(memory);
}

}  // namespace save_progress
