/*
 * Checks the utility helpers for paths, MD5 text, byte sizes, clocks, enum tables and network
 * addresses, largely through tables of inputs and expected results. The clock and resolver tests
 * install their own functions through static setters, so those results do not depend on the
 * machine or the network. The installed functions refer to locals, so nullptr is set again before
 * the test ends.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "TempDir.h"
#include "engine/core/Console.h"
#include "framework/Utility/PathTool.h"
#include "framework/Utility/Utility.h"

using ZvLib::Utility;

enum class MailKind { Unknow = 0, Gift = 1, Notice = 5 };
// The third text is an optional description; without it, as for Notice, the name serves as the
// description.
ZV_ENUM_TABLE(MailKind, {MailKind::Unknow, "Unknow"}, {MailKind::Gift, "Gift", "gift mail"},
              {MailKind::Notice, "Notice"});

TEST(PathTool, CombineJoinsWithExactlyOneSeparator) {
  // Plain paths turn a joining backslash into a slash. When the first part starts with an http or
  // https scheme, in either letter case, backslashes stay, so a host ending in a backslash joins
  // p\q without a further separator. An empty part adds no second separator.
  struct Case {
    std::vector<std::string> parts;
    std::string want;
  } cases[] = {
      {{"a/", "/b", "c"}, "a/b/c"},
      {{"a\\", "b"}, "a/b"},
      {{"a", "b"}, "a/b"},
      {{"a", "", "b"}, "a/b"},
      {{"/root/", "x"}, "/root/x"},
      {{"http://host", "path"}, "http://host/path"},
      {{"HTTPS://host\\", "p\\q"}, "HTTPS://host\\p\\q"},
      {{"https://host/", "/a//", "b"}, "https://host/a//b"},
      {{"only"}, "only"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathTool::Combine(c.parts), c.want) << c.want;
  EXPECT_EQ(PathTool::Combine("x", "y", "z"), "x/y/z");
  // Written out instead of EXPECT_THROW so that the message can be compared too; FAIL covers the
  // case where nothing is thrown.
  try {
    PathTool::Combine(std::vector<std::string>{});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "please input path");
  }
}

TEST(PathTool, CreateDirMakesParentsAndLogsEach) {
  TempDir dir;
  engine::Console::Capture capture;
  std::string deep = dir.File("a/b/c");
  PathTool::CreateDir(deep);
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Info, "Create Direct:" + dir.File("a")));
  EXPECT_TRUE(capture.Contains("Create Direct:" + deep));
  capture.Clear();
  PathTool::CreateDir(deep);     // exists
  PathTool::CreateDir("");       // empty
  PathTool::CreateDir("plain");  // no separator
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_FALSE(std::filesystem::exists("plain"));
}

TEST(Utility, Md5HexOfTexts) {
  EXPECT_EQ(Utility::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Utility::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Utility::GetMD5("中"), "aed1dfbc31703955e64806b799b67645");
}

TEST(Utility, BytesReadable) {
  // Each unit is 1024 of the one below, and amounts under 1024 keep the unit B with a space before
  // it. The format rounds the quotient: 1075 / 1024 = 1.0498 gives 1KB and 1126 / 1024 = 1.0996
  // gives 1.1KB. The space in "2 GB" comes from the end of the "0.### " format.
  struct Case {
    std::int64_t size;
    const char* format;
    const char* want;
  } cases[] = {
      {1536, "0.#", "1.5KB"},           {512, "0.#", "512 B"},
      {1048576, "0.#", "1MB"},          {0, "0.#", "0 B"},
      {1023, "0.#", "1023 B"},          {1024, "0.#", "1KB"},
      {1126, "0.#", "1.1KB"},           {1075, "0.#", "1KB"},
      {1177, "0.#", "1.1KB"},           {1588592, "0.#", "1.5MB"},
      {3221225472LL, "0.#", "3GB"},     {1073741824LL * 1024, "0.#", "1TB"},
      {2147483648LL, "0.### ", "2 GB"}, {1610612736LL, "0.### ", "1.5 GB"},
      {1234567, "0.### ", "1.177 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utility::GetBytesReadable(c.size, c.format), c.want) << c.size;
}

TEST(DateTimeTool, ClocksAndLocalTime) {
  // Fixed clocks: the results do not depend on the machine's speed or its clock.
  std::int64_t ticks = 900000000000;
  // The tick function captures ticks by reference, so the test moves time by changing the
  // variable. 25000000 ticks count as 2.5 s, which makes 10000000 ticks a second.
  Utility::DateTimeTool::SetClocks([] { return std::int64_t{1700000000123}; }, [&] { return ticks; });
  EXPECT_EQ(Utility::DateTimeTool::TimeSpan(), 1700000000123);
  std::int64_t start = Utility::DateTimeTool::NowTicks();
  EXPECT_EQ(start, ticks);
  EXPECT_FLOAT_EQ(Utility::DateTimeTool::TimePassed(start), 0.f);
  ticks += 25000000;  // 2.5 s later
  EXPECT_FLOAT_EQ(Utility::DateTimeTool::TimePassed(start), 2.5f);
  Utility::DateTimeTool::SetClocks(nullptr, nullptr);
  // The system's monotonic clock never runs back.
  start = Utility::DateTimeTool::NowTicks();
  EXPECT_GE(Utility::DateTimeTool::TimePassed(start), 0.f);

  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  ::setenv("TZ", "UTC-8", 1);  // eight hours east of UTC
  ::tzset();
  // Second 0 is midnight UTC, so hour 8 shows that local time is used; tm_year counts from 1900
  // and tm_mon from 0.
  std::tm t = Utility::DateTimeTool::UnixTimestampToDateTime(0);
  EXPECT_EQ(t.tm_year, 70);
  EXPECT_EQ(t.tm_mon, 0);
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_hour, 8);
  if (old)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(EnumTool, DescriptionsNamesAndValues) {
  EXPECT_EQ(Utility::EnumTool::GetDescription(MailKind::Gift), "gift mail");
  EXPECT_EQ(Utility::EnumTool::GetDescription(MailKind::Notice), "Notice");
  // 9 is not in the table, so its number becomes the description; in the other direction an
  // unlisted number gives the fallback argument.
  EXPECT_EQ(Utility::EnumTool::GetDescription(static_cast<MailKind>(9)), "9");
  EXPECT_EQ(Utility::EnumTool::GetEnumValue(5, MailKind::Unknow), MailKind::Notice);
  EXPECT_EQ(Utility::EnumTool::GetEnumValue(99, MailKind::Unknow), MailKind::Unknow);
  EXPECT_EQ(Utility::EnumTool::GetEnumValue(2, MailKind::Gift), MailKind::Gift);
}

TEST(NetTool, AddressTests) {
  for (const char* yes : {"127.0.0.1", "0.0.0.0", "255.255.255.255", "10.1.2.3"})
    EXPECT_TRUE(Utility::NetTool::IsIPV4(yes)) << yes;
  for (const char* no :
       {"", "256.1.1.1", "1.2.3", "127.1", "::1", "a.b.c.d", "1.2.3.4 ", "1.2.3.4.5", "example.com"})
    EXPECT_FALSE(Utility::NetTool::IsIPV4(no)) << no;
  EXPECT_FALSE(Utility::NetTool::IsIPV6("::1"));
  EXPECT_FALSE(Utility::NetTool::IsIPV6("game.example.com"));
}

TEST(NetTool, CheckIsIPV6AsksForTheTestHostAndFailsSoftly) {
  std::vector<std::string> asked;
  // Family 0 stands for a failed lookup: the result is then false and something is logged, while a
  // successful lookup logs nothing.
  struct Case {
    Utility::NetTool::Lookup answer;
    bool v6;
    bool logged;
  };
  const Case cases[] = {
      {{AF_INET6, ""}, true, false},
      {{AF_INET, ""}, false, false},
      {{0, "Name or service not known"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.family);
    Utility::NetTool::SetResolver([&](const std::string& host) {
      asked.push_back(host);
      return c.answer;
    });
    engine::Console::Capture capture;
    EXPECT_EQ(Utility::NetTool::CheckIsIPV6(), c.v6);
    EXPECT_EQ(!capture.Lines().empty(), c.logged);
  }
  Utility::NetTool::SetResolver(nullptr);
  // One entry for each of the three calls: the check asks once, for the fixed test host, and does
  // not try again after a failure.
  EXPECT_EQ(asked, std::vector<std::string>(3, Utility::NetTool::TEST_WEBSITE));
}
