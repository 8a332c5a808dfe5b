// The generated Data folder: every fixed path with exact case and the right form, the seven
// screen scripts with their ids and types, the texts, the models, and byte-for-byte repeatable
// generation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Every path below is relative to the built distribution's Data folder. The trailing slash lets a
// relative path be appended directly, as in DATA + "text.txt".
const std::string DATA = std::string(DRAVIK_DIST_DIR) + "/Data/";

// Reads four bytes at 'at' as a little-endian unsigned value, the byte order of the BMP, WAV and
// model headers read here. For example, bytes 01 02 00 00 give 0x0201 = 513. There is no bounds
// check, so the bytes must be there.
uint32_t u32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // Byte 3 is shifted in first and byte 0 last, so byte 0 ends up in the lowest eight bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}
// Same as u32 for two bytes: byte 0 is the low half and byte 1 the high half.
uint16_t u16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}
// v & (v - 1) clears the lowest set bit, so it is zero only when exactly one bit is set. For
// example, 256 & 255 = 0, while 96 & 95 = 64. The first test excludes zero.
bool power_of_two(uint32_t v) { return v && !(v & (v - 1)); }

// Exact case: the name must be listed as such by its folder (the file system may fold case).
bool exists_exact(const std::string& relative) {
  fs::path p = fs::path(DATA) / relative;
  // A missing folder means the file cannot exist. Checking it first also keeps directory_iterator
  // from throwing filesystem_error.
  if (!fs::exists(p.parent_path())) return false;
  // Listed names are compared exactly, so 'dvojak_utok.bmp' on disk does not satisfy
  // 'DVojak_utok.BMP'. On a case-folding file system, fs::exists would accept both.
  for (auto& e : fs::directory_iterator(p.parent_path()))
    if (e.path().filename() == p.filename()) return true;
  return false;
}

// Keeps the whole file in 'file', so count can index pixels straight from the header offsets read
// by load.
struct Bmp {
  uint32_t width = 0, height = 0;
  uint16_t bits = 0;
  uint32_t compression = 0;
  std::string file;
  size_t pixels = 0, stride = 0;
  bool load(const std::string& path) {
    file = test_support::read_file(path);
    // 54 bytes is the 14-byte file header plus the 40-byte info header, which covers every field
    // read on the next two lines. 'BM' is the BMP signature.
    if (file.size() < 54 || file.compare(0, 2, "BM") != 0) return false;
    // These are standard BMP header offsets: 10 is the start of pixel data, 18 and 22 are width
    // and height, 28 is bits per pixel and 30 is compression.
    pixels = u32(file, 10), width = u32(file, 18), height = u32(file, 22);
    bits = u16(file, 28), compression = u32(file, 30);
    // Rows are padded to a multiple of four bytes, assuming three bytes per pixel. A 32-pixel row
    // is 96 bytes as it stands, while a 33-pixel row of 99 bytes rounds up to 100.
    stride = (width * 3 + 3) / 4 * 4;
    // Fails when the file cannot hold every padded row, so count never indexes past the end of
    // 'file'.
    return file.size() >= pixels + stride * height;
  }
  // Counts pixels exactly equal to (r, g, b). BMP stores each pixel as blue, green, red, hence
  // p[0] is compared with b. Row order does not change a count, so bottom-up storage needs no
  // flipping.
  size_t count(int r, int g, int b) const {
    size_t n = 0;
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x) {
        const char* p = &file[pixels + y * stride + x * 3];
        n += static_cast<unsigned char>(p[0]) == b && static_cast<unsigned char>(p[1]) == g &&
             static_cast<unsigned char>(p[2]) == r;
      }
    return n;
  }
};

// rgb_of maps these to colours. Light, PlayerHeavy and Dark are browns only a few units apart per
// channel, and Bmp::count's exact match tells them apart.
enum class Key { Green, Black, Magenta, Light, PlayerHeavy, Dark };
enum class Use { Keyed, NoKey };  // keyed: key pixels must exist; no key: none may match

// One expected picture: its exact-case path under Data, its key colour, whether that colour must
// or must not occur, and its exact size in pixels.
struct ImageCase {
  const char* path;
  Key key;
  Use use;
  int width, height;  // 0: any power of two
};

// Every enumerator has a case, so r, g and b are always written.
void rgb_of(Key k, int& r, int& g, int& b) {
  switch (k) {
    case Key::Green: r = 0, g = 255, b = 0; return;
    case Key::Black: r = g = b = 0; return;
    case Key::Magenta: r = 255, g = 0, b = 255; return;
    case Key::Light: r = 106, g = 76, b = 48; return;
    case Key::PlayerHeavy: r = 111, g = 79, b = 51; return;
    case Key::Dark: r = 105, g = 74, b = 46; return;
  }
}

