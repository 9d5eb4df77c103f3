#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlatformFixture.h"
#include "engine/core/Console.h"
#include "framework/Utility/SettingTool.h"
#include "framework/Utility/Utility.h"

namespace {

using platformtest::PlatformFixture;

class ClientInfoFill : public PlatformFixture {};

TEST_F(ClientInfoFill, DeviceIdComesFromAUsableImeiElseFromTheHost) {
  // The fixture sets this identifier in capitals; the expected text is in small letters, so the
  // fallback also has to lower the case.
  const std::string host = "hostdeviceid00112233445566778899";
  struct Case {
    const char* imei;
    std::string expected;
  };
  const Case cases[] = {
      {"", host},
      {"86012345678901", host},   // 14 digits
      {"8601234567890123", host},  // 16 digits
      {"000001234567890", host},  // starts with five zeros
      {"860123456789012", ZvLib::Utility::GetMD5("860123456789012")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.imei);
    // Each case needs its own start-up, so the fixture is torn down and built again. Tearing down
    // first keeps the calls paired with the SetUp before the test body and the TearDown after it.
    TearDown();
    SetUp();
    activity->SetString("GetDeviceParam", std::string(R"({"DeviceImei":")") + c.imei + "\"}");
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(info().deviceId(), c.expected);
    // The IMEI is kept as received even when it was turned down as a source for the device id: the
    // 14-digit case still shows its 14 digits here.
    EXPECT_EQ(info().imei(), c.imei);
  }
}

TEST_F(ClientInfoFill, ActivityParametersFillTheClientInformation) {
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(info().verCode(), 100006601u);
  EXPECT_EQ(info().verName(), "1.2.3");
  EXPECT_EQ(info().channel(), "test_channel");
  EXPECT_EQ(info().source(), 1002u);
  EXPECT_FALSE(info().isChannelKit());
  EXPECT_FALSE(info().isMobile());  // "DeviceHaveWlan0" 0
  EXPECT_EQ(info().firstSdkTuziFrom(), 79);
  EXPECT_EQ(info().loginType(), 2);
  EXPECT_TRUE(info().isUseSdkAccount());
  EXPECT_EQ(info().appName(), "Fish Test");
  EXPECT_EQ(ZvLib::Utility::SettingTool::ReadInt("verCode", 0), 100006601);

  // The device description: every member a text, in a fixed order.
  nlohmann::ordered_json d = nlohmann::ordered_json::parse(info().deviceInfo());
  std::vector<std::string> keys;
  for (auto it = d.begin(); it != d.end(); ++it) {
    keys.push_back(it.key());
    EXPECT_TRUE(it->is_string()) << it.key();
  }
  // An ordered_json object keeps the order of the text, while a plain json object would sort its
  // keys and hide a change of order.
  EXPECT_EQ(keys, (std::vector<std::string>{"imei", "imsi", "verCode", "ver_name", "simulator",
                                            "device_brand", "device_model", "device_memory", "net_type",
                                            "net_type_name", "net_buss", "mac_addr", "serial_number",
                                            "cpu_name", "os_ver", "sim_serial", "phone"}));
  EXPECT_EQ(d["simulator"], "0");
  EXPECT_EQ(d["verCode"], "100006601");
  EXPECT_EQ(d["phone"], "13800000000");
}

TEST_F(ClientInfoFill, TheChannelKitFlagLeavesTheFourPlatformValuesToTheKit) {
  activity->SetString(
      "GetClientParam",
      R"({"Vercode":5,"TypeFlag":"1","PayFrom":"79","LoginType":"2","UseAccount":"1","AppName":"X"})");
  kit->AnswerAfter("init", engine::channelkit::ChannelSdkEventType::EVENT_INIT_FINISH, {});
  // Added before StartUp so that the name can be looked at while no frame has run and the kit has
  // not answered.
  ZvLib::Manager::Instance()->MgrList()->AddComponentManager<ZvLib::ClientManager>();
  // Until the kit's data set it, the name is the product's.
  EXPECT_EQ(info().appName(), engine::DeviceInfo::ProductName());
  ASSERT_TRUE(StartUp());
  EXPECT_TRUE(info().isChannelKit());
  EXPECT_EQ(info().verCode(), 5u);  // a JSON number reads too
  // PayFrom is "79", LoginType "2" and UseAccount "1" in the JSON above, yet with TypeFlag "1" the
  // values stay at 0, 0 and false.
  EXPECT_EQ(info().firstSdkTuziFrom(), 0);
  EXPECT_EQ(info().loginType(), 0);
  EXPECT_FALSE(info().isUseSdkAccount());
  // The kit's bridge is attached: the activity's platform methods are never called.
  EXPECT_EQ(activity->CountCalls("InitSdk"), 0);
  EXPECT_EQ(kit->CountCalls("platformData"), 1);
}

TEST_F(ClientInfoFill, OnlyTheValueOneCountsForTheFlags) {
  activity->SetString("GetClientParam", R"({"UseAccount":"2","TypeFlag":"2"})");
  activity->SetString("GetDeviceParam", R"({"DeviceHaveWlan0":"1"})");
  ASSERT_TRUE(StartUp());
  EXPECT_FALSE(info().isUseSdkAccount());
  EXPECT_FALSE(info().isChannelKit());
  EXPECT_TRUE(info().isMobile());
  // No "Vercode": 0, saved all the same.
  EXPECT_EQ(info().verCode(), 0u);
  // HasKey is needed here: reading the setting with a default of 0 could not tell a saved 0 from
  // no entry.
  EXPECT_TRUE(ZvLib::Utility::SettingTool::HasKey("verCode"));
}

TEST_F(ClientInfoFill, TheDeviceParametersNeverReachTheLog) {
  // The capture has to exist before StartUp, as the parameters are logged during it.
  engine::Console::Capture capture;
  ASSERT_TRUE(StartUp());
  EXPECT_TRUE(capture.Contains("ClientDeviceParam:"));
  EXPECT_TRUE(capture.Contains("DeviceImei"));
  // These are the IMEI, IMSI, MAC address and phone number from the fixture's device parameters.
  // The log may name the fields, as the check for "DeviceImei" shows, but must not hold their
  // values.
  for (const char* secret : {"86012345678901", "460001234567890", "02:00:00:00:00:01", "13800000000"})
    EXPECT_FALSE(capture.Contains(secret)) << secret;
}

TEST_F(ClientInfoFill, AFailingParameterCallLeavesDefaultsAndStartUpGoesOn) {
  activity->ThrowOn("GetClientParam");
  activity->ThrowOn("GetDeviceParam");
  engine::Console::Capture capture;
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(info().verCode(), 0u);
  // With no device parameters there is no IMEI, so the id takes the same host fallback as for an
  // unusable one.
  EXPECT_EQ(info().deviceId(), "hostdeviceid00112233445566778899");
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "GetClientParam failed"));
}

}  // namespace
