/*
 * Maps the WGL calls onto SDL: a device context is the window handle, and a rendering context is a
 * heap record that wraps an SDL GL context. The calls must come in order: choose_pixel_format,
 * then set_pixel_format (which sets SDL's GL attributes and rebuilds the window with the OpenGL
 * flag), then create_context, make_current and swaps. The window record's opengl flag and swaps
 * counter are the state these calls share with the window code.
 */
#include "engine/platform/gl_context.h"

#include <GL/glx.h>
#include <SDL.h>

#include <cstring>

#include "engine/platform/native_window.h"
#include "engine/platform/window_system.h"

namespace platform {

struct GlContextRecord {
  SDL_GLContext context = nullptr;
};

namespace {

bool valid_request(const PixelFormatDescriptor& r) {
  const std::uint32_t needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  // Only the descriptor size 40 and version 1 are accepted, with window drawing and OpenGL support
  // both asked for, in RGBA mode; bit depths are not checked.
  return r.size == 40 && r.version == 1 && (r.flags & needed) == needed && r.pixel_type == PFD_TYPE_RGBA;
}

// Colour bits as Windows counts them (without alpha): 16 is 5-6-5, more is 8-8-8.
void set_colour_attributes(int colour_bits) {
  const bool low = colour_bits > 0 && colour_bits <= 16;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, low ? 5 : 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, low ? 6 : 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, low ? 5 : 8);
}

bool has_extension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  // strstr can hit the name inside a longer one, so each hit must be bounded by spaces or the ends
  // of the list. Example: a hit in GLX_EXT_swap_control_tear is followed by '_' and is passed
  // over.
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    const bool starts = p == list || p[-1] == ' ';
    const bool ends = p[n] == ' ' || p[n] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

Hdc get_dc(Hwnd hwnd) { return is_window(hwnd) ? hwnd : nullptr; }

int choose_pixel_format(Hdc hdc, const PixelFormatDescriptor& request) {
  return is_window(hdc) && valid_request(request) ? 1 : 0;
}

bool set_pixel_format(Hdc hdc, int format, const PixelFormatDescriptor& request) {
  // The rebuild happens once: after it opengl is set and further calls fail.
  if (!is_window(hdc) || format != 1 || hdc->opengl) return false;
  // SDL reads these attributes when the window is created, so they must be set before the rebuild
  // below.
  set_colour_attributes(request.color_bits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.alpha_bits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depth_bits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencil_bits);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request.flags & PFD_DOUBLEBUFFER) ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  return rebuild_sdl_window(hdc, SDL_WINDOW_OPENGL);
}

Hglrc create_context(Hdc hdc) {
  // A context needs a window that set_pixel_format already rebuilt for OpenGL.
  if (!is_window(hdc) || !hdc->opengl || !hdc->sdl) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(hdc->sdl);
  if (!context) return nullptr;
  return new GlContextRecord{context};
}

bool make_current(Hdc hdc, Hglrc context) {
  if (!context) return SDL_GL_MakeCurrent(sdl_window_of(hdc), nullptr) == 0;
  if (!is_window(hdc) || !hdc->opengl || !context->context) return false;
  return SDL_GL_MakeCurrent(hdc->sdl, context->context) == 0;
}

bool delete_context(Hglrc context) {
  if (!context || !context->context) return false;
  // The context is released first if it is current, so nothing current refers to it once deleted.
  if (SDL_GL_GetCurrentContext() == context->context) SDL_GL_MakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext(context->context);
  delete context;
  return true;
}

bool swap_buffers(Hdc hdc) {
  if (!is_window(hdc) || !hdc->opengl || !hdc->sdl) return false;
  ++hdc->swaps;
  SDL_GL_SwapWindow(hdc->sdl);
  return true;
}

bool set_swap_interval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

bool swap_control_supported() {
  // Without a current GLX context there is no display to ask, and the answer is false.
  Display* display = glXGetCurrentDisplay();
  if (!display) return false;
  const char* list = glXQueryExtensionsString(display, DefaultScreen(display));
  return has_extension(list, "GLX_EXT_swap_control") || has_extension(list, "GLX_MESA_swap_control") ||
         has_extension(list, "GLX_SGI_swap_control");
}

int swap_count(Hdc hdc) { return hdc ? hdc->swaps : 0; }

}  // namespace platform