// A NoKey entry with the Green key fails if even one pixel is exactly (0, 255, 0). A Keyed entry
// fails if none is.
const ImageCase IMAGES[] = {
    {"Gfx/load.bmp", Key::Green, Use::NoKey, 1024, 1024},
    {"Gfx/Stones09.bmp", Key::Green, Use::NoKey, 256, 256},
    {"Gfx/NahUdalosti/zeme.bmp", Key::Green, Use::NoKey, 128, 128},
    {"Gfx/NahUdalosti/vichr.bmp", Key::Green, Use::NoKey, 128, 128},
    {"Gfx/NahUdalosti/mor.bmp", Key::Green, Use::NoKey, 128, 128},
    {"Gfx/NahUdalosti/bore.bmp", Key::Green, Use::NoKey, 128, 128},
    {"Gfx/NahUdalosti/pozar.bmp", Key::Green, Use::NoKey, 128, 128},
    {"Gfx/NahUdalosti/banditi.bmp", Key::Green, Use::NoKey, 128, 128},
    {"Gfx/kapka.bmp", Key::Green, Use::NoKey, 32, 128},
    // The logos are faded in blended with the alpha test off, where green key pixels would
    // show as a green fringe: these two hold none.
    {"Gfx/Log/Logo_Pelmont05.bmp", Key::Green, Use::NoKey, 1024, 256},
    {"Gfx/Log/Nap_Kastrun01.bmp", Key::Green, Use::NoKey, 1024, 256},
    {"Gfx/Uvod/TabulkaUvodKastrun02.bmp", Key::Green, Use::NoKey, 512, 512},
    {"Gfx/Katapult_Strela.bmp", Key::Green, Use::Keyed, 32, 32},
    {"Gfx/Katapult_StrelaO.bmp", Key::Green, Use::Keyed, 32, 32},
    {"Gfx/Particle/firesmall.bmp", Key::Green, Use::NoKey, 64, 64},
    {"Gfx/Particle/smoke.bmp", Key::Green, Use::NoKey, 64, 64},
    {"Gfx/Napis/NapisVitezstvi.bmp", Key::Green, Use::NoKey, 512, 256},
    {"Gfx/Napis/NapisProhra.bmp", Key::Green, Use::NoKey, 512, 256},
    {"Gfx/sip.bmp", Key::Green, Use::Keyed, 64, 32},
    {"Gfx/sipo.bmp", Key::Green, Use::Keyed, 64, 32},
    {"Gfx/bg_info.bmp", Key::Green, Use::NoKey, 256, 128},
    {"Gfx/Background/TPBvytezstvy.bmp", Key::Green, Use::NoKey, 1024, 1024},
    {"Gfx/Background/TPBprohra.bmp", Key::Green, Use::NoKey, 1024, 1024},
    {"Gfx/Earth02.bmp", Key::Green, Use::NoKey, 1024, 512},
    {"Gfx/curzor.bmp", Key::Green, Use::Keyed, 32, 32},
    {"Gfx/Particle/Flare23.bmp", Key::Green, Use::NoKey, 64, 64},
    {"Gfx/blood.bmp", Key::Green, Use::NoKey, 512, 512},
    {"Gfx/Particle/Flare08.bmp", Key::Green, Use::NoKey, 64, 64},
    {"Gfx/Particle/Flare27.bmp", Key::Green, Use::NoKey, 64, 64},
    {"Gfx/credits.bmp", Key::Green, Use::Keyed, 512, 1024},
    {"Gfx/Particle/pul.bmp", Key::Green, Use::NoKey, 64, 64},
    {"Gfx/Particle/flare23.bmp", Key::Green, Use::NoKey, 64, 64},
    {"Gfx/Particle/lensflare.bmp", Key::Green, Use::NoKey, 512, 512},
    {"Gfx/Kastrun_Mece01.bmp", Key::Black, Use::Keyed, 128, 128},
    {"Gfx/Particle/flare24.bmp", Key::Black, Use::Keyed, 64, 64},
    {"Gfx/duha01.bmp", Key::Black, Use::Keyed, 512, 512},
    {"Gfx/duha02.bmp", Key::Black, Use::Keyed, 256, 256},
    {"Gfx/NahUdalosti/zlato.bmp", Key::Black, Use::Keyed, 128, 128},
    {"Gfx/NahUdalosti/kameni.bmp", Key::Black, Use::Keyed, 128, 128},
    {"Gfx/NahUdalosti/mana.bmp", Key::Black, Use::Keyed, 128, 128},
    {"Gfx/voda.bmp", Key::Black, Use::NoKey, 256, 256},
    {"Gfx/lava.bmp", Key::Black, Use::NoKey, 256, 256},
    {"Gfx/kriz.bmp", Key::Black, Use::Keyed, 64, 64},
    {"Gfx/Nap/strana1.bmp", Key::Black, Use::Keyed, 1024, 1024},
    {"Gfx/Nap/strana2.bmp", Key::Black, Use::Keyed, 1024, 1024},
    {"Gfx/Nap/strana3.bmp", Key::Black, Use::Keyed, 1024, 1024},
    {"Gfx/Particle/bolt1.bmp", Key::Black, Use::Keyed, 128, 256},
    {"Gfx/Particle/bolt2.bmp", Key::Black, Use::Keyed, 128, 256},
    {"Gfx/Particle/bolt3.bmp", Key::Black, Use::Keyed, 128, 256},
    {"Gfx/www.pelmont.example.bmp", Key::Black, Use::Keyed, 1024, 256},
    // Sprite sheets: 128-pixel cells, 9 or 10 columns at 1024, 13 at 2048.
    {"Gfx/Postavy/Dvojak_chuze.BMP", Key::Light, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/Dvojak_smrt.BMP", Key::Light, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/DVojak_utok.BMP", Key::Light, Use::Keyed, 2048, 256},
    {"Gfx/Postavy/Kostlivec_Chuze.bmp", Key::Light, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/Kostlivec_Smrt.bmp", Key::Light, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/Kostlivec_Utok.bmp", Key::Light, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/DTvojak_chuze.BMP", Key::PlayerHeavy, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/DTvojak_smrt.BMP", Key::PlayerHeavy, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/DTvojak_utok.BMP", Key::PlayerHeavy, Use::Keyed, 2048, 256},
    {"Gfx/Postavy/ZTvojak_chuze.BMP", Key::Dark, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/ZTvojak_smrt.BMP", Key::Dark, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/ZTvojak_utok.BMP", Key::Dark, Use::Keyed, 2048, 256},
    {"Gfx/Postavy/ArcherCH.BMP", Key::Dark, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/ArcherS.BMP", Key::Dark, Use::Keyed, 2048, 256},
    {"Gfx/Postavy/ArcherU.BMP", Key::Dark, Use::Keyed, 2048, 256},
    {"Gfx/Postavy/DCarodej_chuze.BMP", Key::Magenta, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/DCarodej_smrt.BMP", Key::Magenta, Use::Keyed, 2048, 256},
    {"Gfx/Postavy/DCarodej_utok.BMP", Key::Magenta, Use::Keyed, 2048, 256},
    {"Gfx/Postavy/ZCarodej_chuze.BMP", Key::Magenta, Use::Keyed, 1024, 256},
    {"Gfx/Postavy/ZCarodej_smrt.BMP", Key::Magenta, Use::Keyed, 2048, 256},
    {"Gfx/Postavy/ZCarodej_utok.BMP", Key::Magenta, Use::Keyed, 2048, 256},
    {"Gfx/Postavy/KD_Pohyb.BMP", Key::Magenta, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/KD_Smrt.BMP", Key::Magenta, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/KD_Utok.BMP", Key::Magenta, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/KZ_Pohyb.BMP", Key::Magenta, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/KZ_Smrt.BMP", Key::Magenta, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/KZ_Utok.BMP", Key::Magenta, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/TrollCH.bmp", Key::Green, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/TrollSM.bmp", Key::Green, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/TrollUT.bmp", Key::Green, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/DevilCH.BMP", Key::Green, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/DevilSM.BMP", Key::Green, Use::Keyed, 1024, 128},
    {"Gfx/Postavy/DevilUT.BMP", Key::Green, Use::Keyed, 1024, 128},
};

TEST(DataFolder, EveryPictureIsAn24BitBmpOfPowerOfTwoSidesWithItsKeyWhereMeant) {
  for (const ImageCase& c : IMAGES) {
    SCOPED_TRACE(c.path);
    // ASSERT rather than EXPECT, because a missing or unreadable picture leaves nothing meaningful
    // for the checks that follow.
    ASSERT_TRUE(exists_exact(c.path));
    Bmp bmp;
    ASSERT_TRUE(bmp.load(DATA + c.path));
    EXPECT_EQ(bmp.bits, 24);
    EXPECT_EQ(bmp.compression, 0u);
    // Kept alongside the exact sizes, so a wrong size in the table cannot let a non-power-of-two
    // picture through.
    EXPECT_TRUE(power_of_two(bmp.width) && power_of_two(bmp.height));
    EXPECT_EQ(bmp.width, static_cast<uint32_t>(c.width));
    EXPECT_EQ(bmp.height, static_cast<uint32_t>(c.height));
    int r = 0, g = 0, b = 0;
    rgb_of(c.key, r, g, b);
    if (c.use == Use::Keyed)
      EXPECT_GT(bmp.count(r, g, b), 0u);
    else
      EXPECT_EQ(bmp.count(r, g, b), 0u);
  }
}

// The scripts as the game's loader reads them: objects complete when their required keys are
// present; later keys of a completed object are ignored.
struct Control {
  // 'id' is the name key's value without its first character. For example, 'name ID_BUT1' yields
  // 'ID_BUT1'. 'pictures' lists image1 to image3 in that order, as far as they are present.
  std::string type, id;
  double x, y, w, h;
  std::vector<std::string> pictures;
};

// Lines before the 'begin GUI_editor 1.0' header, blank lines and lines starting with '#' are
// skipped, and 'end.' stops reading. An 'object' line starts a fresh key set. The control is
// emitted as soon as every key its type requires has been seen.
std::vector<Control> read_script(const std::string& path) {
  const std::map<std::string, std::vector<std::string>> required = {
      {"IMAGE", {"name", "rect", "image1", "color"}},
      {"BUTTON", {"name", "rect", "image1", "image2", "image3", "color"}},
      {"CHECKBOX", {"name", "rect", "image1", "image2", "color"}},
      {"RADIOBUTTON", {"name", "rect", "image1", "image2", "color", "group"}},
      {"SLIDER", {"name", "rect", "image1", "image2", "color"}}};
  std::vector<Control> out;
  std::istringstream in(test_support::read_file(path));
  std::string line, type;
  std::map<std::string, std::string> keys;
  bool header = false;
  while (std::getline(in, line)) {
    if (line == "end.") break;
    if (line.rfind("begin GUI_editor 1.0", 0) == 0) header = true;
    if (!header || line.empty() || line[0] == '#') continue;
    // substr(7) skips 'object '. A type with no entry in 'required', such as a label, never
    // completes and gives no control.
    if (line.rfind("object ", 0) == 0) {
      type = line.substr(7), keys.clear();
      continue;
    }
    std::istringstream words(line);
    std::string key, rest;
    words >> key;
    // 'rest' keeps the blank that followed the key. That is why 'name' and the image keys drop
    // their first character further down.
    std::getline(words, rest);
    // This also drops every key line after an object completed, because completion clears 'type'.
    if (!required.count(type)) continue;
    // A key repeated before completion overwrites its earlier value.
    keys[key] = rest;
    bool complete = true;
    for (auto& k : required.at(type)) complete = complete && keys.count(k);
    if (!complete) continue;
    Control c{type, keys["name"].substr(1), 0, 0, 0, 0, {}};
    // A rect with fewer than four numbers leaves the missing ones at zero.
    std::istringstream(keys["rect"]) >> c.x >> c.y >> c.w >> c.h;
    for (const char* k : {"image1", "image2", "image3"})
      if (keys.count(k)) c.pictures.push_back(keys[k].substr(1));
    out.push_back(c);
    // Clearing 'type' closes the object, so its remaining key lines are ignored until the next
    // 'object' line.
    type.clear(), keys.clear();
  }
  return out;
}

// Inclusive range: numbered("ID_JED", 1, 5) gives ID_JED1 to ID_JED5. When from is greater than
// to, it gives nothing.
std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
  std::vector<std::string> ids;
  for (int i = from; i <= to; ++i) ids.push_back(prefix + std::to_string(i));
  return ids;
}

// The groups are flattened in listed order before comparing, so a script must list its types in
// this order as well.
struct ScriptCase {
  const char* file;
  std::vector<std::pair<std::string, std::vector<std::string>>> controls;  // type, ids in order
};

// Built once by an immediately called lambda. The HUD list is 10 panel buttons, then ID_JED1-5,
// ID_KOU1-8 and the two market buttons, 25 ids in all.
const std::vector<ScriptCase>& scripts() {
  static const std::vector<ScriptCase> list = [] {
    std::vector<std::string> hud = {"ID_BUT_LISTA", "ID_BUT1", "ID_BUT2", "ID_BUT3", "ID_BUT4",
                                    "ID_BUT5",      "ID_BUTA", "ID_BUTB", "ID_BUTC", "ID_BUTD"};
    for (auto& id : numbered("ID_JED", 1, 5)) hud.push_back(id);
    for (auto& id : numbered("ID_KOU", 1, 8)) hud.push_back(id);
    hud.push_back("ID_TRH1"), hud.push_back("ID_TRH2");
    // Twelve level buttons plus the research and back buttons make 14. The research list is the
    // same twelve plus back, 13.
    std::vector<std::string> levels = numbered("ID_BUTTON", 1, 12);
    levels.push_back("ID_BUT_VYZ"), levels.push_back("ID_BUT_BACK");
    std::vector<std::string> research = numbered("ID_BUTTON", 1, 12);
    research.push_back("ID_BUT_BACK");
    return std::vector<ScriptCase>{
        {"menu.men", {{"IMAGE", {"ID_IMAGE1"}}, {"BUTTON", numbered("ID_BUTTON", 1, 4)}}},
        {"menu_hra.men", {{"IMAGE", {"ID_IMAGE1"}}, {"BUTTON", hud}}},
        {"menu_vyber.men", {{"IMAGE", {"ID_IMAGE1"}}, {"BUTTON", levels}}},
        {"menu_uvod.men", {{"BUTTON", numbered("ID_BUTTON", 1, 3)}}},
        {"menu_nast.men",
         {{"IMAGE", {"ID_IMAGE1"}},
          {"BUTTON", {"ID_BUT_BACK"}},
          {"CHECKBOX", {"ID_CHECKBOX1", "ID_CHECKBOX2"}},
          {"RADIOBUTTON", {"ID_RADIOBUTTON3", "ID_RADIOBUTTON4", "ID_RADIOBUTTON5"}},
          {"SLIDER", {"ID_SLIDER1", "ID_SLIDER2"}}}},
        {"menu_vyz.men", {{"IMAGE", {"ID_IMAGE1"}}, {"BUTTON", research}}},
        {"menu_nap.men", {{"BUTTON", {"ID_BUT_BACK", "ID_BUT_DALSI"}}}},
    };
  }();
  return list;
}

TEST(DataFolder, ScreenScriptsHoldExactlyTheIdsAndTypesTheGameAsksFor) {
  for (const ScriptCase& s : scripts()) {
    SCOPED_TRACE(s.file);
    ASSERT_TRUE(exists_exact(std::string("Menu/") + s.file));
    // Controls come back in file order. Comparing (type, id) pairs therefore fails on an extra,
    // missing, renamed, retyped or reordered control.
    std::vector<Control> controls = read_script(DATA + "Menu/" + s.file);
    std::vector<std::pair<std::string, std::string>> got, want;
    for (auto& c : controls) got.push_back({c.type, c.id});
    for (auto& group : s.controls)
      for (auto& id : group.second) want.push_back({group.first, id});
    EXPECT_EQ(got, want);
    for (auto& c : controls) {
      // Each control must fit a 640x480 screen. For example, x 600 with width 50 ends at 650 and
      // fails.
      EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.w <= 640 && c.y + c.h <= 480) << c.id;
      for (auto& p : c.pictures) {
        EXPECT_EQ(p.rfind("Data/Gfx/Menu/", 0), 0u) << p;  // GUI pictures in their own folder
        // substr(5) strips the leading 'Data/', leaving a path relative to DATA as exists_exact
        // expects.
        EXPECT_TRUE(exists_exact(p.substr(5))) << p;
      }
    }
  }
  // The research screen's first control is its full-screen picture; sliders come last.
  auto vyz = read_script(DATA + "Menu/menu_vyz.men");
  // Guards the index on the next line.
  ASSERT_FALSE(vyz.empty());
  // The first control's area must be exactly 640 x 480, which is what the comment above calls
  // full-screen.
  EXPECT_EQ(vyz[0].w * vyz[0].h, 640.0 * 480.0);
  auto nast = read_script(DATA + "Menu/menu_nast.men");
  EXPECT_EQ(nast.back().type, "SLIDER");
  EXPECT_NE(test_support::read_file(DATA + "Menu/menu_nast.men").find("max_arr 100"), std::string::npos);
}

// A click that switches screens reaches the new screen too: nothing clickable of the new
// screen may lie under the button that led there.
TEST(DataFolder, NoControlOfANewScreenLiesUnderTheButtonThatOpensIt) {
  // Clicking 'id' on the 'from' screen opens the 'to' screen.
  struct Switch {
    const char* from;
    std::string id;
    const char* to;
  };
  std::vector<Switch> switches = {
      {"menu.men", "ID_BUTTON1", "menu_vyber.men"},      {"menu.men", "ID_BUTTON2", "menu_nast.men"},
      {"menu_vyber.men", "ID_BUT_VYZ", "menu_vyz.men"},  {"menu_vyber.men", "ID_BUT_BACK", "menu.men"},
      {"menu_vyz.men", "ID_BUT_BACK", "menu_vyber.men"}, {"menu_nast.men", "ID_BUT_BACK", "menu.men"},
      {"menu_hra.men", "ID_BUT_LISTA", "menu_uvod.men"}, {"menu_uvod.men", "ID_BUTTON1", "menu_hra.men"},
      {"menu_uvod.men", "ID_BUTTON2", "menu_nap.men"},   {"menu_uvod.men", "ID_BUTTON3", "menu.men"},
      {"menu_nap.men", "ID_BUT_BACK", "menu_uvod.men"}};
  // Each of the twelve level buttons is checked against both menu_uvod.men and menu_hra.men.
  for (auto& id : numbered("ID_BUTTON", 1, 12)) {
    switches.push_back({"menu_vyber.men", id, "menu_uvod.men"});
    switches.push_back({"menu_vyber.men", id, "menu_hra.men"});
  }
  for (const Switch& s : switches) {
    SCOPED_TRACE(std::string(s.from) + " " + s.id + " -> " + s.to);
    const Control* button = nullptr;
    // Kept in a named vector because 'button' points into it. A temporary would be gone before the
    // pointer is used.
    auto from = read_script(DATA + "Menu/" + s.from);
    for (auto& c : from)
      if (c.id == s.id) button = &c;
    ASSERT_NE(button, nullptr);
    for (auto& c : read_script(DATA + "Menu/" + s.to)) {
      // IMAGE controls are excluded. A full-screen picture, for instance, would overlap any
      // button.
      if (c.type == "IMAGE") continue;
      // The comparisons are strict, so rectangles that only share an edge pass. A button spanning
      // x 100 to 150 and a control starting at x 150 give 150 < 150, which is false.
      bool overlap =
          c.x < button->x + button->w && button->x < c.x + c.w && c.y < button->y + button->h && button->y < c.y + c.h;
      EXPECT_FALSE(overlap) << c.id;
    }
  }
}

// The offsets assume the common 44-byte WAV layout, with the fmt chunk straight after the RIFF
// header. There, 20 holds the format tag and 34 the bits per sample.
TEST(DataFolder, SoundsAreSixteenBitPcmAndMusicAndVideosAreThere) {
  for (const char* f :
       {"jednotkaUtok1.WAV", "jednotkaUtok2.WAV", "jednotkaSmrt1.WAV", "jednotkaSmrt2.WAV", "jednotkaSmrt3.WAV",
        "KataluptUtok.WAV", "KatapultSmrt.wav", "lukostrelecUtok.WAV", "stisknutiTlacitka.WAV", "lukostrelecUtok2.WAV",
        "Dest01.wav", "Dest02.wav", "Fireball.wav", "kouzloVZ.wav", "FireballNar.wav", "going.wav"}) {
    SCOPED_TRACE(f);
    std::string rel = std::string("sound/zvuky/") + f;
    ASSERT_TRUE(exists_exact(rel));
    std::string wav = test_support::read_file(DATA + rel);
    // At least 45 bytes: the whole 44-byte header plus data.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(u16(wav, 20), 1);   // PCM
    EXPECT_EQ(u16(wav, 34), 16);  // bits per sample
  }
  for (const char* f : {"menu.mp3", "tema1.mp3", "introXX.mp3", "outroXX.mp3"}) {
    SCOPED_TRACE(f);
    std::string rel = std::string("sound/hudba/") + f;
    ASSERT_TRUE(exists_exact(rel));
    // Only the size of the music is checked, which must be more than 10000 and less than 5000000
    // bytes.
    auto size = fs::file_size(DATA + rel);
    EXPECT_GT(size, 10000u);
    EXPECT_LT(size, 5000000u);
  }
  for (const char* f : {"Avi/intro.avi", "Avi/outro.avi"}) {
    ASSERT_TRUE(exists_exact(f)) << f;
    std::string avi = test_support::read_file(DATA + f);
    EXPECT_EQ(avi.substr(0, 4), "RIFF");
    // 'AVI ' is the RIFF form type at offset 8. 'MJPG' must appear somewhere, such as the
    // motion-JPEG codec code in the stream header.
    EXPECT_EQ(avi.substr(8, 4), "AVI ");
    EXPECT_NE(avi.find("MJPG"), std::string::npos);
  }
  EXPECT_TRUE(exists_exact("Fonts/font1.ttf"));
  EXPECT_TRUE(exists_exact("Fonts/font1-LICENSE.txt"));
  EXPECT_TRUE(fs::is_directory(DATA + "Log"));
}

TEST(DataFolder, MissionTextsAreTwelveCp1250TextsAndProgressFilesHaveTheirDefaults) {
  std::string text = test_support::read_file(DATA + "text.txt");
  std::istringstream tokens(text);
  int ends = 0;
  // The text is split into whitespace-separated tokens, so '@end' only counts when it stands alone
  // as a word.
  for (std::string t; tokens >> t;) ends += t == "@end";
  EXPECT_EQ(ends, 12);
  // Only ASCII and the letters of CP1250 that the font shows (Czech and Latin-1 accents).
  const std::string allowed =
      "\x8a\x8d\x8e\x9a\x9d\x9e\xc1\xc8\xc9\xcc\xcd\xd2\xd3\xd8\xd9\xda\xdd\xe1\xe8\xe9\xec\xed"
      "\xef\xf2\xf3\xf8\xf9\xfa\xfd\xcf\xe4\xf6\xfc\xc4\xd6\xdc";
  // Allows printable ASCII, CR, LF and the listed bytes. A tab (9) or any other byte fails and is
  // reported by its numeric value.
  for (unsigned char c : text) {
    bool ok =
        (c >= 0x20 && c < 0x7f) || c == '\r' || c == '\n' || allowed.find(static_cast<char>(c)) != std::string::npos;
    EXPECT_TRUE(ok) << "byte " << static_cast<int>(c);
  }
  // The progress files were written by this build or kept from the player; both parse.
  auto unlocks = test_support::read_lines(DATA + "data1.txt");
  ASSERT_GE(unlocks.size(), 12u);
  EXPECT_EQ(unlocks[0], "1");
  EXPECT_GE(test_support::read_lines(DATA + "data2.txt").size(), 13u);
  // The source copies must be the exact defaults: data1 is 1 followed by eleven 0s (12 lines), and
  // data2 is 0 followed by twelve 1s (13 lines).
  EXPECT_EQ(test_support::read_file(std::string(DRAVIK_DATA_SOURCE) + "/data1.txt"),
            "1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
  EXPECT_EQ(test_support::read_file(std::string(DRAVIK_DATA_SOURCE) + "/data2.txt"),
            "0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
}

// Minimal reader of the binary model format, enough to see materials, points and extents.
struct ModelInfo {
  // The extents start at plus and minus 1e9, so the first vertex sets them. point_y holds the y of
  // the last point read. ok turns true only when the whole file was consumed.
  int version = 0;
  std::vector<std::string> textures, points;
  float point_y = 0, min_z = 1e9f, max_z = -1e9f, min_y = 1e9f, max_y = -1e9f;
  int triangles = 0;
  bool ok = false;
};

// Reads, in order: a four-byte signature and a version byte; materials, each as two strings with
// the second kept as texture path; for version 3, points of three floats and a name; then objects.
// Any inconsistency returns early with ok still false.
ModelInfo read_model(const std::string& path) {
  ModelInfo m;
  std::string f = test_support::read_file(path);
  size_t at = 0;
  // Each reader advances 'at' past what it read, so the order of calls below follows the file
  // layout.
  auto i32 = [&]() {
    int32_t v = static_cast<int32_t>(u32(f, at));
    at += 4;
    return v;
  };
  auto f32 = [&]() {
    uint32_t b = u32(f, at);
    at += 4;
    float v;
    std::memcpy(&v, &b, 4);
    return v;
  };
  auto str = [&]() {
    // Reads up to the next NUL. c_str() guarantees a terminator even at the end of the file.
    // Adding 1 also skips the NUL itself.
    std::string s(f.c_str() + at);
    at += s.size() + 1;
    return s;
  };
  // A file shorter than five bytes, or one whose first word is not the expected signature, returns
  // with ok false.
  if (f.size() < 5 || u32(f, 0) != 0xF1A6B51A) return m;
  at = 4;
  // The version is a single byte at offset 4, not a 32-bit value.
  m.version = static_cast<unsigned char>(f[at++]);
  int materials = i32();
  for (int i = 0; i < materials; ++i) {
    str();
    m.textures.push_back(str());
  }
  if (m.version == 3) {
    int points = i32();
    for (int i = 0; i < points; ++i) {
      f32();
      // Of each point, only y is kept. The x and z on either side are read and dropped.
      m.point_y = f32();
      f32();
      m.points.push_back(str());
    }
  }
  int objects = i32();
  for (int o = 0; o < objects; ++o) {
    int material = i32();
    // A material index outside the material list ends the read with ok false.
    if (material < 0 || material >= materials) return m;
    int faces = i32();
    m.triangles += faces;
    // Three vertices per face, x y z each. Two faces mean 6 vertices and 18 floats. x is not used.
    for (int v = 0; v < faces * 3; ++v) {
      f32();
      float y = f32(), z = f32();
      m.min_y = std::min(m.min_y, y), m.max_y = std::max(m.max_y, y);
      m.min_z = std::min(m.min_z, z), m.max_z = std::max(m.max_z, z);
    }
    int uvs = i32();
    // UV entries are skipped unread at 24 bytes each. Their count is checked after the normals.
    at += uvs * 3 * 8;
    int normals = i32();
    for (int v = 0; v < normals * 3; ++v) {
      float x = f32(), y = f32(), z = f32();
      // The squared length must be within 1e-3 of 1. For example, (0.6, 0.8, 0) gives 0.36 + 0.64
      // = 1.
      if (std::abs(x * x + y * y + z * z - 1) > 1e-3f) return m;  // unit normals
    }
    // Every object needs exactly one UV entry and one normal entry per face.
    if (uvs != faces || normals != faces) return m;
  }
  // Trailing bytes after the last object leave ok false.
  m.ok = at == f.size();
  return m;
}

TEST(DataFolder, ModelsAreWholeWithTheirTexturesCastlesHaveAFirePointAndSymmetricWidth) {
  // Twelve level models, four castles for each side and bonus2 to bonus5 make 28 files.
  std::vector<std::string> files;
  for (int i = 1; i <= 12; ++i) files.push_back("level" + std::to_string(i) + ".qfo");
  for (int i = 1; i <= 4; ++i)
    files.push_back("DHrad" + std::to_string(i) + ".qfo"), files.push_back("ZHrad" + std::to_string(i) + ".qfo");
  for (int i = 2; i <= 5; ++i) files.push_back("bonus" + std::to_string(i) + ".qfo");
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(exists_exact("Models/" + f));
    ModelInfo m = read_model(DATA + "Models/" + f);
    ASSERT_TRUE(m.ok);
    EXPECT_LE(m.triangles, 20000);
    for (auto& t : m.textures) {
      // Texture paths start with 'Data/'. That prefix is dropped for exists_exact, and the path is
      // loaded relative to the distribution folder below.
      EXPECT_TRUE(exists_exact(t.substr(5))) << t;
      Bmp bmp;
      ASSERT_TRUE(bmp.load(std::string(DRAVIK_DIST_DIR) + "/" + t));
      // No model texture may contain pure magenta (255, 0, 255).
      EXPECT_EQ(bmp.count(255, 0, 255), 0u) << t;
    }
    if (f.find("Hrad") != std::string::npos) {
      EXPECT_EQ(m.version, 3);
      EXPECT_EQ(m.points, std::vector<std::string>{"POINT_OHEN"});
      // The width along z must be centred on zero. For example, -3 to 3 passes, while -3 to 2.5
      // fails.
      EXPECT_NEAR(m.min_z, -m.max_z, 1e-4f);
      EXPECT_GE(m.min_y, 0.0f);
    }
    if (f.rfind("bonus", 0) == 0) {
      EXPECT_NEAR(m.min_y, 0.0f, 1e-4f);
      // Each bonus model stands on y 0, and its top lies between 3.5 and 4.5.
      EXPECT_NEAR(m.max_y, 4.0f, 0.5f);
    }
  }
  // Water and lava levels dip below their planes (lowest plane: level 12 at -2).
  EXPECT_LT(read_model(DATA + "Models/level12.qfo").min_y, -2.0f);
  EXPECT_LT(read_model(DATA + "Models/level3.qfo").min_y, -1.0f);
}

// Maps each regular file's path, relative to root, to its bytes. Comparing two such maps therefore
// checks names and contents together.
std::map<std::string, std::string> tree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = test_support::read_file(e.path().string());
  return files;
}

TEST(DataFolder, GenerationGivesTheSameBytesOnEveryRun) {
  test_support::TempDir dir;
  // The same six parts are generated on both runs.
  std::string parts = " --part textures --part sprites --part screens --part texts --part sounds --part models";
  for (const char* run : {"a", "b"}) {
    // Each run gets its own output and work folder but the same data source. The paths are
    // single-quoted for the shell.
    std::string cmd = std::string("'") + ASSETGEN_PATH + "' --out " + dir.file(run) + " --data '" + DRAVIK_DATA_SOURCE +
                      "' --work " + dir.file(std::string(run) + "_work") + parts;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  auto a = tree(dir.file("a")), b = tree(dir.file("b"));
  // Requires more than 100 files, so two empty or failed outputs cannot pass as equal.
  EXPECT_GT(a.size(), 100u);
  // The whole trees are compared at once. A failure names no differing file.
  EXPECT_TRUE(a == b);
  // And the folder the build wrote holds the same bytes as a fresh run.
  for (const char* f : {"Gfx/load.bmp", "Gfx/Postavy/DVojak_utok.BMP", "Menu/menu_hra.men", "Models/DHrad1.qfo"})
    EXPECT_EQ(a[f], test_support::read_file(DATA + f)) << f;
}

}  // namespace
