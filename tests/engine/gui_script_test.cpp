// The screen-script reader: line reading (chunks, comments, CR LF), the
// scanf-like patterns, the header, object and key lines, completion and the
// reset of required keys, values shared across loads, the build of the
// controls with their pictures, and the fatal report of a missing script.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/debug/debug_text_list.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_radio_button.h"
#include "engine/gui/gui_screen.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/script_pattern.h"
#include "engine/model/texture_source.h"
#include "tests/support/test_support.h"

using test_support::TempDir;

namespace {

// Joins the folder named by DRAVIK_FIXTURES_DIR with "gui/" and the name, without checking that
// the file exists, so fixture("carry.men") gives "<dir>/gui/carry.men"; a missing fixture shows up
// in the load assertions instead.
std::string fixture(const std::string& name) { return std::string(DRAVIK_FIXTURES_DIR) + "/gui/" + name; }

// Records the requests; the GL name of handle h is 100 + h.
class FakeTextures : public TextureSource {
 public:
  void set_color_key(int, int, int, unsigned char) override {}
  // Every request goes into events, even an empty name, but only a non-empty name gets a slot; its
  // handle is its index in files, so the first picture gets 0, the second 1, and so on.
  int add_texture(const std::string& file, int, bool) override {
    events.push_back("add " + file);
    // An empty name gets handle -1, which gl_id turns into 0; AnEmptyPictureNameGivesNoTexture
    // relies on that pair.
    if (file.empty()) return -1;
    files.push_back(file);
    return static_cast<int>(files.size()) - 1;
  }
  // Only records the call and reports success, so events shows where the builder asks for loading:
  // after each control's own pictures.
  bool load_all(bool) override {
    events.push_back("load");
    return true;
  }
  // Handle 0 maps to 100 and handle 9 to 109, which is why the build test expects names 100 to 109
  // for ten pictures in order.
  unsigned int gl_id(int handle) override { return handle < 0 ? 0 : 100u + static_cast<unsigned>(handle); }
  void delete_texture(int) override {}

  // The accepted names in handle order; the index of a name is the handle that add_texture
  // returned for it.
  std::vector<std::string> files;
  // Every add and load request in call order, empty names included.
  std::vector<std::string> events;
};

// "TYPE name" per description.
std::vector<std::string> summary(const std::vector<GuiControlDesc>& descriptions) {
  std::vector<std::string> out;
  // Uses the type word rather than the enum value, so a mismatch prints as readable "IMAGE
  // ID_BACK" entries.
  for (const GuiControlDesc& d : descriptions) out.push_back(std::string(gui_control_type_word(d.type)) + " " + d.name);
  return out;
}

// Every field of a description, in the order of the record.
std::string fields(const GuiControlDesc& d) {
  std::ostringstream out;
  // One string per record, so a failing comparison shows every field at once; floats use default
  // stream formatting, so 640.0 prints as "640" and 10.5 as "10.5".
  out << gui_control_type_word(d.type) << " rect " << d.x << " " << d.y << " " << d.width << " " << d.height
      << " color " << d.r << " " << d.g << " " << d.b << " text '" << d.text << "' group '" << d.group << "' data1 '"
      << d.data1 << "' size " << d.size << " images '" << d.image1 << "' '" << d.image2 << "' '" << d.image3
      << "' name '" << d.name << "' slider " << d.max_arr << " " << d.hod_arr << " " << d.akt_arr;
  return out.str();
}

// The ScriptValues argument is both input and output: keys left by an earlier call are seen by
// this one, which lets a test chain reads without the global gui_script_values.
std::vector<GuiControlDesc> read_text(const std::string& script, ScriptValues& values) {
  std::vector<GuiControlDesc> out;
  // fmemopen takes a writable buffer, and the parameter is const, so the stream reads a local copy
  // that lives until fclose.
  std::string copy = script;
  std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
  read_gui_script(file, values, out, nullptr);
  std::fclose(file);
  return out;
}

// Collects each line that read_script_line hands back until it returns false; comments and empty
// lines never appear in the result.
std::vector<std::string> lines_of(const std::string& text) {
  std::string copy = text;
  std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
  std::vector<std::string> lines;
  std::string line;
  while (read_script_line(file, line)) lines.push_back(line);
  std::fclose(file);
  return lines;
}

class ScriptTest : public ::testing::Test {
 protected:
  // The reader keeps values in the global gui_script_values across loads, so each test starts from
  // a fresh one; without this, keys left by one test could complete objects in the next.
  void SetUp() override { gui_script_values = ScriptValues(); }
  // While it lives, the tests use relative paths such as "crlf.men" and "Data/Log/".
  TempDir dir;
};

}  // namespace

