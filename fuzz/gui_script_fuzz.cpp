// Any bytes as a screen script: the reader runs on a memory stream with a
// fresh set of key values, then every slider it describes goes through the
// arithmetic of its input passes (no drawing, no textures).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/gui/gui_script.h"
#include "engine/gui/gui_slider.h"

namespace {

// Half a script coordinate as a cursor position; a coordinate out of the int
// range (or not a number) stands at the range's end, as no window reaches it.
int half_way(float coordinate) {
  constexpr float kFar = 2.0e9f;
  if (!(coordinate > -kFar)) return static_cast<int>(-kFar) / 2;
  if (coordinate > kFar) return static_cast<int>(kFar) / 2;
  return static_cast<int>(coordinate) / 2;
}

void exercise_slider(const GuiControlDesc& d) {
  GuiSlider slider(d.name, 0, 0, d.x, d.y, d.width, d.height, d.max_arr, d.hod_arr, d.akt_arr);
  slider.thumb_x = d.x;
  slider.thumb_height = d.height;
  const int cursor[] = {-2147483647, -1, 0, 1, half_way(d.x), 640, 2147483647};
  slider.on_mouse_button(MOUSE_LEFT_DOWN, 0, 0);
  slider.on_mouse_button_all(MOUSE_LEFT_DOWN, half_way(d.x), 0);
  slider.dragging = true;
  for (int cx : cursor) slider.on_mouse_move(cx, 0);
  KeyStates keys = {};
  keys[0x27] = 1;
  slider.on_key(keys);
  slider.on_mouse_button_all(MOUSE_LEFT_UP, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> copy(data, data + size);
  copy.push_back(0);
  std::FILE* in = fmemopen(copy.data(), size ? size : 1, "r");
  if (!in) return 0;
  ScriptValues values;
  std::vector<GuiControlDesc> descriptions;
  if (size) read_gui_script(in, values, descriptions, nullptr);
  std::fclose(in);
  for (const GuiControlDesc& d : descriptions)
    if (d.type == GuiControlType::SLIDER) exercise_slider(d);
  return 0;
}
