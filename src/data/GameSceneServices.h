// The game scene as the layers below it reach it: the live game controller's lookups (its
// scene manager with the fish, coin-column and energy-effect managers, the seat views with
// their guns and the in-game notices; the heartbeat finds the input panel through
// ZvLib::LoginServices). The game scene implements these and
// registers the live controller with ZvLib::ServiceSource<IGameController>::Set; outside the
// game scene Get() is null and callers change only the models. Everything handed out is valid
// for the current call only (main thread); nobody keeps it across frames.
#pragma once

#include <cstdint>
#include <memory>

#include "data/GameTypes.h"
#include "data/RoomUser.h"
#include "framework/ServiceSource.h"
#include "engine/math/Vector.h"

class IGameFish {
 public:
  virtual ~IGameFish() = default;
  virtual FishType fishType() const = 0;
  virtual engine::Vector3 position() const = 0;
  // Plays the catch (coins with uin, score and gun level; score text; death effect), then dies.
  virtual void onCatch(std::uint32_t uin, std::uint32_t score, std::int32_t gunLevel) = 0;
};

class IGameFishMgr {
 public:
  virtual ~IGameFishMgr() = default;
  // The live fish with that id, or null; with remove false it stays registered.
  virtual IGameFish* getFish(std::uint32_t id, bool remove) = 0;
};

class ICoinColumnMgr {
 public:
  virtual ~ICoinColumnMgr() = default;
  virtual void playEffect(std::uint32_t uin, std::int32_t score, std::int32_t gunLevel) = 0;
};

class ISeatGunMgr {
 public:
  virtual ~ISeatGunMgr() = default;
  // Turns the current gun unless it is locked on a fish and force is false.
  virtual void setDirect(const engine::Vector3& direction, bool force) = 0;
  // The fire sound and a bullet carrying the order (0: a bullet that reports no hit).
  virtual void shoot(std::uint32_t order) = 0;
  virtual SeatGunType curSeatGunType() const = 0;
  virtual SeatGunType preSeatGunType() const = 0;
  virtual void changeSeatGun(SeatGunType type) = 0;
  virtual void setDuration(float seconds) = 0;
};

class ISeatInfo {
 public:
  virtual ~ISeatInfo() = default;
  virtual void showUserScore(const std::shared_ptr<ZvData::IRoomUser>& user) = 0;
  virtual ISeatGunMgr* theGun() = 0;
  virtual engine::Vector3 gunPoint() const = 0;
};

class IEnergyEffectMgr {
 public:
  virtual ~IEnergyEffectMgr() = default;
  virtual void appear(const engine::Vector3& from, const engine::Vector3& to) = 0;
  virtual void disappear(ISeatInfo* seat) = 0;
};

class IGameSceneMgr {
 public:
  virtual ~IGameSceneMgr() = default;
  virtual IGameFishMgr* FishMgr() = 0;
  virtual ICoinColumnMgr* CoinColumnMgr() = 0;
  virtual IEnergyEffectMgr* EnergyEffectMgr() = 0;
};

class IShowSeatNotifyMgr {
 public:
  virtual ~IShowSeatNotifyMgr() = default;
  // Shows the notice at the user's seat for the own player; nothing for others or null.
  virtual void show(const std::shared_ptr<ZvData::IRoomUser>& user) = 0;
};

class IShowTextMgr {
 public:
  virtual ~IShowTextMgr() = default;
  virtual IShowSeatNotifyMgr* energyMgr() = 0;
};

// GameController's lookups. ServiceSource<IGameController>::Get() stands for the static
// GameController.Instance: null when no game controller lives.
class IGameController {
 public:
  virtual ~IGameController() = default;
  virtual IShowTextMgr* showTextMgr() = 0;
  virtual IGameSceneMgr* getSceneMgr() = 0;
  // Null when no seat panel exists or the seat has no view.
  virtual ISeatInfo* getUserSeat(UserSeat seat) = 0;
  // For a non-zero uin seated in the room, that user's seat view; else null.
  virtual ISeatInfo* getUserSeat(std::uint32_t uin) = 0;

  static IGameController* Get() { return ZvLib::ServiceSource<IGameController>::Get(); }
};
