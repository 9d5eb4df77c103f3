/*
 * Checks the GlobalTool helpers that need no scene: money and number texts, text checks, angles,
 * the clipboard, random strings and platform flags. Most are plain input-to-output tables. Two
 * settings outlive a single call, the language source and the current Activity, so the code that
 * installs one also sets it back to null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/android/Activity.h"
#include "engine/core/Console.h"
#include "framework/GlobalTool.h"

namespace {

// Sets the language for one scope: the constructor installs a source returning the given number
// and the destructor removes it, so a failed expectation cannot leave the language changed for
// later tests.
struct LanguageType {
  explicit LanguageType(int type) {
    // The number is captured by value because the source is called after the constructor's
    // parameter is gone.
    GlobalTool::SetLanguageTypeSource([type] { return type; });
  }
  ~LanguageType() { GlobalTool::SetLanguageTypeSource(nullptr); }
};

}  // namespace

// The short form cuts rather than rounds: 999999 is 99 units of 10000 in language 0 and 999K in
// language 1. The limits differ too, since 10000 itself is already shortened in language 0, while
// in language 1 a value must exceed the limit (1000 stays, 1001 gives "1K"). Negative amounts lie
// below the limits and stay whole. A type outside the known ones gives "Undefine".
TEST(GlobalTool, MoneyTexts) {
  struct Case {
    std::int64_t money;
    int type;
    int language;
    const char* want;
  } cases[] = {
      {999999, GlobalTool::TypeChinessForShort, 0, "99万"},
      {999999, GlobalTool::TypeChinessForShort, 1, "999K"},
      {9999, GlobalTool::TypeChinessForShort, 0, "9999"},
      {10000, GlobalTool::TypeChinessForShort, 0, "1万"},
      {15000, GlobalTool::TypeChinessForShort, 0, "1万"},
      {-50000, GlobalTool::TypeChinessForShort, 0, "-50000"},
      {1000, GlobalTool::TypeChinessForShort, 1, "1000"},
      {1001, GlobalTool::TypeChinessForShort, 1, "1K"},
      {1000000, GlobalTool::TypeChinessForShort, 1, "1000K"},
      {1000001, GlobalTool::TypeChinessForShort, 1, "1M"},
      {1000000000, GlobalTool::TypeChinessForShort, 1, "1000M"},
      {2500000000LL, GlobalTool::TypeChinessForShort, 1, "2B"},
      {15000, GlobalTool::TypeFloatW, 0, "1.5万"},
      {9999, GlobalTool::TypeFloatW, 0, "9999"},
      {12345, GlobalTool::TypeFloatW, 0, "1.2345万"},
      {123456789, GlobalTool::TypeFloatW, 0, "12345.68万"},
      {12345, GlobalTool::TypeShortForServer, 0, "1.235万"},  // 1.2345f lies above the half
      {12355, GlobalTool::TypeShortForServer, 0, "1.235万"},  // 1.2355f lies below it
      {10625, GlobalTool::TypeShortForServer, 0, "1.062万"},  // an exact half goes to even
      {11875, GlobalTool::TypeShortForServer, 0, "1.188万"},
      {15000, GlobalTool::TypeShortForServer, 0, "1.5万"},
      {999, GlobalTool::TypeShortForThousand, 0, "x999"},
      {1500, GlobalTool::TypeShortForThousand, 0, "x1千"},
      {9999, GlobalTool::TypeShortForThousand, 0, "x9千"},
      {25000, GlobalTool::TypeShortForThousand, 0, "x2万"},
      {1234567, GlobalTool::TypeWestern, 0, "1,234,567"},
      {-1234567, GlobalTool::TypeWestern, 0, "-1,234,567"},
      {5, 7, 0, "Undefine"},
      {5, -1, 0, "Undefine"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that each row's source is removed before the next is installed.
    LanguageType lang(c.language);
    EXPECT_EQ(GlobalTool::formateMoney(c.money, c.type), c.want) << c.money << " type " << c.type;
  }
}

TEST(GlobalTool, LanguageTypeDefaultsToZero) {
  // Holds only while no source is installed, so it depends on other tests cleaning up after
  // themselves.
  EXPECT_EQ(GlobalTool::CurrentLanguageType(), 0);
  EXPECT_EQ(GlobalTool::formateMoney(999999, GlobalTool::TypeChinessForShort), "99万");
}

TEST(GlobalTool, NumberChange) {
  const std::pair<const char*, const char*> cases[] = {
      {"1234567", "1,234,567"}, {"-1234.50", "-1,234.50"}, {"123456", "123,456"}, {"999", "999"},
      {"-999", "-999"},         {"1234", "1,234"},         {"1.2.3", "error"},    {"", ""},
      {"12345.6789", "12,345.6789"},
  };
  // Commas go in threes to the left of the point, and the minus sign does not count as a digit, so
  // "-999" stays as it is. Decimals are copied unchanged, including a trailing zero, and a second
  // point gives "error".
  for (const auto& [in, want] : cases) EXPECT_EQ(GlobalTool::NumberChange(in), want) << in;
}

TEST(GlobalTool, TransToCapital) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "零"},
      {"10", "壹拾"},
      {"100", "壹佰"},
      {"101", "壹佰零壹"},
      {"1001", "壹仟零壹"},
      {"10001", "壹万零壹"},
      {"100000", "壹拾万"},
      {"123456", "壹拾贰万叁仟肆佰伍拾陆"},
      {"100000000", "壹亿"},
      {"102000000", "壹亿零贰佰万"},
      {"", ""},
  };
  // Digits are read in groups of four: 123456 is 12 of the ten-thousand unit followed by 3456. A
  // run of zeros between digits is spoken once, as in 1001, and zeros at the end are silent. In
  // 102000000 the middle group is 0200, so its leading zero is spoken.
  for (const auto& [in, want] : cases) EXPECT_EQ(GlobalTool::TransToCapital(in), want) << in;
  // Text that is no number and numbers outside the accepted range throw different exception types,
  // which callers can tell apart.
  EXPECT_THROW(GlobalTool::TransToCapital("abc"), std::invalid_argument);
  EXPECT_THROW(GlobalTool::TransToCapital("-1"), std::out_of_range);
  EXPECT_THROW(GlobalTool::TransToCapital("99999999999"), std::out_of_range);
}

TEST(GlobalTool, ReversalKeepsCharactersWhole) {
  EXPECT_EQ(GlobalTool::ReversalStr("abc"), "cba");
  // A Chinese character takes three bytes in UTF-8, so reversing byte by byte would produce broken
  // text.
  EXPECT_EQ(GlobalTool::ReversalStr("中文a"), "a文中");
  EXPECT_EQ(GlobalTool::ReversalStr(""), "");
}

TEST(GlobalTool, TextChecksMatchWholeAsciiTexts) {
  EXPECT_TRUE(GlobalTool::ValidateChineseEnglishNum("玩家abc123"));
  EXPECT_FALSE(GlobalTool::ValidateChineseEnglishNum("abc 123"));
  EXPECT_FALSE(GlobalTool::ValidateChineseEnglishNum(""));
  EXPECT_FALSE(GlobalTool::ValidateChineseEnglishNum("ａｂｃ"));  // full-width letters
  // This check needs a Chinese character somewhere in the text, while the one above accepts a text
  // made up only of allowed characters.
  EXPECT_TRUE(GlobalTool::validateChineseAction("abc中"));
  EXPECT_FALSE(GlobalTool::validateChineseAction("abc"));

  EXPECT_TRUE(GlobalTool::IsPhoneNum("13800000000"));
  // In some regex dialects '$' also matches before a final newline; here the whole text must
  // match.
  EXPECT_FALSE(GlobalTool::IsPhoneNum("13800000000\n"));
  EXPECT_FALSE(GlobalTool::IsPhoneNum("1380000000"));
  EXPECT_FALSE(GlobalTool::IsPhoneNum("23800000000"));
  EXPECT_FALSE(GlobalTool::IsPhoneNum("1３800000000"));  // a full-width digit

  // Fifteen digits pass, as do seventeen followed by X; sixteen do not.
  EXPECT_TRUE(GlobalTool::ValidateId("123456789012345"));
  EXPECT_TRUE(GlobalTool::ValidateId("12345678901234567X"));
  EXPECT_FALSE(GlobalTool::ValidateId("1234567890123456"));

  EXPECT_TRUE(GlobalTool::IsIPCheck("192.168.0.255"));
  EXPECT_FALSE(GlobalTool::IsIPCheck("192.168.0.256"));
  EXPECT_TRUE(GlobalTool::IsEmailCheck("first.last@mail.example.com"));
  EXPECT_FALSE(GlobalTool::IsEmailCheck("no-at.example.com"));
  // Having an at sign and a dot is not enough to pass.
  EXPECT_FALSE(GlobalTool::IsEmailCheck("a@b.c"));
}

TEST(GlobalTool, AnglesTurnCounterClockwise) {
  using engine::Vector3;
  // The angle runs from the first vector to the second within a full turn, so swapping them gives
  // 270 and not -90.
  EXPECT_NEAR(GlobalTool::angle(Vector3(1, 0, 0), Vector3(0, 1, 0)), 90.f, 1e-3f);
  EXPECT_NEAR(GlobalTool::angle(Vector3(0, 1, 0), Vector3(1, 0, 0)), 270.f, 1e-3f);
  EXPECT_NEAR(GlobalTool::angle(Vector3(1, 0, 0), Vector3(-1, 0, 0)), 180.f, 1e-3f);
  // With one argument the angle is measured from the upward y axis, so pointing left gives 90.
  EXPECT_NEAR(GlobalTool::angle(Vector3(0, 1, 0)), 0.f, 1e-3f);
  EXPECT_NEAR(GlobalTool::angle(Vector3(-1, 0, 0)), 90.f, 1e-3f);
  // A zero vector has no direction; the result is exactly 0 instead of a NaN.
  EXPECT_EQ(GlobalTool::angle(Vector3(0, 0, 0), Vector3(1, 0, 0)), 0.f);
}

TEST(GlobalTool, AssetPathPointsIntoThePackage) {
  std::string path = GlobalTool::GetAssetPath();
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(path.rfind("jar:file://", 0), 0u);
  EXPECT_EQ(path.substr(path.size() - 9), "!/assets/");
}

TEST(GlobalTool, ClipboardGoesThroughTheActivityAndIsNotLoggedInClear) {
  // The copy and the read below both go through this activity, so it must be set before either
  // call.
  engine::android::Activity::SetCurrent(std::make_shared<engine::android::DesktopActivity>());
  engine::Console::Capture capture;
  GlobalTool::onCopyStr("code-739154");
  EXPECT_EQ(GlobalTool::GetClipboardContent(), "code-739154");
  // The log keeps the first two characters and masks the rest; the next line checks that the
  // digits appear nowhere in the captured output.
  EXPECT_TRUE(capture.Contains(engine::LogKind::Info, "GetClipboardContent:co***"));
  EXPECT_FALSE(capture.Contains("739154"));

  // Throws from both kinds of call, to show that the helpers let an activity's exception through
  // to their caller.
  struct Failing : engine::android::IActivity {
    void CallStatic(std::string_view, const std::vector<std::string>&) override { throw std::runtime_error("no activity"); }
    std::string CallStaticString(std::string_view, const std::vector<std::string>&) override {
      throw std::runtime_error("no activity");
    }
  };
  engine::android::Activity::SetCurrent(std::make_shared<Failing>());
  EXPECT_THROW(GlobalTool::onCopyStr("x"), std::runtime_error);
  EXPECT_THROW(GlobalTool::GetClipboardContent(), std::runtime_error);
  // Removes the throwing activity so that it cannot affect later tests.
  engine::android::Activity::SetCurrent(nullptr);
}

TEST(GlobalTool, SmallNumberHelpers) {
  EXPECT_EQ(GlobalTool::decimalFormatter(3.14159f, 2), "3.14");
  EXPECT_EQ(GlobalTool::decimalFormatter(3.19999f, 1), "3.1");  // cut, not rounded
  // Asking for no decimals still keeps the point. Asking for more than there are adds no zeros,
  // and a whole number has no point to cut after.
  EXPECT_EQ(GlobalTool::decimalFormatter(3.5f, 0), "3.");
  EXPECT_EQ(GlobalTool::decimalFormatter(3.5f, 5), "3.5");
  EXPECT_EQ(GlobalTool::decimalFormatter(42.f, 2), "42");

  EXPECT_EQ(GlobalTool::decodeBase64("5Lit5paH"), "中文");
  EXPECT_EQ(GlobalTool::decodeBase64("not base64!"), "");

  double r1 = -1, r2 = -1;
  // For x² - 3x + 2 the discriminant is 9 - 8 = 1, so the roots are (3 + 1) / 2 = 2 and (3 - 1) /
  // 2 = 1, larger first.
  EXPECT_TRUE(GlobalTool::Root2(1, -3, 2, r1, r2));
  EXPECT_DOUBLE_EQ(r1, 2);
  EXPECT_DOUBLE_EQ(r2, 1);
  // A zero leading coefficient is refused as not quadratic, and r1 is overwritten with 0 rather
  // than keeping the 2 from before. The last call has discriminant -4 and so no real roots.
  EXPECT_FALSE(GlobalTool::Root2(0, 1, 1, r1, r2));
  EXPECT_EQ(r1, 0);
  EXPECT_FALSE(GlobalTool::Root2(1, 0, 1, r1, r2));
}

TEST(GlobalTool, RandomTextsAndShuffles) {
  std::string s = GlobalTool::GetRandomString(64, true, false, false, false, "");
  EXPECT_EQ(s.size(), 64u);
  EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }));
  std::string special = GlobalTool::GetRandomString(200, false, false, false, true, "");
  EXPECT_TRUE(std::none_of(special.begin(), special.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ' '; }));
  // With all four character sets off, the pool is just the custom text, so the result is
  // predictable.
  EXPECT_EQ(GlobalTool::GetRandomString(8, false, false, false, false, "q"), "qqqqqqqq");
  EXPECT_EQ(GlobalTool::GetRandomString(0, false, false, false, false, ""), "");
  // An empty pool is an error only when characters are needed; length 0 above succeeds.
  EXPECT_THROW(GlobalTool::GetRandomString(3, false, false, false, false, ""), std::invalid_argument);

  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> shuffled = GlobalTool::RandomSortList(list);
  std::vector<int> sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  // The order is random, so sorted contents are compared: equality shows that no element was lost
  // or doubled, and that the source list kept its order.
  EXPECT_EQ(sorted, list);
}

TEST(GlobalTool, PlatformFlagsOfTheAndroidBuild) {
  EXPECT_TRUE(GlobalTool::IsAndroid());
  EXPECT_TRUE(GlobalTool::IsAndroidNotEditor());
  EXPECT_FALSE(GlobalTool::IsiOS() || GlobalTool::IsiOSNotEditor() || GlobalTool::IsiOSNotch());
}
