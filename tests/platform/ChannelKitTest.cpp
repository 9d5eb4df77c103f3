/*
 * Checks the channel kit side of the SDK manager: how events reach listeners, and how start-up,
 * login, account change and logout add and remove those listeners. The bridge fixture supplies
 * platform data and scripted answers; a test starts the client, makes a request and steps frames
 * until the kit's event arrives. Listener counts matter as much as the results, because a listener
 * left behind or added twice would handle one event twice. The last test runs the desktop kit,
 * which keeps its data in a file.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/core/Console.h"

namespace {

using engine::channelkit::ChannelSdkEvent;
using engine::channelkit::ChannelSdkEventType;
using engine::channelkit::Data;
using platformtest::PlatformFixture;

TEST(ChannelKitEvents, ListenersRunFromASnapshotInTheOrderAdded) {
  engine::channelkit::FakeChannelKit kit;
  std::vector<std::string> order;
  // The first listener removes every logout listener, itself included, and adds a new one while
  // Emit is still running. The running Emit works on a copy, so "second" is still called and
  // "late" has to wait for the next Emit, which gives first, second, late.
  kit.addListener(ChannelSdkEventType::EVENT_LOGOUT, [&](const ChannelSdkEvent&) {
    order.push_back("first");
    kit.removeListeners(ChannelSdkEventType::EVENT_LOGOUT);
    kit.addListener(ChannelSdkEventType::EVENT_LOGOUT,
                    [&](const ChannelSdkEvent&) { order.push_back("late"); });
  });
  kit.addListener(ChannelSdkEventType::EVENT_LOGOUT,
                  [&](const ChannelSdkEvent&) { order.push_back("second"); });
  kit.addListener(ChannelSdkEventType::EVENT_LOGIN_SUCCESS,
                  [&](const ChannelSdkEvent&) { order.push_back("login"); });
  kit.Emit(ChannelSdkEventType::EVENT_LOGOUT);
  ASSERT_EQ(order, (std::vector<std::string>{"first", "second"}));
  kit.Emit(ChannelSdkEventType::EVENT_LOGOUT);
  EXPECT_EQ(order.back(), "late");
  // Removal goes by event type, so the login listener is untouched.
  EXPECT_EQ(kit.listenerCount(ChannelSdkEventType::EVENT_LOGIN_SUCCESS), 1u);
}

class ChannelKitBridge : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    // TypeFlag is "1" here, while the desktop activity answers "0"; in this fixture the platform
    // work goes to the kit.
    activity->SetString("GetClientParam", R"({"TypeFlag":"1","Vercode":"7"})");
    // All values are text, as the kit delivers them. Keys starting with C_ can end up in the
    // configuration without that prefix, so C_GameServer is read back as GameServer. "True" and
    // "12x" are there on purpose, as values that must not be accepted.
    kit->SetPlatformData({{"debug", "True"},
                          {"Source", "1003"},
                          {"Channel", "kit_channel"},
                          {"app_name", "Kit App"},
                          {"isGameOrder", "true"},
                          {"LoginType", "3"},
                          {"isUseSDKAccount", "true"},
                          {"firstSdkPayFrom", "24"},
                          {"cp_id", "cp"},
                          {"channel_id", "12x"},
                          {"C_PayChannelName", "kitpay"},
                          {"C_GameServer", "10.0.0.9"},
                          {"C_GameServerPorts", "18090"},
                          {"C_UIType", "2"}});
    // These answers hold for the whole fixture; a test that needs silence or another answer
    // changes the script before it starts the client.
    kit->AnswerAfter("init", ChannelSdkEventType::EVENT_INIT_FINISH, {});
    kit->AnswerAfter("login", ChannelSdkEventType::EVENT_LOGIN_SUCCESS, {{"user_id", "kit-7"}});
    kit->AnswerAfter("logout", ChannelSdkEventType::EVENT_LOGOUT, {});
  }
  ZvLib::ISdk* sdk() { return sdkManager()->Sdk(); }
  // Makes a fresh request and steps two frames for the answer. The account alone is not enough:
  // the manager must also report success, so an empty id does not pass just because the stored
  // account is empty too.
  bool LoggedInAs(const char* id) {
    sdkManager()->Login("");
    host().Step(2);
    return sdkManager()->isLoginSucc() && sdkManager()->sdkAccount() == id;
  }
};

TEST_F(ChannelKitBridge, PlatformDataFillsClientInformationAndConfiguration) {
  ASSERT_TRUE(StartUp());
  EXPECT_FALSE(info().enableDebug());  // only "true" counts
  EXPECT_EQ(info().source(), 1003u);
  EXPECT_EQ(info().channel(), "kit_channel");
  EXPECT_EQ(info().appName(), "Kit App");
  EXPECT_TRUE(info().isGameOrder());
  EXPECT_EQ(info().loginType(), 3);
  EXPECT_TRUE(info().isUseSdkAccount());
  EXPECT_EQ(info().firstSdkTuziFrom(), 24);
  EXPECT_EQ(info().channelId(), 0);  // "12x" is not a decimal integer
  EXPECT_EQ(info().tuziChannelName(), "kitpay");
  EXPECT_EQ(config().getString("GameServer", ""), "10.0.0.9");
  EXPECT_EQ(config().getString("GameServerPorts", ""), "18090");
  EXPECT_EQ(config().getInt("UIType", 0), 2);
  // The caller's default is false, so the true comes from the stored setting.
  EXPECT_TRUE(config().getBool("PaymentLimit", false));  // no value: true
  // The caller's default "-" does not come back, so a missing UpdateServer is stored as empty
  // text, while a missing AccountServer leaves no key at all.
  EXPECT_EQ(config().getString("UpdateServer", "-"), "");
  EXPECT_FALSE(config().data().HasKey("AccountServer"));
  // The platform's start is written to the kit's event log, without data.
  EXPECT_EQ(kit->methods(), (std::vector<std::string>{"platformData", "init", "eventLoggerSend"}));
  EXPECT_EQ(main->initFinished, 1);
}

TEST_F(ChannelKitBridge, InitialisationTimesOutIntoTheFailurePathOnce) {
  kit->StopAnswering("init");
  // The client manager is added directly, so the test itself decides how many frames run while
  // initialisation is still open.
  ZvLib::Manager::Instance()->MgrList()->AddComponentManager<ZvLib::ClientManager>();
  host().Step(3);
  EXPECT_EQ(kit->listenerCount(ChannelSdkEventType::EVENT_INIT_FINISH), 1u);
  // The clock first stops one second short of the limit, where nothing may happen, then moves two
  // more and stands one second past it. Each move is followed by a Step, in which the timeout can
  // be noticed.
  host().AdvanceClock(ZvLib::SdkManager::kInitTimeoutSeconds - 1);
  host().Step();
  EXPECT_EQ(main->initFinished, 0);
  host().AdvanceClock(2);
  host().Step();
  EXPECT_EQ(main->initFinished, 1);
  EXPECT_TRUE(sdkManager()->initFailed());
  // A late answer finds nobody listening.
  kit->Emit(ChannelSdkEventType::EVENT_INIT_FINISH);
  host().Step();
  EXPECT_EQ(main->initFinished, 1);
}

TEST_F(ChannelKitBridge, AThrowingInitIsReportedAsAFailure) {
  kit->ThrowOn("init");
  ASSERT_TRUE(StartUp());
  EXPECT_TRUE(sdkManager()->initFailed());
  // The exception has already ended the wait. If the timeout were still armed, passing the limit
  // would raise the count to 2.
  host().AdvanceClock(ZvLib::SdkManager::kInitTimeoutSeconds + 1);
  host().Step();
  EXPECT_EQ(main->initFinished, 1);
}

TEST_F(ChannelKitBridge, LoginAsksWithTheChannelAndHandsTheAccountOver) {
  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(LoggedInAs("kit-7"));
  ASSERT_FALSE(kit->calls().empty());
  EXPECT_EQ(kit->calls().back().data, (Data{{"loginChannel", "channel"}}));
  EXPECT_EQ(login.logins, (std::vector<std::string>{"sdk kit-7 - []"}));
  // The login listener goes once the answer is in, while one logout listener stays for as long as
  // the account is logged in.
  EXPECT_EQ(kit->listenerCount(ChannelSdkEventType::EVENT_LOGIN_SUCCESS), 0u);
  EXPECT_EQ(kit->listenerCount(ChannelSdkEventType::EVENT_LOGOUT), 1u);
}

TEST_F(ChannelKitBridge, ChangeUserWhileLoggedInReachesBothLogoutHandlersOnce) {
  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(LoggedInAs("kit-7"));
  sdk()->ChangeUser();
  // One listener dates from the login and the other belongs to this request. A single logout event
  // reaches both, yet only one of them may log the game out.
  EXPECT_EQ(kit->listenerCount(ChannelSdkEventType::EVENT_LOGOUT), 2u);
  host().Step(2);
  EXPECT_EQ(login.logouts, 1);  // through the listener, not the request
  // Both are gone after the event; the next login starts from none, so listeners do not pile up
  // over repeated changes.
  EXPECT_EQ(kit->listenerCount(ChannelSdkEventType::EVENT_LOGOUT), 0u);
  ASSERT_TRUE(LoggedInAs("kit-7"));
  ASSERT_FALSE(login.logins.empty());
  EXPECT_EQ(login.logins.back(), "sdk kit-7 chg []");  // the change-account flag stays set
}

TEST_F(ChannelKitBridge, AKitLogoutAskingForALoginNowAndALoginButtonLogInOnce) {
  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(LoggedInAs("kit-7"));
  // The flag in the event makes the logout handler ask for a new login inside Emit, so the login
  // listener is already there before any frame is stepped.
  kit->Emit(ChannelSdkEventType::EVENT_LOGOUT, {{"isNeedLoginNow", "true"}});
  EXPECT_EQ(login.logouts, 1);
  EXPECT_EQ(kit->listenerCount(ChannelSdkEventType::EVENT_LOGIN_SUCCESS), 1u);
  // The player presses the login button while that handle still waits.
  sdkManager()->Login("");
  // The button press joins the waiting login. A second listener would turn the one answer into two
  // logins.
  EXPECT_EQ(kit->listenerCount(ChannelSdkEventType::EVENT_LOGIN_SUCCESS), 1u);
  host().Step(2);
  // One login from LoggedInAs and one after the logout make two.
  EXPECT_EQ(login.logins.size(), 2u);
  EXPECT_EQ(kit->listenerCount(ChannelSdkEventType::EVENT_LOGOUT), 1u);
}

TEST_F(ChannelKitBridge, AnEmptyUserIdIsAFailedLogin) {
  // Replaces the fixture's "kit-7" answer; the event is still a login success, and only the id is
  // empty.
  kit->AnswerAfter("login", ChannelSdkEventType::EVENT_LOGIN_SUCCESS, {{"user_id", ""}});
  ASSERT_TRUE(StartUp());
  EXPECT_FALSE(LoggedInAs(""));
  host().Step(3);
  // The three further frames bring no second request, so a failed login is not repeated by itself.
  EXPECT_EQ(kit->CountCalls("login"), 1);
  EXPECT_TRUE(login.logins.empty());
  // The logout listener comes only with a successful login, so none is left here.
  EXPECT_EQ(kit->listenerCount(ChannelSdkEventType::EVENT_LOGOUT), 0u);
}

}  // namespace

namespace {

TEST(DesktopChannelKit, AnswersOnTheNextFrameWithItsKeptPlatformData) {
  engine::testing::TestHost host;
  auto dir = std::filesystem::temp_directory_path() / ("fish_desktop_kit_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string file = (dir / "channelkit.json").string();
  std::string userId;
  {
    engine::channelkit::DesktopChannelKit kit(file);
    // The id is made up on first use and kept in the file, so the second kit below must answer its
    // login with the same one.
    userId = kit.platformData().getString("user_id");
    EXPECT_FALSE(userId.empty());
    EXPECT_TRUE(kit.platformData().getBool("C_PaymentLimit", false));
    EXPECT_TRUE(std::filesystem::exists(file));
  }
  engine::channelkit::DesktopChannelKit kit(file);
  std::vector<std::string> got;
  kit.addListener(ChannelSdkEventType::EVENT_INIT_FINISH,
                  [&](const ChannelSdkEvent&) { got.push_back("init"); });
  kit.addListener(ChannelSdkEventType::EVENT_LOGIN_SUCCESS,
                  [&](const ChannelSdkEvent& e) { got.push_back("login " + e.Get("user_id")); });
  kit.init();
  kit.login({{"loginChannel", "channel"}});
  // Nothing is delivered inside init or login. Both answers wait for the next frame and then
  // arrive in the order of the calls.
  EXPECT_TRUE(got.empty());
  host.Step();
  EXPECT_EQ(got, (std::vector<std::string>{"init", "login " + userId}));
  EXPECT_FALSE(kit.hasChannelExitGame());
  std::filesystem::remove_all(dir);
}

}  // namespace
