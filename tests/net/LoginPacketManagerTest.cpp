// The after-login step: requests in order on a real connection, the awaited answers, the
// single LoginFinshed, and the time-out.
#include "net/LoginPacketManager.h"

#include <gtest/gtest.h>

#include "NetFixture.h"
#include "engine/core/Console.h"
#include "net/LoginEvents.h"

namespace {

using fishtest::LoopbackPeer;
using ZvLib::LoginPacketManager;

// Counts constructions, not sends, so a request that is built but then fails to go out is counted
// too. The send-failure test relies on this to show that the sequence stopped at the first
// request.
int g_requestsMade = 0;

// A request that is nothing but a header carrying Id. The derived types add kFullName, the text
// that SendKeys() returns and that starts the "send failed" line.
template <std::uint32_t Id>
class TestRequest : public ZvLib::ReqMsgBase {
 public:
  TestRequest() {
    ++g_requestsMade;
    auto m = std::make_unique<FishStructs::MsgHead>();
    m->protocol_id = Id;
    setMsg(std::move(m));
  }
};
struct ReqPlayerPic : TestRequest<10021> {
  static constexpr const char* kFullName = "ZvPacket.ReqPlayerPic";
};
struct ReqAccessToken : TestRequest<10376> {
  static constexpr const char* kFullName = "ZvPacket.ReqAccessToken";
};
struct ReqMailList : TestRequest<10097> {
  static constexpr const char* kFullName = "ZvPacket.ReqMailList";
};
struct ReqLanguage : TestRequest<10302> {
  static constexpr const char* kFullName = "ZvPacket.ReqLanguage";
};

class LoginPacketManagerTest : public fishtest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    // The login manager is reached through Instance(), so it is emptied before registering;
    // otherwise leftovers of another test could change the order that SendKeys() reports.
    login()->Release();
    login()->Clear();
    login()->removeSendMsg<ReqPlayerPic>();
    login()->removeSendMsg<ReqAccessToken>();
    login()->removeSendMsg<ReqMailList>();
    login()->removeSendMsg<ReqLanguage>();
    // The registration of the start-up wiring, with one request registered twice.
    login()->addSendMsg<ReqPlayerPic>();
    login()->addSendMsg<ReqAccessToken>();
    // The repeat must neither add an entry nor move the first one: SendKeys() is expected to give
    // four names with ReqPlayerPic in front.
    login()->addSendMsg<ReqPlayerPic>();
    // An awaited answer is its request's id plus 100000: 10021 is answered by 110021. The mail
    // list and language requests are sent without their answers being awaited.
    login()->addRecvMsg(110021);
    login()->addRecvMsg(110376);
    login()->addSendMsg<ReqMailList>();
    login()->addSendMsg<ReqLanguage>();
    // The time-out tests depend on this value: a clock moved by 14.0 s is still inside the wait,
    // while 15.5 s and 16.0 s are past it.
    login()->setWaitTimeout(std::chrono::seconds(15));
    g_requestsMade = 0;
    for (auto e : {Event_Login::LoginFinshed, Event_Login::LoginFailed}) {
      // The handler captures this, so it must be gone before the fixture is. TearDown unregisters
      // with the same owner and key and an empty function.
      ZvLib::EventSystem::Register(
          e, ZvLib::OnEventFunc::Make(this, &kLoginKey, [this](int32_t id, const std::any&) {
            loginEvents_.push_back(static_cast<Event_Login>(id));
          }));
    }
  }
  void TearDown() override {
    for (auto e : {Event_Login::LoginFinshed, Event_Login::LoginFailed}) {
      ZvLib::EventSystem::UnRegisterEvent(e, ZvLib::OnEventFunc::Make(this, &kLoginKey, {}));
    }
    login()->Clear();
    NetFixture::TearDown();
  }
  static LoginPacketManager* login() {
    return static_cast<LoginPacketManager*>(LoginPacketManager::Instance());
  }
  // Hands the message straight to the packet manager, without socket or frame, so a test can check
  // the result on the next line.
  void Deliver(int id) { packets()->OnRecvPacket(id, std::vector<std::uint8_t>(16, 0)); }

  // Its address serves as the key; the value is not used.
  static constexpr char kLoginKey = 0;
  std::vector<Event_Login> loginEvents_;
};

TEST_F(LoginPacketManagerTest, SendsInOrderAndFinishesOnceBothAnswersCame) {
  LoopbackPeer peer(fishtest::kCheckCode);
  Establish(peer, ZvLib::ServerType::GAME_SERVER);
  EXPECT_EQ(login()->SendKeys(), (std::vector<std::string>{"ZvPacket.ReqPlayerPic", "ZvPacket.ReqAccessToken",
                                                           "ZvPacket.ReqMailList", "ZvPacket.ReqLanguage"}));
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  EXPECT_EQ(g_requestsMade, 4);
  // OnLogin() returns before the peer has necessarily read anything, so the test waits before
  // comparing the order on the wire.
  ASSERT_TRUE(peer.WaitForFrames(4));
  std::vector<std::uint32_t> ids;
  for (const auto& f : peer.Frames()) ids.push_back(f.id);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{10021, 10376, 10097, 10302}));

  Deliver(110021);
  Deliver(110021);  // twice: 110376 is still needed
  Deliver(110097);
  EXPECT_TRUE(loginEvents_.empty());
  Deliver(110376);
  EXPECT_EQ(loginEvents_, (std::vector<Event_Login>{Event_Login::LoginFinshed}));
  // The wait has ended, so repeating both awaited answers must not raise a second event.
  Deliver(110376);
  Deliver(110021);
  EXPECT_EQ(loginEvents_.size(), 1u);
  EXPECT_FALSE(login()->Waiting());
}

