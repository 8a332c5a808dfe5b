/*
 * A screen reads a GUI script into control descriptions, builds each description into a control
 * with its pictures or font, and keeps the controls in script order. Drawing runs first to last,
 * so later controls lie on top. Mouse dispatch runs last to first, so the topmost control under
 * the cursor gets the event, and keys go only to the focused control. Controls are never deleted:
 * clear drops only the screen's pointers, while a function-local list keeps every control built.
 * Positions are scaled from the script's 640 x 480 space to the window size, which must be set
 * beforehand.
 */
#include "engine/gui/gui_screen.h"

#include <GL/gl.h>

#include <cstdio>

#include "engine/core/error_log.h"
#include "engine/core/string_util.h"
#include "engine/core/virtual_screen.h"
#include "engine/debug/debug_text_list.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_image.h"
#include "engine/gui/gui_label.h"
#include "engine/gui/gui_radio_button.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_tooltip.h"
#include "engine/model/texture_source.h"
#include "engine/platform/regular_file.h"
#include "engine/render/texture_font.h"

int gui_log_counter = 0;

namespace {

constexpr float kScriptWidth = 640.0f;
constexpr float kScriptHeight = 480.0f;

// Controls live until the program ends, whatever screen dropped them; this
// list keeps them (and the glyph sets of the text controls) reachable.
std::vector<GuiControl*>& built_controls() {
  // The list is allocated and never freed, so it stays valid even while static objects are
  // destroyed.
  static auto* list = new std::vector<GuiControl*>;
  return *list;
}

// The GL names of the pictures, requested in order and loaded together.
std::vector<GLuint> load_pictures(TextureSource* textures, int filter, const std::vector<const std::string*>& files) {
  std::vector<int> handles;
  // All pictures are requested before the single load_all, because the GL names are read only
  // after loading. The names come back in the order of the files.
  for (const std::string* file : files) handles.push_back(textures->add_texture(*file, filter, false));
  textures->load_all(false);
  std::vector<GLuint> names;
  for (int handle : handles) names.push_back(textures->gl_id(handle));
  return names;
}

bool is_left_button(MouseEvent event) { return event == MOUSE_LEFT_DOWN || event == MOUSE_LEFT_UP; }

bool contains(const GuiControl* control, int x, int y) {
  return point_in_rect(x, y, control->x, control->y, control->width, control->height);
}

}  // namespace

GuiScreen::GuiScreen() {
  // The first screen writes GuiLog0.txt, the next GuiLog1.txt, and so on.
  log.open(format_string("GuiLog%d.txt", gui_log_counter).c_str());
  ++gui_log_counter;
}

GuiScreen::~GuiScreen() {
  clear();
  log.close();
}

void GuiScreen::set_screen_size(float width, float height) {
  screen_width = width;
  screen_height = height;
}

// Descriptions are appended to those already held, through the shared gui_script_values. Without a
// texture store, they wait for a later build_controls call.
bool GuiScreen::load(const std::string& path, TextureSource* textures, int filter) {
  std::FILE* file = platform::open_regular_file(path, "r");
  if (!file) {
    error_log.report(0, true, true, "Error loading Menu", path);
    return false;
  }
  log.write_line("Loading GUI script : " + path);
  debug_text_list.add_line(path);
  read_gui_script(file, gui_script_values, descriptions, &log);
  if (textures) build_controls(textures, filter);
  std::fclose(file);
  return true;
}

GuiControl* GuiScreen::build_control(const GuiControlDesc& d, TextureSource* textures, int filter) const {
  // Each picture type loads its pictures as one batch and takes the names by position, so t[0] is
  // always image1.
  const RectF rect = scale_rect(d.x, d.y, d.width, d.height);
  std::vector<GLuint> t;
  switch (d.type) {
    case GuiControlType::IMAGE:
      t = load_pictures(textures, filter, {&d.image1});
      return new GuiImage(d.name, t[0], rect.x, rect.y, rect.width, rect.height, d.r, d.g, d.b);
    case GuiControlType::BUTTON:
      t = load_pictures(textures, filter, {&d.image1, &d.image2, &d.image3});
      return new GuiButton(d.name, t[0], t[1], t[2], rect.x, rect.y, rect.width, rect.height, d.r, d.g, d.b);
    case GuiControlType::CHECKBOX:
      t = load_pictures(textures, filter, {&d.image1, &d.image2});
      return new GuiCheckbox(d.name, t[0], t[1], rect.x, rect.y, rect.width, rect.height, d.r, d.g, d.b);
    case GuiControlType::RADIOBUTTON:
      t = load_pictures(textures, filter, {&d.image1, &d.image2});
      return new GuiRadioButton(d.name, t[0], t[1], rect.x, rect.y, rect.width, rect.height, d.group, d.r, d.g, d.b);
    case GuiControlType::SLIDER:
      t = load_pictures(textures, filter, {&d.image1, &d.image2});
      return new GuiSlider(d.name, t[0], t[1], rect.x, rect.y, rect.width, rect.height, d.max_arr, d.hod_arr,
                           d.akt_arr);
    case GuiControlType::LABEL:
    case GuiControlType::EDIT: {
      // Each text control renders its own copy of its font and keeps it.
      TextureFont font;
      font.load(d.data1, d.size);
      // A label uses only the corner of the scaled rectangle, as its text position.
      if (d.type == GuiControlType::LABEL)
        return new GuiLabel(d.name, font.height, font.glyph_textures, font.list_base, rect.x, rect.y, d.text);
      return new GuiEdit(d.name, rect.x, rect.y, rect.width, rect.height, d.text, font.height, font.glyph_textures,
                         font.list_base);
    }
  }
  // A type outside the switch yields no control, and build_controls skips it.
  return nullptr;
}

