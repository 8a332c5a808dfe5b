// A test fixture that draws: each test gets a fresh window of the fixture's
// size with a current GL context, skips without a display and fails when the
// context cannot be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace test_support {

class GlTest : public ::testing::Test {
 protected:
  GlTest(int width, int height) : window_width(width), window_height(height) {}

  void SetUp() override {
    if (!display_available()) GTEST_SKIP() << "no display";
    gl = std::make_unique<GlTestContext>(window_width, window_height);
    ASSERT_TRUE(gl->ok()) << gl->error();
  }
  void TearDown() override { gl.reset(); }
  // Derived fixtures go on with their own set-up only when this is true.
  bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

  std::unique_ptr<GlTestContext> gl;

 private:
  const int window_width;
  const int window_height;
};

}  // namespace test_support
