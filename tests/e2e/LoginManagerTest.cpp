// The login manager and the automatic login's watchdog in the running client, against the
// development server: what a login attempt leaves behind when it succeeds or is refused, the
// ways out of the hall (relogin, change of user, an unknown language), and the watchdog being
// one per attempt and ending with a successful login.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/hall/HallController.h"
#include "app/login/LoginAccount.h"
#include "app/login/LoginManager.h"
#include "app/login/LoginScenes.h"
#include "data/DataUser.h"
#include "framework/EventSystem.h"
#include "net/ConnectManager.h"
#include "net/LoginEvents.h"
#include "resources/LoadSceneManager.h"
#include "support/DevClientRun.h"

namespace {

using fishtest::DevClientRun;
using ZvLib::SCENE;

// Counts the login requests the server has logged since it started, so the tests compare totals: 1
// after the first login, 2 after a relogin or a retry. The overload without an argument returns
// the login manager instead.
int Logins(DevClientRun& run) {
  int n = 0;
  for (const std::string& line : run.server().LogLines())
    if (line.find("<- 10501") != std::string::npos) ++n;
  return n;
}
// Searches the whole log, so it tells that some connection has been closed during the run, not
// which one or when.
bool ServerSawClose(DevClientRun& run) {
  for (const std::string& line : run.server().LogLines())
    if (line.find("closed by peer") != std::string::npos) return true;
  return false;
}
ZvLib::ILoginManagerFull* Logins() { return ZvLib::LoginManager::Instance(); }
ZvLib::IConnectManager* Connect() { return ZvLib::ConnectManager::Instance(); }

// Takes the configuration by value and overwrites only its bot count, so a caller's faults and
// bans stay in force. EXPECT is used because gtest's ASSERT macros need a function returning void;
// after a failed start the run is still returned, and the caller's first asserted wait ends the
// test.
std::unique_ptr<DevClientRun> StartRun(devserver::DevConfig config = {}) {
  config.botCount = 0;
  auto run = std::make_unique<DevClientRun>(config);
  EXPECT_TRUE(run->StartServer()) << run->error();
  EXPECT_TRUE(run->Begin());
  return run;
}

TEST(LoginManager, ASuccessfulLoginKeepsTheTriedRecordSavesItAndTurnsRelogOnOn) {
  auto run = StartRun();
  ASSERT_TRUE(run->StepUntil(&DevClientRun::InHall));
  ZvLib::ILoginManagerFull* logins = Logins();
  EXPECT_EQ(logins->status(), ZvLib::LoginStatus::Loggedin);
  // Checked before the comparison below, which two null pointers would also pass, and before the
  // account is dereferenced at the end.
  ASSERT_NE(logins->curSuccLoginAccount(), nullptr);
  EXPECT_EQ(logins->curSuccLoginAccount(), logins->lastTryLoginAccount());
  EXPECT_TRUE(Connect()->GameServerAutoReconnect());
  // A fresh record filled by read() shows that the login reached the storage, not just the
  // manager's memory.
  ZvLib::LoginAccount saved;
  ASSERT_TRUE(saved.read());
  EXPECT_EQ(saved.account(), logins->curSuccLoginAccount()->account());
}

TEST(LoginManager, ARefusedLoginSavesNothingAndLeavesNoCurrentAccount) {
  devserver::DevConfig config;
  // This has to be the account the run's device logs in with; with any other name the login would
  // not be refused and the wait for IDLE would fail.
  config.bannedAccounts = {"e2e0device0unique"};
  auto run = StartRun(config);
  ASSERT_TRUE(run->StepUntil([] { return DevClientRun::Scene() == SCENE::IDLE; }));
  // One request in total: by the time the client is idle, the refusal has not set off another
  // attempt.
  EXPECT_EQ(Logins(*run), 1);
  EXPECT_NE(Logins()->status(), ZvLib::LoginStatus::Loggedin);
  EXPECT_EQ(Logins()->curSuccLoginAccount(), nullptr);
  // The tried record outlives the refusal; only the successful one stays null.
  EXPECT_NE(Logins()->lastTryLoginAccount(), nullptr);
  EXPECT_FALSE(ZvLib::LoginAccount().read()) << "a refused record must not become the saved one";
  EXPECT_FALSE(Connect()->GameServerAutoReconnect());
}

// The ways out of the hall, each from a logged-in client.
struct WayOut {
  const char* name;
  // Runs once, in the hall, and needs no run because it reaches the login manager through its
  // singleton.
  std::function<void()> act;
  // Polled after act, so it must not hold before act has worked. The relogin case therefore asks
  // for two logins as well as the hall: the client starts in the hall, and the hall alone would be
  // true at once.
  std::function<bool(DevClientRun&)> until;
  std::function<void(DevClientRun&)> check;
};

// gtest finds this by argument-dependent lookup and prints the name instead of the struct's raw
// bytes.
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class LoginManagerWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(LoginManagerWayOut, FromTheHall) {
  auto run = StartRun();
  ASSERT_TRUE(run->StepUntil(&DevClientRun::InHall));
  GetParam().act();
  ASSERT_TRUE(run->StepUntil([&] { return GetParam().until(*run); }))
      << "now on " << ZvLib::LoadSceneManager::SceneName(DevClientRun::Scene());
  GetParam().check(*run);
}

// The lambda at the end turns each name into part of the test's name, so names must be unique and
// made of characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Hall, LoginManagerWayOut,
    ::testing::Values(
        WayOut{"AutoReloginShowsItsTextAndComesBackToTheHallWithASecondLogin",
               [] { Logins()->AutoRelogin(); },
               [](DevClientRun& run) { return Logins(run) == 2 && DevClientRun::InHall(); },
               [](DevClientRun& run) {
                 EXPECT_TRUE(run.box().Showed(ZvLib::NotifyBox::Text(ZvLib::LoginManager::kReloginText)));
                 EXPECT_TRUE(ServerSawClose(run)) << "the old connection was not dropped";
                 EXPECT_EQ(Logins()->status(), ZvLib::LoginStatus::Loggedin);
               }},
        WayOut{"ChangeOfUserDropsTheConnectionAndOpensTheLoginSceneOfTheType", [] { Logins()->ChangeUser(); },
               [](DevClientRun&) { return DevClientRun::Scene() == SCENE::LOGIN; },
               [](DevClientRun& run) {
                 // The server logs the close in its own time, possibly after the login scene is
                 // up, so the client is stepped on until the line appears.
                 EXPECT_TRUE(run.StepUntil([&] { return ServerSawClose(run); }));
                 EXPECT_EQ(Logins()->curSuccLoginAccount(), nullptr);
                 EXPECT_NE(Logins()->status(), ZvLib::LoginStatus::Loggedin);
                 // The one request is that of the first login; the change of user waits for the
                 // player.
                 EXPECT_EQ(Logins(run), 1) << "no login of its own";
               }},
        WayOut{"AnUnknownLanguageChangesNothing", [] { Logins()->RestartBySwitchLanguage(77); },
               [](DevClientRun& run) { return run.StepFor(1.0); },
               [](DevClientRun& run) {
                 // (A new player may be taken on into a room; no restart is what counts.)
                 EXPECT_TRUE(DevClientRun::Scene() == SCENE::HALL || DevClientRun::Scene() == SCENE::GAME);
                 // The second stepped in until gave a restart time to show itself before these
                 // checks.
                 EXPECT_EQ(Logins()->status(), ZvLib::LoginStatus::Loggedin);
                 EXPECT_NE(Logins()->curSuccLoginAccount(), nullptr);
                 EXPECT_FALSE(ServerSawClose(run));
               }}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// ---- the automatic login's watchdog ----

ZvLib::AutoLoginController* AutoLogin() { return ZvLib::AutoLoginController::Instance(); }

TEST(LoginWatchdog, EndsWithTheLoginAnswer) {
  auto run = StartRun();
  // The controller may not exist yet, so each poll tests the pointer before asking it.
  ASSERT_TRUE(run->StepUntil([] { return AutoLogin() && AutoLogin()->watching(); }))
      << "no watchdog while connected";
  // The controller may disappear before a poll sees the new status, so either one ends the wait.
  ASSERT_TRUE(
      run->StepUntil([] { return !AutoLogin() || Logins()->status() == ZvLib::LoginStatus::Loggedin; }));
  if (AutoLogin()) EXPECT_FALSE(AutoLogin()->watching());
}

TEST(LoginWatchdog, IsOnePerAttemptHoweverOftenTheConnectionIsAnnounced) {
  devserver::DevConfig config;
  // With no answer, the attempt stays open and only the watchdog can end it.
  config.faults.neverAnswerLogin = true;
  auto run = StartRun(config);
  // Waiting for the request in the server's log fixes the starting count at 1, so any later login
  // is a retry.
  ASSERT_TRUE(run->StepUntil([&] { return AutoLogin() && AutoLogin()->watching() && Logins(*run) == 1; }));
  // The same attempt announced again, a little later: the watch starts over, once.
  run->Jump(4.0);
  run->Step();
  // Sent twice with no step between: if each announcement started its own watch, two would expire
  // together and the counts below would be too high.
  ZvLib::EventSystem::SendEvent(Event_Login::connectSucc);
  ZvLib::EventSystem::SendEvent(Event_Login::connectSucc);
  // Past the first announcement's expiry, not the last one's: nothing happens yet.
  run->Jump(ZvLib::AutoLoginController::kWatchSeconds - 3.0);
  // About 4 + (kWatchSeconds - 3) + 1.5 = kWatchSeconds + 2.5 seconds after the first
  // announcement, but only kWatchSeconds - 1.5 after the repeated ones, so a watch that had not
  // been restarted would already have fired.
  ASSERT_TRUE(run->StepFor(1.5));
  EXPECT_EQ(AutoLogin()->rCount(), 0);
  EXPECT_EQ(Logins(*run), 1);
  // Past the last one's: one retry, one new login.
  run->Jump(4.0);
  ASSERT_TRUE(run->StepUntil([&] { return Logins(*run) == 2; }));
  // A further second lets a surplus retry show before the counts are checked.
  ASSERT_TRUE(run->StepFor(1.0));
  EXPECT_EQ(AutoLogin()->rCount(), 1);
  EXPECT_EQ(Logins(*run), 2);
}

}  // namespace
