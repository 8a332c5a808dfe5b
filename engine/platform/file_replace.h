// Replacing a small file's contents so that a crash or a kill at any moment
// leaves either the old or the new contents on disk, never a mix.
#pragma once

#include <string>

namespace platform {

// Writes bytes to a temporary file in the file's folder, flushes it to disk and
// renames it over the file. A symbolic link is followed: its target gets the
// new contents and the link stays. Where the folder takes no new file (no write
// permission, read-only) but the file itself is writable, the file is rewritten
// in place instead, which a kill can leave half-written. A missing file is
// created. False when the file exists but is not a writable regular file, or
// when the bytes cannot be written; the old file then keeps its contents
// (unless an in-place rewrite failed part way).
bool replace_file_contents(const std::string& path, const std::string& bytes);

}  // namespace platform
