/*
 * Keeps the room and the scene timeline in step with players joining and leaving and with the
 * login, hall and game broadcasts. A join clears its way through userLeave, so listeners hear of
 * each displaced player before the newcomer is seated. The time-out flag is set from outside and
 * used up by the next hall entry, unless a login or game entry drops it first.
 */
#include "data/DataGame.h"

#include "data/DataUser.h"
#include "data/RoomServices.h"
#include "framework/EventSystem.h"
#include "framework/ZvDebug.h"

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

// Clear leaves the time-out flag alone, so the note outlasts the clearing of its room; just Init
// has to reset it as well.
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
  // Dropped even when ShowText returns false, so the offer is not tried again on the next hall
  // entry.
  isExpRoomTimeOut_ = false;
}

void DataGame::OnEnterGame() {
  gainMoney_ = 0;
  isExpRoomTimeOut_ = false;
  if (room_.roomType() != RoomType::Experience) return;
  ZvLib::NotifyBox::ShowMessage(kExpRoomKey, nullptr);
}

void DataGame::userLeave(std::uint32_t uin) {
  ZvLib::EventSystem::SendEvent(Event_GAME::userLeave, uin);
  room_.userLeave(uin);
}

bool DataGame::userJoin(const RoomUserPtr& user) {
  if (!user) return false;
  // A seat the room does not have seats nobody (addUser ignores it) and displaces nobody.
  if (SeatOf(static_cast<long long>(user->seat())) == UserSeat::Unknow) return true;
  const std::uint32_t own = DataUser::Instance()->uin();
  const RoomUserPtr occupant = room_.getUserBySeat(user->seat());
  // Refused are a second record for the own player and anyone else's join onto the own seat. The
  // own player's first join passes, since getSelf is still null then.
  const bool ownInTheWay = (user->uin() == own && room_.getSelf()) || (occupant && occupant->uin() == own);
  if (ownInTheWay) {
    ZvLib::ZvDebug::Warn("player " + std::to_string(user->uin()) + " joins seat " +
                         std::to_string(static_cast<int>(user->seat())) + ": the own player is kept");
    return false;
  }
  // Example: player 7 sits on seat 1 and joins seat 2, held by player 9. First 7 leaves, then 9,
  // then 7 is seated on 2. If 7 rejoins his own seat, the uin test below prevents a second leave
  // event.
  if (room_.getUserByUin(user->uin())) userLeave(user->uin());
  if (occupant && occupant->uin() != user->uin()) userLeave(occupant->uin());
  room_.addUser(user);
  return true;
}

void DataGame::OnLeaveGame() {
  IJoinGameManager* join = ZvLib::ServiceSource<IJoinGameManager>::Existing();
  if (join && !join->isInGameToJoin()) Clear();
}

}  // namespace ZvData