TEST(ScriptPattern, ReadsLikeScanfAndStopsAtTheFirstMismatch) {
  struct Case {
    const char* line;
    const char* pattern;
    std::vector<std::string> words;
    std::vector<int> integers;
    std::vector<float> numbers;
  };
  // Each case fills only one of words, integers and numbers, because each loop below indexes got
  // from 0. The count of values shows where matching stopped: " rect 10 x 30 40" yields only 10,
  // because "x" fails the second %f.
  const std::vector<Case> cases = {
      {" name ID_A\n", " name %s\n", {"ID_A"}, {}, {}},
      {"name\tID_A", " name %s\n", {"ID_A"}, {}, {}},
      {"nameID_A\n", " name %s\n", {"ID_A"}, {}, {}},  // a blank also matches none
      {" name \n", " name %s\n", {}, {}, {}},
      {" names X\n", " name %s\n", {"s"}, {}, {}},
      {" image2 x\n", " image1 %s\n", {}, {}, {}},
      {" rect 1 2.5 -3e1 .5\n", " rect %f %f %f %f\n", {}, {}, {1.0f, 2.5f, -30.0f, 0.5f}},
      {" rect 10 20\n", " rect %f %f %f %f\n", {}, {}, {10.0f, 20.0f}},
      {" rect 10 x 30 40\n", " rect %f %f %f %f\n", {}, {}, {10.0f}},
      {" rect inf 1 1 1\n", " rect %f %f %f %f\n", {}, {}, {}},
      {" rect 2e 1\n", " rect %f %f\n", {}, {}, {2.0f}},  // "e" without digits is no exponent
      {" color 255 -1 +7\n", " color %d %d %d\n", {}, {255, -1, 7}, {}},
      {" color 12abc 3\n", " color %d %d %d\n", {}, {12}, {}},
      {" size 4294967340\n", " size %d\n", {}, {44}, {}},  // the low 32 bits
      {" object IMAGE\n", "object %s\n", {}, {}, {}},      // must start in the first column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<ScannedValue> got = scan_pattern(c.line, c.pattern);
    // Checked first, so the indexing below stays in range when fewer values came back than
    // expected.
    ASSERT_EQ(got.size(), c.words.size() + c.integers.size() + c.numbers.size());
    for (std::size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(got[i].word, c.words[i]);
    for (std::size_t i = 0; i < c.integers.size(); ++i) EXPECT_EQ(got[i].integer, c.integers[i]);
    for (std::size_t i = 0; i < c.numbers.size(); ++i) EXPECT_FLOAT_EQ(got[i].number, c.numbers[i]);
  }
}

TEST(ScriptLines, SkipCommentsAndEmptyLinesAndSplitLongLines) {
  // The comment line, the empty line and the lone "\r\n" are all dropped; " name a\r\n" comes back
  // ending in "\n"; the final "last" has no break and is returned as it stands.
  EXPECT_EQ(lines_of("# comment\n\nobject IMAGE\n\r\n name a\r\nlast"),
            (std::vector<std::string>{"object IMAGE\n", " name a\n", "last"}));
  // A carriage return not before a line break is an ordinary character.
  EXPECT_EQ(lines_of("a\rb\n"), (std::vector<std::string>{"a\rb\n"}));
  // 254 characters per read: the rest of a long line is a line of its own,
  // even one that a comment sign started.
  const std::string long_comment = "#" + std::string(253, 'x') + "object IMAGE\n";
  // "#" plus 253 x's fills the first 254-character read, which is dropped as a comment, so the
  // "object IMAGE\n" that follows arrives as a line of its own.
  EXPECT_EQ(lines_of(long_comment), (std::vector<std::string>{"object IMAGE\n"}));
  const std::string long_line = std::string(300, 'y') + "\n";
  // 300 y's plus the break come back as 254 y's, then the remaining 300 - 254 = 46 y's with the
  // "\n".
  const std::vector<std::string> pieces = lines_of(long_line);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 254u);
  EXPECT_EQ(pieces[1], std::string(46, 'y') + "\n");
  // A CR LF pair counts as one character of the 254.
  const std::vector<std::string> crlf = lines_of(std::string(253, 'z') + "\r\nnext\n");
  EXPECT_EQ(crlf, (std::vector<std::string>{std::string(253, 'z') + "\n", "next\n"}));
}

