// The login exchange against the loopback peer: accepted and refused authorisations, the
// after-login requests and the finish, the server-side close with and without the close
// notice, the alternates, the retries and the missing network; no secret in the log.
#include <gtest/gtest.h>

#include <mutex>

#include "LoginFixture.h"
#include "config/ErrorCodeManager.h"
#include "engine/core/Console.h"
#include "framework/Utility/Utility.h"
#include "net/LoginEvents.h"
#include "ui/ScreenInfo.h"

namespace logintest {
namespace {

using fishtest::LoopbackPeer;
using Frame = LoopbackPeer::Frame;

// Stands for the hall's mail-list request in the after-login table.
class ReqMailListStandIn : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqMailList";
  ReqMailListStandIn() {
    auto m = std::make_unique<FishStructs::MsgHead>();
    // Only the head with this id is sent, with no fields of its own. The peer has no answer for
    // it, and it is told from the other requests by the id alone.
    m->protocol_id = 10097;
    setMsg(std::move(m));
  }
};

constexpr std::uint32_t kUin = 424242;
// Distinctive enough that finding it in the console output can only mean that the token was
// written there.
constexpr const char* kToken = "tok-Very-Secret-991";

class LoginFlowTest : public LoginFixture {
 protected:
  void SetUp() override {
    LoginFixture::SetUp();
    // The order of these four calls is the order expected on the wire: 10021, 10376, 10097 and
    // 10302.
    afterLogin()->addSendMsg<ZvPacket::ReqPlayerPic>();
    afterLogin()->addSendMsg<ZvPacket::ReqAccessToken>();
    afterLogin()->addSendMsg<ReqMailListStandIn>();
    afterLogin()->addSendMsg<ZvPacket::ReqLanguage>();
    // The finish waits for these two answers, the picture and the token. The other two requests
    // get no answer from the peer and must not hold the finish up.
    afterLogin()->addRecvMsg(110021);
    afterLogin()->addRecvMsg(110376);
    for (auto e : {Event_Login::connectSucc, Event_Login::LoginSucc, Event_Login::LoginFinshed}) {
      // The pair of `this` and the key's address identifies the registration, so the same pair can
      // serve for all three events.
      ZvLib::EventSystem::Register(e,
                                   ZvLib::OnEventFunc::Make(this, &kKey, [this](int32_t id, const std::any&) {
                                     loginEvents_.push_back(static_cast<Event_Login>(id));
                                   }));
    }
  }
  void TearDown() override {
    for (auto e : {Event_Login::connectSucc, Event_Login::LoginSucc, Event_Login::LoginFinshed}) {
      // Passed with an empty function, since the owner and the key are what finds the
      // registration. It has to go before the test object does, because the callback captures
      // `this`.
      ZvLib::EventSystem::UnRegisterEvent(e, ZvLib::OnEventFunc::Make(this, &kKey, {}));
    }
    LoginFixture::TearDown();
  }

  // A game server that accepts with `code` and answers the after-login requests; the token
  // answer can be held back.
  void ServeLogin(LoopbackPeer& peer, int code) {
    // The peer calls this for a received frame and sends back the messages it returns, in that
    // order; an empty list means no answer.
    peer.SetResponder([this, code](const Frame& f) -> std::vector<std::vector<std::uint8_t>> {
      if (f.id == 10501) {
        FishStructs::protoAuthorizeResp auth;
        auth.errcode = code;
        // Read by the accepted path as the collision scale, hence the 1.78 that the first test
        // expects.
        auth.note = "1.78";
        auth.newuser = 1;
        FishStructs::LoginRespone login;
        login.uin = kUin;
        FishStructs::AreaInfo area;
        area.area_id = 7;
        area.area_flags = 2;
        login.area_list.push_back(area);
        // A refusal is the authorisation answer alone. For 0, 12 and 14 the login answer follows
        // it, and the expected LoginSucc depends on that pair.
        if (code != 0 && code != 12 && code != 14) return {Bytes(auth)};
        return {Bytes(auth), Bytes(login)};
      }
      if (f.id == 10021) {
        FishStructs::GetPlayerPicRespone pic;
        pic.flag = 1;
        pic.data = "http://pic.example/1.png";
        return {Bytes(pic)};
      }
      // While the token is held back the request falls through to the empty answer, which leaves
      // one of the two awaited answers outstanding.
      if (f.id == 10376 && !holdToken_) {
        FishStructs::GiftShopLoginResponse token;
        token.uin = kUin;
        token.token = kToken;
        return {Bytes(token)};
      }
      return {};
    });
  }
  int Count(Event_Login e) const {
    return static_cast<int>(std::count(loginEvents_.begin(), loginEvents_.end(), e));
  }

