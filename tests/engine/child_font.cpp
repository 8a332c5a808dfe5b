// Loads one font file (the argument), so tests can see the fatal report of a
// font that FreeType cannot open end a real process.
#include <cstdio>

#include "engine/render/texture_font.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  TextureFont font;
  font.load(argv[1], 16u);
  std::puts("not reached");
  return 0;
}
