// The engine's central global objects, defined in one place so that they come
// into being in this order, before any of the game's statics (which use a later
// priority), and go away in the reverse order at exit.
//
// Order: the allocator's settings, the settings objects, the extension log,
// the zero vector, the debug text list, the error log (separator and "START"),
// the engine log.

#include "engine/core/config_file.h"
#include "engine/core/error_log.h"
#include "engine/core/log_file.h"
#include "engine/core/vector.h"
#include "engine/debug/debug_text_list.h"
#include "engine/platform/memory_reuse.h"
#include "engine/render/gl_extensions.h"

#define ENGINE_STATIC __attribute__((init_priority(1000)))

namespace {
// Before anything is allocated: pictures and models load through large
// blocks, which are kept for the next one instead of faulting in new pages.
struct AllocatorSettings {
  AllocatorSettings() { platform::keep_large_blocks_for_reuse(); }
} allocator_settings ENGINE_STATIC;
}  // namespace

const char* const config_temp_file = "configtemp.txt";
ConfigFile engine_config ENGINE_STATIC("eng_config.cfi");

ExtensionLog ext_log ENGINE_STATIC("ExtLog.txt");
const Vector3 zero_vector3 ENGINE_STATIC(0.0f, 0.0f, 0.0f);
DebugTextList debug_text_list ENGINE_STATIC;

ErrorLog error_log ENGINE_STATIC;
LogFile engine_log ENGINE_STATIC("EngineLog.log");

namespace {
// The engine log has no closing destructor of its own; this closes it at exit,
// after every later static (the game's) is gone.
struct EngineLogCloser {
  ~EngineLogCloser() { engine_log.close(); }
} engine_log_closer ENGINE_STATIC;
}  // namespace
