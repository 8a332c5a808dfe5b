#include "engine/platform/memory_reuse.h"

#include <malloc.h>

namespace platform {

namespace {

// Blocks up to 32 MB (a 2048 x 2048 RGBA picture is 16 MB) come from the heap,
// and the heap's free top goes back to the system only beyond 64 MB.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
constexpr int kKeptFreeTop = 64 * 1024 * 1024;

}  // namespace

void keep_large_blocks_for_reuse() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeTop);
#endif
}

}  // namespace platform
