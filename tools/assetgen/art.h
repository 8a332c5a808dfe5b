// Shared pieces of the game's medieval look: palette, skies, castles, glows, panels, titles.
#pragma once
#include <cairo.h>

#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/rng.h"

namespace assetgen {

namespace palette {
constexpr Rgb BLUE{38, 78, 188};
constexpr Rgb BLUE_LIGHT{96, 146, 232};
constexpr Rgb RED{184, 36, 30};
constexpr Rgb RED_LIGHT{232, 96, 72};
constexpr Rgb GOLD{226, 182, 64};
constexpr Rgb GOLD_DARK{150, 104, 30};
constexpr Rgb STONE{128, 122, 110};
constexpr Rgb STONE_DARK{78, 74, 68};
constexpr Rgb PARCHMENT{222, 198, 148};
constexpr Rgb WOOD{104, 66, 34};
constexpr Rgb WOOD_DARK{62, 38, 20};
constexpr Rgb STEEL{176, 182, 190};
constexpr Rgb SKIN{224, 176, 136};
constexpr Rgb NIGHT{14, 18, 40};
}  // namespace palette

// The team colours: side 0 the player (blue), side 1 the opponent (red).
Rgb team_colour(int side);
Rgb team_light(int side);

// Periodic value noise in [0, 1]: period px and py cells, so textures tile seamlessly.
double periodic_noise(double x, double y, int period_x, int period_y, uint32_t seed);
double fractal_noise(double x, double y, int period_x, int period_y, uint32_t seed, int octaves);

void paint_vertical_gradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);
void paint_stars(cairo_t* cr, double w, double h, Rng& rng, int count);

// A castle silhouette standing on base_y, centred at cx; `size` is its height in pixels.
void draw_castle(cairo_t* cr, double cx, double base_y, double size, Rgb stone, Rgb banner, bool facing_right);

// Radial glow of colour c fading to transparent at radius r.
void draw_glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double intensity = 1.0);

// A framed panel: dark fill, carved border in gold. The border is panel_border(w, h) wide
// unless a width is given.
void draw_panel(cairo_t* cr, double x, double y, double w, double h, Rgb fill, Rgb border, double radius,
                double border_width = 0);
double panel_border(double w, double h);

// The title word "Kastrun" in gilded letters, centred at (cx, baseline).
void draw_title(cairo_t* cr, const std::string& text, double cx, double baseline, double size);

// The maker's mark: a shield with a tower and the name "Pelmont".
void draw_maker_logo(cairo_t* cr, double cx, double cy, double size);

// Mountains and hills as a band of silhouettes along base_y.
void draw_hills(cairo_t* cr, double w, double base_y, double height, Rgb colour, Rng& rng);

// The web address the main menu prints and the second logo is named after.
extern const char* const WEB_ADDRESS;

}  // namespace assetgen
