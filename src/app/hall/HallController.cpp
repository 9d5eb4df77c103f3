/*
 * Brings the player into the hall and keeps the local user model in step with the server. The
 * scene part runs a routine that holds back the OnEnterHall broadcast while a game controller is
 * alive. The account part writes server answers into DataUser and raises events for some of them.
 * Profile changes take two steps joined by pending_: UpdateUserInfo stores the asked value and
 * sends the request, and OnUpdateUserInfo later applies it, erases the entry and announces the
 * change. The stored text stays plain for the login record, while the request may carry a digest.
 */
#include "app/hall/HallController.h"

#include "ZvBuildSettings.h"
#include "app/hall/JoinGameManager.h"

#include <chrono>

#include "app/login/LoginManager.h"
#include "config/ClientInfo.h"
#include "data/DataUser.h"
#include "data/GameSceneServices.h"
#include "data/MessageBox.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/Manager.h"
#include "framework/Utility/SettingTool.h"
#include "framework/ZvDebug.h"
#include "handlers/LoginRequests.h"
#include "net/http/HttpEnvironment.h"
#include "protocol/Messages.h"
#include "ui/WaitWindow.h"

void HallController::onAwake() {
  ControllerBase::onAwake();
  _nextScene = ZvLib::SCENE::GAME;
  _coinTrans.Reset(ZvLib::Extension::FindChild<engine::Transform>(
      _transform(), "MainPanel/TopPanel/TopList/GoldCoin/icon"));
}

void HallController::onStart() { StartRoutine(EnterWhenGameGone()); }

