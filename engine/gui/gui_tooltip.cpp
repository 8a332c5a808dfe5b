/*
 * Defines the shared tooltip request globals and keeps the tooltip font behind a setter and
 * getter.
 */
#include "engine/gui/gui_tooltip.h"

std::string tooltip_text;
int tooltip_x = 0;
int tooltip_y = 0;
bool tooltip_visible = false;

namespace {

TextureFont* tooltip_font = nullptr;

}  // namespace

void set_tooltip_font(TextureFont* font) { tooltip_font = font; }

TextureFont* get_tooltip_font() { return tooltip_font; }
