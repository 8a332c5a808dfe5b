// The parts of the Data folder; each writes its own files.
#pragma once
#include "tools/assetgen/context.h"

namespace assetgen {

void generate_textures(const Context& context);  // Data/Gfx pictures of the texture table
void generate_sprites(const Context& context);   // Data/Gfx/Postavy unit sheets
void generate_screens(const Context& context);   // Data/Menu scripts and Data/Gfx/Menu pictures
void generate_texts(const Context& context);     // text.txt, progress files, font
void generate_sounds(const Context& context);    // Data/sound/zvuky
void generate_music(const Context& context);     // Data/sound/hudba
void generate_videos(const Context& context);    // Data/Avi
void generate_models(const Context& context);    // Data/Models

}  // namespace assetgen
