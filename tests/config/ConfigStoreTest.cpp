/*
 * Checks the client's key and value configuration: how single values are stored and converted, how
 * a JSON file fills the store, and the client facts kept beside it. The file tests write
 * tDictClientConfig.json into a temporary package, call ReadJsonConfig and read the result back
 * through the typed getters. The store and the client info they use are singletons, so the fixture
 * empties the store around each test and switches channel-kit mode off before it.
 */
#include <gtest/gtest.h>

#include "../config/TempPackage.h"
#include "config/ClientInfo.h"
#include "config/ConfigData.h"
#include "config/ConfigManager.h"
#include "config/PlatformServices.h"
#include "engine/core/Console.h"

namespace {

using ZvLib::ConfigData;

TEST(ConfigData, KeysIgnoreLetterCase) {
  ConfigData d;
  d.SetValue("GameServer", "10.0.0.1");
  EXPECT_EQ(d.GetString("gameserver", ""), "10.0.0.1");
  EXPECT_EQ(d.GetString("GAMESERVER", ""), "10.0.0.1");
  // Another spelling overwrites the same entry instead of adding one, hence the count of 1.
  d.SetValue("GAMESERVER", "10.0.0.2");
  EXPECT_EQ(d.Count(), 1u);
  d.ClearValue("gameServer");
  EXPECT_EQ(d.GetString("GameServer", "none"), "none");
}

TEST(ConfigData, TypedGettersConvertOrTakeTheDefault) {
  engine::Console::Capture capture;
  ConfigData d;
  d.SetValue("port", "18081");
  // Blanks around a number or a flag are ignored, and so is the letter case of a flag: " -12 "
  // reads as -12 and "  TRUE " as true.
  d.SetValue("blank", " -12 ");
  d.SetValue("flag", "  TRUE ");
  d.SetValue("one", "1");
  d.SetValue("real", "2.5");
  // 4000000000 fits 32 unsigned bits but exceeds 2147483647, the signed maximum, so GetUInt
  // returns it and GetInt further down takes its default 9.
  d.SetValue("typed", ConfigData::Value(std::uint32_t{4000000000u}));
  d.SetValue("bool", ConfigData::Value(true));
  d.SetValue("none", ConfigData::Value());

  EXPECT_EQ(d.GetInt("port", 0), 18081);
  EXPECT_EQ(d.GetInt("blank", 0), -12);
  EXPECT_TRUE(d.GetBool("flag", false));
  EXPECT_FLOAT_EQ(d.GetFloat("real", 0.0f), 2.5f);
  EXPECT_EQ(d.GetUInt("typed", 0), 4000000000u);
  EXPECT_EQ(d.GetString("bool", ""), "True");
  EXPECT_EQ(d.GetString("typed", ""), "4000000000");
  // A key stored without a value: 0 / false for the typed getters, the default for texts.
  EXPECT_EQ(d.GetInt("none", 7), 0);
  EXPECT_FALSE(d.GetBool("none", true));
  EXPECT_EQ(d.GetString("none", "dflt"), "dflt");
  // Missing keys: the default, silently.
  EXPECT_EQ(d.GetInt("UIType", 1), 1);
  EXPECT_FALSE(capture.Contains(engine::LogKind::Warning, "UIType"));

  // Values that do not convert take the default and name the key in a warning.
  EXPECT_TRUE(d.GetBool("one", true));
  // The default passed is also true, so only this warning shows that "1" was not accepted as a
  // flag.
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "config one"));
  // "2.5" is not cut to 2; a text that is no whole number counts as not convertible.
  EXPECT_EQ(d.GetInt("real", 5), 5);
  EXPECT_EQ(d.GetInt("typed", 9), 9);  // out of the signed range
  // The stored -12 does not wrap round to a large unsigned number.
  EXPECT_EQ(d.GetUInt("blank", 3), 3u);
  EXPECT_FLOAT_EQ(d.GetFloat("flag", 1.5f), 1.5f);
}

class ReadJsonConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvLib::ConfigManager::Instance()->Release();
    ZvLib::ClientInfo::Instance()->isChannelKit(false);
  }
  void TearDown() override {
    ZvLib::ConfigManager::Instance()->Release();
    // Tests hand in the address of a local object, so the pointer must not outlive the test.
    ZvLib::PlatformServices::SetSdkManager(nullptr);
  }
  fishtest::TempPackage pkg_;
};

struct SdkStandIn : ZvLib::ISdkManager {
  int calls = 0;
  void ReadConfigSucc() override { ++calls; }
};

TEST_F(ReadJsonConfigTest, StoresOneElementMembersAndTellsTheSdkManager) {
  // Lists with exactly one element are stored; "Two" and "Empty" are passed over without stopping
  // the reading. The object with a single member is stored by that member's value, "v".
  pkg_.Write("Json/ClientConfig/tDictClientConfig.json",
             R"({"GameServer":["1.2.3.4"],"GameServerPorts":[18081],"Two":["a","b"],"Empty":[],)"
             R"("Obj":{"k":"v"},"PayChannelName":["devpay"]})");
  SdkStandIn sdk;
  ZvLib::PlatformServices::SetSdkManager(&sdk);
  ZvLib::IConfigManager* cfg = ZvLib::ConfigManager::Instance();
  // Set before the reading to show that a successful read replaces the old content instead of
  // adding to it.
  cfg->setValue("Stale", ConfigData::Value(std::string("old")));

  EXPECT_TRUE(cfg->ReadJsonConfig());
  EXPECT_EQ(sdk.calls, 1);
  EXPECT_EQ(cfg->getString("gameserver", ""), "1.2.3.4");
  EXPECT_EQ(cfg->getInt("GameServerPorts", 0), 18081);
  EXPECT_EQ(cfg->getString("GameServerPorts", ""), "18081");
  EXPECT_EQ(cfg->getString("Two", "-"), "-");
  EXPECT_EQ(cfg->getString("Empty", "-"), "-");
  EXPECT_EQ(cfg->getString("Obj", "-"), "v");
  EXPECT_EQ(cfg->getString("Stale", "-"), "-");
  // The pay channel name is not only stored; the reading also passes it on to the client info.
  EXPECT_EQ(ZvLib::ClientInfo::Instance()->tuziChannelName(), "devpay");
}

