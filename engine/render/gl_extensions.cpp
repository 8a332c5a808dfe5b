/*
 * Wraps GLEW start-up and driver queries, and writes each step and each TRUE or FALSE answer to
 * ext_log. Extension queries go through driver_has_extension, which hands the swap-control name to
 * the platform layer instead of GLEW. The renderer name comes from GL, or from the string stored
 * by set_test_renderer_name when that is non-empty, so software detection can be tested without a
 * driver. The anisotropy calls do no GL work at all when skip is non-zero.
 */
#include "engine/render/gl_extensions.h"

#include <GL/glew.h>

#include "engine/core/error_log.h"
#include "engine/platform/gl_context.h"

namespace {

constexpr std::string::size_type kMaxVersionLength = 255;
constexpr const char* kSwapControlExtension = "WGL_EXT_swap_control";

// Words in the renderer names of the software rasterisers.
const char* const kSoftwareRenderers[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "GDI Generic"};

std::string test_renderer_name;

// The test name wins whenever it is non-empty. A null GL string gives an empty name, which matches
// none of the software words.
std::string renderer_name() {
  if (!test_renderer_name.empty()) return test_renderer_name;
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? std::string(reinterpret_cast<const char*>(name)).substr(0, kMaxVersionLength) : std::string();
}

bool driver_has_extension(const std::string& extension) {
  if (extension == kSwapControlExtension) return platform::swap_control_supported();
  return glewGetExtension(extension.c_str()) == GL_TRUE;
}

}  // namespace

void init_glew() {
  // glewInit runs before anything is logged, so on failure the "Init glew" line stays without a
  // result and the fatal report follows it.
  GLenum result = glewInit();
  ext_log.write("Init glew ..... ");
  if (result != GLEW_OK) {
    error_log.report(0, true, true, "Glew - inicializace", "Nepovedlo se inicializovat GLEW");
    return;
  }
  ext_log.write_line("TRUE");
  ext_log.write("Glew version : ");
  ext_log.write_line(glew_version());
}

std::string glew_version() {
  const GLubyte* version = glewGetString(GLEW_VERSION);
  if (version == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(version)).substr(0, kMaxVersionLength);
}

bool is_extension_supported(const std::string& extension) {
  ext_log.write(extension + " supported ..... ");
  bool supported = driver_has_extension(extension);
  ext_log.write_line(supported ? "TRUE" : "FALSE");
  return supported;
}

bool is_software_renderer_name(const std::string& renderer) {
  // Plain case-sensitive substring search: a name containing "llvmpipe" anywhere matches, while an
  // upper-cased "LLVMPIPE" would not.
  for (const char* word : kSoftwareRenderers)
    if (renderer.find(word) != std::string::npos) return true;
  return false;
}

bool is_software_renderer() {
  const std::string renderer = renderer_name();
  ext_log.write("Software renderer (" + renderer + ") ..... ");
  const bool software = is_software_renderer_name(renderer);
  ext_log.write_line(software ? "TRUE" : "FALSE");
  return software;
}

void set_test_renderer_name(const std::string& renderer) { test_renderer_name = renderer; }

float get_max_anisotropy(int skip) {
  if (skip != 0) return -1.0f;
  // A driver without the extension leaves the value untouched: plain filtering.
  GLfloat largest = 1.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
  return largest;
}

void set_texture_anisotropy(int skip, float value) {
  if (skip != 0) return;
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, value);
}