// Checks once per frame instead of blocking. The broadcast must stay behind the hiding steps, or a
// message box raised by a manager's OnEnterHall would be closed again here.
engine::Routine HallController::EnterWhenGameGone() {
  while (ZvLib::ServiceSource<IGameController>::Peek()) co_await engine::NextFrame{};
  if (WaitWindow::IsCreatedInstance()) WaitWindow::Instance()->hide();
  // A room change that failed on the loading scene comes back with its message shown.
  const bool keepMessage = JoinGameManager::IsCreatedInstance() &&
                           static_cast<JoinGameManager*>(JoinGameManager::Instance())->TakeKeepMessage();
  if (!keepMessage) ZvLib::NotifyBox::Hide();
  ZvLib::Manager::Instance()->MgrFunc()->OnEnterHall();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // A steady clock has no fixed starting point, so this number only means something as a
  // difference from another reading of the same clock.
  ZvLib::ZvDebug::InfoF("hall reached at {0} ms (monotonic)",
                        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void HallController::onDestroy() {
  ControllerBase::onDestroy();
  ZvLib::Manager::Instance()->MgrFunc()->OnLeaveHall();
}

namespace ZvLib {

namespace {

ILoginManagerFull* Logins() { return LoginManager::Instance(); }

bool LoginTypeIs(std::initializer_list<LoginType> types) {
  const auto current = static_cast<LoginType>(ClientInfo::Instance()->loginType());
  for (LoginType t : types)
    if (current == t) return true;
  return false;
}

}  // namespace

void AccountManger::RegisterService() {
  // The first function dereferences Instance() unconditionally; the second answers null while no
  // manager exists, for callers that only want to look.
  ServiceSource<IAccountManger>::Set([]() -> IAccountManger* { return &Get(); },
                                     []() -> IAccountManger* { return IsCreatedInstance() ? &Get() : nullptr; });
}

void AccountManger::OnLogout() {
  // A confirmation arriving after the next login must not apply the previous account's phone or
  // password to the new one.
  pending_.clear();
  isVerify_ = false;
  ManagerBase::OnLogout();
}

// The handler raises the login events once the whole answer is taken.
void AccountManger::RecvInfo(const FishStructs::LoginRespone& msg) {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  // The id and the phone steer later logic: IsSelf and HeadImageKey read uin, and AlreadyBind
  // reads mobile.
  user->uin(msg.uin);
  user->deviceId(msg.device_id);
  user->account(msg.account);
  user->source(msg.source);
  user->nick(msg.nick);
  user->diamond(msg.money);
  user->coin(msg.coin);
  user->lottery(msg.ticket);
  user->signin(msg.signin);
  user->bankCoin(msg.bank_coin);
  user->mobile(msg.mobile);
  user->trumpetCount(msg.trumpet);
  user->email(msg.mail);
  user->vipLevel(msg.vip);
  user->totalRechge(msg.total_recharge);
  user->finfishGuide(msg.newbie_flag);
}
bool AccountManger::IsSelf(std::uint32_t uin) {
  // Zero is refused first, so an unset id does not match a user model whose uin is still 0.
  return uin != 0 && uin == ZvData::DataUser::Instance()->uin();
}
void AccountManger::SetCoin(std::int64_t coin) {
  // The model is written before the event, so a listener that reads the coins back gets the new
  // amount.
  ZvData::DataUser::Instance()->coin(coin);
  EventSystem::SendEvent(Event_Commen::recvCoinChange);
}
void AccountManger::SetBankCoin(std::int64_t bankCoin) { ZvData::DataUser::Instance()->bankCoin(bankCoin); }
void AccountManger::SetIcon(const std::string& icon) {
  if (!icon.empty()) ZvData::DataUser::Instance()->pic(icon);
}
void AccountManger::SetAccessToken(const std::string& token) {
  if (token.empty()) return;
  ZvData::DataUser::Instance()->AccessToken(token);
  if (ILogManager* log = LoginServices::logManager()) log->LoginSucc();
}
void AccountManger::SetUserCurrencyRespone(const FishStructs::UserCurrencyRespone& msg) {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  user->coin(msg.coin);
  user->lottery(msg.ticket);
  user->diamond(msg.money);
  user->trumpetCount(msg.trumpet);
  EventSystem::SendEvent(Event_Commen::recvUpdateAccountInfo);
}

void AccountManger::UpdateUserInfo(const std::string& data, UserInfoUpdateOperateCodeType type,
                                   const std::string& value) {
  using Kind = UserInfoUpdateOperateCodeType;
  // What data and value hold depends on the type, so copies are sent and the originals stay
  // available for pending_.
  std::string sentData = data;
  std::string sentValue = value;
  if (type == Kind::BindPhone) {
    // value: "code|password"; the password goes as its digest with the phone.
    const std::size_t bar = value.find('|');
    // Exactly one bar is required. With data "555" and value "12|abc", pending_ keeps "555|abc"
    // and the request carries "12|" plus the digest of "abc" made with "555".
    if (bar != std::string::npos && value.find('|', bar + 1) == std::string::npos) {
      const std::string code = value.substr(0, bar), password = value.substr(bar + 1);
      pending_[type] = data + "|" + password;
      sentValue = code + "|" + GetEncodePasswd(data, password);
    }
  } else if (type == Kind::UpdatePassword) {
    // The plain new password is kept because the login record receives it on confirmation; the
    // digests below are only for the request.
    pending_[type] = value;
    if (AlreadyBind()) {
      const std::string& phone = ZvData::DataUser::Instance()->mobile();
      sentData = GetEncodePasswd(phone, data);
      sentValue = GetEncodePasswd(phone, value);
    }
  } else {
    // There is one slot per type, so a second request before the answer replaces the first value.
    // It is filled before sending, so that the answer finds it.
    pending_[type] = data;
  }
  ZvPacket::ReqUpdateUserInfo().req(sentData, type, sentValue);
}

std::string AccountManger::GetEncodePasswd(const std::string& phone, const std::string& password) {
  // The phone is part of the input, so the same password gives another digest under another phone.
  // Binding passes the phone being bound, a password change the one already stored.
  return ZvLib::HttpEnvironment::Md5Hex(phone + password + ZvBuild::kProfileSecret);
}

std::string AccountManger::Pending(UserInfoUpdateOperateCodeType type) const {
  // An empty result covers both no entry and an empty asked value; callers treat the two alike.
  auto it = pending_.find(type);
  return it == pending_.end() ? std::string() : it->second;
}

// pending: "phone|password". A guest becomes a phone account in both login records; a
// record of another kind keeps what it is.
void AccountManger::ApplyBindPhone(const std::string& pending) {
  if (pending.empty()) return;  // nothing was asked: a bound phone stays
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  const std::size_t bar = pending.find('|');
  const std::string phone = pending.substr(0, bar);
  // A Wechat login takes only the phone into the user model; its login records are left alone.
  if (LoginTypeIs({LoginType::Type_Wechat})) {
    user->mobile(phone);
    return;
  }
  if (bar == std::string::npos || pending.find('|', bar + 1) != std::string::npos) return;
  ILoginManagerFull* logins = Logins();
  const auto record = logins ? logins->curSuccLoginAccount() : nullptr;
  // This returns before mobile() is touched, so without a guest record neither the model nor the
  // records change.
  if (!record || record->accountType() != ACCOUNT_TYPE::GUEST) return;
  const std::string password = pending.substr(bar + 1);
  user->mobile(phone);
  // Either record may be the one read later, so both get the same values: "555|abc" gives account
  // "555" and password "abc". The last tried one can be null and is then skipped.
  for (const auto& r : {record, logins->lastTryLoginAccount()}) {
    if (!r) continue;
    r->accountType(ACCOUNT_TYPE::MOBILE);
    r->account(phone);
    r->passwd(password);
  }
  record->save();
}

void AccountManger::OnUpdateUserInfo(UserInfoUpdateOperateCodeType kind) {
  using Kind = UserInfoUpdateOperateCodeType;
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  switch (kind) {
    case Kind::UpdateNick:
    case Kind::UpdatNickNew: {
      // The answer's kind need not match the kind that was asked, so both slots are searched,
      // UpdateNick first.
      std::string nick = Pending(Kind::UpdateNick);
      if (nick.empty()) nick = Pending(Kind::UpdatNickNew);
      if (!nick.empty()) user->nick(nick);
      // Both asks are answered: neither may be applied again by a later confirmation.
      pending_.erase(Kind::UpdateNick);
      pending_.erase(Kind::UpdatNickNew);
      break;
    }
    case Kind::UpdatePassword: {
      // Only an asked change is applied: a confirmation with nothing waiting (a repeated or
      // stray answer) would save an empty password, and the next automatic login would fail.
      const std::string password = Pending(kind);
      ILoginManagerFull* logins = Logins();
      const auto record = logins ? logins->curSuccLoginAccount() : nullptr;
      if (record && !password.empty()) {
        record->passwd(password);
        record->save();
      }
      break;
    }
    case Kind::BindPhone:
      ApplyBindPhone(Pending(kind));
      break;
    case Kind::UpdateHead:
      if (const std::string pic = Pending(kind); !pic.empty()) user->pic(pic);
      EventSystem::SendEvent(Event_Commen::recvUpdateAccountInfo);
      EventSystem::SendEvent(Event_UI::recvUserChangeHead);
      break;
    default:
      break;
  }
  // Erased after the switch, which still reads the entry, and before the event, so that a listener
  // asking for the same change again keeps its new entry.
  pending_.erase(kind);
  EventSystem::SendEvent(Event_Commen::recvUpdateAccountInfo, kind);
}

bool AccountManger::CanBindMobile() {
  if (LoginTypeIs({LoginType::Type_SDK, LoginType::Type_Sdk_Guest})) return false;
  return !AlreadyBind();
}
bool AccountManger::AlreadyBind() { return !ZvData::DataUser::Instance()->mobile().empty(); }
bool AccountManger::CanChgPasswd() {
  // Wechat is excluded here but not in CanBindMobile: such a user may bind a phone but not change
  // a password.
  return !LoginTypeIs({LoginType::Type_SDK, LoginType::Type_Sdk_Guest, LoginType::Type_Wechat});
}

std::string AccountManger::HeadImageKey() {
  // The uin makes the key separate for each account on the device, for example "HeadImageUrl42"
  // for uin 42. The user model must therefore hold the right uin before saving or reading.
  return HEAD_IMAGE_URL + std::to_string(ZvData::DataUser::Instance()->uin());
}
void AccountManger::saveHeadImage(const std::string& url) {
  if (!url.empty()) Utility::SettingTool::Save(HeadImageKey(), url);
}
std::string AccountManger::getHeadImage() {
  const std::string key = HeadImageKey();
  return Utility::SettingTool::HasKey(key) ? Utility::SettingTool::ReadString(key, "") : std::string();
}

}  // namespace ZvLib
