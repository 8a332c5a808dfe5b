// OpenGL contexts on native windows: the pixel-format request, context
// creation, making current, swapping, deletion and the swap interval.
#pragma once

#include <cstdint>

#include "engine/platform/win_types.h"

namespace platform {

// Device context of a window: here the window itself.
using Hdc = Hwnd;
using Hglrc = struct GlContextRecord*;

// The pixel-format request (a Windows PIXELFORMATDESCRIPTOR in spirit).
constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x00000001;
constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
constexpr std::uint8_t PFD_TYPE_RGBA = 0;
constexpr std::uint8_t PFD_MAIN_PLANE = 0;

struct PixelFormatDescriptor {
  std::uint16_t size = 40;
  std::uint16_t version = 1;
  std::uint32_t flags = 0;
  std::uint8_t pixel_type = PFD_TYPE_RGBA;
  std::uint8_t color_bits = 0;
  std::uint8_t alpha_bits = 0;
  std::uint8_t accum_bits = 0;
  std::uint8_t depth_bits = 0;
  std::uint8_t stencil_bits = 0;
  std::uint8_t aux_buffers = 0;
  std::uint8_t layer_type = PFD_MAIN_PLANE;
};

Hdc get_dc(Hwnd hwnd);
// Gives a format number (1) for a request the driver can meet, 0 otherwise.
int choose_pixel_format(Hdc hdc, const PixelFormatDescriptor& request);
// Rebuilds the native window as an OpenGL window of that format (once).
bool set_pixel_format(Hdc hdc, int format, const PixelFormatDescriptor& request);
Hglrc create_context(Hdc hdc);
// Makes the context current on the window; both null makes no context current.
bool make_current(Hdc hdc, Hglrc context);
bool delete_context(Hglrc context);
bool swap_buffers(Hdc hdc);
// Sets the swap interval of the current context (vertical sync 1, off 0).
bool set_swap_interval(int interval);
// Whether the driver offers one of the GLX swap-control extensions.
bool swap_control_supported();

// Test seam: how many times the buffers of a window were swapped.
int swap_count(Hdc hdc);

}  // namespace platform
