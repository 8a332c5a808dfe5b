// The toolkit's one tooltip request: a hovered button with a hint publishes it
// while it draws, and the screen prints and withdraws it. The program hands
// the toolkit the font that prints it.
#pragma once

#include <string>

class TextureFont;

extern std::string tooltip_text;
extern int tooltip_x;
extern int tooltip_y;
extern bool tooltip_visible;

// The font that prints tooltips; null (the start) prints none.
void set_tooltip_font(TextureFont* font);
TextureFont* get_tooltip_font();
