#include "setup/form1.h"

#include <FL/Fl.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/fl_draw.H>

#include "setup/error_box.h"
#include "setup/form1_layout.h"
#include "setup/picture_art.h"

const char* const form1_caption = "Pelmont Setup Kastrun 1.0";

namespace {

// The classic Windows colours the form asks for: window frame and desktop.
const Fl_Color window_frame_colour = fl_rgb_color(0, 0, 0);
const Fl_Color desktop_colour = fl_rgb_color(0, 128, 128);
const Fl_Color combo_text_colour = fl_rgb_color(0, 255, 0);
const Fl_Color label_colour = fl_rgb_color(224, 224, 224);
// MS Sans Serif 12 and 8.25 points at 96 dots per inch. MS Sans Serif is narrow,
// so the labels use a condensed bold face to fit their boxes as they did.
const Fl_Font label_font = FL_FREE_FONT;
const char* const label_font_name = "BDejaVu Sans Condensed";
const int form_font_size = 16;
const int combo_font_size = 11;

const char* const save_caption = "Uložit";
const char* const quit_caption = "Konec";
const char* const banner_caption = "Nastavení";

// The painted picture with its gold caption (black shadow below it) centred in an area.
std::unique_ptr<Fl_RGB_Image> compose(const RgbPicture& art, const char* caption, int size, const SignArea& area,
                                      const Rgb& gold) {
  Fl_RGB_Image background(art.pixels.data(), art.width, art.height, 3);
  Fl_Image_Surface surface(art.width, art.height);
  surface.set_current();
  background.draw(0, 0);
  fl_font(FL_TIMES_BOLD, size);
  for (int shadow = 2; shadow >= 0; shadow -= 2) {
    fl_color(shadow ? fl_rgb_color(0, 0, 0) : fl_rgb_color(gold.r, gold.g, gold.b));
    fl_draw(caption, area.x + shadow, area.y + shadow, area.w, area.h, FL_ALIGN_CENTER, nullptr, 0);
  }
  std::unique_ptr<Fl_RGB_Image> image(surface.image());
  Fl_Display_Device::display_device()->set_current();
  return image;
}

// A box whose picture or text starts right at its corner: a plain box keeps a
// left-aligned label 3 pixels in from its sides, which moved the pictures off
// their places and cut their right edge.
class PlacedBox : public Fl_Box {
 public:
  PlacedBox(const PixelRect& r, const char* text) : Fl_Box(FL_NO_BOX, r.x, r.y, r.w, r.h, text) {}
  void draw() override {
    draw_box();
    draw_label(x(), y(), w(), h());
  }
};

// The labels' common size: the form's, or smaller when the condensed face is not
// installed and the wider face that stands in for it would wrap a label in its box.
int fitting_label_size() {
  int size = form_font_size;
  for (; size > 8; --size) {
    fl_font(label_font, size);
    bool fits = true;
    for (int i = 0; i < combo_count; ++i) {
      int room = to_pixels(form1_layout::labels[static_cast<std::size_t>(i)]).w;
      if (fl_width(combo_settings()[static_cast<std::size_t>(i)].label) > room) fits = false;
    }
    if (fits) break;
  }
  return size;
}

Fl_Box* picture_box(const PixelRect& r, Fl_Image* image) {
  auto* box = new PlacedBox(r, nullptr);
  box->image(image);
  box->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
  return box;
}

}  // namespace

void DropDownList::draw() {
  const Fl_Boxtype frame = FL_DOWN_BOX;
  int dx = Fl::box_dx(frame), dy = Fl::box_dy(frame);
  draw_box(frame, color());
  // The arrow button at the right end, as wide as it is high.
  int side = h() - 2 * dy;
  int ax = x() + w() - dx - side;
  fl_draw_box(FL_UP_BOX, ax, y() + dy, side, side, FL_BACKGROUND_COLOR);
  int cx = ax + side / 2, cy = y() + h() / 2;
  fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
  fl_polygon(cx - 4, cy - 2, cx + 4, cy - 2, cx, cy + 2);
  if (const char* shown = text()) {
    fl_font(textfont(), textsize());
    fl_color(textcolor());
    fl_push_clip(x() + dx, y() + dy, ax - x() - dx, h() - 2 * dy);
    fl_draw(shown, x() + dx + 3, y() + dy, ax - x() - dx - 3, h() - 2 * dy, FL_ALIGN_LEFT);
    fl_pop_clip();
  }
  if (Fl::focus() == this) draw_focus(frame, x(), y(), w(), h());
}

NulovaniPanel::NulovaniPanel(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
  box(FL_FLAT_BOX);
  color(fl_rgb_color(0, 0, 0));
}

