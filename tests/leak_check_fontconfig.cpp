// Linked into every program of the sanitizer build. Fontconfig loses a block
// of its own as it loads the system's configuration (the pattern of a
// rejectfont rule, as in Debian's 70-no-bitmaps.conf). The configuration is
// loaded here, before main, with the leak checker looking away; later calls
// find it loaded, so every fontconfig block the program itself forgets is
// still reported, and no suppression names the library.
#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>

namespace {

const bool configuration_loaded = [] {
  __lsan::ScopedDisabler not_checked;
  return FcInit() == FcTrue;
}();

}  // namespace
