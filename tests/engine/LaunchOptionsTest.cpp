/*
 * Checks how a list of argument strings becomes launch options, with values taken from the next
 * argument or after an equals sign, and how bad input makes ok() false and fills the error text.
 */
#include <gtest/gtest.h>

#include "engine/core/LaunchOptions.h"

using engine::ParseLaunchOptions;

TEST(LaunchOptions, AcceptsTheOptionsInBothForms) {
  auto r = ParseLaunchOptions({"--headless", "--package", "/pkg", "--data=/data", "--frames", "12"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.packageDir, "/pkg");
  EXPECT_EQ(r.options.dataDir, "/data");
  EXPECT_EQ(r.options.frames, 12);
  auto s = ParseLaunchOptions({"--seconds=2.5"});
  ASSERT_TRUE(s.ok());
  EXPECT_DOUBLE_EQ(s.options.seconds, 2.5);
  EXPECT_FALSE(s.options.headless);
}

TEST(LaunchOptions, BadInputIsAnErrorNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    // A fragment sought anywhere in the error, so the rest of the wording may change. The "12x"
    // row asks for the bad value itself to be quoted.
    const char* needle;
  } cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "12x"}, "12x"},
      {{"--frames", "99999999999999"}, "--frames"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--package="}, "--package needs a folder"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--headless=yes"}, "unknown option"},
  };
  for (const auto& c : cases) {
    auto r = ParseLaunchOptions(c.args);
    EXPECT_FALSE(r.ok()) << c.args[0];
    EXPECT_NE(r.error.find(c.needle), std::string::npos) << r.error;
  }
}