  // Only its address matters; the value is not read.
  static constexpr char kKey = 0;
  std::vector<Event_Login> loginEvents_;
  // Atomic because the test changes it while the peer's responder may be reading it.
  std::atomic<bool> holdToken_{false};
};

TEST_F(LoginFlowTest, AcceptedLoginSendsSignedRequestThenAfterLoginRequestsAndFinishesOnBothAnswers) {
  // The three accepting codes share one fixture, so each turn makes its own peer, points the
  // configuration at the new port and clears what the last turn recorded.
  for (int code : {0, 12, 14}) {
    SCOPED_TRACE(code);
    LoopbackPeer peer(ZvBuild::kDefaultCheckCode);
    PointGameServerAt(LoopbackPeer::kPrimaryHost, LoopbackPeer::kAlternateHost, peer.port());
    ServeLogin(peer, code);
    holdToken_ = true;
    loginEvents_.clear();
    log_.calls.clear();
    // Put back to a different value so that the 1.78 checked below must come from this turn's
    // answer.
    ScreenInfo::Instance()->collisionScale = 1.0f;

    loginMgr_->login();
    ASSERT_TRUE(StepUntil([&] { return Count(Event_Login::LoginSucc) == 1; }));
    // Five frames are the authorisation and the four after-login requests. LoginSucc alone does
    // not prove that they have all reached the peer.
    ASSERT_TRUE(peer.WaitFor([](const auto& fs) { return fs.size() >= 5; }));
    // Further frames let a sixth request or an early finish appear before the exact checks.
    StepFor(20);
    const auto frames = peer.Frames();
    EXPECT_EQ(Ids(frames), (std::vector<std::uint32_t>{10501, 10021, 10376, 10097, 10302}));
    EXPECT_EQ(Count(Event_Login::LoginFinshed), 0) << "only one of the two awaited answers came";

    FishStructs::protoAuthorizeReqV2 sent(frames[0].bytes);
    EXPECT_EQ(sent.account, "13800000000");
    EXPECT_EQ(sent.new_flag, 0u);
    EXPECT_EQ(sent.account_type, ZvPacket::ReqLoginV2::ACCOUNT_MOBILE);
    // The signature is worked out again from the message as the peer received it, so a field
    // changed after signing would make the two differ.
    EXPECT_EQ(sent.sign, ZvPacket::ZvSign(sent)) << "signature over the fields as sent";
    EXPECT_FLOAT_EQ(ScreenInfo::Instance()->collisionScale, 1.78f);
    EXPECT_TRUE(ZvData::DataUser::Instance()->isNewUser());
    EXPECT_TRUE(log_.calls.empty());
    EXPECT_TRUE(main_->calls.empty());

    holdToken_ = false;
    FishStructs::GiftShopLoginResponse token;
    token.token = kToken;
    // Sent by the peer unasked, since the token request has already been passed over without an
    // answer. It completes the pair 110021 and 110376.
    peer.Send(0, Bytes(token));
    ASSERT_TRUE(StepUntil([&] { return Count(Event_Login::LoginFinshed) == 1; }));
    EXPECT_EQ(loginEvents_.front(), Event_Login::connectSucc);
    EXPECT_TRUE(connect_->GameServerAutoReconnect()) << "the login manager's OnLogin turned it back on";
    // 1 stands for the first address; the test with only the alternate listening finds 2 here.
    EXPECT_EQ(ZvLib::Utility::SettingTool::ReadInt("GAME_SERVER", 0), 1);
    // Ends this turn's connection, and the frames after it let the disconnect be handled before
    // the peer is destroyed, so that the next turn connects afresh.
    connect_->Disconnect(ServerType::GAME_SERVER);
    StepFor(2);
  }
}

TEST_F(LoginFlowTest, RefusedLoginShowsReasonOnIdleSceneAndSendsNothingMore) {
  LoopbackPeer peer(ZvBuild::kDefaultCheckCode);
  PointGameServerAt(LoopbackPeer::kPrimaryHost, LoopbackPeer::kAlternateHost, peer.port());
  ServeLogin(peer, 7);
  // Two records are saved so that the test can tell deleting the account from wiping the settings:
  // the first must go and the second must stay.
  ZvLib::Utility::SettingTool::Save("Account", std::string("13800000000"));
  ZvLib::Utility::SettingTool::Save("source", 5);

  loginMgr_->login();
  // The refusal leaves its box with the main controller as a waiting action, so the action is what
  // to wait for; no box exists until IdleLoaded.
  ASSERT_TRUE(StepUntil([&] { return !main_->idleActions.empty(); }));
  EXPECT_FALSE(connect_->GameServerAutoReconnect());
  const std::string text = ZvLib::ErrorCodeManager::Instance()->getErrMsg(7, ErrorGroup::AuthErrorCode);
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"LoginFailed " + text}));
  main_->IdleLoaded();
  ASSERT_EQ(box_.shows.size(), 1u);
  EXPECT_EQ(box_.shows[0].text, text);
  ASSERT_EQ(box_.shows[0].buttons.size(), 1u);
  EXPECT_EQ(box_.shows[0].buttons[0].label, ZvLib::NotifyBox::Text(122050));
  EXPECT_FALSE(ZvLib::Utility::SettingTool::HasKey("Account")) << "the saved record is deleted";
  EXPECT_TRUE(ZvLib::Utility::SettingTool::HasKey("source"));
  // Pressing the button is what leads to ChangeUser; showing the box does not.
  box_.shows[0].buttons[0].func();
  EXPECT_EQ(loginMgr_->changeUsers, 1);
  StepFor(20);
  // The refused authorisation is the one frame received, so none of the after-login requests went
  // out.
  EXPECT_EQ(Ids(peer.Frames()), (std::vector<std::uint32_t>{10501}));
  EXPECT_EQ(Count(Event_Login::LoginSucc), 0);
}

