/*
 * Drives the SDK manager against a scripted Android activity and compares what reaches each side.
 * A test first scripts the activity's answers, then runs StartUp, calls the manager or its bridge,
 * and steps frames so that the answers come back as messages to the manager's scene object. The
 * results are read from the activity's recorded calls, the login records and the manager's own
 * state. The later tests run the desktop activity, whose answers depend on environment variables
 * and on a JSON file it keeps between runs. Some data lives in process-wide singletons, so the
 * tests that fill them also clear them.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "data/DataUser.h"
#include "engine/core/Console.h"
#include "framework/EventSystem.h"
#include "platform/eventlog/EventLog.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

using platformtest::PlatformFixture;

class AndroidBridge : public PlatformFixture {
 protected:
  ZvLib::ISdk* sdk() { return sdkManager()->Sdk(); }
};

TEST_F(AndroidBridge, StartUpInitialisesThePlatformAndHandsBackOnce) {
  ASSERT_TRUE(StartUp());
  // Extra frames give a second hand-back time to show up; the count has to stay at 1.
  host().Step(3);
  EXPECT_EQ(main->initFinished, 1);
  ASSERT_EQ(activity->CountCalls("InitSdk"), 1);
  const auto& call = activity->calls()[2];  // after the two parameter fetches
  EXPECT_EQ(call.method, "InitSdk");
  EXPECT_EQ(call.args, (std::vector<std::string>{"SdkManager", "", R"({"APP_ID":""})"}));
  // The platform addresses its answers by object name, so this name and the first InitSdk argument
  // have to agree. If only one of them changed, the callbacks would miss the manager.
  EXPECT_EQ(sdkManager()->gameObject()->GetName(), "SdkManager");
  EXPECT_FALSE(sdkManager()->initFailed());
}

TEST_F(AndroidBridge, AThrowingInitSdkIsReportedAsAFailureAndStartUpGoesOn) {
  // Has to be scripted before StartUp, because InitSdk is called while the client starts. The
  // capture below is opened early for the same reason.
  activity->ThrowOn("InitSdk", "no such method");
  engine::Console::Capture capture;
  ASSERT_TRUE(StartUp());
  EXPECT_TRUE(sdkManager()->initFailed());
  // A failed start still finishes exactly once, so the game is not left waiting; initFailed is
  // what tells the two outcomes apart.
  EXPECT_EQ(main->initFinished, 1);
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "InitSdk failed: no such method"));
}

TEST_F(AndroidBridge, LoginAnswerHandsTheAccountToTheLoginSide) {
  // The answer is due two frames after the call: the first Step below must leave the login list
  // empty and the second must fill it.
  activity->AnswerAfter("Login", "LoginCallBack", "user-42", 2);
  int loginEvents = 0;
  ASSERT_TRUE(StartUp());
  static const char key = 0;
  ZvLib::OnEventFunc counter =
      ZvLib::OnEventFunc::Make(&loginEvents, &key, [&](int32_t, const std::any&) { ++loginEvents; });
  ZvLib::EventSystem::RegisterInt("Event_Update", 2, counter);

  EXPECT_TRUE(sdkManager()->Login("guest"));
  ASSERT_FALSE(activity->calls().empty());
  // "guest" does not travel to the platform: the third argument stays empty. It also stays out of
  // the record made from the answer, "sdk user-42 - []", and appears only in the later one made
  // without a request, "sdk user-42 - [guest]".
  EXPECT_EQ(activity->calls().back().args, (std::vector<std::string>{"SdkManager", "LoginCallBack", ""}));
  host().Step(1);
  EXPECT_TRUE(login.logins.empty());
  host().Step(1);
  ASSERT_EQ(login.logins, (std::vector<std::string>{"sdk user-42 - []"}));
  EXPECT_EQ(loginEvents, 1);
  // In: a later login hands a fresh record without asking the platform.
  EXPECT_TRUE(sdkManager()->Login("guest"));
  EXPECT_EQ(activity->CountCalls("Login"), 1);
  EXPECT_EQ(login.logins.back(), "sdk user-42 - [guest]");
  // The handler refers to the local loginEvents, so it is unregistered while that variable still
  // exists.
  ZvLib::EventSystem::UnRegisterEventInt("Event_Update", 2, counter);
}

TEST_F(AndroidBridge, OnePlatformLoginWaitsAtATime) {
  ASSERT_TRUE(StartUp());
  // No answer is scripted for Login here, so this request stays open. The second call still
  // returns true but does not reach the activity.
  EXPECT_TRUE(sdkManager()->Login(""));
  EXPECT_TRUE(sdkManager()->Login(""));
  EXPECT_EQ(activity->CountCalls("Login"), 1);
  // An answer that never comes does not block the player for good.
  host().AdvanceClock(ZvLib::SdkManager::kLoginPendingSeconds + 1);
  // The clock now stands one second past the pending limit. No frame is stepped in between, so
  // Login itself has to notice that the old request has expired.
  EXPECT_TRUE(sdkManager()->Login(""));
  EXPECT_EQ(activity->CountCalls("Login"), 2);
}

TEST_F(AndroidBridge, AnEmptyAccountIdIsAFailedLoginNeverANewRequest) {
  activity->AnswerAfter("Login", "LoginCallBack", "");
  ASSERT_TRUE(StartUp());
  sdkManager()->Login("");
  // Five frames leave room for an automatic retry; the call count staying at 1 shows that there is
  // none.
  host().Step(5);
  EXPECT_EQ(activity->CountCalls("Login"), 1);
  EXPECT_TRUE(login.logins.empty());
  EXPECT_FALSE(sdkManager()->isLoginSucc());
  // The player may try again at once.
  sdkManager()->Login("");
  // The empty answer has already ended the wait, so this request goes out without moving the clock
  // past the pending limit.
  EXPECT_EQ(activity->CountCalls("Login"), 2);
}

TEST_F(AndroidBridge, ChangeUserAnswerDoesNotLogOutWhileALoneLogoutDoes) {
  activity->AnswerAfter("Login", "LoginCallBack", "user-1");
  // The answer to ChangeUser arrives through LogoutCallBack, the same callback the platform uses
  // for a logout of its own. Only the isChgUser flag tells the two apart.
  activity->AnswerAfter("ChangeUser", "LogoutCallBack", "");
  ASSERT_TRUE(StartUp());
  sdkManager()->Login("");
  host().Step(2);
  ASSERT_TRUE(sdkManager()->isLoginSucc());

  sdk()->ChangeUser();
  EXPECT_TRUE(sdk()->isChgUser());
  // The old account counts as logged out as soon as the change is asked for, before any answer has
  // arrived.
  EXPECT_FALSE(sdkManager()->isLoginSucc());
  ASSERT_FALSE(activity->calls().empty());
  EXPECT_EQ(activity->calls().back().args, (std::vector<std::string>{"SdkManager", "LogoutCallBack", ""}));
  host().Step(2);
  // The raised flag absorbs this callback: it is lowered again and no logout is counted.
  EXPECT_EQ(login.logouts, 0);
  EXPECT_FALSE(sdk()->isChgUser());

  activity->AnswerAfter("Login", "LoginCallBack", "user-2");
  sdkManager()->Login("");
  host().Step(2);
  ASSERT_EQ(login.logins.size(), 2u);
  EXPECT_EQ(login.logins.back(), "sdk user-2 - []");  // the change-account flag was cleared

  // A logout the platform starts by itself clears the account and logs the game out.
  activity->Post("SdkManager", "LogoutCallBack", "kicked");
  // The flag is down by now, so the same callback counts as a real logout. Its text "kicked" is
  // not taken for an account; the stored account ends up empty.
  host().Step(1);
  EXPECT_EQ(login.logouts, 1);
  EXPECT_FALSE(sdkManager()->isLoginSucc());
  EXPECT_EQ(sdkManager()->sdkAccount(), "");
}

TEST_F(AndroidBridge, RoleDataAndQuestionsGoToTheActivity) {
  ASSERT_TRUE(StartUp());
  // DataUser is shared by the whole process, so the test clears it at the end to keep these values
  // out of later tests.
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  user->uin(1234);
  user->nick("Nemo");
  user->level(7);
  user->vipLevel(2);
  sdkManager()->OnLogin();
  ASSERT_FALSE(activity->calls().empty());
  EXPECT_EQ(activity->calls().back().method, "UploadUserInfo");
  // The comparison is on the exact text, so the key order matters, and so does writing the id,
  // level and VIP value as bare numbers.
  EXPECT_EQ(activity->calls().back().args,
            (std::vector<std::string>{R"({"ROLE_ID":1234,"ROLE_NAME":"Nemo","ROLE_LEVEL":7,"VIP":2})"}));
  activity->SetBool("HaveExit", true);
  EXPECT_TRUE(sdk()->HasChannelExitGame());
  // An exception from the activity has to come out as a plain "no" and must not reach the caller.
  activity->ThrowOn("HaveLogin");
  EXPECT_FALSE(sdk()->HasChannelLogin(""));
  // Null is a valid result of this call on the Android bridge, so callers have to allow for it.
  EXPECT_EQ(sdk()->getTuzi(1), nullptr);
  user->Clear();
}

// The bridge manager the client manager added is the one every caller finds, and its start
// writes the start event: the device description in the tracking record, the events with data
// through the log bridge's own object.
TEST_F(AndroidBridge, TheAddedManagerIsFoundAndEventsReachTheLogBridgeObject) {
  // The reset comes before StartUp because the start event is written during start-up, and the log
  // manager may still carry state from an earlier test.
  ZvLib::LogManager::Instance()->ResetForTests();
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(ZvLib::SdkManager::Live(), sdkManager());
  auto* tracker = static_cast<ZvLib::TrackEventManager*>(ZvLib::TrackEventManager::Instance());
  // last() gives the newest record only, so the start event is read here, before Logout writes its
  // own.
  const nlohmann::json record = nlohmann::json::parse(tracker->last().json);
  EXPECT_EQ(record["event_id"], 9000000);
  ASSERT_TRUE(record.contains("data")) << record;
  // Both sides are parsed, so key order and spacing make no difference.
  EXPECT_EQ(record["data"], nlohmann::json::parse(ClientAndroid::Instance()->GetClientDeviceInfo()));
  EXPECT_EQ(activity->CountCalls("WriteEvent"), 0) << "the start event has no data";

  ZvData::DataUser::Instance()->uin(42);
  ZvLib::LogManager::Instance()->Logout();
  ASSERT_EQ(activity->CountCalls("WriteEvent"), 1);
  const auto& call = activity->calls().back();
  // The class name shows that the event went to the log bridge's class, although the same activity
  // records the call.
  EXPECT_EQ(call.className, ZvLib::SdkLogWriter::kBridgeClass);
  EXPECT_EQ(call.args, (std::vector<std::string>{"Logout", R"({"role_id":42})"}));
  EXPECT_EQ(nlohmann::json::parse(tracker->last().json)["event_id"], 9040001);
  ZvData::DataUser::Instance()->Clear();
  ZvLib::LogManager::Instance()->ResetForTests();
}

TEST(DesktopActivity, AnswersTheLanguageOfTheUsersLocale) {
  // LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty value counts as not set. The
  // language is the part before the underscore: "fr_FR@euro" in LC_ALL gives "fr" although LANG
  // says "zh_CN". Indonesian "id" is reported as "in", the older code that Java's Locale used, and
  // "C" and "POSIX" give no language.
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
  } cases[] = {
      {"", "", "en_US.UTF-8", "en"}, {"", "", "zh_CN.UTF-8", "zh"},  {"", "", "id_ID", "in"},
      {"fr_FR@euro", "", "zh_CN", "fr"}, {"", "de_DE", "zh_CN", "de"}, {"", "", "C.UTF-8", ""},
      {"", "", "POSIX", ""},           {"", "", "", ""},
  };
  std::string saved[3];
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The values are copied into strings because setenv may invalidate the pointers that getenv
  // returned.
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  engine::android::DesktopActivity a(
      (std::filesystem::temp_directory_path() / ("fish_locale_" + std::to_string(::getpid()))).string());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lcMessages + "|" + c.lang);
    const char* values[] = {c.lcAll, c.lcMessages, c.lang};
    for (int i = 0; i < 3; ++i) ::setenv(names[i], values[i], 1);
    // One activity serves all the cases, so the language has to be read from the environment on
    // each call and not kept from construction.
    EXPECT_EQ(a.CallStaticString("getLanguage", {}), c.language);
  }
  for (int i = 0; i < 3; ++i) ::setenv(names[i], saved[i].c_str(), 1);
}

TEST(DesktopActivity, KeepsItsParametersAndOpensOnlyWebAddresses) {
  engine::testing::TestHost host;
  auto dir = std::filesystem::temp_directory_path() / ("fish_desktop_activity_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string file = (dir / "activity.json").string();
  std::string firstId;
  {
    // The inner scope ends this activity before another opens the same file, so the account id can
    // only carry over through the disk.
    engine::android::DesktopActivity a(file);
    nlohmann::json client = nlohmann::json::parse(a.CallStaticString("GetClientParam", {}));
    EXPECT_EQ(client["LoginType"], "0");
    EXPECT_EQ(client["TypeFlag"], "0");
    firstId = nlohmann::json::parse(std::ifstream(file))["platformAccount"];
    EXPECT_FALSE(a.CallStaticBool("HaveExit", {}));
    EXPECT_FALSE(a.CallStaticBool("HaveLogin", {}));
    std::vector<std::string> opened;
    a.SetOpener([&](const std::string& url) { opened.push_back(url); });
    for (const char* url :
         {"https://example.org/a b", "file:///etc/passwd", "javascript:alert(1)", "http://x.org"})
      a.CallStatic("openBrowser", {url});
    // Of the four addresses only the http and https ones reach the opener, and the one with a
    // space is passed on unchanged.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b", "http://x.org"}));
  }
  engine::android::DesktopActivity again(file);
  // The object carries the name that Login is given as its first argument; that name is how the
  // answer finds the probe.
  auto receiver = engine::SceneObject::Create("SdkManager");
  struct Probe : engine::Component {
    std::vector<std::string> got;
    void Awake() override {
      RegisterMessage("LoginCallBack", [this](const std::string& id) { got.push_back(id); });
    }
  };
  Probe* probe = receiver->AddComponent<Probe>();
  again.CallStatic("Login", {"SdkManager", "LoginCallBack", ""});
  EXPECT_TRUE(probe->got.empty());  // never inside the call
  host.Step();
  EXPECT_EQ(probe->got, (std::vector<std::string>{firstId}));
  // An unknown method throws instead of being ignored, so a misspelt name shows up at once.
  EXPECT_THROW(again.CallStatic("NoSuchMethod", {}), std::runtime_error);
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

class DesktopStartUp : public PlatformFixture {};

TEST_F(DesktopStartUp, TheDesktopActivityStartsTheClientAndLogsInWithItsAccount) {
  engine::android::Activity::SetCurrent(nullptr);  // the desktop stand-in, on the fixture's folder
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(info().channel(), "cf_gravelbloom_official");
  EXPECT_EQ(info().source(), 1002u);
  EXPECT_EQ(info().verCode(), 100006500u);
  EXPECT_EQ(info().deviceId(), "hostdeviceid00112233445566778899");
  EXPECT_FALSE(sdkManager()->initFailed());

  // Read after StartUp, when the desktop activity has written its file; the account in it is the
  // one the login must use.
  nlohmann::json kept =
      nlohmann::json::parse(std::ifstream(engine::Paths::PersistentDir() + "/activity.json"));
  sdkManager()->Login("");
  host().Step(2);
  ASSERT_EQ(login.logins.size(), 1u);
  // The record starts with "saved" here, where the scripted platform's logins start with "sdk".
  EXPECT_EQ(login.logins.front(), "saved " + kept["platformAccount"].get<std::string>() + " - []");
}

}  // namespace
