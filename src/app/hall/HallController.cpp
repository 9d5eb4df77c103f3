#include "app/hall/HallController.h"

#include <chrono>

#include "data/DataUser.h"
#include "data/GameController.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/Manager.h"
#include "framework/ZvDebug.h"
#include "net/NotifyBox.h"
#include "protocol/Messages.h"
#include "ui/WaitWindow.h"

void HallController::onAwake() {
  ControllerBase::onAwake();
  _nextScene = ZvLib::SCENE::GAME;
  _coinTrans.Reset(ZvLib::Extension::FindChild<engine::Transform>(_transform(), "TopBar/Coin"));
}

void HallController::onStart() { StartRoutine(EnterWhenGameGone()); }

engine::Routine HallController::EnterWhenGameGone() {
  while (IGameController::Get()) co_await engine::NextFrame{};
  if (WaitWindow::IsCreatedInstance()) WaitWindow::Instance()->hide();
  ZvLib::NotifyBox::Hide();
  ZvLib::Manager::Instance()->MgrFunc()->OnEnterHall();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  ZvLib::ZvDebug::InfoF("hall reached at {0} ms (monotonic)",
                        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void HallController::onDestroy() {
  ControllerBase::onDestroy();
  ZvLib::Manager::Instance()->MgrFunc()->OnLeaveHall();
}

void HallTopBar::onAwake() {
  nick_.Reset(ZvLib::Extension::FindChild<engine::ui::Text>(_transform(), "Nick"));
  coin_.Reset(ZvLib::Extension::FindChild<engine::ui::Text>(_transform(), "Coin/Text"));
  if (nick_) nick_->SetText("");
  if (coin_) coin_->SetText("");
  Register(Event_Commen::recvUpdateAccountInfo, ZvLib::OnEventFunc::Of<&HallTopBar::OnAccountChanged>(this));
  Register(Event_Commen::recvCoinChange, ZvLib::OnEventFunc::Of<&HallTopBar::OnCoinChanged>(this));
}

void HallTopBar::onStart() { Refresh(); }

void HallTopBar::Refresh() {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  if (nick_) nick_->SetText(user->nick());
  OnCoinChanged(0, {});
}

void HallTopBar::OnAccountChanged(std::int32_t, const std::any&) { Refresh(); }
void HallTopBar::OnCoinChanged(std::int32_t, const std::any&) {
  if (coin_)
    coin_->SetText(
        GlobalTool::formateMoney(ZvData::DataUser::Instance()->coin(), GlobalTool::TypeChinessForShort));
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
void HallAccountSink::SetIcon(const std::string& icon) { ZvData::DataUser::Instance()->pic(icon); }
void HallAccountSink::SetAccessToken(const std::string& token) {
  ZvData::DataUser::Instance()->AccessToken(token);
}
void HallAccountSink::SetUserCurrencyRespone(const FishStructs::UserCurrencyRespone& msg) {
  SetCoin(msg.coin);
}
void HallAccountSink::OnUpdateUserInfo(UserInfoUpdateOperateCodeType) {
  EventSystem::SendEvent(Event_Commen::recvUpdateAccountInfo);
}
std::string HallAccountSink::getHeadImage() { return ZvData::DataUser::Instance()->pic(); }

}  // namespace ZvLib