TEST_F(LoginFlowTest, ServerClosingTheConnectionStartsReloginWithItsBoxAndNewLogin) {
  LoopbackPeer peer(ZvBuild::kDefaultCheckCode);
  PointGameServerAt(LoopbackPeer::kPrimaryHost, LoopbackPeer::kAlternateHost, peer.port());
  ServeLogin(peer, 0);
  loginMgr_->login();
  ASSERT_TRUE(StepUntil([&] { return Count(Event_Login::LoginFinshed) == 1; }));

  // Closes the first connection from the server's side with no notice before it, so the reconnect
  // switch is still on when the loss is seen.
  peer.Fin(0);
  ASSERT_TRUE(StepUntil([&] { return loginMgr_->autoRelogins == 1; }));
  EXPECT_TRUE(box_.Showed(ZvLib::NotifyBox::Text(ZvLib::ConnectManager::kLostText)));
  ASSERT_TRUE(StepUntil([&] { return peer.ConnectionCount() >= 2; }));
  // Connection 1 is the second one, counted from 0. Its first frame must again be the
  // authorisation, which shows that the relogin logs in and does not merely connect.
  ASSERT_TRUE(StepUntil([&] { return !peer.FramesOn(1).empty(); }));
  EXPECT_EQ(peer.FramesOn(1)[0].id, 10501u);
  int disconnects = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& c : loginMgr_->calls) disconnects += c == "OnDisconnect 0";
  EXPECT_EQ(disconnects, 1) << "the loss is broadcast; the relogin's disconnect finds it already gone";
}

