// Profile files (".ini"-style text): one string read or written by section and key,
// in place of the Windows private-profile functions that the settings dialog uses.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Copies the value of key in section of file_name into buffer: blanks around it
// trimmed, at most size - 1 characters, then a terminating zero. Section and key
// names are compared without regard to case. When the file, the section or the key
// is missing, default_value is copied the same way. Gives the characters copied.
std::size_t get_private_profile_string(const std::string& section, const std::string& key,
                                       const std::string& default_value, char* buffer, std::size_t size,
                                       const std::string& file_name);

// Sets key in section of file_name to value: an existing key's line is replaced in
// place, a new key goes to the end of its section, a missing section (with the key)
// is appended, a missing file is created; every other line stays as it was. New
// lines end with "\n", and the file always ends with a line end. A symbolic link
// is written through to its target; a file in a folder that takes no new files
// is written in place. False when the file cannot be read or written; it then
// stays as it was.
bool write_private_profile_string(const std::string& section, const std::string& key, const std::string& value,
                                  const std::string& file_name);

}  // namespace platform
