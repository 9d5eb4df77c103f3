/*
 * Checks the static key-value settings API against a real preferences file on disk. The fixture
 * opens a database in a fresh folder and installs it as the store before a test body runs, then
 * withdraws it, because the API reaches that store through static state. Reads take a key and a
 * default, and several tests capture the console to tell a stored value from a default that came
 * back with a warning. The last test drives the lower-case global twin.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "engine/core/Console.h"
#include "engine/io/Prefs.h"
#include "framework/Utility/SettingTool.h"

using ZvLib::Utility;
using Settings = ZvLib::Utility::SettingTool;

namespace {

class SettingToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = std::make_unique<engine::Prefs>(dir_.File("prefs.sqlite3"));
    Settings::SetStore(prefs_.get());
  }
  // Runs before the members are destroyed, so the static store pointer does not outlive the Prefs
  // object it refers to.
  void TearDown() override { Settings::SetStore(nullptr); }

  // Declared before prefs_ so that it is destroyed after it: the database object goes first, then
  // the folder that holds its file.
  TempDir dir_;
  std::unique_ptr<engine::Prefs> prefs_;
};

}  // namespace

TEST_F(SettingToolTest, MissingKeyGivesDefaultWithWarningEmptyKeySilently) {
  engine::Console::Capture capture;
  EXPECT_EQ(Settings::ReadInt("mute", 0), 0);
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "key mute no existe!"));
  // Drops the warning about mute, so the check for no lines below covers the three empty-key reads
  // alone.
  capture.Clear();
  EXPECT_EQ(Settings::ReadInt("", 7), 7);
  EXPECT_EQ(Settings::ReadFloat("", 0.5f), 0.5f);
  EXPECT_EQ(Settings::ReadString("", "d"), "d");
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(Settings::ReadFloat("backVolume", 0.8f), 0.8f);
  EXPECT_EQ(Settings::ReadString("HeadImageUrl7", ""), "");
  EXPECT_TRUE(capture.Contains("key backVolume no existe!"));
  EXPECT_TRUE(capture.Contains("key HeadImageUrl7 no existe!"));
}

TEST_F(SettingToolTest, ValuesAreStoredByTheirKind) {
  EXPECT_TRUE(Settings::Save("verCode", 100006500u));
  EXPECT_EQ(Settings::ReadInt("verCode", 0), 100006500);
  EXPECT_TRUE(Settings::Save("mute", 1));
  EXPECT_EQ(Settings::ReadInt("mute", 0), 1);
  EXPECT_TRUE(Settings::Save("backVolume", 0.25f));
  EXPECT_EQ(Settings::ReadFloat("backVolume", 0.8f), 0.25f);
  // Everything else is kept as its text.
  EXPECT_TRUE(Settings::Save("flag", true));
  EXPECT_TRUE(Settings::HasKey("flag"));
  EXPECT_EQ(Settings::ReadString("flag", ""), "True");
  EXPECT_TRUE(Settings::Save("long", std::int64_t{-5000000000}));
  EXPECT_EQ(Settings::ReadString("long", ""), "-5000000000");
  EXPECT_TRUE(Settings::Save("double", 0.5));
  EXPECT_EQ(Settings::ReadString("double", ""), "0.5");
  EXPECT_TRUE(Settings::Save("none", nullptr));
  // The default is x, so an empty result shows that null was saved as empty text and not left out.
  EXPECT_EQ(Settings::ReadString("none", "x"), "");
  EXPECT_FALSE(Settings::Save("", 1));
}

TEST_F(SettingToolTest, UnsignedAboveInt32MaxIsKeptNotRefused) {
  EXPECT_TRUE(Settings::Save("SwitchDefine_1200", 3000000000u));
  EXPECT_TRUE(Settings::HasKey("SwitchDefine_1200"));
  // Reads past the tool to see the full number. As a signed 32-bit value it is 3000000000 -
  // 4294967296 = -1294967296, which the cast below turns back.
  EXPECT_EQ(prefs_->GetInt("SwitchDefine_1200"), 3000000000LL);
  // The 32-bit read gives the same bits.
  EXPECT_EQ(static_cast<std::uint32_t>(Settings::ReadInt("SwitchDefine_1200", 0)), 3000000000u);
}

TEST_F(SettingToolTest, WrongKindReadsAsDefaultWithTheWarning) {
  // The text looks like a number, yet the numeric reads do not convert it and treat the key as
  // missing.
  Settings::Save("mute", "1");
  engine::Console::Capture capture;
  EXPECT_EQ(Settings::ReadInt("mute", 0), 0);
  EXPECT_EQ(Settings::ReadFloat("mute", 0.8f), 0.8f);
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "key mute no existe!"));
}

TEST_F(SettingToolTest, DeleteHasKeyAndClear) {
  EXPECT_FALSE(Settings::DeleteKey("absent"));
  EXPECT_FALSE(Settings::DeleteKey(""));
  EXPECT_FALSE(Settings::HasKey(""));
  Settings::Save("a", 1);
  Settings::Save("b", "x");
  EXPECT_TRUE(Settings::DeleteKey("a"));
  EXPECT_FALSE(Settings::HasKey("a"));
  Settings::Clear();
  EXPECT_FALSE(Settings::HasKey("b"));
}

TEST_F(SettingToolTest, EverySaveIsOnDiskAtOnce) {
  Settings::Save("curLanguage", 2);
  // A second connection sees it without any explicit flush.
  engine::Prefs other(dir_.File("prefs.sqlite3"));
  EXPECT_EQ(other.GetInt("curLanguage"), 2);
}

TEST_F(SettingToolTest, LowerCaseTwinWarnsOnTheConsole) {
  engine::Console::Capture capture;
  EXPECT_EQ(::SettingTool::readInt("joyStickFlag", 3), 3);
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "key joyStickFlag no existe!"));
  EXPECT_TRUE(::SettingTool::save("joyStickFlag", 1));
  EXPECT_EQ(::SettingTool::readInt("joyStickFlag", 3), 1);
  EXPECT_TRUE(::SettingTool::hasKey("joyStickFlag"));
  EXPECT_TRUE(::SettingTool::deleteKey("joyStickFlag"));
}