TEST_F(LoginFlowTest, CloseNoticeThenFinShowsReasonAndDoesNotRelogin) {
  LoopbackPeer peer(ZvBuild::kDefaultCheckCode);
  PointGameServerAt(LoopbackPeer::kPrimaryHost, LoopbackPeer::kAlternateHost, peer.port());
  ServeLogin(peer, 0);
  loginMgr_->login();
  ASSERT_TRUE(StepUntil([&] { return Count(Event_Login::LoginFinshed) == 1; }));

  FishStructs::CloseClientErrorRespone close;
  close.error_code = 1000;
  // The notice goes ahead of the close on the same connection. Its handler turns the reconnect off
  // on receipt, so the loss that follows must not start a relogin.
  peer.Send(0, Bytes(close));
  peer.Fin(0);
  ASSERT_TRUE(StepUntil([&] {
    for (const auto& c : loginMgr_->calls)
      if (c == "OnDisconnect 0") return true;
    return false;
  }));
  // The disconnect has been reported by now; these frames give a relogin the chance to start, so
  // that the zero below means something.
  StepFor(30);
  EXPECT_EQ(loginMgr_->autoRelogins, 0);
  EXPECT_EQ(peer.ConnectionCount(), 1);
  EXPECT_FALSE(box_.Showed(ZvLib::NotifyBox::Text(ZvLib::ConnectManager::kLostText)));

  main_->IdleLoaded();
  ASSERT_FALSE(log_.calls.empty());
  EXPECT_EQ(log_.calls.back(), "onDisconnect CHANGE_ACCOUNT 1000");
  ASSERT_FALSE(box_.shows.empty());
  EXPECT_EQ(box_.shows.back().text,
            ZvLib::ErrorCodeManager::Instance()->getErrMsg(1000, ErrorGroup::DisConnectType));
  ASSERT_EQ(box_.shows.back().buttons.size(), 1u);
  EXPECT_EQ(box_.shows.back().buttons[0].label, ZvLib::NotifyBox::Text(122050));
}

TEST_F(LoginFlowTest, NoListenerOnFirstAlternateUsesAndSavesTheSecond) {
  // Listens on the alternate address only, so the attempt on the first address finds nobody on the
  // port and the second has to be used.
  LoopbackPeer peer(ZvBuild::kDefaultCheckCode, LoopbackPeer::Options{.alternate = true, .primary = false});
  PointGameServerAt(LoopbackPeer::kPrimaryHost, LoopbackPeer::kAlternateHost, peer.port());
  ServeLogin(peer, 0);
  loginMgr_->login();
  ASSERT_TRUE(StepUntil([&] { return Count(Event_Login::LoginSucc) == 1; }));
  EXPECT_EQ(peer.LocalAddress(0), LoopbackPeer::kAlternateHost);
  EXPECT_EQ(ZvLib::Utility::SettingTool::ReadInt("GAME_SERVER", 0), 2);
  EXPECT_EQ(connect_->GetServerConfig(ServerType::GAME_SERVER).strServer, LoopbackPeer::kAlternateHost);
}

