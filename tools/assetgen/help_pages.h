// The three help pages (Data/Gfx/Nap/strana1-3.bmp) with the Czech help text baked in.
#pragma once
#include "tools/assetgen/context.h"

namespace assetgen {

void write_help_pages(const Context& context);

}  // namespace assetgen
