// Loads the screen script named by the argument, so a test can see the fatal
// report of a script that cannot be opened end a real process.
#include <cstdio>

#include "engine/gui/gui_screen.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  GuiScreen screen;
  screen.load(argv[1], nullptr, 0x1100);
  std::puts("not reached");
  return 0;
}
