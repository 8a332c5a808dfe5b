// Turns a drawn canvas into the pixels a texture needs: opaque, additive or colour-keyed.
#pragma once
#include "tools/assetgen/canvas.h"

namespace assetgen {

// Opaque picture: every pixel made fully opaque; no pixel may equal `avoid` (the key the
// texture is loaded with), so nothing turns transparent by accident.
void finish_opaque(Canvas& canvas, Rgb avoid);

// Keyed picture: coverage below one half becomes the key, the rest opaque; a one-pixel dark
// outline goes around every silhouette (when asked) and the image border stays key.
void finish_keyed(Canvas& canvas, Rgb key, bool outline, Rgb outline_colour = Rgb{24, 18, 14});

// Moves a colour one step away from the key so that it cannot match it.
Rgb avoid_key(Rgb c, Rgb key);

}  // namespace assetgen
