// Opening files. On Linux a folder, a FIFO or a device opens like a file (its
// reads then fail, or the open waits for a FIFO's other end), so every reader
// of the engine and of the game opens its input here, and the error file, the
// logs, the settings' scratch copy and the screenshots are created here: a
// path that names anything but a regular file (or a link to one) counts as a
// file that cannot be opened, at once. (The progress and settings saves check
// the file before they open it, see file_replace.h.)
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

// fopen for reading (mode "r" or "rb"); null when the path cannot be opened
// or names no regular file (errno is EISDIR for a folder). The file's size in
// bytes goes to size when it is given.
std::FILE* open_regular_file(const std::string& path, const char* mode, std::size_t* size = nullptr);

// fopen for writing (mode "w" or "wb"): a missing file is created, a regular
// one emptied; null, with nothing emptied, when the path names no regular file.
std::FILE* create_regular_file(const std::string& path, const char* mode);

// A whole file's bytes; the buffer is not cleared before the file fills it.
struct FileBytes {
  std::unique_ptr<unsigned char[]> data;
  std::size_t size = 0;
};

// The whole regular file in binary; false when it cannot be opened or read.
bool read_regular_file(const std::string& path, FileBytes& bytes);
bool read_regular_file(const std::string& path, std::string& bytes);

// True when the path opens as a regular file for reading; asked before a path
// goes to a library that opens its files by name itself.
bool can_open_regular_file(const std::string& path);

}  // namespace platform
