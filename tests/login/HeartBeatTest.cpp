// The heartbeat on a real connection with the host's manual clock: normal echoes, delayed
// echoes, stopped echoes (warning, then leaving the room), echoes coming back, a bogus echo,
// and the application's pause and resume.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

#include "LoginFixture.h"
#include "handlers/HeartBeatManager.h"

namespace logintest {
namespace {

using fishtest::LoopbackPeer;
using ZvLib::HeartBeatStatus;

// Connects the client to a loopback peer whose answers the test switches through mode_. The
// responder and the test both use mode_, held_ and echoed_, so these are touched only under
// mutex_.
class HeartBeatTest : public LoginFixture {
 protected:
  void SetUp() override {
    LoginFixture::SetUp();
    peer_ = std::make_unique<LoopbackPeer>(ZvBuild::kDefaultCheckCode);
    PointGameServerAt(LoopbackPeer::kPrimaryHost, LoopbackPeer::kAlternateHost, peer_->port());
    peer_->SetResponder([this](const LoopbackPeer::Frame& f) -> std::vector<std::vector<std::uint8_t>> {
      if (f.id != 10098) return {};
      FishStructs::ClientHeartbeatRequest req(f.bytes);
      FishStructs::ClientHeartbeatRespone echo;
      // The echo returns the request's own time and field1. The time matters: an echo whose time
      // was never sent does not count as a sign of life.
      echo.time = req.time;
      echo.field1 = req.field1;
      std::lock_guard lock(mutex_);
      if (mode_ == Mode::Echo) {
        // Counted before the bytes go out, so AwaitTheNetwork already expects this echo while it
        // is on its way.
        ++echoed_;
        return {Bytes(echo)};
      }
      // Hold keeps the echo for ReleaseHeld; Drop neither keeps nor counts it.
      if (mode_ == Mode::Hold) held_.push_back(Bytes(echo));
      return {};
    });
    ZvLib::EventSystem::Register(
        Event_Commen::recvHeartBeat,
        ZvLib::OnEventFunc::Make(this, &kKey, [this](int32_t, const std::any&) { ++received_; }));
    ASSERT_TRUE(connect_->Connect(ServerType::GAME_SERVER, false));
    ASSERT_TRUE(StepUntil([&] { return net_->IsConn(ServerType::GAME_SERVER); }));
    heart_ = static_cast<ZvLib::HeartBeatManager*>(ZvLib::HeartBeatManager::Instance());
    ASSERT_NE(heart_, nullptr);
    ASSERT_EQ(heart_->status(), HeartBeatStatus::Pause);
  }
  void TearDown() override {
    // The handler is found by its owner and key, so an empty function is enough to remove it. It
    // captures this fixture and must not stay registered after it.
    ZvLib::EventSystem::UnRegisterEvent(Event_Commen::recvHeartBeat,
                                        ZvLib::OnEventFunc::Make(this, &kKey, {}));
    // The peer is declared before mutex_ and held_ and would otherwise be destroyed after them,
    // while its responder uses both.
    peer_.reset();
    LoginFixture::TearDown();
  }

  enum class Mode { Echo, Hold, Drop };
  void SetMode(Mode m) {
    std::lock_guard lock(mutex_);
    mode_ = m;
  }
  // The echoes are swapped out under the lock and sent without it, so sending never holds up the
  // responder. They are counted first, as in Echo mode.
  void ReleaseHeld() {
    std::vector<std::vector<std::uint8_t>> held;
    {
      std::lock_guard lock(mutex_);
      held.swap(held_);
    }
    {
      std::lock_guard lock(mutex_);
      echoed_ += held.size();
    }
    for (auto& h : held) peer_->Send(0, std::move(h));
  }
  std::size_t CountSent(std::uint32_t id) const {
    std::size_t n = 0;
    for (const auto& f : peer_->Frames()) n += f.id == id;
    return n;
  }
  // Lets the clock run `seconds` in frames of 0.25 s. Between them the network carries every
  // heartbeat to the peer and every echo back into the client's queue, on the real clock, so a
  // slow round trip on a loaded machine never reads as a late echo on the test's clock.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
      // The next frame adds its own delta, so only the rest is added here: the two together make
      // 0.25 s.
      host_->AdvanceClock(0.25 - host_->delta());
      StepFor(1);
      AwaitTheNetwork();
      // The wait may leave echoes in the client's queue; these frames let the client dispatch
      // them.
      StepFor(4);
    }
  }
  // Waits until the peer has seen as many heartbeats as index() reports and each counted echo is
  // either dispatched or queued. With 7 echoed and 5 dispatched, 2 in the queue are enough. It
  // also ends when the connection is gone, since nothing more would arrive, or at the hang limit,
  // without reporting a failure.
  void AwaitTheNetwork() {
    const auto until = std::chrono::steady_clock::now() + fishtest::kHangLimit;
    while (std::chrono::steady_clock::now() < until && net_->IsConn(ServerType::GAME_SERVER)) {
      std::size_t echoed;
      {
        std::lock_guard lock(mutex_);
        echoed = echoed_;
      }
      const bool allSent = CountSent(10098) >= static_cast<std::size_t>(heart_->index());
      if (allSent && received_ + net_->RecvCount() >= echoed) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::unique_ptr<LoopbackPeer> peer_;
  ZvLib::HeartBeatManager* heart_ = nullptr;
  std::mutex mutex_;
  Mode mode_ = Mode::Echo;
  std::vector<std::vector<std::uint8_t>> held_;
  std::size_t echoed_ = 0;    // echoes the peer sent (guarded by mutex_)
  std::size_t received_ = 0;  // echoes the client dispatched (main thread)
  static inline int kKey = 0;
};

TEST_F(HeartBeatTest, EchoesKeepItNormalSilenceWarnsThenLeavesTheRoom) {
  StepFor(3);
  EXPECT_EQ(CountSent(10098), 0u) << "no heartbeat outside a game";

  heart_->OnEnterGame();
  StepFor(1);
  ASSERT_TRUE(peer_->WaitFor([](const auto& fs) { return !fs.empty() && fs.back().id == 10098; }));
  EXPECT_EQ(FishStructs::ClientHeartbeatRequest(peer_->Frames().back().bytes).field1, 0);

  Run(6);  // normal echoes
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Nomarl);
  EXPECT_GE(CountSent(10098), 5u);

  SetMode(Mode::Hold);  // delayed: answered two seconds late
  Run(2);
  // These echoes carry times that really were sent, so they count although they are late: the
  // status stays Nomarl and no box appears.
  ReleaseHeld();
  Run(1);
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Nomarl);
  EXPECT_TRUE(box_.shows.empty());

