#include "data/DataGame.h"

#include "data/RoomServices.h"

namespace ZvData {

namespace {
constexpr std::int32_t kCancelKey = 121097;
constexpr std::int32_t kGoShopKey = 171020100;
constexpr std::int32_t kExpTimeOutKey = 200429001;
constexpr std::int32_t kExpRoomKey = 200429002;

void GoTuzi() {
  if (ZvLib::IShopEntry* shop = ZvLib::ServiceSource<ZvLib::IShopEntry>::Get()) shop->GoCharge();
}
}  // namespace

void DataGame::Init() {
  Clear();
  isExpRoomTimeOut_ = false;
}

void DataGame::Clear() {
  room_.Clear();
  scene_.Clear();
  isQuit_ = false;
}

void DataGame::OnLogin() {
  gainMoney_ = 0;
  isExpRoomTimeOut_ = false;
}

void DataGame::OnEnterHall() {
  if (!isExpRoomTimeOut_) return;
  using ZvLib::NotifyBox;
  NotifyBox::SetButton(NotifyBox::ButtonType::Cancel, kCancelKey, nullptr);
  NotifyBox::SetButton(NotifyBox::ButtonType::OK, kGoShopKey, GoTuzi);
  if (NotifyBox::ShowText(kExpTimeOutKey)) NotifyBox::SetContextFit(true);
  isExpRoomTimeOut_ = false;
}

void DataGame::OnEnterGame() {
  gainMoney_ = 0;
  isExpRoomTimeOut_ = false;
  if (room_.roomType() != RoomType::Experience) return;
  ZvLib::NotifyBox::ShowMessage(kExpRoomKey, nullptr);
}

void DataGame::OnLeaveGame() {
  IJoinGameManager* join = ZvLib::ServiceSource<IJoinGameManager>::Existing();
  if (join && !join->isInGameToJoin()) Clear();
}

}  // namespace ZvData
