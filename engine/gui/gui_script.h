// The screen-script (.men) reader: objects with their key lines, read into
// control descriptions that a screen builds its controls from.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class LogFile;

enum class GuiControlType { IMAGE = 0, BUTTON = 1, CHECKBOX = 2, RADIOBUTTON = 3, LABEL = 4, EDIT = 5, SLIDER = 6 };

// The word after "object" that selects the type.
const char* gui_control_type_word(GuiControlType type);

// One parsed object; the fields its type does not use are "" and 0.
struct GuiControlDesc {
  GuiControlType type = GuiControlType::IMAGE;
  float x = 0.0f;  // the rectangle in the 640 x 480 script space
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  int r = 0;
  int g = 0;
  int b = 0;
  std::string text;
  std::string group;
  std::string data1;  // font file
  int size = 0;       // font size, -128 .. 127
  std::string image1;
  std::string image2;
  std::string image3;
  std::string name;
  int max_arr = 0;
  int hod_arr = 0;
  int akt_arr = 0;
};

enum class ScriptKey { NAME, RECT, IMAGE1, IMAGE2, IMAGE3, COLOR, GROUP, DATA1, SIZE, TEXT, MAX_ARR, HOD_ARR, AKT_ARR };

// The latest value read for each key, shared by every load of every screen;
// an object takes the values that are present when it completes.
struct ScriptValues {
  // A word is absent while it starts with "#".
  std::string name = "#";
  std::string image1 = "#";
  std::string image2 = "#";
  std::string image3 = "#";
  std::string group = "#";
  std::string data1 = "#";
  std::string text = "#";
  // Present when both width and height are above 0.
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  // Present when r is not -1.
  int r = -1;
  int g = 0;
  int b = 0;
  // The low 8 bits of the number read, signed; present when above 0.
  int size = 0;
  // Never required.
  int max_arr = 0;
  int hod_arr = 0;
  int akt_arr = 0;

  bool present(ScriptKey key) const;
  void make_absent(ScriptKey key);
  // Whichever of the key's values the line gave, in order.
  void store(ScriptKey key, const std::string& line);
  // The start of a load: every word absent and r -1; the rest keeps its value.
  void begin_load();
};

// The program's one set of key values.
extern ScriptValues gui_script_values;

// A copy with every "$" turned into a blank.
std::string replace_dollars(const std::string& text);

// The next line (at most 254 characters, with its line break) that is neither
// a comment ("#" first) nor empty; false at the end of the file. A CR LF pair
// reads as one line break.
bool read_script_line(std::FILE* file, std::string& line);

// Reads a script until "end." or the end of the file, appending one
// description per completed object; each completion is logged when a log is
// given.
void read_gui_script(std::FILE* file, ScriptValues& values, std::vector<GuiControlDesc>& descriptions, LogFile* log);
