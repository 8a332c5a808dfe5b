// The profile-file functions and clsINI over them: reading by section and key,
// and writing that keeps every other line of the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/profile_file.h"
#include "setup/cls_ini.h"
#include "tests/support/permission_user.h"
#include "tests/support/test_support.h"

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

namespace {

// The tables use this where a file's content would go; the loops then skip write_file, so the path
// names nothing when the functions run.
const char* const missing = nullptr;  // the file does not exist

// Each row is read twice from the same file: by the platform function with default "x", and by
// clsINI::GetValue. The two expectations differ where clsINI cuts the value shorter, as in "800 #
// sirka okna" against "800".
struct ReadCase {
  const char* name;
  const char* content;
  const char* section;
  const char* key;
  const char* profile_value;  // what the profile function copies (buffer of 50)
  const char* ini_value;      // what clsINI::GetValue gives
};

// Sixty characters, longer than the 50-byte buffers the readers fill, so what comes back is cut to
// 49 characters plus the terminating zero.
const std::string long_value(60, '7');

// "x" is the default passed in, so it marks a lookup that found nothing. The "empty value" row
// expects "", which keeps a present but empty key apart from a missing one.
const ReadCase read_cases[] = {
    {"plain value", "[GL_APP]\nrectR=1024\n", "GL_APP", "rectR", "1024", "1024"},
    {"trailing comment", "[GL_APP]\nrectR=800 # sirka okna\n", "GL_APP", "rectR", "800 # sirka okna", "800"},
    {"missing key", "[GL_APP]\nrectR=800\n", "GL_APP", "rectB", "x", "x"},
    {"missing section", "[WIN_APP]\nrectR=320\n", "GL_APP", "rectR", "x", "x"},
    {"missing file", missing, "GL_APP", "rectR", "x", "x"},
    {"empty value", "[GL_APP]\nbpp=\n", "GL_APP", "bpp", "", ""},
    {"names without regard to case", "[gl_app]\nRECTR=1280\n", "GL_APP", "rectR", "1280", "1280"},
    {"blanks around key and value", "[ GL_APP ]\n\t bpp \t=  32 \t\r\n", "GL_APP", "bpp", "32", "32"},
    {"key of another section", "[WIN_APP]\nrectR=320\n[GL_APP]\nrectB=768\n", "GL_APP", "rectR", "x", "x"},
    {"first of two equal keys", "[GL_APP]\nbpp=16\nbpp=32\n", "GL_APP", "bpp", "16", "16"},
    {"last line without line end", "[SETGFX]\ngfx=2", "SETGFX", "gfx", "2", "2"},
    {"tab inside the value", "[SETGFX]\ngfx=3\t1\n", "SETGFX", "gfx", "3\t1", "3"},
    // Only codes of 32 and below end the value: "!" (33) and the bytes of a letter (UTF-8 é) do not.
    {"marks and letters above the blank", "[SETGFX]\ngfx=!3~\xc3\xa9\n", "SETGFX", "gfx", "!3~\xc3\xa9", "!3~\xc3\xa9"},
};

// Every case gets a fresh TempDir, so no file carries over from the case before.
TEST(SetupProfileFileRead, TableOfCases) {
  for (const ReadCase& c : read_cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string file = dir.file("settings.cfi");
    if (c.content) {
      ASSERT_TRUE(write_file(file, c.content));
    }

    char buffer[50];
    // The count returned must equal the length of the string copied, so it leaves out the
    // terminating zero: "1024" gives 4.
    std::size_t count = platform::get_private_profile_string(c.section, c.key, "x", buffer, sizeof buffer, file);
    EXPECT_EQ(std::string(buffer), c.profile_value);
    EXPECT_EQ(count, std::string(c.profile_value).size());

    clsINI ini;
    // FileName is set before the first GetValue, and both readers look at the same path.
    ini.FileName = file;
    EXPECT_EQ(ini.GetValue(c.section, c.key), c.ini_value);
  }
}

TEST(SetupProfileFileRead, LongValueIsCutToTheBuffer) {
  TempDir dir;
  std::string file = dir.file("settings.cfi");
  // The bpp value is 51 characters: 45 ones, a blank, then five twos. Cut to 49 it becomes 45
  // ones, a blank and "222".
  ASSERT_TRUE(write_file(file, "[GL_APP]\nrectR=" + long_value + "\nbpp=" + std::string(45, '1') + " 22222\n"));

  clsINI ini;
  ini.FileName = file;
  EXPECT_EQ(ini.GetValue("GL_APP", "rectR"), std::string(49, '7'));
  // Cut to 49 characters first, then again at the blank.
  EXPECT_EQ(ini.GetValue("GL_APP", "bpp"), std::string(45, '1'));

  // Five bytes hold four characters and the terminator, so the count is 4. With a size of 0 the
  // count is 0, and the buffer is not read afterwards.
  char small[5];
  EXPECT_EQ(platform::get_private_profile_string("GL_APP", "rectR", "x", small, sizeof small, file), 4u);
  EXPECT_EQ(std::string(small), "7777");
  EXPECT_EQ(platform::get_private_profile_string("GL_APP", "rectR", "x", small, 0, file), 0u);
}

// A clsINI whose FileName was never set answers the default, as it would for a missing file.
TEST(SetupProfileFileRead, EmptyFileNameGivesDefault) {
  clsINI ini;
  EXPECT_EQ(ini.GetValue("GL_APP", "rectR"), "x");
}

// A null before means no file exists before the write. after is the whole expected file, byte for
// byte.
struct WriteCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

// Taken together, the rows show how a write places its line. A replaced line takes the key as it
// is passed ("gfx=3" replaces "GFX=1") and loses its spacing, its comment and its "\r". A new key
// goes after its section's last key, before a blank line. A new section goes at the end of the
// file. A last line without a line end gets "\n" before anything is added after it.
const WriteCase write_cases[] = {
    {"missing file created", missing, "GL_APP", "rectR", "800", "[GL_APP]\nrectR=800\n"},
    {"file holding only another section", "[WIN_APP]\nrectR=320\nrectB=240\n", "GL_APP", "bpp", "16",
     "[WIN_APP]\nrectR=320\nrectB=240\n[GL_APP]\nbpp=16\n"},
    {"key replaced in place", "# nastaveni\n[GL_APP]\nrectL=0\nrectR = 1024 # sirka\nrectB=768\n[WIN_APP]\nrectR=320\n",
     "GL_APP", "rectR", "1280", "# nastaveni\n[GL_APP]\nrectL=0\nrectR=1280\nrectB=768\n[WIN_APP]\nrectR=320\n"},
    {"key of the same name in another section untouched", "[WIN_APP]\nrectR=320\n[GL_APP]\nrectR=800\n", "GL_APP",
     "rectR", "1024", "[WIN_APP]\nrectR=320\n[GL_APP]\nrectR=1024\n"},
    {"new key at the end of its section", "[GL_APP]\nrectR=800\n\n[WIN_APP]\nrectR=320\n", "GL_APP", "bpp", "24",
     "[GL_APP]\nrectR=800\nbpp=24\n\n[WIN_APP]\nrectR=320\n"},
    {"section found without regard to case", "[setgfx]\nGFX=1\n", "SETGFX", "gfx", "3", "[setgfx]\ngfx=3\n"},
    {"last line without line end gets one", "[SETGFX]\ngfx=1", "SETGFX", "anisotropic", "0",
     "[SETGFX]\ngfx=1\nanisotropic=0\n"},
    {"section appended after a last line without line end", "[SETGFX]\ngfx=1", "GL_APP", "bpp", "32",
     "[SETGFX]\ngfx=1\n[GL_APP]\nbpp=32\n"},
    {"last key without line end replaced", "[SETGFX]\ngfx=1", "SETGFX", "gfx", "3", "[SETGFX]\ngfx=3\n"},
    {"key replaced above a last line without line end", "[GL_APP]\nrectR=800\nbpp=16", "GL_APP", "rectR", "1024",
     "[GL_APP]\nrectR=1024\nbpp=16\n"},
    {"other line ends kept", "[GL_APP]\r\nrectR=800\r\nbpp=16\r\n", "GL_APP", "bpp", "32",
     "[GL_APP]\r\nrectR=800\r\nbpp=32\n"},
    {"empty file", "", "SETGFX", "gfx", "2", "[SETGFX]\ngfx=2\n"},
};

TEST(SetupProfileFileWrite, TableOfCases) {
  for (const WriteCase& c : write_cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string file = dir.file("settings.cfi");
    if (c.before) {
      ASSERT_TRUE(write_file(file, c.before));
    }
    EXPECT_TRUE(platform::write_private_profile_string(c.section, c.key, c.value, file));
    EXPECT_EQ(read_file(file), c.after);
    // Besides the expected content, each write must leave no file named with ".tmp" beside the
    // target.
    EXPECT_FALSE(test_support::file_exists(file + ".tmp"));
  }
}

// The first SetValue creates the file. The third replaces gfx in its own line, so gfx stays above
// anisotropic.
TEST(SetupProfileFileWrite, WrittenValueReadsBack) {
  TempDir dir;
  clsINI ini;
  ini.FileName = dir.file("gam_config.cfi");
  EXPECT_TRUE(ini.SetValue("SETGFX", "gfx", "2"));
  EXPECT_TRUE(ini.SetValue("SETGFX", "anisotropic", "0"));
  EXPECT_TRUE(ini.SetValue("SETGFX", "gfx", "3"));
  EXPECT_EQ(ini.GetValue("SETGFX", "gfx"), "3");
  EXPECT_EQ(ini.GetValue("SETGFX", "anisotropic"), "0");
  EXPECT_EQ(read_file(ini.FileName), "[SETGFX]\ngfx=3\nanisotropic=0\n");
}

// One link has a relative target, resolved from the link's folder. The other points at a file that
// does not exist yet. Both writes must reach the targets, leave the links as links, and leave no
// ".tmp" file in either folder.
TEST(SetupProfileFileWrite, ALinkIsWrittenThroughToItsTarget) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("shared"));
  ASSERT_TRUE(write_file(dir.file("shared/eng_config.cfi"), "[GL_APP]\nrectR=800\n"));
  std::filesystem::create_symlink("shared/eng_config.cfi", dir.file("eng_config.cfi"));
  std::filesystem::create_symlink(dir.file("shared/new.cfi"), dir.file("gam_config.cfi"));  // target missing
  EXPECT_TRUE(platform::write_private_profile_string("GL_APP", "rectR", "1024", dir.file("eng_config.cfi")));
  EXPECT_TRUE(platform::write_private_profile_string("SETGFX", "gfx", "2", dir.file("gam_config.cfi")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("eng_config.cfi")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("gam_config.cfi")));
  EXPECT_EQ(read_file(dir.file("shared/eng_config.cfi")), "[GL_APP]\nrectR=1024\n");
  EXPECT_EQ(read_file(dir.file("shared/new.cfi")), "[SETGFX]\ngfx=2\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("eng_config.cfi.tmp")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("shared/eng_config.cfi.tmp")));
}

