/*
 * Checks how ZvDebug turns a level into a console line: its kind, its colour tag, and whether it
 * is written at all. Each test opens a Capture before logging and reads the lines back. The
 * threshold and the console switch are global, so a test that changes one has to put it back.
 */
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "framework/ZvDebug.h"

using engine::Console;
using engine::LogKind;
using ZvLib::ZvDebug;

namespace {

// Restores the threshold in its destructor, so a failed ASSERT that leaves the test early cannot
// leak the changed value.
struct ThresholdGuard {
  ZvDebug::ZvLogLevel saved = ZvDebug::logLevel;
  ~ThresholdGuard() { ZvDebug::logLevel = saved; }
};

}  // namespace

TEST(ZvDebug, LevelsMapToConsoleKindsAndColours) {
  struct Case {
    int level;
    LogKind kind;
    const char* text;
  };
  const Case cases[] = {
      {1, LogKind::Error, "abc"},
      {2, LogKind::Warning, "abc"},
      {4, LogKind::Info, "<color=green>abc</color>"},
      {8, LogKind::Info, "<color=cyan>abc</color>"},
      {16, LogKind::Info, "abc"},
  };
  for (const auto& c : cases) {
    Console::Capture cap;
    ZvDebug::Log(c.level, "abc");
    auto lines = cap.Lines();
    // Stops here if nothing was captured, before lines[0] is read.
    ASSERT_EQ(lines.size(), 1u) << "level " << c.level;
    EXPECT_EQ(lines[0].kind, c.kind) << "level " << c.level;
    EXPECT_EQ(lines[0].text, c.text) << "level " << c.level;
  }
}

TEST(ZvDebug, UnknownLevelWritesNothing) {
  Console::Capture cap;
  // 3 is 1 and 2 combined; it is not taken as both levels.
  ZvDebug::Log(3, "x");
  ZvDebug::Log(0, "x");
  ZvDebug::Log(32, "x");
  EXPECT_TRUE(cap.Lines().empty());
}

TEST(ZvDebug, ColouredLevelsNeedDebugAdmittedToo) {
  ThresholdGuard guard;
  // Even with the threshold at Info, Info lines are dropped, while warnings and errors pass.
  ZvDebug::logLevel = ZvDebug::ZvLogLevel::Info;
  Console::Capture cap;
  ZvDebug::Info("info");
  ZvDebug::NetWork("net");
  ZvDebug::Warn("warn");
  ZvDebug::Error("err");
  auto lines = cap.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "warn");
  EXPECT_EQ(lines[1].text, "err");
}

TEST(ZvDebug, FormatOverloadFillsPlaceholders) {
  Console::Capture cap;
  ZvDebug::ErrorF("NetManger DispatchPack Exception {0}:{1}", 5, "boom");
  auto lines = cap.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].kind, LogKind::Error);
  EXPECT_EQ(lines[0].text, "NetManger DispatchPack Exception 5:boom");
}

TEST(ZvDebug, ConsoleSwitchSilencesEverything) {
  Console::Capture cap;
  Console::SetEnabled(false);
  ZvDebug::Error("hidden");
  // A line written while the switch is off is lost, not held back. Left off, the switch would also
  // silence later tests.
  Console::SetEnabled(true);
  ZvDebug::Error("shown");
  auto lines = cap.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "shown");
}
