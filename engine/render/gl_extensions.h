// The extension-loading library GLEW: start-up, its version, extension queries
// and anisotropic texture filtering. Every step is written to "ExtLog.txt" so a
// player's driver problems can be read afterwards. All calls need a current
// rendering context.
#pragma once

#include <string>

#include "engine/core/log_file.h"

// A log that closes itself when the program ends.
class ExtensionLog : public LogFile {
 public:
  explicit ExtensionLog(const char* name) : LogFile(name) {}
  ~ExtensionLog() { close(); }
};

// "ExtLog.txt", opened with the engine's statics.
extern ExtensionLog ext_log;

// Starts GLEW; a failure is a fatal report (code 0) that ends the program.
void init_glew();
// The library's version text, at most 255 characters.
std::string glew_version();
// Whether the driver offers the extension; logged as TRUE or FALSE. The
// Windows swap-control name is answered by the platform's swap control.
bool is_extension_supported(const std::string& extension);
// Whether the renderer rasterises in software (Mesa's llvmpipe, softpipe or
// swrast, Windows' generic one); logged with the renderer's name. Such a
// renderer is not given anisotropic filtering: llvmpipe's filter scans a
// far or grazing surface's whole footprint, up to many seconds a frame.
bool is_software_renderer();
// Whether a renderer of that name rasterises in software.
bool is_software_renderer_name(const std::string& renderer);
// Test seam: a non-empty name stands in for the driver's renderer name.
void set_test_renderer_name(const std::string& renderer);
// -1.0 when skip is non-zero; otherwise the driver's largest anisotropy.
float get_max_anisotropy(int skip);
// When skip is 0, sets the anisotropy of the 2D texture bound now.
void set_texture_anisotropy(int skip, float value);