  SetMode(Mode::Drop);  // stopped
  Run(5);
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Warn);
  ASSERT_EQ(box_.shows.size(), 1u);
  EXPECT_EQ(box_.shows[0].text, ZvLib::NotifyBox::Text(ZvLib::HeartBeatManager::kWarnText));
  // The warning pauses the input once, however long the silence has lasted by then.
  EXPECT_EQ(input_.calls, (std::vector<std::string>{"pause"}));

  SetMode(Mode::Echo);  // resumed
  Run(2);
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Nomarl);
  EXPECT_EQ(box_.hides, 1);
  EXPECT_EQ(input_.calls, (std::vector<std::string>{"pause", "resume"}));
  // Recovery also sends frame 10313, the one sent on resuming after an application pause. All
  // frames are searched because heartbeats may have followed it.
  ASSERT_TRUE(peer_->WaitFor([](const auto& fs) {
    for (const auto& f : fs)
      if (f.id == 10313) return true;
    return false;
  }));

  SetMode(Mode::Drop);  // stopped for good
  Run(5);
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Warn);
  // Silence has to go on past the warning: 5 s brought Warn, and 15 s more bring Error, at which
  // the client closes the connection.
  Run(15);
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Error);
  ASSERT_TRUE(peer_->WaitForClientClosed(0));
  ASSERT_FALSE(box_.shows.empty());
  EXPECT_EQ(box_.shows.back().text, ZvLib::NotifyBox::Text(ZvLib::HeartBeatManager::kErrorText));
  EXPECT_EQ(loginMgr_->autoRelogins, 0) << "a disconnect on request starts no relogin";
  const std::size_t sent = CountSent(10098);
  Run(3);
  EXPECT_EQ(CountSent(10098), sent) << "heartbeats stop";
  loginMgr_->reloginConnects = false;
  // The relogin starts from the first button of the error box and not from the disconnect, so the
  // count goes from 0 to 1 only here.
  box_.shows.back().buttons.at(0).func();
  EXPECT_EQ(loginMgr_->autoRelogins, 1);
}

TEST_F(HeartBeatTest, EchoOfATimeNeverSentDoesNotHoldOffTheWarning) {
  SetMode(Mode::Drop);
  heart_->OnEnterGame();
  StepFor(1);
  FishStructs::ClientHeartbeatRespone bogus;
  // This is later than any time the client can have sent. Taken as the latest sign of life, it
  // would hold off the warning for good.
  bogus.time = std::numeric_limits<std::int64_t>::max();
  // Five rounds of one second match the Run(5) of silence that brings the warning in the test
  // above.
  for (int i = 0; i < 5; ++i) {
    peer_->Send(0, Bytes(bogus));
    Run(1);
  }
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Warn);
}

TEST_F(HeartBeatTest, ApplicationPauseAndResumeTellTheServer) {
  heart_->OnEnterGame();
  StepFor(2);
  // The status changes inside the notification itself; no frame runs before it is checked.
  host_->host().NotifyPause(true);
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Pause);
  const std::size_t sent = CountSent(10098);
  Run(2);
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Pause);
  host_->host().NotifyPause(false);
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Nomarl);
  // Both frames travel on the real network, so the test waits until each has been seen, in
  // whatever order they are found.
  ASSERT_TRUE(peer_->WaitFor([](const auto& fs) {
    bool pause = false, resume = false;
    for (const auto& f : fs) {
      pause |= f.id == 10312;
      resume |= f.id == 10313;
    }
    return pause && resume;
  }));
  EXPECT_EQ(input_.calls, (std::vector<std::string>{"pause", "resume"}));
  (void)sent;

  heart_->OnLeaveGame();
  // The status reads Pause either way once the game is left, so the unchanged number of input
  // calls is what shows that this notification was ignored.
  host_->host().NotifyPause(true);
  EXPECT_EQ(heart_->status(), HeartBeatStatus::Pause);
  EXPECT_EQ(input_.calls.size(), 2u) << "outside a game the manager is off";
}

}  // namespace
}  // namespace logintest
