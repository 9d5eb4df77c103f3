// Faults on the game connection, end to end: the client's own libraries against the development
// server on loopback, each walk on a bounded real-time deadline. The server killed during the
// login, in the hall and in a room (the client logs in again and shows the balance the server
// has then); the line reset in the middle of a frame; a frame with a bad check or length; a
// server that accepts and never answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZvBuildSettings.h"
#include "app/login/LoginManager.h"
#include "app/login/LoginScenes.h"
#include "data/DataUser.h"
#include "devserver/AccountStore.h"
#include "handlers/HallRequests.h"
#include "net/ConnectManager.h"
#include "resources/LoadSceneManager.h"
#include "support/DevClientRun.h"
#include "support/FaultProxy.h"
#include "support/LoopbackPeer.h"

namespace {

using fishtest::DevClientRun;
using fishtest::DevServerRunner;
using fishtest::FaultProxy;
using ZvLib::SCENE;

constexpr const char* kDevice = "e2e0device0unique";  // the run's device id (lower case)

int Logins(DevClientRun& run) {
  int n = 0;
  for (const std::string& line : run.server().LogLines())
    if (line.find("<- 10501") != std::string::npos) ++n;
  return n;
}

std::string Where() { return ZvLib::LoadSceneManager::SceneName(DevClientRun::Scene()); }

// A guest account that exists before the run, so that the hall does not take a new player on
// into a room by itself.
std::uint32_t MakeGuest(const std::string& dataDir, std::int64_t coins) {
  devserver::AccountStore store(dataDir);
  return store.Create(devserver::AccountKind::Guest, kDevice, "", coins).uin;
}

// ---- the server killed ----

struct KillCase {
  const char* name;
  std::vector<std::string> presses;
  std::function<bool()> killWhen;
  bool silentLogin = false;  // the first server never answers the login
  SCENE backIn;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class GameServerKilled : public ::testing::TestWithParam<KillCase> {};

TEST_P(GameServerKilled, TheClientLogsInAgainAndShowsTheServersBalance) {
  const KillCase& c = GetParam();
  devserver::DevConfig config;
  config.botCount = 0;
  config.faults.neverAnswerLogin = c.silentLogin;
  DevClientRun run(config, DevServerRunner::Mode::ChildProcess);
  const std::uint32_t uin = MakeGuest(run.server().dataDir(), 5000);
  ASSERT_TRUE(run.StartServer()) << run.error();
  ASSERT_TRUE(run.Begin(c.presses));
  ASSERT_TRUE(run.StepUntil([&] { return c.killWhen() && Logins(run) == 1; })) << "on " << Where();

  // The login the client was on at the kill: once it has seen the kill it starts a new one by
  // itself.
  const auto firstTry = ZvLib::LoginManager::Instance()->lastTryLoginAccount();
  run.server().Kill();
  {
    // What the server holds meanwhile: the client must show this, not what it had.
    devserver::AccountStore store(run.server().dataDir());
    ASSERT_TRUE(store.AddCoins(uin, 777));
  }
  run.server().mutableConfig().faults.neverAnswerLogin = false;
  ASSERT_TRUE(run.server().Restart()) << run.server().error();

  ASSERT_TRUE(run.StepUntil([&] {
    // A silent first server the client has not seen go is only left behind by the login
    // watchdog. (The server's count of logins lags, so it alone cannot tell that a second
    // login is already on its way.)
    if (c.silentLogin && Logins(run) == 1 && ZvLib::LoginManager::Instance()->lastTryLoginAccount() == firstTry &&
        ZvLib::AutoLoginController::Instance() && ZvLib::AutoLoginController::Instance()->watching())
      run.Jump(ZvLib::AutoLoginController::kWatchSeconds + 1.5);
    return DevClientRun::Scene() == c.backIn && Logins(run) >= 2 &&
           ZvLib::LoginManager::Instance()->status() == ZvLib::LoginStatus::Loggedin;
  })) << "on "
      << Where() << " after " << Logins(run) << " logins";
  EXPECT_EQ(ZvData::DataUser::Instance()->coin(), 5777);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, GameServerKilled,
    ::testing::Values(
        KillCase{"DuringTheLogin",
                 {"EnterGame"},
                 [] {
                   return ZvLib::LoginManager::Instance() &&
                          ZvLib::LoginManager::Instance()->status() == ZvLib::LoginStatus::Landing;
                 },
                 true,
                 SCENE::HALL},
        KillCase{"InTheHall", {"EnterGame"}, [] { return DevClientRun::InHall(); }, false, SCENE::HALL},
        // The relogin of a client that lost its room ends in the hall.
        KillCase{
            "InARoom", {"EnterGame", "btnStart"}, [] { return DevClientRun::InGame(); }, false, SCENE::HALL}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// ---- the line spoiled between client and server ----

struct LineCase {
  const char* name;
  std::function<void(FaultProxy&)> spoil;
  bool drops = true;  // false: the frame is dropped and the connection reads on
};

int Answers(DevClientRun& run, const std::string& id) {
  int n = 0;
  for (const std::string& line : run.server().LogLines())
    if (line.find("-> " + id) != std::string::npos) ++n;
  return n;
}

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class SpoiledLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SpoiledLine, TheClientGoesOnInTheHall) {
  devserver::DevConfig config;
  config.botCount = 0;
  DevClientRun run(config);
  MakeGuest((run.dir() / "server").string(), 5000);
  ASSERT_TRUE(run.StartServer()) << run.error();
  FaultProxy proxy(run.server().ports().game);
  ASSERT_TRUE(run.WriteConfigWith(R"({"GameServerPorts": [")" + std::to_string(proxy.port()) + R"("]})"));
  ASSERT_TRUE(run.Begin());
  ASSERT_TRUE(run.StepUntil(&DevClientRun::InHall)) << "on " << Where();
  ASSERT_EQ(proxy.Accepted(), 1);

  GetParam().spoil(proxy);
  if (GetParam().drops) {
    ASSERT_TRUE(run.StepUntil([&] {
      return proxy.Accepted() == 2 && Logins(run) == 2 && DevClientRun::InHall();
    })) << "on "
        << Where() << " after " << Logins(run) << " logins";
    EXPECT_EQ(proxy.Open(), 1) << "the spoiled connection is still open";
  } else {
    // Dropped by itself: the same connection answers the next request.
    const int lists = Answers(run, "110001");
    ZvPacket::ReqRoomList().getList(ZvData::ROOM_TYPE::Normal);
    ASSERT_TRUE(run.StepUntil([&] { return Answers(run, "110001") > lists; }));
    EXPECT_TRUE(run.StepFor(1.0));
    EXPECT_EQ(proxy.Accepted(), 1);
    EXPECT_EQ(Logins(run), 1);
    EXPECT_TRUE(DevClientRun::InHall());
  }
  EXPECT_EQ(ZvLib::LoginManager::Instance()->status(), ZvLib::LoginStatus::Loggedin);
}

std::vector<std::uint8_t> WithBadCheck() {
  fishtest::LoopbackPeer maker(ZvBuild::kDefaultCheckCode);
  return maker.MakeBadCheckFrame(110098, std::vector<std::uint8_t>(8, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Walk, SpoiledLine,
    ::testing::Values(
        // The next frame from the server (the room list's refresh, a heartbeat answer) is cut.
        LineCase{"ResetInTheMiddleOfAFrame",
                 [](FaultProxy& p) {
                   p.ResetMidFrame();
                   ZvPacket::ReqRoomList().getList(ZvData::ROOM_TYPE::Normal);
                 }},
        LineCase{"FrameWithABadCheckIsDropped", [](FaultProxy& p) { p.InjectToClient(WithBadCheck()); },
                 false},
        LineCase{"FrameLongerThanAllowed",
                 [](FaultProxy& p) { p.InjectToClient(fishtest::LoopbackPeer::MakeRawLength(2u << 20)); }},
        LineCase{"FrameShorterThanItsHeader",
                 [](FaultProxy& p) { p.InjectToClient(fishtest::LoopbackPeer::MakeRawLength(7)); }}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// ---- a server that accepts and never answers ----

TEST(BlackHoledServer, TheWatchdogRetriesTwiceAsksAndTheButtonGetsInOnceTheServerAnswers) {
  devserver::DevConfig config;
  config.botCount = 0;
  DevClientRun run(config);
  ASSERT_TRUE(run.StartServer()) << run.error();
  FaultProxy proxy(run.server().ports().game);
  proxy.SetBlackHole(true);
  ASSERT_TRUE(run.WriteConfigWith(R"({"GameServerPorts": [")" + std::to_string(proxy.port()) + R"("]})"));
  ASSERT_TRUE(run.Begin());
  const std::string ask = ZvLib::NotifyBox::Text(ZvLib::LoginTexts::kAskRetry);
  int jumped = 0;
  ASSERT_TRUE(run.StepUntil([&] {
    auto* autoLogin = ZvLib::AutoLoginController::Instance();
    if (autoLogin && autoLogin->watching() && proxy.Accepted() > jumped) {
      jumped = proxy.Accepted();
      run.Jump(ZvLib::AutoLoginController::kWatchSeconds + 1.5);
    }
    return run.box().Showed(ask);
  })) << "on "
      << Where();
  EXPECT_EQ(proxy.Accepted(), 3);
  EXPECT_EQ(Logins(run), 0) << "nothing reached the server";

  proxy.SetBlackHole(false);
  ASSERT_TRUE(run.box().Press(ZvLib::NotifyBox::Text(ZvLib::LoginTexts::kRetryButton)));
  ASSERT_TRUE(run.StepUntil([&] { return DevClientRun::InHall() || DevClientRun::InGame(); }))
      << "on " << Where();
  EXPECT_EQ(Logins(run), 1);
}

}  // namespace
