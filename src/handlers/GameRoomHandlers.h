// The receive handlers of a game room. Each decodes its whole message first (a frame too short
// for it throws before anything changes; the dispatcher logs and drops it), writes the room and
// the scene timeline of ZvData::DataGame, drives the live game scene only through
// IGameController (nothing there outside the game scene) and raises the Event_GAME values.
// Main thread only.
#pragma once

#include <cstdint>

#include "data/SceneInfo.h"
#include "net/PacketManager.h"
#include "protocol/Messages.h"

namespace ZvPacket {

class RecvEnterRoom : public ZvLib::RecvMsgBase {
 public:
  // The answer's intoroom_flag.
  enum class ErrorType : std::int16_t {
    Succ = 1,
    CoinLimit = -1,
    NoChance = -2,
    SeatDisable = -4,
    DiamondLimit = -5,
    LackOfTicket = -6,
    LevelLimit = -7,
    VipLimit = -8,
    RoomUnOpen = -9,
    LackOfItem = -10,
    TooManyCoin = -11,
    TableNotExist = -12,
    ExperienceTimeout = -13,
  };

  bool OnRecv() override;
  // Fills the game model's room from an answer: room id, time left, one player per record
  // (seats are overwritten; the room is not cleared first).
  void makeRoom(const FishStructs::IntoGameRespone& msg);
  // Shows the refusal of an answer whose flag is not Succ.
  static void ShowNotify(const FishStructs::IntoGameRespone& msg);
};

class RecvQuitRoom : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvSceneInfo : public ZvLib::RecvMsgBase {
 public:
  RecvSceneInfo();
  bool OnRecv() override;
  // Rebuilds the timeline from a scene answer received now.
  void makeScene(const FishStructs::SceneRespone& msg);
  // The same for an answer that arrived at `recvTime` (SceneInfo::NowTicks) and was held.
  void makeScene(const FishStructs::SceneRespone& msg, std::int64_t recvTime);
  // Total time, background and shoals of the scene row; false when the row or its shoals are
  // missing.
  bool readSceneConfig(std::uint32_t id);
  void readFormationList(const ZvData::ShoalRow& row);

 private:
  ZvData::ISceneInfo* _scene;
};

class RecvSceneState : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvUserShoot : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvCatchFish : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
  // Credits the catch to the player and shows the new balance at its seat.
  static void ShowUserScore(std::uint32_t uin, std::uint32_t score);
};

class RecvUserJoin : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvUserChangeInfo : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvChangeSeat : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvLockFishStartNotify : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvLockFishEndNotify : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvSkillCDTimeNotify : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvUserGainMoneyNotify : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvEnergyGun : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

class RecvEnergyGunReady : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override;
};

// Registered by id in handlers/PacketRegistration.h.

}  // namespace ZvPacket
