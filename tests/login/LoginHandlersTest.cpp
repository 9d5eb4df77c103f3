// The login and account handlers and requests on their own: the refusal and close tables, the
// account notices, the account-change results, the signature text and the request fields.
#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "config/ClientInfo.h"
#include "config/ErrorCodeManager.h"
#include "config/LanguageManager.h"
#include "data/DataRoomList.h"
#include "framework/Events.h"
#include "framework/Utility/Utility.h"
#include "ui/ScreenInfo.h"

namespace logintest {
namespace {

using ZvLib::NotifyBox;

class LoginHandlersTest : public LoginFixture {
 protected:
  // The expected text comes from the same table the handler reads, so a change of wording does not
  // break the tests.
  std::string AuthText(int code) {
    return ZvLib::ErrorCodeManager::Instance()->getErrMsg(code, ErrorGroup::AuthErrorCode);
  }
  // Plays an authorisation answer without a connection. The note is the collision scale for an
  // accepted login and the update address for code 20.
  void Auth(int code, std::string note = "") {
    FishStructs::protoAuthorizeResp msg;
    msg.errcode = code;
    msg.note = std::move(note);
    Deliver(msg);
  }
  std::vector<std::string> Labels(const FakeBox::Shown& s) {
    std::vector<std::string> out;
    for (const auto& b : s.buttons) out.push_back(b.label);
    return out;
  }
};

TEST_F(LoginHandlersTest, AuthorisationRefusalsChooseTheirActionOnTheIdleScene) {
  struct Case {
    int code;
    std::string note;
    std::string text;
    std::vector<std::string> labels;
  };
  // Codes 9 and 15 offer one button, 2 and 16 none. Code 20 depends on the note as well: an https
  // address gives the update and the later button, a file address only the later one.
  const std::vector<Case> cases = {
      {9, "", AuthText(9), {NotifyBox::Text(171030031)}},
      {15, "", AuthText(15), {NotifyBox::Text(171030031)}},
      {2, "", AuthText(2), {}},
      {16, "", AuthText(16), {}},  // no member: handled as errUnknow, text of the number received
      {20, "https://update.example/app.apk", "当前版本号过低，是否升级?", {"立即升级", "稍后升级"}},
      {20, "file:///sdcard/x.apk", "当前版本号过低，是否升级?", {"稍后升级"}},
  };
  // None of these refusals may delete the record, so it is saved once and must survive all the
  // turns.
  ZvLib::Utility::SettingTool::Save("Account", std::string("a"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    box_.shows.clear();
    log_.calls.clear();
    main_->calls.clear();
    // Turned on in each turn, so that finding it off afterwards is the work of this refusal and
    // not left over from the last.
    connect_->GameServerAutoReconnect(true);
    Auth(c.code, c.note);
    EXPECT_FALSE(connect_->GameServerAutoReconnect());
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"LoginFailed " + AuthText(c.code)}));
    EXPECT_TRUE(box_.shows.empty()) << "shown only once the idle scene has loaded";
    main_->IdleLoaded();
    ASSERT_EQ(box_.shows.size(), 1u);
    EXPECT_EQ(box_.shows[0].text, c.text);
    EXPECT_EQ(Labels(box_.shows[0]), c.labels);
    EXPECT_TRUE(ZvLib::Utility::SettingTool::HasKey("Account"))
        << "only the change-user refusals delete the record";
  }
  // The update buttons: the address of the answer, and quitting with confirmation.
  box_.shows.clear();
  main_->calls.clear();
  Auth(20, "https://update.example/app.apk");
  main_->IdleLoaded();
  // Both are pressed in the order they were set, update first, and that gives the order of the
  // last two calls expected below.
  for (auto& b : box_.shows.at(0).buttons) b.func();
  EXPECT_EQ(main_->calls,
            (std::vector<std::string>{"JumpErrorScene", "AutoUpdate https://update.example/app.apk",
                                      "quitGame confirm"}));
}

