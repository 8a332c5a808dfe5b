// What every part of the generator is given: where to write and where the hand-written data is.
#pragma once
#include <string>

#include "tools/assetgen/output.h"

namespace assetgen {

struct Context {
  Output out;
  std::string data_dir;  // the repository's data/ folder
  std::string work_dir;  // scratch files (WAV before MP3)
  std::string lame = "lame";
  std::string ffmpeg = "ffmpeg";
};

// Reads a whole file; throws when it cannot.
std::string read_source(const std::string& path);

// Runs a command; throws when it fails.
void run_command(const std::string& command);

}  // namespace assetgen
