// The requests of a game room: entering (by id or quick start), leaving, shots, gun and seat
// changes, lock-on and the fire-time reset. All go to the game server; a request object serves
// one send. Main thread only.
#pragma once

#include <cstdint>

#include "net/ReqMsgBase.h"
#include "protocol/Messages.h"

namespace ZvPacket {

class ReqEnterGame : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqEnterGame";
  // Shows the busy overlay without time-out, then sends 10002.
  bool req(std::uint32_t roomid);
};

class ReqFastEnterRoom : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqFastEnterRoom";
  bool req();
};

class ReqQuitRoom : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqQuitRoom";
  ReqQuitRoom();
  bool quit();
  static bool sendRequest();

 private:
  std::unique_ptr<FishStructs::OutGameRequest> _msg;
};

class ReqShoot : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqShoot";
  // The direction travels times 10000, truncated toward zero.
  bool req(float x, float y, std::uint32_t order);
  static std::int32_t ToWire(float component);
};

class ReqChangeGun : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqChangeGun";
  ReqChangeGun();
  // The id travels as a signed 16-bit number (its low 16 bits).
  bool send(std::uint32_t gunId);

 private:
  std::unique_ptr<FishStructs::ChangeGunRequest> _msg;
};

class ReqChangeSeat : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqChangeSeat";
  ReqChangeSeat();
  bool send(std::uint32_t roomId, std::uint32_t tableId, std::uint8_t seatId);

 private:
  std::unique_ptr<FishStructs::ChangeSeatRequest> _msg;
};

class ReqLockFish : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqLockFish";
  // Fish id 0 ends the lock.
  bool Req(std::uint32_t id);
};

class ReqResetFireTime : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqResetFireTime";
  bool Req();
};

}  // namespace ZvPacket