TEST_F(LoginHandlersTest, AcceptedAuthorisationParsesOnlyANumericNote) {
  // "nan" is a word that number parsers commonly accept and "1.5x" begins with a number, yet both
  // must leave the scale at 1.25, as must the empty note.
  for (const char* note : {"", "wide", "nan", "1.5x"}) {
    ScreenInfo::Instance()->collisionScale = 1.25f;
    Auth(0, note);
    EXPECT_FLOAT_EQ(ScreenInfo::Instance()->collisionScale, 1.25f) << note;
  }
  FishStructs::protoAuthorizeResp msg;
  msg.errcode = 12;
  msg.note = "1.78";
  // The flow test sends 1 and the user counts as new; 2 must not, so the field is not taken as
  // simply zero or non-zero.
  msg.newuser = 2;
  Deliver(msg);
  EXPECT_FLOAT_EQ(ScreenInfo::Instance()->collisionScale, 1.78f);
  EXPECT_FALSE(ZvData::DataUser::Instance()->isNewUser());
  EXPECT_TRUE(main_->calls.empty());
  EXPECT_TRUE(log_.calls.empty());
}

TEST_F(LoginHandlersTest, CloseNoticeReasons) {
  struct Case {
    int code;
    std::string logged;
    std::vector<std::string> labels;
    int changeUsers;
    int relogins;
  };
  // For 4242, which has no name of its own, the log gets -1 while the box still shows the text for
  // the number received. The last two columns are the calls expected once the buttons are pressed.
  const std::vector<Case> cases = {
      {1000, "CHANGE_ACCOUNT 1000", {NotifyBox::Text(122050)}, 1, 0},
      {1003, "ACCOUNT_NOT_FOUND 1003", {NotifyBox::Text(122050)}, 1, 0},
      {1004, "OTHER_PALCE_LOGIN 1004", {NotifyBox::Text(171030030)}, 0, 1},
      {1001, "ACCOUNT_HAS_BEEN_BINDED 1001", {}, 0, 0},
      {4242, "UNKONWN -1", {}, 0, 0},
  };
  // The button for 1004 starts a relogin, and no peer is listening here, so it is only counted.
  loginMgr_->reloginConnects = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    box_.shows.clear();
    log_.calls.clear();
    loginMgr_->changeUsers = loginMgr_->autoRelogins = 0;
    // Turned on first so that the check after delivery shows the notice itself turning it off,
    // before the idle scene has loaded.
    connect_->GameServerAutoReconnect(true);
    FishStructs::CloseClientErrorRespone msg;
    msg.error_code = c.code;
    Deliver(msg);
    EXPECT_FALSE(connect_->GameServerAutoReconnect()) << "off at receipt";
    main_->IdleLoaded();
    ASSERT_EQ(box_.shows.size(), 1u);
    EXPECT_EQ(box_.shows[0].text,
              ZvLib::ErrorCodeManager::Instance()->getErrMsg(c.code, ErrorGroup::DisConnectType));
    EXPECT_EQ(Labels(box_.shows[0]), c.labels);
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"onDisconnect " + c.logged}));
    // Rows without buttons press nothing, so both counters must stay at 0 for them.
    for (auto& b : box_.shows[0].buttons) b.func();
    EXPECT_EQ(loginMgr_->changeUsers, c.changeUsers);
    EXPECT_EQ(loginMgr_->autoRelogins, c.relogins);
  }
}

