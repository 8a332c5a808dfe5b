// The test programs' entry point. Under the leak checker the check runs as
// soon as the tests have ended, and only after SDL has closed the display: the
// GL driver then joins its rasterizer, shader and cache threads, so the
// checker's tracer meets the main thread alone (it can crash on a thread of a
// system library that starts or goes away while it scans).
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

namespace {

// Keeps a library loaded to the end, so a leak report still names its module
// (the suppressions match module names) after the display has closed.
int keep_loaded(dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

}  // namespace
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(keep_loaded, nullptr);
  SDL_Quit();
  __lsan_do_leak_check();  // the check at exit then no longer runs
#endif
  return result;
}
