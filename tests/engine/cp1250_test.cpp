// Czech literals are compiled as code page 1250, and the platform converts them.
#include <gtest/gtest.h>

#include "engine/platform/text_encoding.h"

// The escaped bytes match only if the compiler stores these literals in code page 1250, one byte
// per letter.
TEST(CodePage1250, LiteralsHoldCp1250Bytes) {
  const std::string text = "Nepodařilo se zaregistrovat třídu";
  const std::string expected =
      "Nepoda\xF8ilo se zaregistrovat t\xF8\xED"
      "du";
  EXPECT_EQ(expected, text);
  EXPECT_EQ(std::string("\x9E\x9A\xE8\xF8\xE1\xED\xE9\xF9\xFA\xEF\x9D\xF2\xEC"), std::string("žščřáíéůúďťňě"));
  EXPECT_EQ(std::string("\x8E\x8A\xC8\xD8"), std::string("ŽŠČŘ"));
}

TEST(CodePage1250, ConvertsToUtf8AndBack) {
  // The round trip must give back the same bytes.
  const std::string cp = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";
  const std::string utf8 = platform::cp1250_to_utf8(cp);
  EXPECT_EQ(u8"Příliš žluťoučký kůň", utf8);
  EXPECT_EQ(cp, platform::utf8_to_cp1250(utf8));
  // A character that code page 1250 lacks becomes a single '?'.
  EXPECT_EQ("a?b", platform::utf8_to_cp1250(u8"a\u4E2Db"));
}