TEST_F(LoginFlowTest, NoListenerAtAllTriesFourTimesThenRetryButtonReconnects) {
  int deadPort = 0;
  {
    // Created to obtain a port and destroyed at the end of the block, which leaves a port number
    // with no peer behind it.
    LoopbackPeer gone(ZvBuild::kDefaultCheckCode);
    deadPort = gone.port();
  }
  PointGameServerAt(LoopbackPeer::kPrimaryHost, LoopbackPeer::kAlternateHost, deadPort);
  std::vector<std::string> hosts;
  // Collects the address of each failed attempt. The callback captures the local `hosts` by
  // reference, so it is unregistered before the test returns.
  ZvLib::EventSystem::Register(Events::EventsNetState::ConnectFailed,
                               ZvLib::OnEventFunc::Make(this, &hosts, [&](int32_t, const std::any& p) {
                                 hosts.push_back(ZvLib::EventParam<ZvLib::ServInfo>(p)->strServer);
                               }));
  loginMgr_->login();
  ASSERT_TRUE(StepUntil([&] { return !box_.shows.empty(); }));
  // A fifth attempt or a second box would appear during these frames.
  StepFor(10);
  ZvLib::EventSystem::UnRegisterEvent(Events::EventsNetState::ConnectFailed,
                                      ZvLib::OnEventFunc::Make(this, &hosts, {}));
  // Two rounds over the two addresses, first one first, make the four attempts.
  EXPECT_EQ(hosts, (std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.1", "127.0.0.2"}));
  ASSERT_EQ(box_.shows.size(), 1u);
  EXPECT_EQ(box_.shows[0].text, ZvLib::NotifyBox::Text(ZvLib::ConnectManager::kUnreachableText));
  ASSERT_EQ(box_.shows[0].buttons.size(), 1u);
  EXPECT_EQ(box_.shows[0].buttons[0].label, ZvLib::NotifyBox::Text(ZvLib::ConnectManager::kRetryButton));

  LoopbackPeer peer(ZvBuild::kDefaultCheckCode);
  // The port changes before the button is pressed, so the retry succeeds only if it reads the
  // configuration again instead of reusing the dead port.
  PointGameServerAt(LoopbackPeer::kPrimaryHost, LoopbackPeer::kAlternateHost, peer.port());
  ServeLogin(peer, 0);
  box_.shows[0].buttons[0].func();
  ASSERT_TRUE(StepUntil([&] { return Count(Event_Login::LoginSucc) == 1; }));
  EXPECT_EQ(peer.LocalAddress(0), LoopbackPeer::kPrimaryHost);
}

TEST_F(LoginFlowTest, NetworkUnreachableShowsIdleSceneAndReloginButton) {
  reach_.reachable = false;
  // With no network the call returns false at once and jumps to the idle scene, without making a
  // client.
  EXPECT_FALSE(connect_->Connect(ServerType::GAME_SERVER, true));
  EXPECT_EQ(main_->calls, (std::vector<std::string>{"JumpErrorScene"}));
  StepFor(3);
  EXPECT_EQ(net_->ClientCount(), 0u) << "nothing is connected";
  main_->IdleLoaded();
  ASSERT_EQ(box_.shows.size(), 1u);
  EXPECT_EQ(box_.shows[0].text, ZvLib::NotifyBox::Text(ZvLib::ConnectManager::kNoNetworkText));
  ASSERT_EQ(box_.shows[0].buttons.size(), 1u);
  EXPECT_EQ(box_.shows[0].buttons[0].label, ZvLib::NotifyBox::Text(ZvLib::ConnectManager::kReloginButton));
  // No peer exists here, so the relogin is only counted and not carried out.
  loginMgr_->reloginConnects = false;
  box_.shows[0].buttons[0].func();
  EXPECT_EQ(loginMgr_->autoRelogins, 1);
}

TEST_F(LoginFlowTest, NoPasswordTokenOrSignatureInTheLog) {
  LoopbackPeer peer(ZvBuild::kDefaultCheckCode);
  PointGameServerAt(LoopbackPeer::kPrimaryHost, LoopbackPeer::kAlternateHost, peer.port());
  ServeLogin(peer, 0);
  // Starts before the login so that the connection and the authorisation are covered too.
  engine::Console::Capture capture;
  loginMgr_->login();
  // Waiting for the finish, not just for LoginSucc, means that the token answer has been handled
  // by then as well.
  ASSERT_TRUE(StepUntil([&] { return Count(Event_Login::LoginFinshed) == 1; }));
  // The signature differs from login to login, so the one to search for is taken from the frame
  // the peer received.
  FishStructs::protoAuthorizeReqV2 sent(peer.Frames()[0].bytes);
  ASSERT_FALSE(sent.sign.empty());
  // Without any captured line the searches below would pass without proving a thing.
  ASSERT_FALSE(capture.Lines().empty()) << "the login does write log lines";
  for (const std::string& secret :
       {loginMgr_->account.pw, std::string(kToken), sent.sign, std::string(ZvBuild::kSignSuffix)}) {
    EXPECT_FALSE(capture.Contains(secret)) << secret;
  }
}

}  // namespace
}  // namespace logintest