TEST_F(LoginHandlersTest, AccountNoticesReachTheAccountManager) {
  // Makes 9 the own number, so that the notice for 10 further down belongs to somebody else.
  account_.self = 9;
  FishStructs::AccountRespone coin;
  coin.uin = 9;
  coin.type = 1;
  coin.number = 500;
  Deliver(coin);
  // Type 1 goes to the coins and type 2 to the bank. Type 3 and the notice for another player must
  // leave no call, which is why four deliveries give two entries.
  coin.type = 2;
  Deliver(coin);
  coin.type = 3;
  Deliver(coin);
  coin.uin = 10;
  coin.type = 1;
  Deliver(coin);
  EXPECT_EQ(account_.calls, (std::vector<std::string>{"SetCoin 500", "SetBankCoin 500"}));

  account_.calls.clear();
  FishStructs::GetPlayerPicRespone pic;
  // With flag 0 the built-in picture is chosen although the answer carries an address.
  pic.flag = 0;
  pic.data = "http://x/1.png";
  Deliver(pic);
  // Flag 3 reports isVerify after the icon and picks the picture in order: the saved address, then
  // the answer's data, then the built-in one. The three deliveries with this flag go through those
  // cases.
  pic.flag = 3;
  Deliver(pic);  // nothing saved: the answer's data
  account_.savedHead = "http://saved/2.png";
  Deliver(pic);  // a saved address wins
  pic.flag = 3;
  pic.data.clear();
  account_.savedHead.clear();
  Deliver(pic);  // neither: the built-in picture
  // Flag 1 takes the address from the answer and, unlike flag 3, reports no isVerify.
  pic.flag = 1;
  pic.data = "http://x/3.png";
  Deliver(pic);
  EXPECT_EQ(account_.calls,
            (std::vector<std::string>{"SetIcon 系统头像", "SetIcon http://x/1.png", "isVerify true",
                                      "SetIcon http://saved/2.png", "isVerify true", "SetIcon 系统头像",
                                      "isVerify true", "SetIcon http://x/3.png"}));

  account_.calls.clear();
  FishStructs::UserCurrencyRespone money;
  money.coin = 77;
  Deliver(money);
  FishStructs::GiftShopLoginResponse token;
  token.token = "t";
  Deliver(token);
  EXPECT_EQ(account_.calls, (std::vector<std::string>{"SetUserCurrency 77", "SetAccessToken"}));
}

TEST_F(LoginHandlersTest, AccountChangeResults) {
  FishStructs::UpdateAcctInfoRespone msg;
  // Flag 1 is success. The type then decides whether a box is shown, and for type 3 the log also
  // gets BindSucc.
  msg.flag = 1;
  msg.type = 3;  // BindPhone
  Deliver(msg);
  EXPECT_EQ(account_.calls, (std::vector<std::string>{"OnUpdateUserInfo 3"}));
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"BindSucc"}));
  ASSERT_EQ(box_.shows.size(), 1u);
  EXPECT_EQ(box_.shows[0].text, NotifyBox::Text(130234));

  box_.shows.clear();
  msg.type = 5;  // UpdateHead: no box
  Deliver(msg);
  // An unknown number reaches the account manager as -1 and not as 99.
  msg.type = 99;  // no member: None, no box
  Deliver(msg);
  EXPECT_TRUE(box_.shows.empty());
  ASSERT_FALSE(account_.calls.empty());
  EXPECT_EQ(account_.calls.back(), "OnUpdateUserInfo -1");

  // The type is still 99 here, so the failure text does not depend on a known type. Two boxes
  // follow, and the second is the one left on screen.
  msg.flag = 3;  // failure 3: its text, then 130072 in its place
  Deliver(msg);
  ASSERT_EQ(box_.shows.size(), 2u);
  EXPECT_EQ(box_.shows[0].text,
            ZvLib::ErrorCodeManager::Instance()->getErrMsg(3, ErrorGroup::UserInfoUpdate));
  EXPECT_EQ(box_.shows[1].text, NotifyBox::Text(130072));

  box_.shows.clear();
  FishStructs::ErrorRespone err;
  // A general error takes its text from the Global group and comes with the plain confirm button,
  // not with one that changes the user or logs in again.
  err.error_code = 101;
  Deliver(err);
  ASSERT_EQ(box_.shows.size(), 1u);
  EXPECT_EQ(box_.shows[0].text, ZvLib::ErrorCodeManager::Instance()->getErrMsg(101, ErrorGroup::Global));
  EXPECT_EQ(Labels(box_.shows[0]), (std::vector<std::string>{NotifyBox::Text(150236)}));
}