TEST_F(LoginPacketManagerTest, AnswersFromTheServerFinishTheLoginThroughTheDispatch) {
  LoopbackPeer peer(fishtest::kCheckCode);
  // The server answers the two awaited requests; the answers travel the whole way back.
  peer.SetResponder([&peer](const LoopbackPeer::Frame& f) -> std::vector<std::vector<std::uint8_t>> {
    if (f.id == 10021) return {peer.MakeFrame(110021, std::vector<std::uint8_t>{0, 0, 0, 1, 0, 0})};
    if (f.id == 10376) {
      FishStructs::MsgHead answer;
      answer.protocol_id = 110376;
      return {LoopbackPeer::Pack(answer)};
    }
    // The other two requests stay unanswered, and the login must finish all the same.
    return {};
  });
  Establish(peer, ZvLib::ServerType::GAME_SERVER);
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  ASSERT_TRUE(StepUntil([&] { return !loginEvents_.empty(); }));
  EXPECT_EQ(loginEvents_, (std::vector<Event_Login>{Event_Login::LoginFinshed}));
  // The login can finish before the last two requests reach the peer, hence a wait rather than a
  // direct count.
  EXPECT_TRUE(peer.WaitForFrames(4));
}

TEST_F(LoginPacketManagerTest, RepeatedLoginsWaitOnceAndFinishOnce) {
  LoopbackPeer peer(fishtest::kCheckCode);
  Establish(peer, ZvLib::ServerType::GAME_SERVER);
  // An earlier wait that never ended, then a relogin.
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  Deliver(110021);
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  // The relogin must not leave a second receiver beside the one from the first login.
  EXPECT_EQ(packets()->RecverCount(), 1u);
  Deliver(110376);
  Deliver(110021);
  Deliver(110005);
  Deliver(110005);
  EXPECT_EQ(loginEvents_, (std::vector<Event_Login>{Event_Login::LoginFinshed}));
}

TEST_F(LoginPacketManagerTest, SendFailureWritesOneLineAndSendsNothing) {
  engine::Console::Capture log;
  // No connection was established, so the first send is refused and the remaining three requests
  // are never built.
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  std::vector<std::string> errors;
  for (const auto& l : log.Lines()) {
    if (l.kind == engine::LogKind::Error) errors.push_back(l.text);
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"ZvPacket.ReqPlayerPic send failed"}));
  EXPECT_EQ(g_requestsMade, 1);
  // A failed send does not cancel the wait.
  EXPECT_TRUE(login()->Waiting());
}

TEST_F(LoginPacketManagerTest, AnAnswerThatNeverComesEndsTheWaitAsFailed) {
  LoopbackPeer peer(fishtest::kCheckCode);
  Establish(peer, ZvLib::ServerType::GAME_SERVER);
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  Deliver(110021);
  host_->AdvanceClock(14.0);
  // Moving the clock does nothing by itself; the time-out is noticed when a frame runs.
  host_->Step();
  EXPECT_TRUE(loginEvents_.empty());
  engine::Console::Capture log;
  host_->AdvanceClock(1.5);
  host_->Step();
  EXPECT_EQ(loginEvents_, (std::vector<Event_Login>{Event_Login::LoginFailed}));
  // The line names just the missing answer, since 110021 did arrive.
  EXPECT_TRUE(log.Contains(engine::LogKind::Error, "login not finished: no answer 110376"));
  EXPECT_EQ(packets()->RecverCount(), 0u);
  // A late answer changes nothing.
  Deliver(110376);
  // Longer than a whole wait, so one still running would show up as a second event.
  host_->AdvanceClock(20.0);
  host_->Step();
  EXPECT_EQ(loginEvents_.size(), 1u);
}

// The wait keeps its own time: it ends even while no network manager runs its frame.
TEST_F(LoginPacketManagerTest, TheWaitTimesOutWithoutTheNetworkManager) {
  // The object goes away during the following step, so that step must run before the login starts.
  engine::Destroy(net_->gameObject());
  host_->Step();
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  ASSERT_TRUE(login()->Waiting());
  host_->AdvanceClock(16.0);
  host_->Step();
  EXPECT_EQ(loginEvents_, (std::vector<Event_Login>{Event_Login::LoginFailed}));
  EXPECT_FALSE(login()->Waiting());
}

}  // namespace
