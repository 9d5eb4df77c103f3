#include "app/hall/HallController.h"

#include "ZvBuildSettings.h"
#include "app/hall/JoinGameManager.h"

#include <chrono>

#include "data/DataUser.h"
#include "data/GameSceneServices.h"
#include "data/MessageBox.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/Manager.h"
#include "framework/ZvDebug.h"
#include "handlers/LoginRequests.h"
#include "net/http/HttpEnvironment.h"
#include "platform/eventlog/EventLog.h"
#include "protocol/Messages.h"
#include "ui/WaitWindow.h"

void HallController::onAwake() {
  ControllerBase::onAwake();
  _nextScene = ZvLib::SCENE::GAME;
  _coinTrans.Reset(ZvLib::Extension::FindChild<engine::Transform>(
      _transform(), "MainPanel/TopPanel/TopList/GoldCoin/icon"));
}

void HallController::onStart() { StartRoutine(EnterWhenGameGone()); }

engine::Routine HallController::EnterWhenGameGone() {
  while (ZvLib::ServiceSource<IGameController>::Peek()) co_await engine::NextFrame{};
  if (WaitWindow::IsCreatedInstance()) WaitWindow::Instance()->hide();
  // A room change that failed on the loading scene comes back with its message shown.
  const bool keepMessage = JoinGameManager::IsCreatedInstance() &&
                           static_cast<JoinGameManager*>(JoinGameManager::Instance())->TakeKeepMessage();
  if (!keepMessage) ZvLib::NotifyBox::Hide();
  ZvLib::Manager::Instance()->MgrFunc()->OnEnterHall();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  ZvLib::ZvDebug::InfoF("hall reached at {0} ms (monotonic)",
                        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void HallController::onDestroy() {
  ControllerBase::onDestroy();
  ZvLib::Manager::Instance()->MgrFunc()->OnLeaveHall();
}

namespace ZvLib {

HallAccountSink& HallAccountSink::Get() {
  static HallAccountSink sink;
  return sink;
}

void HallAccountSink::RecvInfo(const FishStructs::LoginRespone& msg) {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  user->uin(msg.uin);
  user->nick(msg.nick);
  user->coin(msg.coin);
  user->bankCoin(msg.bank_coin);
  user->account(msg.account);
  user->source(msg.source);
  user->vipLevel(msg.vip);
  user->mobile(msg.mobile);
  EventSystem::SendEvent(Event_Commen::recvUpdateAccountInfo);
}
bool HallAccountSink::IsSelf(std::uint32_t uin) {
  return uin != 0 && uin == ZvData::DataUser::Instance()->uin();
}
void HallAccountSink::SetCoin(std::int64_t coin) {
  ZvData::DataUser::Instance()->coin(coin);
  EventSystem::SendEvent(Event_Commen::recvCoinChange);
}
void HallAccountSink::SetBankCoin(std::int64_t bankCoin) { ZvData::DataUser::Instance()->bankCoin(bankCoin); }
void HallAccountSink::SetIcon(const std::string& icon) {
  if (!icon.empty()) ZvData::DataUser::Instance()->pic(icon);
}
void HallAccountSink::SetAccessToken(const std::string& token) {
  if (token.empty()) return;
  ZvData::DataUser::Instance()->AccessToken(token);
  // The token answer is the last step of a login: the login is written to the event log here.
  LogManager::Instance()->LoginSucc();
}
void HallAccountSink::SetUserCurrencyRespone(const FishStructs::UserCurrencyRespone& msg) {
  ZvData::DataUser::Instance()->coin(msg.coin);
  EventSystem::SendEvent(Event_Commen::recvUpdateAccountInfo);
}

void HallAccountSink::UpdateUserInfo(const std::string& data, UserInfoUpdateOperateCodeType type,
                                     const std::string& value) {
  using Kind = UserInfoUpdateOperateCodeType;
  std::string sentData = data;
  std::string sentValue = value;
  if (type == Kind::BindPhone) {
    // value: "code|password"; the password goes as its digest with the phone.
    const std::size_t bar = value.find('|');
    if (bar != std::string::npos && value.find('|', bar + 1) == std::string::npos) {
      const std::string code = value.substr(0, bar), password = value.substr(bar + 1);
      pending_[type] = data + "|" + password;
      sentValue = code + "|" + GetEncodePasswd(data, password);
    }
  } else if (type == Kind::UpdatePassword) {
    pending_[type] = value;
    const std::string& phone = ZvData::DataUser::Instance()->mobile();
    if (!phone.empty()) {
      sentData = GetEncodePasswd(phone, data);
      sentValue = GetEncodePasswd(phone, value);
    }
  } else {
    pending_[type] = data;
  }
  ZvPacket::ReqUpdateUserInfo().req(sentData, type, sentValue);
}

std::string HallAccountSink::GetEncodePasswd(const std::string& phone, const std::string& password) {
  return ZvLib::HttpEnvironment::Md5Hex(phone + password + ZvBuild::kProfileSecret);
}

std::string HallAccountSink::Pending(UserInfoUpdateOperateCodeType type) const {
  auto it = pending_.find(type);
  return it == pending_.end() ? std::string() : it->second;
}

void HallAccountSink::OnUpdateUserInfo(UserInfoUpdateOperateCodeType kind) {
  using Kind = UserInfoUpdateOperateCodeType;
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  switch (kind) {
    case Kind::UpdateNick:
    case Kind::UpdatNickNew: {
      std::string nick = Pending(Kind::UpdateNick);
      if (nick.empty()) nick = Pending(Kind::UpdatNickNew);
      if (!nick.empty()) user->nick(nick);
      // Both asks are answered: neither may be applied again by a later confirmation.
      pending_.erase(Kind::UpdateNick);
      pending_.erase(Kind::UpdatNickNew);
      break;
    }
    case Kind::UpdateHead:
      if (const std::string pic = Pending(kind); !pic.empty()) user->pic(pic);
      pending_.erase(kind);
      EventSystem::SendEvent(Event_UI::recvUserChangeHead);
      break;
    default:
      pending_.erase(kind);
      break;
  }
  EventSystem::SendEvent(Event_Commen::recvUpdateAccountInfo, kind);
}
std::string HallAccountSink::getHeadImage() { return ZvData::DataUser::Instance()->pic(); }

}  // namespace ZvLib
