// Requests one texture file (the argument) and loads it, so tests can see the
// fatal report of a file the store cannot read end a real process.
#include <cstdio>

#include "engine/render/texture_store.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  TextureStore store;
  store.add_texture(argv[1], 0x1100, false);
  store.load_all(false);
  std::puts("not reached");
  return 0;
}