int NulovaniPanel::handle(int event) {
  int x = Fl::event_x() - this->x();
  int y = Fl::event_y() - this->y();
  switch (event) {
    case FL_ENTER:
    case FL_MOVE:
      buttons.mouse_move(x, y);
      sync_pictures();
      return 1;
    case FL_PUSH: pressed = buttons.picture_at(x, y); return 1;
    case FL_RELEASE: {
      // A click is a press and a release on the same picture.
      ButtonPicture released = buttons.picture_at(x, y);
      ButtonAction action = released == pressed ? ButtonPanel::click(released) : ButtonAction::none;
      pressed = ButtonPicture::none;
      if (action != ButtonAction::none && on_click) on_click(action);
      return 1;
    }
    case FL_LEAVE:
    case FL_DRAG: return 1;
    default: return Fl_Group::handle(event);
  }
}

void NulovaniPanel::sync_pictures() {
  for (int i = 0; i < 4; ++i) {
    bool on = buttons.visible(static_cast<ButtonPicture>(i));
    if (on == (pictures[i]->visible() != 0)) continue;
    if (on)
      pictures[i]->show();
    else
      pictures[i]->hide();
    redraw();
  }
}

Form1::Form1(const std::string& folder)
    : window(to_pixels(form1_layout::form).w, to_pixels(form1_layout::form).h, form1_caption) {
  fl_open_display();
  Fl::set_font(label_font, label_font_name);
  // The open list of a drop-down is drawn in the field colour: the desktop colour too.
  Fl::set_color(FL_BACKGROUND2_COLOR, desktop_colour);
  window.color(window_frame_colour);
  window.labelfont(label_font);
  window.labelsize(form_font_size);
  // A fixed-size dialog; Escape does not close it.
  window.size_range(window.w(), window.h(), window.w(), window.h());
  window.callback([](Fl_Widget* w, void*) {
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    w->hide();
  });
  // Centred on the first screen (Fl::w() spans all screens of a multi-screen desktop).
  int sx, sy, sw, sh;
  Fl::screen_xywh(sx, sy, sw, sh, 0);
  window.position(sx + (sw - window.w()) / 2, sy + (sh - window.h()) / 2);

  banner = compose(paint_banner(), banner_caption, 38, banner_sign, caption_gold(true));
  picture_box(to_pixels(form1_layout::picture1), banner.get());
  add_labels();
  add_combos();
  add_button_pictures();
  window.end();
  Form_Load(folder);
}

void Form1::add_labels() {
  const int size = fitting_label_size();
  for (int i = 0; i < combo_count; ++i) {
    PixelRect r = to_pixels(form1_layout::labels[static_cast<std::size_t>(i)]);
    auto* label = new PlacedBox(r, combo_settings()[static_cast<std::size_t>(i)].label);
    label->labelcolor(label_colour);
    label->labelfont(label_font);
    label->labelsize(size);
    label->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
  }
}

void Form1::add_combos() {
  for (int i = 0; i < combo_count; ++i) {
    PixelRect r = to_pixels(form1_layout::combos[static_cast<std::size_t>(i)]);
    auto* combo = new DropDownList(r.x, r.y, r.w, r.h);
    combo->color(desktop_colour);
    combo->textcolor(combo_text_colour);
    combo->textfont(FL_HELVETICA);
    combo->textsize(combo_font_size);
    combos[static_cast<std::size_t>(i)] = combo;
  }
}

void Form1::add_button_pictures() {
  PixelRect panel = to_pixels(form1_layout::nulovani);
  nulovani = new NulovaniPanel(panel.x, panel.y, panel.w, panel.h);
  const SignArea whole = {0, 0, button_width, button_height};
  const char* captions[4] = {save_caption, save_caption, quit_caption, quit_caption};
  for (int i = 0; i < 4; ++i) {
    bool highlighted = i % 2 == 1;
    button_images[i] = compose(paint_button(highlighted), captions[i], 17, whole, caption_gold(highlighted));
    PixelRect r = to_pixels(i < 2 ? form1_layout::save_button : form1_layout::quit_button);
    r.x += panel.x;
    r.y += panel.y;
    nulovani->pictures[i] = picture_box(r, button_images[i].get());
  }
  nulovani->end();
  nulovani->on_click = [this](ButtonAction action) {
    if (action == ButtonAction::save) save();
    if (action == ButtonAction::quit) quit();
  };
}

void Form1::Form_Load(const std::string& folder) {
  nulovani->buttons.hide_highlighted();
  nulovani->sync_pictures();
  logic.load(folder);
  for (int i = 0; i < combo_count; ++i) {
    Fl_Choice* combo = combos[static_cast<std::size_t>(i)];
    for (const ComboChoice& choice : combo_settings()[static_cast<std::size_t>(i)].choices) {
      combo->add(choice.text, 0, nullptr);
    }
    int selected = logic.preselected(i);
    if (selected >= 0) combo->value(selected);
  }
}

void Form1::save() {
  std::array<std::string, combo_count> texts;
  for (int i = 0; i < combo_count; ++i) {
    const char* text = combos[static_cast<std::size_t>(i)]->text();
    texts[static_cast<std::size_t>(i)] = text ? text : "";
  }
  report_save_failure(logic.save(texts));
}

void Form1::quit() { window.hide(); }

void Form1::show() { window.show(); }
