// Shows the settings dialog's box for the files named on the command line,
// then says that the box has gone. Its process id goes first into "child.pid",
// so that a test finds the box's window whatever its title.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "setup/error_box.h"

int main(int argc, char** argv) {
  if (std::FILE* pid = std::fopen("child.pid", "w")) {
    std::fprintf(pid, "%d", static_cast<int>(getpid()));
    std::fclose(pid);
  }
  report_save_failure(std::vector<std::string>(argv + 1, argv + argc));
  std::printf("the box has gone\n");
  return 0;
}
