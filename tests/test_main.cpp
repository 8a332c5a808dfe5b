// The test programs' entry point. Under the leak checker the check runs as
// soon as the tests have ended, before the exit handlers of the system
// libraries (the GL driver's work queues, SDL) tear down their state.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();  // the check at exit then no longer runs
#endif
  return result;
}
