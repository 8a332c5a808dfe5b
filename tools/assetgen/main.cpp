// assetgen: writes the game's Data folder. Each part can run on its own so the build runs
// them side by side; every part is deterministic (fixed seeds, no clocks).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/context.h"
#include "tools/assetgen/parts.h"

namespace assetgen {

// Read in binary mode, so the bytes come back unchanged; throws if the file cannot be opened.
std::string read_source(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void run_command(const std::string& command) {
  // Any nonzero status from std::system counts as failure, including a shell that could not be
  // started.
  if (std::system(command.c_str()) != 0) throw std::runtime_error("command failed: " + command);
}

}  // namespace assetgen

namespace {

// Built once, on the first call; this order is the order in which parts run and in which usage
// lists them.
const std::vector<std::pair<std::string, std::function<void(const assetgen::Context&)>>>& parts() {
  static const std::vector<std::pair<std::string, std::function<void(const assetgen::Context&)>>> list = {
      {"textures", assetgen::generate_textures}, {"sprites", assetgen::generate_sprites},
      {"screens", assetgen::generate_screens},   {"texts", assetgen::generate_texts},
      {"sounds", assetgen::generate_sounds},     {"music", assetgen::generate_music},
      {"videos", assetgen::generate_videos},     {"models", assetgen::generate_models},
  };
  return list;
}

int usage() {
  std::fprintf(stderr,
               "usage: assetgen --out DATA_DIR --data SOURCE_DIR [--work DIR] [--preview DIR]\n"
               "                [--lame PATH] [--ffmpeg PATH] [--part NAME]...\n"
               "parts:");
  for (auto& p : parts()) std::fprintf(stderr, " %s", p.first.c_str());
  std::fprintf(stderr, " (all when none is named)\n");
  // Exit code 2 marks a bad command line, apart from 1, which marks a failure during generation.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  std::vector<std::string> chosen;
  // Arguments are read in pairs; a trailing argument without a value stops the loop and is then
  // rejected by the parity check below.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    if (key.rfind("--", 0) != 0) return usage();
    if (key == "--part")
      chosen.push_back(argv[i + 1]);
    else
      options[key.substr(2)] = argv[i + 1];
  }
  // An even argc means an odd number of arguments after the program name, so one of them has no
  // value.
  if (argc % 2 == 0 || !options.count("out") || !options.count("data")) return usage();
  assetgen::Context context{assetgen::Output(options["out"], options["preview"]), options["data"],
                            options.count("work") ? options["work"] : options["out"] + "/../assetgen-work"};
  if (options.count("lame")) context.lame = options["lame"];
  if (options.count("ffmpeg")) context.ffmpeg = options["ffmpeg"];
  try {
    // Parts run in registry order whatever the order of --part; naming a part twice still runs it
    // once.
    for (auto& part : parts()) {
      bool wanted = chosen.empty();
      for (auto& c : chosen) wanted = wanted || c == part.first;
      if (wanted) part.second(context);
    }
    // Unknown names are checked only after the known parts have run, so a misspelt name still lets
    // them generate before usage returns 2.
    for (auto& c : chosen) {
      bool known = false;
      for (auto& part : parts()) known = known || part.first == c;
      if (!known) return usage();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