// Members are read in document order: of two spellings of one key the later wins, and a member
// that is no list stops the reading with the members before it kept.
TEST_F(ReadJsonConfigTest, DocumentOrderDecidesDuplicatesAndAScalarStopsTheReading) {
  struct Case {
    const char* text;
    bool ok;
    const char* gameServer;
    const char* after;
  };
  const Case cases[] = {
      {R"({"gameserver":["b"],"GameServer":["a"],"After":["x"]})", true, "a", "x"},
      {R"({"GameServer":["a"],"gameserver":["b"],"After":["x"]})", true, "b", "x"},
      {R"({"GameServer":["a"],"Scalar":"x","After":["x"]})", false, "a", "-"},
  };
  ZvLib::IConfigManager* cfg = ZvLib::ConfigManager::Instance();
  for (const auto& c : cases) {
    // The store is not released between the cases, so the "-" expected for "after" in the last one
    // also shows that the "x" of the case before is gone.
    pkg_.Write("Json/ClientConfig/tDictClientConfig.json", c.text);
    EXPECT_EQ(cfg->ReadJsonConfig(), c.ok) << c.text;
    EXPECT_EQ(cfg->getString("GAMESERVER", "-"), c.gameServer) << c.text;
    EXPECT_EQ(cfg->getString("after", "-"), c.after) << c.text;
  }
}

TEST_F(ReadJsonConfigTest, ChannelKitLeavesTheStoreAndMissingFileEmptiesIt) {
  ZvLib::IConfigManager* cfg = ZvLib::ConfigManager::Instance();
  cfg->setValue("Kept", ConfigData::Value(std::string("yes")));
  // No file has been written in this test. In channel-kit mode the reading still reports success
  // and leaves the store alone; with the mode off, the same missing file gives false and an empty
  // store.
  ZvLib::ClientInfo::Instance()->isChannelKit(true);
  EXPECT_TRUE(cfg->ReadJsonConfig());
  EXPECT_EQ(cfg->getString("Kept", ""), "yes");

  ZvLib::ClientInfo::Instance()->isChannelKit(false);
  EXPECT_FALSE(cfg->ReadJsonConfig());
  EXPECT_EQ(cfg->getString("Kept", ""), "");
}

TEST_F(ReadJsonConfigTest, TextThatIsNotAnObjectReadsNothing) {
  SdkStandIn sdk;
  ZvLib::PlatformServices::SetSdkManager(&sdk);
  // The last text lacks its closing brace. Its GameServer member is complete, yet it is not
  // stored: broken JSON yields nothing, unlike a scalar member, which keeps what came before it.
  for (const char* text : {"", "[1,2]", "{\"GameServer\": [\"x\"]"}) {
    pkg_.Write("Json/ClientConfig/tDictClientConfig.json", text);
    EXPECT_FALSE(ZvLib::ConfigManager::Instance()->ReadJsonConfig()) << text;
    EXPECT_EQ(ZvLib::ConfigManager::Instance()->getString("GameServer", "-"), "-");
  }
  // The SDK manager is not told of a reading that failed.
  EXPECT_EQ(sdk.calls, 0);
}

TEST_F(ReadJsonConfigTest, ReleaseEmptiesTheConfiguration) {
  ZvLib::IConfigManager* cfg = ZvLib::ConfigManager::Instance();
  cfg->setValue("UIType", ConfigData::Value(std::int32_t{2}));
  EXPECT_EQ(cfg->getInt("UIType", 1), 2);
  cfg->Release();
  EXPECT_EQ(cfg->getInt("UIType", 1), 1);
}

TEST(ClientInfo, DefaultsAndFixedKeys) {
  ZvLib::ClientInfo info;
  EXPECT_EQ(info.verCode(), 100006500u);
  EXPECT_EQ(info.source(), 0u);
  EXPECT_EQ(info.channel(), "");
  EXPECT_FALSE(info.isMobile());
  EXPECT_EQ(info.uIp(), 0u);
  info.tuziChannelName("pay");
  info.firstSdkTuziFrom(3);
  info.loginType(2);
  // The values are set on the concrete class and read back through the interface.
  ZvLib::IClientInfo& reader = info;
  EXPECT_EQ(reader.tuziChannelName(), "pay");
  EXPECT_EQ(reader.firstSdkTuziFrom(), 3);
  EXPECT_EQ(reader.loginType(), 2);
}

TEST(ClientInfo, EnableDebugSwitchesTheConsoleEveryTime) {
  std::vector<bool> calls;
  ZvLib::PlatformServices::SetDebugSwitch([&](bool on) { calls.push_back(on); });
  ZvLib::ClientInfo info;
  info.enableDebug(false);
  info.enableDebug(false);
  info.enableDebug(true);
  // The switch refers to the local vector, so it is removed before the vector goes away.
  ZvLib::PlatformServices::SetDebugSwitch(nullptr);
  // Two entries for the two equal calls: the switch is called even when the setting does not
  // change.
  EXPECT_EQ(calls, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(info.enableDebug());
}

}  // namespace
