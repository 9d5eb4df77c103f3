/*
 * Checks the two ASCII text helpers: lower-casing leaves digits, signs and UTF-8 bytes alone, and
 * a text shorter than the prefix does not match, while empty matches empty.
 */
#include "framework/AsciiText.h"

#include <gtest/gtest.h>

TEST(AsciiText, OnlyAsciiCapitalsChangeAndPrefixesIgnoreCase) {
  EXPECT_EQ(ZvLib::ToLowerAscii("GameServer_1 [Z@]"), "gameserver_1 [z@]");
  EXPECT_EQ(ZvLib::ToLowerAscii("Ä大厅"), "Ä大厅");  // UTF-8 bytes stay
  struct Case {
    const char* text;
    const char* prefix;
    bool starts;
  };
  const Case cases[] = {
      {"HTTPS://a", "https://", true},
      {"Http://", "http://", true},
      {"htt", "http", false},
      {"file:///x", "http", false},
      {"", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(ZvLib::StartsWithNoCase(c.text, c.prefix), c.starts) << c.text;
}
