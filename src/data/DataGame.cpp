#include "data/DataGame.h"

#include "config/LanguageManager.h"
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
  if (ZvLib::IMessageBox* box = ZvLib::ServiceSource<ZvLib::IMessageBox>::Get()) {
    using Button = ZvLib::IMessageBox::ButtonType;
    box->setButton(Button::Cancel, ZvLib::LanguageManager::getValue(kCancelKey), nullptr);
    box->setButton(Button::OK, ZvLib::LanguageManager::getValue(kGoShopKey), GoTuzi);
    box->showNotify(ZvLib::LanguageManager::getValue(kExpTimeOutKey), "", false, true);
    box->SetContextFit(true);
  }
  isExpRoomTimeOut_ = false;
}

void DataGame::OnEnterGame() {
  gainMoney_ = 0;
  isExpRoomTimeOut_ = false;
  if (room_.roomType() != RoomType::Experience) return;
  if (ZvLib::IMessageBox* box = ZvLib::ServiceSource<ZvLib::IMessageBox>::Get())
    box->showMessageNotify(ZvLib::LanguageManager::getValue(kExpRoomKey), nullptr);
}

void DataGame::OnLeaveGame() {
  IJoinGameManager* join = ZvLib::ServiceSource<IJoinGameManager>::Existing();
  if (join && !join->isInGameToJoin()) Clear();
}

}  // namespace ZvData
