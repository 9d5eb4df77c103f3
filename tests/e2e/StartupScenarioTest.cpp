// The start-up scenarios end to end: the client's own libraries from the start scene against the
// development server on loopback, on a virtual clock stepped with real socket polling. Every
// case has the same shape: a server set-up, what lies in the package and the settings store
// before the start, the activity's login type, what the test does while the client runs, the
// state it waits for, and what must hold then.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/hall/HallController.h"
#include "app/login/LoginAccount.h"
#include "app/login/LoginManager.h"
#include "app/login/LoginScenes.h"
#include "app/startup/MainController.h"
#include "app/startup/StartupServices.h"
#include "app/startup/UpdateScene.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/Utility/SettingTool.h"
#include "net/ConnectManager.h"
#include "net/LoginEvents.h"
#include "platform/eventlog/EventLog.h"
#include "resources/LoadSceneManager.h"
#include "support/DevClientRun.h"

namespace {

using fishtest::DevClientRun;
using ZvLib::SCENE;

// Looks the string up as the client does, so the cases compare with what the client itself would
// show.
std::string Text(int key) { return ZvLib::NotifyBox::Text(key); }

// A loopback port with nothing listening on it: bound (so that no other test takes it) but not
// listening, so every connection to it is refused. Kept for the rest of the process.
std::uint16_t DeadPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroing leaves the port at 0, which lets the system pick a free one; getsockname below reads
  // back which one it was.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// Login requests the server has read so far.
int Logins(DevClientRun& run) {
  // Each request is one line of the server's log, so the count tells what really arrived and not
  // what the client believes it sent.
  int n = 0;
  for (const std::string& line : run.server().LogLines())
    if (line.find("<- 10501") != std::string::npos) ++n;
  return n;
}

// Gives the first login request, or an empty string when there was none, on which the later
// searches simply fail.
std::string LoginLine(DevClientRun& run) {
  for (const std::string& line : run.server().LogLines())
    if (line.find("<- 10501") != std::string::npos) return line;
  return {};
}

// Gives an empty string when the panel or its text is not there, so it can be asked in any scene
// and on every frame.
std::string LoginStatusText() {
  engine::SceneObject* panel = engine::SceneObject::Find("MainPanel");
  auto* text = panel
                   ? ZvLib::Extension::FindChild<engine::ui::Text>(panel->transform(), "LoginInfo/LoginText")
                   : nullptr;
  return text ? text->text() : std::string();
}

// Used both for the server's account and for the client's saved record, so the two agree unless a
// case passes another password.
constexpr const char* kPhone = "13812345678";
constexpr const char* kPhonePass = "Reef#Pass42";

// The hooks default to doing nothing, so a case names only what it needs. The exception is until,
// which must be given, because calling an empty std::function throws. Designated initializers have
// to follow the order of these fields, so moving a field means reordering the cases too.
struct Case {
  const char* name;
  std::function<void(devserver::DevConfig&)> server = [](devserver::DevConfig&) {};
  std::function<void(DevClientRun&)> before = [](DevClientRun&) {};
  int loginType = 0;
  std::vector<std::string> presses = {"EnterGame"};
  // Called before every frame, for what the test does while the client runs.
  std::function<void(DevClientRun&)> during = [](DevClientRun&) {};
  std::function<bool(DevClientRun&)> until;
  std::function<void(DevClientRun&)> check = [](DevClientRun&) {};
  std::vector<SCENE> path = {};  // when given: the scenes passed on the way, in order
};

// Saves through the client's own record class, so the stored form is the one the client reads at
// start. It belongs in a before hook, ahead of the client's start.
void SavePhoneRecord(const std::string& password) {
  ZvLib::LoginAccount record;
  record.accountType(ZvLib::ACCOUNT_TYPE::MOBILE);
  record.account(kPhone);
  record.passwd(password);
  record.save();
}

// Jumps the virtual clock past the login watchdog each time the server has read one more login
// than the last jump saw.
struct WatchdogJumper {
  int jumped = 0;
  void operator()(DevClientRun& run) {
    // With one login read and no jump made, 1 > 0 allows a jump; the next has to wait for a second
    // login. The text check holds the jump back until the client itself shows that it is
    // connected.
    if (Logins(run) > jumped && LoginStatusText() == Text(ZvLib::LoginTexts::kConnected)) {
      ++jumped;
      // Goes 1.5 seconds beyond the watch time, so the watchdog is certain to run out within this
      // one jump.
      run.Jump(ZvLib::AutoLoginController::kWatchSeconds + 1.5);
    }
  }
};

// Runs while gtest registers the tests, before any client has started. Whatever needs the client,
// such as looking up a text, must therefore sit inside a hook and not be evaluated here.
std::vector<Case> Cases() {
  std::vector<Case> cases;

  cases.push_back({.name = "FirstRunGuestReachesTheHallAndSavesAProtectedRecord",
                   .until = [](DevClientRun&) { return DevClientRun::InHall(); },
                   .check =
                       [](DevClientRun& run) {
                         ZvLib::LoginAccount saved;
                         ASSERT_TRUE(saved.read());
                         EXPECT_EQ(saved.accountType(), ZvLib::ACCOUNT_TYPE::GUEST);
                         EXPECT_EQ(saved.account(), run.deviceId());
                         EXPECT_EQ(saved.passwd(), run.deviceId());
                         // Reads the raw setting past the record class. It must hold something,
                         // yet not contain the device id, which read() above gives back as the
                         // password.
                         const std::string stored = ZvLib::Utility::SettingTool::ReadString("Passwd", "");
                         EXPECT_FALSE(stored.empty());
                         EXPECT_EQ(stored.find(run.deviceId()), std::string::npos) << stored;
                         EXPECT_EQ(Logins(run), 1);
                       },
                   .path = {SCENE::START, SCENE::LOGO, SCENE::UPDATE, SCENE::AUTOLOGIN, SCENE::HALL}});

  cases.push_back(
      {.name = "SavedPhoneRecordLogsInWithItsAccountAndPassword",
       .before =
           [](DevClientRun& run) {
             // The server is already running when before is called, so the account can be put into
             // its store ahead of the client's login.
             run.server().store()->Create(devserver::AccountKind::Phone, kPhone, kPhonePass, 5000);
             SavePhoneRecord(kPhonePass);
           },
       .until = [](DevClientRun&) { return DevClientRun::InHall(); },
       .check =
           [](DevClientRun& run) {
             // Checks the request as the server read it, so a wrong account type or account cannot
             // hide behind a login that happened to work.
             const std::string line = LoginLine(run);
             EXPECT_NE(line.find("account_type=2"), std::string::npos) << line;
             EXPECT_NE(line.find("new_flag=0"), std::string::npos) << line;
             EXPECT_NE(line.find(std::string("account=\"") + kPhone + "\""), std::string::npos) << line;
             // The uin the client ends up with must be the one the server holds for this phone,
             // which a login as some other player would not give.
             auto account = run.server().store()->Find(devserver::AccountKind::Phone, kPhone);
             ASSERT_TRUE(account);
             EXPECT_EQ(ZvData::DataUser::Instance()->uin(), account->uin);
           }});

  for (auto [type, scene, name] :
       {std::tuple{2, SCENE::LOGIN_YUENAN, "LoginTypeTwoGoesToThePhoneLogin"},
        std::tuple{3, SCENE::LOGIN_SDKANDGUEST, "LoginTypeThreeGoesToPlatformAndGuest"},
        std::tuple{4, SCENE::LOGIN_WECHAT, "LoginTypeFourGoesToTheMessengerLogin"}}) {
    // The scene is captured by copy, because the hook runs long after this loop is over. Each of
    // these cases stops at its login scene with no request sent, since the player has not chosen
    // anything yet.
    cases.push_back(
        {.name = name,
         .loginType = type,
         .until = [scene](DevClientRun&) { return DevClientRun::Scene() == scene; },
         .check = [](DevClientRun& run) { EXPECT_EQ(Logins(run), 0) << "no login before a choice"; }});
  }

  cases.push_back({.name = "WrongPasswordParksOnIdleOffersChangeOfUserAndForgetsTheRecord",
                   .before =
                       [](DevClientRun& run) {
                         run.server().store()->Create(devserver::AccountKind::Phone, kPhone, kPhonePass,
                                                      5000);
                         SavePhoneRecord("not-the-password");
                         // Two settings that have nothing to do with the account, saved to show
                         // that forgetting the record leaves them alone.
                         ZvLib::Utility::SettingTool::Save("source", std::string("3"));
                         ZvLib::Utility::SettingTool::Save("Channel", std::string("e2e"));
                       },
                   .until =
                       [](DevClientRun& run) {
                         // Waits for a box as well as for the scene, so that the check can take
                         // the last box without finding the list empty.
                         return DevClientRun::Scene() == SCENE::IDLE && !run.box().shown().empty();
                       },
                   .check =
                       [](DevClientRun& run) {
                         const auto& box = run.box().shown().back();
                         EXPECT_TRUE(box.HasButton(Text(122050))) << box.content;
                         EXPECT_FALSE(ZvLib::LoginAccount().read());
                         EXPECT_FALSE(ZvLib::Utility::SettingTool::HasKey("Account"));
                         EXPECT_EQ(ZvLib::Utility::SettingTool::ReadString("source", ""), "3");
                         EXPECT_EQ(ZvLib::Utility::SettingTool::ReadString("Channel", ""), "e2e");
                       }});

  cases.push_back({.name = "OldVersionIsAskedToUpgradeAndOkHandsTheAddressToTheActivity",
                   .server =
                       [](devserver::DevConfig& c) {
                         // A minimum this high makes the server treat the client as too old.
                         c.minVersion = 999;
                         c.updateUrl = "http://127.0.0.1/fish-update.apk";
                       },
                   .until =
                       [](DevClientRun& run) {
                         return DevClientRun::Scene() == SCENE::IDLE && !run.box().shown().empty();
                       },
                   .check =
                       [](DevClientRun& run) {
                         // The call to the activity follows from this press, so the case stops
                         // here when the button is missing.
                         ASSERT_TRUE(run.box().Press("立即升级")) << run.box().shown().back().content;
                         // The count matters for the loop below, which would pass without checking
                         // anything if there had been no such call.
                         ASSERT_EQ(run.activity().CountCalls("AutoUpdate"), 1);
                         EXPECT_TRUE(run.box().Showed("自动升级中..."))
                             << "the update is not shown as under way";
                         for (const auto& call : run.activity().calls())
                           if (call.method == "AutoUpdate")
                             EXPECT_EQ(call.args.at(0), "http://127.0.0.1/fish-update.apk");
                       }});

  cases.push_back({.name = "UpdateServerDownTriesThreeTimesThenLetsThePlayerIn",
                   .before =
                       [](DevClientRun& run) {
                         // Connections to this port are refused at once, so the case does not
                         // depend on a time-out for each try.
                         const std::string port = std::to_string(DeadPort());
                         // Gives keys for the update server only; the game server must stay
                         // usable, since the check expects one login to succeed after the failed
                         // tries.
                         ASSERT_TRUE(run.WriteConfigWith(
                             R"({"UpdateServer": ["127.0.0.1"], "UpdateServer_1": ["127.0.0.2"],
                                                        "UpdateServerPorts": [")" +
                             port + R"("]})"));
                       },
                   .until = [](DevClientRun&) { return DevClientRun::InHall(); },
                   .check =
                       [](DevClientRun& run) {
                         // Counts the client's own log lines, one for each try. The expected 3 is
                         // the total over the main and the alternate address, not a number for
                         // each.
                         int attempts = 0;
                         for (const auto& line : run.log().Lines())
                           if (line.text.find("连接Update服务端") != std::string::npos) ++attempts;
                         EXPECT_EQ(attempts, 3);
                         EXPECT_TRUE(run.log().Contains("127.0.0.2"))
                             << "the alternate address was not tried";
                         EXPECT_EQ(Logins(run), 1);
                       }});

  // The server reads logins but never answers them, so each try can end only through the watchdog.
  // The jumper makes that happen without long real waits, once for each login read.
  cases.push_back(
      {.name = "SilentGameServerRetriesTwiceThenAsksAndTheButtonTriesAgain",
       .server = [](devserver::DevConfig& c) { c.faults.neverAnswerLogin = true; },
       .during = WatchdogJumper{},
       .until = [](DevClientRun& run) { return run.box().Showed(Text(ZvLib::LoginTexts::kAskRetry)); },
       .check =
           [](DevClientRun& run) {
             // The first login and two retries make three; after the third time-out the client
             // asks the player instead of sending another.
             EXPECT_EQ(Logins(run), 3) << "the first try and two retries";
             EXPECT_EQ(LoginStatusText(), Text(ZvLib::LoginTexts::kWatchdog));
             // The during hook is not called in the steps below, so no jump cuts the fourth login
             // short.
             ASSERT_TRUE(run.box().Press(Text(ZvLib::LoginTexts::kRetryButton)));
             EXPECT_TRUE(run.StepUntil([&] { return Logins(run) == 4; }));
           }});

  {
    // The three hooks are separate closures that must see one value. Copying the case copies the
    // pointer and not the number, which is why before sets it back to 0 for each run.
    auto jumped = std::make_shared<double>(0);
    cases.push_back({.name = "SlowHallAfterLoginIsNeverCutByTheWatchdog",
                     .before = [jumped](DevClientRun&) { *jumped = 0; },
                     .during =
                         [jumped](DevClientRun& run) {
                           // The two frames after the login answer are long (as while the hall
                           // loads): together they outlast the watchdog's two waits, but not the
                           // after-login wait.
                           if (DevClientRun::Scene() != SCENE::AUTOLOGIN ||
                               !ZvLib::LoginManager::Instance() ||
                               ZvLib::LoginManager::Instance()->status() != ZvLib::LoginStatus::Loggedin)
                             return;
                           // The first frame finds 0 and jumps 10.5; the next finds 10.5 and jumps
                           // 1.5 more, to 12.0, after which neither test holds. These values are
                           // exact in binary, so comparing them with == works.
                           if (*jumped == 0 || *jumped == 10.5) {
                             const double step = *jumped == 0 ? 10.5 : 1.5;
                             *jumped += step;
                             run.Jump(step);
                           }
                         },
                     .until = [](DevClientRun&) { return DevClientRun::InHall(); },
                     .check =
                         [jumped](DevClientRun& run) {
                           // Had the hall come up after the first long frame, this would still be
                           // 10.5 and the case would have proved nothing about the second.
                           EXPECT_EQ(*jumped, 12.0) << "the login scene did not stay for both long frames";
                           // (A new player may be taken on into a room: only the login counts.)
                           EXPECT_TRUE(run.StepFor(1));
                           // A login cut off by the watchdog would have been followed by a second
                           // request.
                           EXPECT_EQ(Logins(run), 1);
                           EXPECT_FALSE(run.log().Contains(Text(ZvLib::LoginTexts::kWatchdog)));
                           EXPECT_FALSE(run.box().Showed(Text(ZvLib::LoginTexts::kAskRetry)));
                         }});
  }

  // The wait asks for a second login as well as the hall, because on the frame that starts the
  // restart the client is still in the hall and the hall alone would end the case at once.
  cases.push_back({.name = "LanguageChangeFromTheHallRestartsIntoTheHallWithOneOfEachWriter",
                   .during =
                       [restarted = false](DevClientRun& run) mutable {
                         // Acts once, on the first frame in the hall; without the flag the client
                         // would be restarted again as soon as it came back.
                         if (restarted || !DevClientRun::InHall()) return;
                         restarted = true;
                         // The restart goes through the enter button again, so the automatic press
                         // is set up anew before it begins.
                         ZvLib::AutoPress::Start({"EnterGame"});
                         ZvLib::LoginManager::Instance()->RestartBySwitchLanguage(2);
                       },
                   .until = [](DevClientRun& run) { return Logins(run) == 2 && DevClientRun::InHall(); },
                   .check =
                       [](DevClientRun&) {
                         EXPECT_EQ(ZvLib::LanguageManager::Instance()->CurLanguageItem()->LanguageType(), 2);
                         // A restart that added its log writer without dropping the old one would
                         // leave two here.
                         EXPECT_EQ(ZvLib::LogManager::Instance()->writerCount(), 1u);
                         ASSERT_NE(ZvLib::MainController::Self(), nullptr);
                         EXPECT_EQ(ZvLib::LoginManager::Instance()->status(), ZvLib::LoginStatus::Loggedin);
                         EXPECT_NE(ZvLib::ConnectManager::Instance(), nullptr);
                       }});

  for (auto [name, content] :
       {std::pair{"MissingConfigurationStillReachesTheLogoWithDefaultPorts", ""},
        std::pair{"CorruptConfigurationStillReachesTheLogoWithDefaultPorts", "%%not a file%%"}}) {
    // An empty content stands for no file at all and is passed on as null. The closure owns its
    // string, so the address handed over stays valid for the whole call.
    cases.push_back(
        {.name = name,
         .before = [content = std::string(content)](
                       DevClientRun& run) { run.WriteConfigFile(content.empty() ? nullptr : &content); },
         .until = [](DevClientRun&) { return DevClientRun::Scene() == SCENE::LOGO; },
         .check =
             [](DevClientRun&) {
               ZvLib::IConfigManager* config = ZvLib::ConfigManager::Instance();
               // The empty fallback comes back, which shows that neither a missing nor an
               // unreadable file leaves a server address behind.
               EXPECT_EQ(config->getString("GameServer", ""), "");
               EXPECT_EQ(config->getString("UpdateServer", ""), "");
               auto* connect = static_cast<ZvLib::ConnectManager*>(ZvLib::ConnectManager::Instance());
               // The ports have defaults of their own, which hold although no address is
               // configured.
               EXPECT_EQ(connect->GetServerConfig(ZvLib::ServerType::UPDATE_SERVER).nPort, 8081);
               EXPECT_EQ(connect->GetServerConfig(ZvLib::ServerType::GAME_SERVER).nPort, 18081);
             }});
  }
  return cases;
}

// Found by gtest through the namespace of Case, so failure messages give the case's name and not
// the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Holds nothing, since the server, the client and the state of the hooks all live in the test body
// and end with it.
class StartupScenario : public ::testing::TestWithParam<Case> {};

TEST_P(StartupScenario, Runs) {
  // A copy for this run: hooks keep their own state (a restart done, the watchdog jumps), which
  // every run of the case, a program's repeated runs too, starts afresh.
  const Case c = GetParam();
  devserver::DevConfig config;
  // Set before the case's own hook, so that a case can still choose another number.
  config.botCount = 0;
  c.server(config);
  DevClientRun run(config);
  ASSERT_TRUE(run.StartServer()) << run.error();
  // Comes after the server start, as the hooks use its store, and before Begin, so that the client
  // finds the files and settings. A failed ASSERT in a hook leaves only the hook, hence the check
  // for a fatal failure right after it.
  c.before(run);
  if (HasFatalFailure()) return;
  DevClientRun::Device device;
  device.loginType = c.loginType;
  ASSERT_TRUE(run.Begin(c.presses, device));
  std::vector<SCENE> scenes;
  const bool reached = run.StepUntil([&] {
    const SCENE now = DevClientRun::Scene();
    // Records changes only: frames in START, START, LOGO give START, LOGO, while a scene that is
    // visited again later is listed again. This comes before the condition is asked, so the scene
    // that ends the wait is in the list too.
    if (now != SCENE::NONE && (scenes.empty() || scenes.back() != now)) scenes.push_back(now);
    c.during(run);
    return c.until(run);
  });
  std::string seen;
  for (SCENE s : scenes) seen += std::string(ZvLib::LoadSceneManager::SceneName(s)) + " ";
  if (!reached) {
    const auto lines = run.log().Lines();
    std::string tail;
    // Keeps the last 40 lines: of 100 it starts at 60, of 12 at 0. The comparison is needed
    // because the size is unsigned and 12 - 40 would wrap to a huge index.
    for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i)
      tail += lines[i].text + "\n";
    // FAIL leaves the test, so the check never runs against a state that was not reached.
    FAIL() << "scenes: " << seen << "\nthe client's last lines:\n" << tail;
  }
  c.check(run);
  // Compared as a whole, so a scene that is missing, extra or out of order fails the case.
  if (!c.path.empty()) EXPECT_EQ(scenes, c.path) << seen;
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupScenario, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // The name becomes part of the test's name, so it must be unique among
                           // the cases and free of spaces and punctuation.
                           return std::string(info.param.name);
                         });

}  // namespace