TEST(ScriptText, ReplaceDollars) {
  // Each "$" becomes one space, so the length never changes: "$$x$" gives "  x ".
  EXPECT_EQ(replace_dollars("ID$A"), "ID A");
  EXPECT_EQ(replace_dollars("$$x$"), "  x ");
  EXPECT_EQ(replace_dollars(""), "");
}

TEST_F(ScriptTest, ReadsEveryTypeWithItsKeysOnly) {
  GuiScreen screen;
  debug_text_list.lines.clear();
  // With no texture store, load only reads descriptions and builds no controls; the call still has
  // to report success.
  ASSERT_TRUE(screen.load(fixture("all_types.men"), nullptr, 0x1100));
  EXPECT_TRUE(screen.controls.empty());
  // The load adds exactly one debug line, the script's path.
  EXPECT_EQ(debug_text_list.lines, (std::vector<std::string>{fixture("all_types.men")}));
  // Each record holds its type's keys, "$" read as a blank, and nothing of the
  // keys of other types (the slider's color and the text controls' are read too).
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::vector<std::string> got;
  for (const GuiControlDesc& d : screen.descriptions) got.push_back(fields(d));
  EXPECT_EQ(got, (std::vector<std::string>{
                     "IMAGE rect 0 0 640 480 color 255 255 255 text '' group '' data1 '' size 0 images "
                     "'Data/Menu/back.bmp' '' '' name 'ID_BACK' slider 0 0 0",
                     "BUTTON rect 100 100 64 48 color 10 20 30 text '' group '' data1 '' size 0 images 'b 1.bmp' "
                     "'b2.bmp' 'b3.bmp' name 'ID_BUTTON1' slider 0 0 0",
                     "CHECKBOX rect 10.5 20.25 32 32 color 1 2 3 text '' group '' data1 '' size 0 images 'off.bmp' "
                     "'on.bmp' '' name 'ID_CHECK' slider 0 0 0",
                     "RADIOBUTTON rect 10 20 30 4 color 4 5 6 text '' group 'LEVEL GROUP' data1 '' size 0 images "
                     "'r0.bmp' 'r1.bmp' '' name 'ID_RADIO' slider 0 0 0",
                     "LABEL rect 50 60 100 20 color 0 255 0 text 'Nov\xe1 hra' group '' data1 '" + font +
                         "' size 16 images '' '' '' name 'ID A' slider 0 0 0",
                     "EDIT rect 70 80 200 100 color 7 8 9 text 'abc' group '' data1 '" + font +
                         "' size 12 images '' '' '' name 'ID_EDIT' slider 0 0 0",
                     "SLIDER rect 100 200 200 20 color 9 9 9 text '' group '' data1 '' size 0 images 'track.bmp' "
                     "'thumb.bmp' '' name 'ID_SLIDER' slider 100 20 -1",
                 }));

  // The log file is found through the name the screen's log reports under Data/Log/. Only the tail
  // is compared, because the log opens with its banner before the script's lines.
  const std::vector<std::string> log = test_support::read_lines("Data/Log/" + screen.log.get_name());
  const std::vector<std::string> expected_tail = {"Loading GUI script : " + fixture("all_types.men"),
                                                  "Laoding IMAGE \"ID_BACK\"",
                                                  "Laoding BUTTON \"ID_BUTTON1\"",
                                                  "Laoding CHECKBOX \"ID_CHECK\"",
                                                  "Laoding RADIOBUTTON \"ID_RADIO\"",
                                                  "Laoding LABEL \"ID A\"",
                                                  "Laoding EDIT \"ID_EDIT\"",
                                                  "Laoding SLIDER \"ID_SLIDER\""};
  // Guards the iterator arithmetic below against a log shorter than the expected tail.
  ASSERT_GE(log.size(), expected_tail.size());
  EXPECT_EQ(std::vector<std::string>(log.end() - expected_tail.size(), log.end()), expected_tail);
}

