// Fatal paths of GdiWindow, each ending the process: "eleventh" builds eleven
// unnamed windows and creates the last; "noconfig" builds one without
// "eng_config.cfi". Prints a line for every step it gets past.
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/debug/gdi_window.h"

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "eleventh") == 0) {
    std::vector<GdiWindow*> windows;
    for (int i = 0; i < MAX_GDI_WINDOWS + 1; ++i) windows.push_back(new GdiWindow(nullptr, nullptr, nullptr));
    std::printf("built %d, last class '%s'\n", static_cast<int>(windows.size()),
                windows.back()->get_class_name().c_str());
    windows.back()->create();
    std::printf("created\n");
    return 0;
  }
  if (std::strcmp(mode, "noconfig") == 0) {
    GdiWindow window(nullptr, nullptr, nullptr);
    std::printf("constructed\n");
    return 0;
  }
  return 2;
}
