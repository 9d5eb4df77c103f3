/*
 * Builds the messages a player sends while entering, playing in and leaving a game room, stamps
 * each with the own uin and passes it to Send for the game server. Quitting, gun change and seat
 * change create their message in the constructor and move it out when sending; the others create
 * it inside the call. The gun and seat requests return false once their message has gone.
 */
#include "handlers/GameRoomRequests.h"

#include <cmath>
#include <limits>

#include "data/DataUser.h"
#include "data/RoomServices.h"

namespace ZvPacket {

namespace {
std::uint32_t OwnUin() { return ZvData::DataUser::Instance()->uin(); }
// A time of 0 sets no limit, so the overlay stays until other code hides it.
void ShowBusy() { ZvLib::BusyOverlay::Show(0, false, nullptr); }
constexpr auto kGame = ZvLib::ServerType::GAME_SERVER;
}  // namespace

bool ReqEnterGame::req(std::uint32_t roomid) {
  ShowBusy();
  auto msg = std::make_unique<FishStructs::IntoGameRequest>();
  msg->uin = OwnUin();
  msg->room_id = roomid;
  msg->is_robot = 0;
  return Send(std::move(msg), kGame);
}

bool ReqFastEnterRoom::req() {
  ShowBusy();
  auto msg = std::make_unique<FishStructs::FastIntoRoomRequest>();
  msg->uin = OwnUin();
  msg->game_typeid = 0;
  return Send(std::move(msg), kGame);
}

ReqQuitRoom::ReqQuitRoom() : _msg(std::make_unique<FishStructs::OutGameRequest>()) { _msg->uin = OwnUin(); }

bool ReqQuitRoom::quit() { return Send(std::move(_msg), kGame); }

// Builds a fresh object per call, so callers need not keep one whose message is spent.
bool ReqQuitRoom::sendRequest() {
  ReqQuitRoom req;
  return req.quit();
}

std::int32_t ReqShoot::ToWire(float component) {
  const float scaled = component * 10000.0f;
  // A direction is a unit vector; anything else is clamped rather than converted out of range.
  if (!std::isfinite(scaled)) return 0;
  // As a float, 2147483647 rounds up to 2147483648, the first value that no longer fits, so the
  // final cast sees only numbers in range: 0.5 scales to 5000 and -0.25 to -2500.
  if (scaled >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (scaled <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(scaled);
}

bool ReqShoot::req(float x, float y, std::uint32_t order) {
  auto msg = std::make_unique<FishStructs::ShootRequest>();
  msg->uin = OwnUin();
  msg->order = order;
  msg->x = ToWire(x);
  msg->y = ToWire(y);
  msg->is_robot = 0;
  return Send(std::move(msg), kGame);
}

ReqChangeGun::ReqChangeGun() : _msg(std::make_unique<FishStructs::ChangeGunRequest>()) {
  _msg->uin = OwnUin();
}

bool ReqChangeGun::send(std::uint32_t gunId) {
  // The first send moves the message out, so a second one stops here.
  if (!_msg) return false;
  // For example, 40000 goes out as -25536 and 70000 as 4464.
  _msg->id = static_cast<std::int16_t>(static_cast<std::uint16_t>(gunId & 0xFFFFu));
  return Send(std::move(_msg), kGame);
}

ReqChangeSeat::ReqChangeSeat() : _msg(std::make_unique<FishStructs::ChangeSeatRequest>()) {
  _msg->uin = OwnUin();
}

bool ReqChangeSeat::send(std::uint32_t roomId, std::uint32_t tableId, std::uint8_t seatId) {
  if (!_msg) return false;
  _msg->roomId = roomId;
  _msg->tableId = tableId;
  _msg->seatId = seatId;
  return Send(std::move(_msg), kGame);
}

bool ReqLockFish::Req(std::uint32_t id) {
  auto msg = std::make_unique<FishStructs::protoUserTrackFishNotify>();
  msg->uin = OwnUin();
  msg->fishInsId = id;
  return Send(std::move(msg), kGame);
}

bool ReqResetFireTime::Req() {
  auto msg = std::make_unique<FishStructs::protoResetFireTimeNotify>();
  msg->uin = OwnUin();
  return Send(std::move(msg), kGame);
}

}  // namespace ZvPacket
