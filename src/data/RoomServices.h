// What the room model and the room and hall handlers need of the payment side and the hall's
// room-entry manager, which live in libraries above this one (the message box and the busy
// overlay are in data/MessageBox.h). Each implementer registers itself with
// ZvLib::ServiceSource<Interface>::Set at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/MessageBox.h"
#include "framework/ServiceSource.h"

namespace FishStructs {
class IntoGameRespone;
class SceneRespone;
}  // namespace FishStructs

namespace ZvLib {

// The way into the coin shop (the payment manager's GoCharge: opens the shop window, closing the
// current one).
class IShopEntry {
 public:
  virtual ~IShopEntry() = default;
  virtual bool GoCharge() = 0;
};

// The coin shop offered at the next hall entry (the experience room's recharge button leaves the
// room; the catalogue manager opens the shop once the hall is back).
class IHallShopOffer {
 public:
  virtual ~IHallShopOffer() = default;
  virtual void OpenShopAtHallEntry() = 0;
};

}  // namespace ZvLib

// The hall's room-entry manager (a component manager of the hall). ServiceSource's `existing`
// source must not create it: the room model asks whether it exists.
class IJoinGameManager {
 public:
  virtual ~IJoinGameManager() = default;
  // Whether the pending room entry was asked while a game scene was loaded; the room-entry and
  // scene answers are then held for the loading scene.
  virtual bool isInGameToJoin() const = 0;
  virtual void isInGameToJoin(bool value) = 0;
  virtual void joinGame(std::uint32_t roomId) = 0;
  virtual void fastJoinGame() = 0;
  // Holds a decoded room-entry answer until the loading scene is up.
  virtual void onRecvRoomInfo(const FishStructs::IntoGameRespone& msg) = 0;
  // Holds a decoded scene answer with the scene clock's reading when it arrived (ticks of
  // 100 ns, ZvData::SceneInfo::NowTicks), which becomes the timeline's receive time when the
  // scene is built later (ZvPacket::RecvSceneInfo::makeScene(msg, recvTime)), so that the wait
  // on the loading scene does not put the new scene behind the server.
  virtual void onRecvSceneInfo(const FishStructs::SceneRespone& msg, std::int64_t recvTime) = 0;
  virtual bool OnEnterGameRoom() = 0;
};