TEST_F(LoginHandlersTest, NoticesRaiseTheirEvents) {
  std::vector<std::string> seen;
  // Static, so its address stays valid however long a registration keeps it; the address is the
  // only thing used.
  static constexpr char kKey = 0;
  ZvLib::EventSystem::Register(
      Event_Hall::recUserNickChged, ZvLib::OnEventFunc::Make(this, &kKey, [&](int32_t, const std::any& p) {
        // The fallback is 0, so a payload of another type would show as "nick 0" instead of "nick
        // 3".
        seen.push_back("nick " + std::to_string(ZvLib::EventParamOr<std::uint32_t>(p, 0)));
      }));
  ZvLib::EventSystem::Register(
      Event_Commen::recvHeartBeat, ZvLib::OnEventFunc::Make(this, &kKey, [&](int32_t, const std::any& p) {
        seen.push_back("beat " + std::to_string(ZvLib::EventParamOr<std::int64_t>(p, 0)));
      }));
  ZvLib::EventSystem::Register(Event_UI::recvUserInfoNotify,
                               ZvLib::OnEventFunc::Make(this, &kKey, [&](int32_t, const std::any& p) {
                                 // Null when the payload is not a UserInfo; the entry then reads
                                 // "user ?" and the comparison fails instead of the test crashing.
                                 const auto* info = ZvLib::EventParam<ZvData::UserInfo>(p);
                                 seen.push_back("user " + (info ? info->nick : std::string("?")));
                               }));
  FishStructs::GetNickIfUpdateRespone nick;
  nick.number = 3;
  Deliver(nick);
  FishStructs::ClientHeartbeatRespone beat;
  // Far beyond 32 bits, so a time narrowed anywhere on the way to the event would arrive changed.
  beat.time = 638000000000000000LL;
  Deliver(beat);
  FishStructs::protoQueryUserInfoResponse user;
  user.nick = "Bob";
  Deliver(user);
  // Removed before the test returns, because the callbacks hold a reference to the local `seen`.
  ZvLib::EventSystem::UnRegisterEvent(Event_Hall::recUserNickChged,
                                      ZvLib::OnEventFunc::Make(this, &kKey, {}));
  ZvLib::EventSystem::UnRegisterEvent(Event_Commen::recvHeartBeat, ZvLib::OnEventFunc::Make(this, &kKey, {}));
  ZvLib::EventSystem::UnRegisterEvent(Event_UI::recvUserInfoNotify,
                                      ZvLib::OnEventFunc::Make(this, &kKey, {}));
  EXPECT_EQ(seen, (std::vector<std::string>{"nick 3", "beat 638000000000000000", "user Bob"}));

  std::string got;
  // Asked for with the id as text and answered with it as a number, so the two must be matched.
  // The callback sets `got` when the answer is delivered, not at this call.
  ZvLib::LanguageManager::Instance()->ReqStringFromServer("987654", [&](const std::string& t) { got = t; });
  FishStructs::protoLanguageRespone text;
  text.languageId = 987654;
  text.value = "from server";
  Deliver(text);
  EXPECT_EQ(got, "from server");
}

TEST_F(LoginHandlersTest, SignatureTextOrderAndSuffix) {
  // The fields get values that differ where possible, so that swapping two of them in the signed
  // text changes the digest.
  FishStructs::protoAuthorizeReqV2 m;
  m.account = "acc";
  m.passwd = "pw";
  m.device_id = "dev";
  m.channel = "ch";
  m.new_flag = 0;
  m.account_type = 2;
  m.source = 31;
  m.version = 105;
  m.clientip = 7;
  m.simulator = 1;
  m.language = 2;
  m.logintime = 1700000000;
  m.reserve1 = 0;
  m.reserve2 = "{}";
  // The fields are joined without separators: acc, pw, dev, ch, then 0, 2, 31, 105, 7, 1, 2,
  // 1700000000 and 0, then {} and the suffix. The numbers alone give 023110571217000000000. The
  // server must build the same text, so neither the order nor the number format may change.
  EXPECT_EQ(ZvPacket::ZvSign(m, "SUFFIX0123456789"),
            ZvLib::Utility::GetMD5("accpwdevch023110571217000000000{}SUFFIX0123456789"));
  // Leaving the suffix out must mean the build's own one.
  EXPECT_EQ(ZvPacket::ZvSign(m), ZvPacket::ZvSign(m, ZvBuild::kSignSuffix));
  // An MD5 digest written as hexadecimal digits has 32 characters.
  EXPECT_EQ(ZvPacket::ZvSign(m).size(), 32u);
}

