// Reader of the engine's .cfi settings files: integer values by section and key.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct ConfigEntry {
  std::string section;
  std::string key;
  int value = 0;
};

// The scratch copy that every load writes, reads back and deletes.
extern const char* const config_temp_file;

class ConfigFile {
 public:
  explicit ConfigFile(const std::string& file_name);
  ~ConfigFile();

  // Reads the file and appends its settings; false when the name is empty or
  // the file or its scratch copy cannot be opened.
  bool load();
  // First step of load: writes the scratch copy and names it in temp_name.
  bool preprocess(std::string* temp_name);
  // The first entry of that section and key answers; false leaves *value as it was.
  bool get_int(const std::string& section, const std::string& key, int* value) const;

  const std::vector<ConfigEntry>& get_entries() const { return entries; }
  const std::string& get_file_name() const { return file_name; }

  // The two passes over streams, also used by the fuzz target.
  static void preprocess_stream(std::FILE* in, std::FILE* out);
  static void parse_stream(std::FILE* in, std::vector<ConfigEntry>* entries);
  // Decimal conversion of a value token: leading white space, sign, digits;
  // clamped to the int range; no digits give 0.
  static int parse_value(const std::string& token);

 private:
  std::vector<ConfigEntry> entries;
  std::string file_name;
};

// The engine's settings file "eng_config.cfi", loaded by each window's constructor.
extern ConfigFile engine_config;