TEST_F(ScriptTest, FixturesYieldTheObjectsTheyComplete) {
  struct Case {
    const char* file;
    std::vector<std::string> objects;
  };
  const std::vector<Case> cases = {
      // A button lacking image3 is abandoned; its values complete the check box
      // on its very object line. The second button completes at its sixth key.
      {"next_object.men", {"CHECKBOX ID_HALF", "BUTTON ID_FULL"}},
      {"no_header.men", {}},
      {"header_int_no_end.men", {"IMAGE ID_INT"}},
      {"end_without_break.men", {"IMAGE ID_FIRST"}},
      {"stops_at_end.men", {"IMAGE ID_BEFORE"}},
      {"sizes.men", {"LABEL ID_300", "LABEL ID_127"}},
      {"column_one.men", {"IMAGE ID_OK"}},
      {"carry.men", {"IMAGE ID_IMG", "RADIOBUTTON ID_R1", "IMAGE ID_R2", "IMAGE ID_SAME", "IMAGE ID_SAME"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each fixture starts from fresh values; otherwise keys left by the previous fixture could
    // complete or change objects in this one.
    gui_script_values = ScriptValues();
    GuiScreen screen;
    // Passing 0 and no store means only descriptions are read.
    ASSERT_TRUE(screen.load(fixture(c.file), nullptr, 0));
    EXPECT_EQ(summary(screen.descriptions), c.objects);
  }
}

TEST_F(ScriptTest, CrLfScriptsReadLikeLfScripts) {
  for (const char* name : {"all_types.men", "carry.men", "end_without_break.men"}) {
    SCOPED_TRACE(name);
    std::string crlf;
    // Puts a "\r" before every "\n", so the copy differs from the fixture only in its line ends.
    for (char c : test_support::read_file(fixture(name))) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    ASSERT_TRUE(test_support::write_file("crlf.men", crlf));
    gui_script_values = ScriptValues();
    GuiScreen lf_screen;
    lf_screen.load(fixture(name), nullptr, 0);
    gui_script_values = ScriptValues();
    GuiScreen crlf_screen;
    crlf_screen.load("crlf.men", nullptr, 0);
    // Without this, two empty results would compare equal and the test would pass on nothing.
    ASSERT_FALSE(lf_screen.descriptions.empty());
    ASSERT_EQ(summary(crlf_screen.descriptions), summary(lf_screen.descriptions));
    // Each compared field is the last value on its line, which is where a leftover CR would end
    // up.
    for (std::size_t i = 0; i < lf_screen.descriptions.size(); ++i) {
      EXPECT_EQ(crlf_screen.descriptions[i].image1, lf_screen.descriptions[i].image1);
      EXPECT_EQ(crlf_screen.descriptions[i].text, lf_screen.descriptions[i].text);
      EXPECT_EQ(crlf_screen.descriptions[i].b, lf_screen.descriptions[i].b);
    }
  }
}

TEST_F(ScriptTest, SliderKeysCountOnlyBeforeTheObjectCompletes) {
  GuiScreen screen;
  screen.load(fixture("slider_values.men"), nullptr, 0);
  // The second slider still completes, but the slider keys given after the first object finished
  // no longer count for it.
  ASSERT_EQ(screen.descriptions.size(), 2u);
  const GuiControlDesc& before = screen.descriptions[0];
  EXPECT_EQ((std::vector<int>{before.max_arr, before.hod_arr, before.akt_arr}), (std::vector<int>{100, 20, -1}));
  const GuiControlDesc& after = screen.descriptions[1];
  EXPECT_EQ((std::vector<int>{after.max_arr, after.hod_arr, after.akt_arr}), (std::vector<int>{0, 0, 0}));
  FakeTextures textures;
  // Building turns the first slider's akt_arr of -1 into 50. The cast assumes that controls[0] is
  // a slider; nothing here checks it.
  screen.build_controls(&textures, 0x1100);
  EXPECT_EQ(static_cast<GuiSlider*>(screen.controls[0])->akt_arr, 50);
}

TEST_F(ScriptTest, SizesCountTheirLowByte) {
  GuiScreen screen;
  screen.load(fixture("sizes.men"), nullptr, 0);
  ASSERT_EQ(screen.descriptions.size(), 2u);
  // 4294967340 keeps its low 32 bits, 44, as the pattern test shows.
  EXPECT_EQ(screen.descriptions[0].size, 44);
  EXPECT_EQ(screen.descriptions[1].size, 127);
  // Each of these sizes has a low byte of 0 or of 0x80 and above (256 and 512 give 0, 128 gives
  // 0x80, 255 and -1 give 0xFF), and none of them completes the label, while 127 in sizes.md does.
  for (const char* size : {"0", "256", "128", "255", "-1", "512"}) {
    SCOPED_TRACE(size);
    ScriptValues values;
    // The script gives every LABEL key, so only the size value decides whether an object comes
    // out.
    const std::string script = std::string("begin GUI_editor 1.0\nobject LABEL\n name L\n rect 0 0 1 1\n") +
                               " data1 f\n text t\n color 0 0 0\n size " + size + "\n";
    EXPECT_TRUE(read_text(script, values).empty());
  }
}

TEST_F(ScriptTest, CompletionResetsOnlyTheRequiredKeys) {
  GuiScreen screen;
  screen.load(fixture("carry.men"), nullptr, 0);
  ASSERT_EQ(screen.descriptions.size(), 5u);
  // The group of the abandoned radio button outlived the picture in between.
  EXPECT_EQ(screen.descriptions[1].group, "G1");
  EXPECT_EQ(screen.descriptions[2].image1, "a.bmp");
  // After the last completion, the required words read "#" again, the color reads -1 and the width
  // 0. These are the absent markers.
  EXPECT_EQ(gui_script_values.name, "#");
  EXPECT_EQ(gui_script_values.r, -1);
  EXPECT_EQ(gui_script_values.width, 0.0f);
  // image2 keeps the value an earlier object set, because an IMAGE does not require it and
  // completion resets only the keys it required.
  EXPECT_EQ(gui_script_values.image2, "b.bmp");  // not required by the last object
  FakeTextures textures;
  // At 640 x 480 the scale is 1, so built rectangles equal the script's numbers.
  screen.set_screen_size(640.0f, 480.0f);
  screen.build_controls(&textures, 0);
  // Two controls are named ID_SAME, at indices 3 and 4; the lookup gives the first one.
  EXPECT_EQ(screen.find_control("ID_SAME"), 3);
  EXPECT_FLOAT_EQ(screen.get_control("ID_SAME")->x, 5.0f);
}

TEST_F(ScriptTest, KeyValuesCarryOverIntoTheNextLoad) {
  GuiScreen first;
  first.load(fixture("carry_load1.men"), nullptr, 0);
  // The first script completes nothing, yet its numeric keys stay in gui_script_values for the
  // second load.
  EXPECT_TRUE(first.descriptions.empty());
  GuiScreen second;
  second.load(fixture("carry_load2.men"), nullptr, 0);
  ASSERT_EQ(summary(second.descriptions), (std::vector<std::string>{"LABEL ID_NEXT"}));
  const GuiControlDesc& d = second.descriptions[0];
  EXPECT_EQ(d.size, 12);
  EXPECT_FLOAT_EQ(d.x, 20.0f);
  EXPECT_FLOAT_EQ(d.width, 100.0f);
  // The first load's name did not survive: words start absent in every load.
  ScriptValues values;
  // Fresh values, and this read lacks color, so it completes nothing.
  read_text("begin GUI_editor 1.0\nobject IMAGE\n name A\n rect 0 0 1 1\n image1 a\n", values);
  // Adding color now still completes nothing: rect's numbers carried over, but name and image1 did
  // not.
  EXPECT_TRUE(read_text("begin GUI_editor 1.0\nobject IMAGE\n color 0 0 0\n", values).empty());
}

TEST_F(ScriptTest, AValueStartingWithAHashIsAbsent) {
  ScriptValues values;
  // A name starting with "#" counts as absent, so the IMAGE never completes.
  EXPECT_TRUE(
      read_text("begin GUI_editor 1.0\nobject IMAGE\n name #A\n rect 0 0 1 1\n image1 a\n color 0 0 0\n", values)
          .empty());
  // The same values are reused, but the words restart as absent, so the second read has to give
  // them again; "A#" only ends in a hash and completes the object under that name.
  EXPECT_EQ(summary(read_text("begin GUI_editor 1.0\nobject IMAGE\n name #A\n rect 0 0 1 1\n image1 a\n"
                              " color 0 0 0\n name A#\n",
                              values)),
            (std::vector<std::string>{"IMAGE A#"}));
}

TEST_F(ScriptTest, RectNeedsAPositiveSizeAndKeepsWhatAShortLineLeaves) {
  ScriptValues values;
  const std::string start = "begin GUI_editor 1.0\nobject IMAGE\n name A\n image1 a\n color 0 0 0\n";
  // A width or height of 0 or less never completes the object.
  EXPECT_TRUE(read_text(start + " rect 0 0 0 10\n", values).empty());
  EXPECT_TRUE(read_text(start + " rect 0 0 10 -1\n", values).empty());
  // The object completes at the first rect line; the later " rect 5 6" arrives after the reset and
  // builds nothing, so x stays 0.
  const std::vector<GuiControlDesc> got = read_text(start + " rect 0 0 10 20\n rect 5 6\n", values);
  ASSERT_EQ(got.size(), 1u);  // completed at the first rect line
  EXPECT_EQ(got[0].x, 0.0f);
  values = ScriptValues();
  // A short rect line sets only the leading fields it could read: "rect 5 6" sets x and y, "rect 1
  // 2 30" adds width 30, "rect 7 8 x" and "rect 9" change x and y only. Height stays 0 until "rect
  // 1 2 3 4", which completes the object with x 1.
  const std::vector<GuiControlDesc> partial = read_text(start +
                                                            " rect 5 6\n rect 1 2 30\n rect 7 8 x\n rect 9\n"
                                                            " rect 1 2 3 4\n",
                                                        values);
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_EQ(partial[0].x, 1.0f);
  values = ScriptValues();
  // Width and height left by an earlier load let " rect 5 6" complete the object once image1 and
  // color arrive, keeping x 5 and height 40.
  values.width = 30.0f;
  values.height = 40.0f;  // left by an earlier load
  const std::vector<GuiControlDesc> short_line =
      read_text("begin GUI_editor 1.0\nobject IMAGE\n name A\n rect 5 6\n image1 a\n color 0 0 0\n", values);
  ASSERT_EQ(short_line.size(), 1u);
  EXPECT_EQ(short_line[0].x, 5.0f);
  EXPECT_EQ(short_line[0].height, 40.0f);
}

TEST_F(ScriptTest, BuildRequestsPicturesInOrderAndScalesRectangles) {
  GuiScreen screen;
  // Scales are 1024 / 640 = 1.6 and 768 / 480 = 1.6, so the button's 64 x 48 becomes 102.4 x 76.8,
  // and the slider's 100, 200, 200, 20 becomes 160, 320, 320, 32.
  screen.set_screen_size(1024.0f, 768.0f);
  FakeTextures textures;
  // With a store present, load builds at once. Each control's pictures are requested and then
  // loaded before the next control starts.
  ASSERT_TRUE(screen.load(fixture("pictures.men"), &textures, 0x1100));
  EXPECT_EQ(textures.events,
            (std::vector<std::string>{"add back.bmp", "load", "add n.bmp", "add h.bmp", "add p.bmp", "load",
                                      "add off.bmp", "add on.bmp", "load", "add r0.bmp", "add r1.bmp", "load",
                                      "add track.bmp", "add thumb.bmp", "load"}));
  ASSERT_EQ(screen.controls.size(), 5u);
  auto* image = dynamic_cast<GuiImage*>(screen.controls[0]);
  ASSERT_NE(image, nullptr);
  // The first picture got handle 0, and FakeTextures names it 100.
  EXPECT_EQ(image->texture, 100u);
  EXPECT_NEAR(image->width, 1024.0f, 1e-3);
  EXPECT_NEAR(image->height, 768.0f, 1e-3);
  EXPECT_EQ((std::vector<int>{image->r, image->g, image->b}), (std::vector<int>{255, 255, 255}));
  auto* button = dynamic_cast<GuiButton*>(screen.controls[1]);
  ASSERT_NE(button, nullptr);
  // A button's current picture starts as image1.
  EXPECT_EQ((std::vector<GLuint>{button->image1, button->image2, button->image3, button->current}),
            (std::vector<GLuint>{101, 102, 103, 101}));
  EXPECT_NEAR(button->x, 160.0f, 1e-3);
  EXPECT_NEAR(button->y, 160.0f, 1e-3);
  EXPECT_NEAR(button->width, 102.4f, 1e-3);
  EXPECT_NEAR(button->height, 76.8f, 1e-3);
  EXPECT_EQ((std::vector<int>{button->r, button->g, button->b}), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(button->get_name(), "ID_BUTTON1");
  auto* check = dynamic_cast<GuiCheckbox*>(screen.controls[2]);
  ASSERT_NE(check, nullptr);
  // A check box starts showing its unchecked picture, and so does the radio button below.
  EXPECT_EQ((std::vector<GLuint>{check->image_unchecked, check->image_checked, check->texture}),
            (std::vector<GLuint>{104, 105, 104}));
  EXPECT_EQ((std::vector<int>{check->r, check->g, check->b}), (std::vector<int>{1, 2, 3}));
  EXPECT_NEAR(check->x, 16.0f, 1e-3);
  EXPECT_NEAR(check->height, 51.2f, 1e-3);
  auto* radio = dynamic_cast<GuiRadioButton*>(screen.controls[3]);
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->group, "G");
  EXPECT_EQ((std::vector<GLuint>{radio->image_unchecked, radio->image_checked, radio->texture}),
            (std::vector<GLuint>{106, 107, 106}));
  EXPECT_EQ((std::vector<int>{radio->r, radio->g, radio->b}), (std::vector<int>{4, 5, 6}));
  EXPECT_NEAR(radio->x, 80.0f, 1e-3);
  auto* slider = dynamic_cast<GuiSlider*>(screen.controls[4]);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ((std::vector<GLuint>{slider->track, slider->thumb}), (std::vector<GLuint>{108, 109}));
  EXPECT_NEAR(slider->x, 160.0f, 1e-3);
  EXPECT_NEAR(slider->y, 320.0f, 1e-3);
  EXPECT_NEAR(slider->width, 320.0f, 1e-3);
  EXPECT_NEAR(slider->height, 32.0f, 1e-3);
  EXPECT_EQ((std::vector<int>{slider->max_arr, slider->hod_arr, slider->akt_arr}), (std::vector<int>{10, 20, 3}));
  EXPECT_EQ((std::vector<int>{slider->r, slider->g, slider->b}), (std::vector<int>{255, 255, 255}));
}

TEST_F(ScriptTest, ASecondLoadBuildsOnlyWhatItAdded) {
  GuiScreen screen;
  FakeTextures textures;
  screen.load(fixture("pictures.men"), &textures, 0);
  ASSERT_EQ(screen.controls.size(), 5u);
  // Controls 0 to 4 stay as they were; only the new description becomes a control, at index 5.
  screen.load(fixture("header_int_no_end.men"), &textures, 0);
  EXPECT_EQ(screen.descriptions.size(), 6u);
  ASSERT_EQ(screen.controls.size(), 6u);
  EXPECT_EQ(screen.controls[5]->name, "ID_INT");
  EXPECT_EQ(screen.find_control("ID_BACK"), 0);
  // Descriptions read without a store are built by a later call.
  GuiScreen later;
  later.load(fixture("pictures.men"), nullptr, 0);
  EXPECT_TRUE(later.controls.empty());
  // The second call adds nothing, because every description already has its control.
  later.build_controls(&textures, 0);
  later.build_controls(&textures, 0);
  EXPECT_EQ(later.controls.size(), 5u);
}

TEST_F(ScriptTest, AnEmptyPictureNameGivesNoTexture) {
  ScriptValues values;
  GuiScreen screen;
  screen.descriptions =
      read_text("begin GUI_editor 1.0\nobject IMAGE\n name A\n rect 0 0 1 1\n image1 a\n color 0 0 0\n", values);
  // The picture name is cleared directly on the description after reading, so the build receives
  // an empty name.
  screen.descriptions[0].image1 = "";
  FakeTextures textures;
  screen.build_controls(&textures, 0);
  ASSERT_EQ(screen.controls.size(), 1u);
  // The empty name gets handle -1 from the store, and gl_id turns that into texture 0.
  EXPECT_EQ(static_cast<GuiImage*>(screen.controls[0])->texture, 0u);
}

TEST(ScriptFile, AScriptThatCannotBeOpenedEndsTheProgram) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("Data/Menu/folder.men"));  // a folder opens like a file on Linux
  for (const std::string script : {"Data/Menu/missing.men", "Data/Menu/folder.men"}) {
    // DRAVIK_MESSAGE_BOX=ok answers the error box, so the child can run to its end without a
    // person.
    const test_support::ChildResult result = test_support::run_child(
        test_support::child_program("child_gui_script"), {script}, dir.path(), {{"DRAVIK_MESSAGE_BOX", "ok"}});
    // Both a missing file and a folder must end the child with status 1.
    EXPECT_EQ(result.exit_status, 1) << script << result.output;
    // The child's output must lack "not reached", so the load itself ends the program.
    EXPECT_EQ(result.output.find("not reached"), std::string::npos) << script;
    // The report in cerr.txt names the script after the "error konec(1)" text.
    const std::string errors = test_support::read_file(dir.file("cerr.txt"));
    EXPECT_NE(errors.find("  0 :error konec(1) T :" + script + " L :Error loading Menu\n"), std::string::npos)
        << errors;
  }
}