TEST_F(LoginHandlersTest, AuthorisationRequestFieldsByAccountKind) {
  struct Case {
    ZvLib::ACCOUNT_TYPE type;
    std::uint32_t newFlag, accountType;
    std::string account, passwd, deviceId;
  };
  // Set to a known value because three of the four kinds send it as the device id.
  ZvLib::ClientInfo::Instance()->deviceId("device-77");
  // A guest is known by the device alone. The SDK kind sends its account in the device id field
  // and leaves account and password empty. An account that is not logged in yet is sent like a
  // mobile one.
  const std::vector<Case> cases = {
      {ZvLib::ACCOUNT_TYPE::GUEST, 1, 1, "", "", "device-77"},
      {ZvLib::ACCOUNT_TYPE::SDK, 1, 3, "", "", "13800000000"},
      {ZvLib::ACCOUNT_TYPE::MOBILE, 0, 2, "13800000000", "Secret#Pass77", "device-77"},
      {ZvLib::ACCOUNT_TYPE::NOT_LOGINED, 0, 2, "13800000000", "Secret#Pass77", "device-77"},
  };
  // The message as handed to the send.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Account acc;
    acc.type = c.type;
    // Overrides the send so that the finished message is kept instead of queued, which lets the
    // fields be read without a connection. Returning true makes req report success.
    struct Probe : ZvPacket::ReqLoginV2 {
      std::unique_ptr<FishStructs::MsgHead> taken;
      bool WaitSend(std::unique_ptr<FishStructs::MsgHead> m, ServerType, float,
                    std::function<void()>) override {
        taken = std::move(m);
        return true;
      }
      using ZvLib::ReqMsgBase::WaitSend;
    } probe;
    ASSERT_TRUE(probe.req(&acc));
    // The cast is unchecked and relies on ReqLoginV2 building this message type.
    auto* m = static_cast<FishStructs::protoAuthorizeReqV2*>(probe.taken.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->new_flag, c.newFlag);
    EXPECT_EQ(m->account_type, c.accountType);
    EXPECT_EQ(m->account, c.account);
    EXPECT_EQ(m->passwd, c.passwd);
    EXPECT_EQ(m->device_id, c.deviceId);
    // Signing has to be the last step of building the request: a field set after it would make
    // this second calculation differ.
    EXPECT_EQ(m->sign, ZvPacket::ZvSign(*m));
  }
  Account acc;
  // Uses the real send this time, and with no connection the request reports false.
  EXPECT_FALSE(ZvPacket::ReqLoginV2().req(&acc)) << "no game server connection: not queued";
  EXPECT_FALSE(ZvPacket::ReqLoginV2().req(nullptr));
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

TEST_F(LoginHandlersTest, EachLoginAnswerReplacesTheAreasOfTheLastOne) {
  // Delivers a login answer with a single area, the way a first login or a relogin would bring it.
  auto answer = [&](std::uint32_t areaId, std::uint32_t flags) {
    FishStructs::LoginRespone msg;
    FishStructs::AreaInfo area;
    area.area_id = areaId;
    area.area_flags = flags;
    msg.area_list.push_back(area);
    Deliver(msg);
  };
  auto* rooms = ZvData::DataRoomList::Instance();
  answer(7, 2);
  // Flags of 2 make the area count as the arena. The assertion stops the test before the next line
  // reads through a null pointer.
  ASSERT_NE(rooms->getAreaInfo(ZvData::ROOM_TYPE::Arena), nullptr);
  EXPECT_EQ(rooms->getAreaInfo(ZvData::ROOM_TYPE::Arena)->areaId, 7u);
  answer(9, 2);  // a relogin: the new area answers, not the first one kept in front
  ASSERT_NE(rooms->getAreaInfo(ZvData::ROOM_TYPE::Arena), nullptr);
  EXPECT_EQ(rooms->getAreaInfo(ZvData::ROOM_TYPE::Arena)->areaId, 9u);
  // The area now has no flags, so no arena may be found. A null result also shows that area 9 was
  // dropped and not kept from the answer before.
  answer(3, 0);
  EXPECT_EQ(rooms->getAreaInfo(ZvData::ROOM_TYPE::Arena), nullptr);
}

}  // namespace
}  // namespace logintest
