// Loads the model file named on the command line (a failed load ends the
// program through the fatal error report); prints the object count otherwise.
#include <cstdio>

#include "engine/model/model.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Model model;
  model.load(argv[1]);
  std::printf("objects %zu\n", model.objects.size());
  return 0;
}
