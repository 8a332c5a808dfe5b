// "ExtLog.txt" and the anisotropy helpers, with the driver's anisotropic
// filtering on and forced off through Mesa's extension override.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using test_support::ChildResult;
using test_support::TempDir;

// Builds the child's environment: X11 as SDL's video driver, Mesa's software renderer so no GPU is
// needed, message boxes answered "ok", and Mesa's extension override that either adds the
// anisotropy extension or, with the leading minus, removes it.
std::map<std::string, std::string> gl_environment(bool anisotropy) {
  std::map<std::string, std::string> env = {
      {"SDL_VIDEODRIVER", "x11"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"DRAVIK_MESSAGE_BOX", "ok"}};
  env["MESA_EXTENSION_OVERRIDE"] =
      anisotropy ? "GL_EXT_texture_filter_anisotropic" : "-GL_EXT_texture_filter_anisotropic";
  return env;
}

// The log lines after the banner and the blank line.
std::vector<std::string> log_body(const std::string& path) {
  std::vector<std::string> lines = test_support::read_lines(path);
  // Only a log of two or more lines is trimmed; a shorter one comes back as read, so the size
  // assertions report it instead of the erase running past the end.
  if (lines.size() >= 2) lines.erase(lines.begin(), lines.begin() + 2);
  return lines;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class GlExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every case opens a GL window in a child, so without a display there is nothing to test.
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
  }
  ChildResult run(bool anisotropy) {
    // The child runs in the case's temporary folder, so its Data/Log/ExtLog.txt and cerr.txt land
    // under dir.
    return test_support::run_child(test_support::child_program("child_gl_extensions"), {}, dir.path(),
                                   gl_environment(anisotropy));
  }
  TempDir dir;
};

TEST_F(GlExtensionsTest, WithoutAnisotropyTheLogSaysFalseAndNothingIsSet) {
  const ChildResult result = run(false);
  ASSERT_EQ(result.exit_status, 0) << result.output;
  const std::vector<std::string> lines = log_body(dir.file("Data/Log/ExtLog.txt"));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Init glew ..... TRUE");
  // rfind with position 0 is a starts-with test: it returns 0 only when the prefix opens the line.
  EXPECT_EQ(lines[1].rfind("Glew version : ", 0), 0u);
  EXPECT_GT(lines[1].size(), std::string("Glew version : ").size()) << "the version text follows";
  EXPECT_EQ(lines[2], "GL_EXT_texture_filter_anisotropic supported ..... FALSE");
  // The Windows name is answered by the display's own swap control, and the log keeps the asked name.
  const bool swap_control = contains(result.output, "display swap interval 1");
  EXPECT_EQ(lines[3], std::string("WGL_EXT_swap_control supported ..... ") + (swap_control ? "TRUE" : "FALSE"));
  EXPECT_TRUE(contains(result.output, std::string("swap control ") + (swap_control ? "1" : "0"))) << result.output;
  EXPECT_TRUE(contains(result.output, "anisotropy absent")) << result.output;
  // No "applied" line means the setter was never reached when the extension is missing.
  EXPECT_FALSE(contains(result.output, "applied")) << result.output;
  EXPECT_EQ(lines.back(), "end.");
}

TEST_F(GlExtensionsTest, WithAnisotropyTheCallerClampsTheLargestValueToFour) {
  const ChildResult result = run(true);
  ASSERT_EQ(result.exit_status, 0) << result.output;
  const std::vector<std::string> lines = log_body(dir.file("Data/Log/ExtLog.txt"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Init glew ..... TRUE");
  EXPECT_EQ(lines[2], "GL_EXT_texture_filter_anisotropic supported ..... TRUE");
  EXPECT_TRUE(contains(result.output, "largest ")) << result.output;
  // -1.0 is what the skip arguments print, so a largest value of -1.0 would mean the query did not
  // really run.
  EXPECT_FALSE(contains(result.output, "largest -1.0")) << result.output;
  EXPECT_TRUE(contains(result.output, "applied 4.0")) << result.output;
  EXPECT_TRUE(contains(result.output, "gl error 0")) << result.output;
}

TEST_F(GlExtensionsTest, SkipArgumentsNeitherAskNorSet) {
  // Same child run with anisotropy on; this case checks only the lines the skip arguments print.
  const ChildResult result = run(true);
  ASSERT_EQ(result.exit_status, 0) << result.output;
  EXPECT_TRUE(contains(result.output, "skipped -1.0")) << result.output;
  // The texture keeps its initial anisotropy of 1.
  EXPECT_TRUE(contains(result.output, "after skipped set 1.0")) << result.output;
}

TEST(GlExtensionsFailureTest, LibraryThatCannotStartIsAFatalReport) {
  TempDir dir;
  // With "nocontext" and no video settings, GLEW cannot start, which must end the child with
  // status 1.
  const ChildResult result = test_support::run_child(test_support::child_program("child_gl_extensions"), {"nocontext"},
                                                     dir.path(), {{"DRAVIK_MESSAGE_BOX", "ok"}});
  EXPECT_EQ(result.exit_status, 1) << result.output;
  // The missing "init returned" line shows the failure ended the program inside the init call.
  EXPECT_FALSE(contains(result.output, "init returned")) << result.output;
  const std::string errors = test_support::read_file(dir.file("cerr.txt"));
  EXPECT_TRUE(contains(errors, "  0 :error konec(1) T :Nepovedlo se inicializovat GLEW L :Glew - inicializace"))
      << errors;
  const std::vector<std::string> lines = log_body(dir.file("Data/Log/ExtLog.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("Init glew ..... ", 0), 0u);
  // The first log line keeps its prefix but must not report success.
  EXPECT_FALSE(contains(lines[0], "TRUE"));
}

}  // namespace
