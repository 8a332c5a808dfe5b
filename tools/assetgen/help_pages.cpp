/*
 * Renders the three help page sources into 1024-square keyed bitmaps. For each page it draws a
 * panel and a title sized to fit, then the body lines wrapped to the panel width with diamond
 * bullets, and last the page number. Layout is given on a 1024 by 768 page that is stretched
 * vertically to fill the square bitmap. A page whose text runs past the text area throws instead
 * of being clipped.
 */
#include "tools/assetgen/help_pages.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/assetgen/art.h"
#include "tools/assetgen/picture.h"
#include "tools/assetgen/text_painter.h"

namespace assetgen {

// A page source: the first line is the title; lines starting with "- " are bullets; an empty
// line ends a paragraph. Black is see-through on these pages; the band y 420-480 (of 480)
// stays empty for the buttons. Title, text and page number stay inside the panel's border.
void write_help_pages(const Context& context) {
  for (int page = 1; page <= 3; ++page) {
    std::string source = read_source(context.data_dir + "/texts/help" + std::to_string(page) + ".txt");
    save_solid(context.out, "Gfx/Nap/strana" + std::to_string(page) + ".bmp", 1024, 1024, KEY_GREEN,
               [&](cairo_t* cr, Canvas&) {
                 // Coordinates below use a 768-high page; this stretches them by 4/3, so the text
                 // limit at 580 lands near pixel row 773.
                 cairo_scale(cr, 1.0, 1024.0 / 768.0);
                 std::istringstream lines(source);
                 std::string title;
                 std::getline(lines, title);
                 const double x = 40, top = 24, w = 944, h = 630, inner = panel_border(w, h);
                 const double text_bottom = 580, number_baseline = 606;  // the border's inside ends at 625
                 draw_panel(cr, x, top, w, h, Rgb{26, 22, 34}, Rgb{130, 98, 44}, 18);
                 // The title shrinks from 52 until it fits the panel's interior less a 48-unit
                 // margin.
                 draw_title(cr, title, 512, 106, fitting_size(cr, Face::SerifBold, title, 52, w - 2 * inner - 48));
                 select_face(cr, Face::SansBold, 22);
                 double y = 162;
                 std::string line;
                 while (std::getline(lines, line)) {
                   if (line.empty()) {
                     // A blank line adds 12 units of gap on top of the 30 each wrapped line takes.
                     y += 12;
                     continue;
                   }
                   bool bullet = line.rfind("- ", 0) == 0;
                   std::string body = bullet ? line.substr(2) : line;
                   double indent = bullet ? 110 : 80;
                   if (bullet) {
                     set_rgb(cr, palette::GOLD);
                     // A diamond 14 units wide, centred at x 92 and 8 units above the baseline.
                     cairo_move_to(cr, 92, y - 15);
                     cairo_line_to(cr, 99, y - 8);
                     cairo_line_to(cr, 92, y - 1);
                     cairo_line_to(cr, 85, y - 8);
                     cairo_close_path(cr);
                     cairo_fill(cr);
                   }
                   // The wrap width narrows by the extra indent, so bullet text wraps at 860 - 30
                   // = 830.
                   for (const std::string& l : wrap_text(cr, body, 860 - (indent - 80))) {
                     // The test runs before each wrapped line is drawn, so no line starts below
                     // 580, which keeps the page number at 606 clear.
                     if (y > text_bottom)
                       throw std::runtime_error("help page " + std::to_string(page) + " is too long");
                     cairo_set_source_rgb(cr, 0.92, 0.87, 0.74);
                     draw_text(cr, l, indent, y);
                     y += 30;
                   }
                 }
                 select_face(cr, Face::Serif, 20);
                 cairo_set_source_rgb(cr, 0.7, 0.62, 0.45);
                 draw_text_centred(cr, "Strana " + std::to_string(page) + " ze 3", 512, number_baseline);
               });
  }
}

}  // namespace assetgen
