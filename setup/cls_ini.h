// One settings file of the setup program: single values by section and key.
#pragma once

#include <string>

class clsINI {
 public:
  // Full path of the settings file; empty until set.
  std::string FileName;

  // The value of the key up to its first blank or control character;
  // "x" when the file, the section or the key is missing.
  std::string GetValue(const std::string& Sekce, const std::string& PodSekce) const;
  // Writes "PodSekce=Co" into section Sekce; false when the file cannot be written
  // (it then stays as it was).
  bool SetValue(const std::string& Sekce, const std::string& PodSekce, const std::string& Co) const;
};
