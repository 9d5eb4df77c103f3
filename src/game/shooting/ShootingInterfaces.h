// What the shooting rules, the guns, the seats and the bullets ask of each other. The bullet and
// net managers are components of the game scene that the scene manager hands out; the own
// player's shooting rules are a process-wide singleton behind IGameShootManager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/GameSceneServices.h"
#include "engine/math/Vector.h"

class Bullet;
class Net;

class IGameBulletMgr {
 public:
  virtual ~IGameBulletMgr() = default;
  // Bullets of that seat in flight; 0 for a seat without container.
  virtual std::int32_t getCount(UserSeat seat) = 0;
  // Bullets of the own player in flight; 0 when the room had no own player at the start.
  virtual std::int32_t getSelfCount() = 0;
  virtual Bullet* createBullet(UserSeat seat, const std::string& resName) = 0;
};

class IGameNetMgr {
 public:
  virtual ~IGameNetMgr() = default;
  virtual Net* createNet(const std::string& resName) = 0;
};

// A seat's gun switcher as the shooting rules and the seat views use it, beyond what the
// receive handlers need.
class ISeatGunControl : public ISeatGunMgr {
 public:
  virtual void loadGun(const std::shared_ptr<ZvData::IRoomUser>& user) = 0;
  // Aims at a world point.
  virtual void setDirect(float x, float y, bool force) = 0;
  using ISeatGunMgr::setDirect;
  virtual engine::Vector3 getDirect() const = 0;
  virtual bool isSelf() const = 0;
  virtual void isSelf(bool value) = 0;
  virtual void Clear() = 0;
  virtual bool isLockFish() const = 0;
  virtual void isLockFish(bool value) = 0;
};

class IGameShootManager {
 public:
  enum class RESULT : std::int32_t {
    Succ = 0,
    ColdTime = 1,
    ExceedMax = 2,
    NotEnoughBalance = 3,
    SendFaile = 4,
    Error = 5
  };

  virtual ~IGameShootManager() = default;
  // A new game: the cool-down restarts now, the own player is looked up again, orders restart at 1.
  virtual void initGame() = 0;
  // The hit request of one net of a bullet with that order (0: nothing is sent).
  virtual void reqCatch(const engine::Vector3& position, std::uint32_t order, std::uint32_t lockFishId) = 0;
  // One shot attempt along the own gun's direction.
  virtual RESULT reqShoot() = 0;
  // 100-nanosecond ticks of the monotonic clock.
  virtual std::int64_t lastShootTime() const = 0;
  virtual void lastShootTime(std::int64_t ticks) = 0;
};

// One seat view as the guns, the seat panel and the effects use it, beyond what the receive
// handlers need: its seat, its player and its anchor points (world positions).
class ISeatView : public ISeatInfo {
 public:
  virtual UserSeat seat() const = 0;
  virtual void init(UserSeat seat) = 0;
  virtual std::uint32_t uin() const = 0;
  virtual void uin(std::uint32_t value) = 0;
  virtual engine::Vector3 coinPoint() const = 0;
  virtual engine::Vector3 diamondPoint() const = 0;
  virtual engine::Vector3 scorePoint() const = 0;
  virtual engine::Vector3 bombCoinPoint() const = 0;
  using ISeatInfo::gunPoint;
  virtual void gunPoint(const engine::Vector3& world) = 0;
  virtual engine::Vector3 columnPoint() const = 0;
  virtual engine::Vector3 herePoint() const = 0;
  virtual engine::Vector3 notifyPoint() const = 0;
  virtual void Clear() = 0;
};

// The seat's name, which names its scene objects ("Unknow" for anything but 1 to 4).
const char* SeatName(UserSeat seat);
// The top seats' guns hang upside down.
inline bool IsBottomSeat(UserSeat seat) {
  return seat == UserSeat::leftBottom || seat == UserSeat::rightBottom;
}
