// The framebuffer is made without an alpha channel, and blending with the
// destination alpha (Box3D's blend) depends on that: with no alpha bits the
// destination alpha reads as 1. The program entry checks it once at start,
// with the window's context current.
#pragma once

// GL_ALPHA_BITS of the current framebuffer.
int framebuffer_alpha_bits();
// True when the current framebuffer has no alpha bits.
bool framebuffer_has_no_alpha();
