// How the program's allocator treats large blocks.
#pragma once

namespace platform {

// Keeps large freed blocks in the program for reuse. By default the C library
// hands blocks above 128 kB straight back to the system and trims the heap
// when its top is free, so every picture decoded, converted and uploaded
// (hundreds of kB each) faults in fresh pages again. Called once at start.
void keep_large_blocks_for_reuse();

}  // namespace platform