void GuiScreen::build_controls(TextureSource* textures, int filter) {
  // Built persists between calls, so a second call builds only newly added descriptions. A
  // description that yields no control still advances built and is not retried.
  for (; built < descriptions.size(); ++built) {
    GuiControl* control = build_control(descriptions[built], textures, filter);
    if (!control) continue;
    built_controls().push_back(control);
    controls.push_back(control);
  }
}

RectF GuiScreen::scale_rect(float x, float y, float width, float height) const {
  RectF rect;
  rect.x = x;
  rect.y = y;
  rect.width = width;
  rect.height = height;
  // An exact 640 x 480 window leaves values unchanged. Any other size multiplies them by the
  // window size times the virtual scale, so a window size left at zero gives zero rectangles.
  if (screen_width == kScriptWidth && screen_height == kScriptHeight) return rect;
  const float sx = screen_width * VIRTUAL_SCALE_X;
  const float sy = screen_height * VIRTUAL_SCALE_Y;
  rect.x = x * sx;
  rect.y = y * sy;
  rect.width = width * sx;
  rect.height = height * sy;
  return rect;
}

int GuiScreen::scale_x(int x) const {
  if (screen_width == kScriptWidth && screen_height == kScriptHeight) return x;
  // The product is truncated toward zero.
  return static_cast<int>(screen_width * VIRTUAL_SCALE_X * static_cast<float>(x));
}

int GuiScreen::scale_y(int y) const {
  if (screen_width == kScriptWidth && screen_height == kScriptHeight) return y;
  return static_cast<int>(screen_height * VIRTUAL_SCALE_Y * static_cast<float>(y));
}

void GuiScreen::clear() {
  // The controls stay alive in built_controls, and clearing the focus keeps keys from reaching a
  // dropped control.
  controls.clear();
  descriptions.clear();
  built = 0;
  focused = nullptr;
}

int GuiScreen::find_control(const std::string& id) const {
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i]->name == id) return static_cast<int>(i);
  return GUI_NO_CONTROL;
}

GuiControl* GuiScreen::get_control(const std::string& id) const {
  const int index = find_control(id);
  return index < 0 ? nullptr : controls[index];
}

void GuiScreen::draw() {
  // Lighting is switched off so the controls draw flat, and it is restored only if it was on.
  const bool lighting = glIsEnabled(GL_LIGHTING);
  if (lighting) glDisable(GL_LIGHTING);
  for (GuiControl* control : controls) control->draw(control == focused);
  if (lighting) glEnable(GL_LIGHTING);
}

void GuiScreen::draw_tooltip() {
  glColor3f(1.0f, 1.0f, 1.0f);
  TextureFont* font = get_tooltip_font();
  // Buttons publish the tooltip during draw, so this belongs after draw. Withdrawing it each call
  // means a tooltip shows only in frames where a hovered button publishes it again.
  if (tooltip_visible && font)
    font->print(static_cast<float>(tooltip_x), static_cast<float>(tooltip_y), "%s", tooltip_text.c_str());
  tooltip_visible = false;
}

void GuiScreen::on_key(KeyStates keys) {
  // Keys reach nothing when the focus is null or no longer among the controls.
  for (std::size_t i = controls.size(); i-- > 0;) {
    if (controls[i] == focused) {
      controls[i]->on_key(keys);
      return;
    }
  }
}

int GuiScreen::on_mouse_button(MouseEvent event, int x, int y) {
  for (std::size_t i = controls.size(); i-- > 0;) {
    GuiControl* control = controls[i];
    control->on_mouse_button_all(event, x, y);
    // Disabled or hidden controls do not stop the walk, so a control beneath them can take the
    // click. Controls below the hit receive no on_mouse_button_all. For example, with three
    // controls and a hit on index 1, indices 2 and 1 see the event, and 1 is returned.
    if (contains(control, x, y) && is_left_button(event) && control->enabled && control->visible) {
      focused = control;
      control->on_mouse_button(event, x, y);
      return static_cast<int>(i);
    }
    // A left-down that misses the visited control clears the focus, so a click on empty space
    // leaves nothing focused.
    if (event == MOUSE_LEFT_DOWN) focused = nullptr;
  }
  return GUI_NO_HIT;
}

int GuiScreen::on_mouse_move(int x, int y) {
  for (std::size_t i = controls.size(); i-- > 0;) {
    GuiControl* control = controls[i];
    control->on_mouse_move(x, y);
    // A disabled control is still hovered. Controls below the hovered one get no on_mouse_move for
    // this position.
    if (contains(control, x, y) && control->visible) {
      control->on_hover(x, y);
      return static_cast<int>(i);
    }
  }
  return GUI_NO_HIT;
}

void GuiScreen::clear_hover() {
  for (GuiControl* control : controls) control->on_mouse_leave();
}