// The real causes of a file that cannot be read or written, as the user whose
// permissions count: a file that cannot be read is never replaced (it is no
// missing file), one that cannot be written stays as it was, and a folder that
// takes no new file takes none, yet its writable file is written in place.
TEST(SetupProfileFileAccess, WhatCannotBeReadOrWrittenStaysAsItWas) {
  // The content of every file a case creates. A case whose after is before expects the file
  // untouched.
  const char* const before = "[GL_APP]\nrectR=1280\nbpp=32\n";
  struct Case {
    const char* name;
    mode_t folder_mode;
    // file_mode and folder_mode are applied after the file is written, so a 0555 folder can still
    // hold a file.
    mode_t file_mode;     // 0: no file
    const char* outcome;  // the value read, then whether the write went through
    const char* after;    // the file afterwards, nullptr for none
  };
  // An outcome joins the value read with the write's result: "x refused" means the read found
  // nothing and the write failed.
  const Case cases[] = {
      {"readable and writable", 0777, 0666, "1280 written", "[GL_APP]\nrectR=800\nbpp=32\n"},
      {"a file that cannot be read", 0777, 0222, "x refused", before},
      {"a file that cannot be written", 0777, 0444, "1280 refused", before},
      {"a folder that takes no new file", 0555, 0, "x refused", nullptr},
      {"a file that cannot be written in such a folder", 0555, 0444, "1280 refused", before},
      {"a writable file in such a folder, written in place", 0555, 0666, "1280 written",
       "[GL_APP]\nrectR=800\nbpp=32\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Opens the test's own folder so the permission user can get through it to the settings
    // folder.
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    const std::string folder = dir.file("settings");
    const std::string file = folder + "/eng_config.cfi";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    if (c.file_mode != 0) {
      ASSERT_TRUE(write_file(file, before));
      ASSERT_EQ(0, chmod(file.c_str(), c.file_mode));
    }
    // Set last, because a folder of 0555 would stop write_file from creating the file in it.
    ASSERT_EQ(0, chmod(folder.c_str(), c.folder_mode));
    // Both the read and the write run inside the lambda, so the permission user's rights decide
    // both.
    const std::optional<std::string> outcome = test_support::as_permission_user([&] {
      clsINI ini;
      ini.FileName = file;
      const std::string value = ini.GetValue("GL_APP", "rectR");
      return value + (platform::write_private_profile_string("GL_APP", "rectR", "800", file) ? " written" : " refused");
    });
    // Modes are restored before anything is checked, so the test's own user can list the folder.
    ASSERT_EQ(0, chmod(folder.c_str(), 0755));
    chmod(file.c_str(), 0644);  // for the test's own user to read
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(c.outcome, *outcome);
    // Listing the folder catches anything a failed or finished write left beside the file.
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path().filename());
    if (c.after) {
      EXPECT_EQ(c.after, read_file(file));
      EXPECT_EQ(std::vector<std::string>{"eng_config.cfi"}, entries) << "nothing left beside the file";
    } else {
      // gtest streams the message only when the expectation fails, so front() is reached only when
      // entries is not empty.
      EXPECT_TRUE(entries.empty()) << entries.front();
    }
  }
}

TEST(SetupProfileFileWrite, UnwritableFileFailsAndStaysAsItWas) {
  TempDir dir;
  // A folder that does not exist: nothing can be created there.
  EXPECT_FALSE(platform::write_private_profile_string("GL_APP", "bpp", "16", dir.file("nowhere/eng_config.cfi")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));

  // A folder in the place of the file: it can be neither read nor replaced.
  std::filesystem::create_directory(dir.file("eng_config.cfi"));
  clsINI ini;
  ini.FileName = dir.file("eng_config.cfi");
  EXPECT_FALSE(ini.SetValue("GL_APP", "bpp", "16"));
  EXPECT_TRUE(std::filesystem::is_directory(ini.FileName));
  // The failed SetValue must leave the folder empty, and GetValue then falls back to "x".
  EXPECT_TRUE(std::filesystem::is_empty(ini.FileName));
  EXPECT_EQ(ini.GetValue("GL_APP", "bpp"), "x");
}

}  // namespace
