// The own player's shooting rules: whether a shot may go now (cool-down, bullet limit, gun,
// balance, in that order), charging it, numbering it 1, 2, 3 ... per game and sending it; and,
// when an own bullet bursts into a net, the hit request naming the fish under it. The server
// alone decides what is caught. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/Singleton.h"
#include "game/shooting/ShootingInterfaces.h"
#include "net/ReqMsgBase.h"
#include "protocol/Messages.h"

class GameFish;

// Where the game scene's requests go (shot, hit, gun change, seat change, lock): the game
// server, or a recorder in tests.
class IShotSender {
 public:
  virtual ~IShotSender() = default;
  virtual bool sendShoot(float x, float y, std::uint32_t order) = 0;
  virtual bool sendHit(std::unique_ptr<FishStructs::HitFishRequest> req) = 0;
  virtual bool sendChangeGun(std::uint32_t gunId) = 0;
  virtual bool sendChangeSeat(std::uint32_t roomId, std::uint32_t tableId, std::uint8_t seatId) = 0;
  // The own lock's fish (0 ends the lock).
  virtual bool sendLockFish(std::uint32_t fishId) = 0;
};

// The hit request of one net (10005): at most five entries, each fish by its kind.
class ReqHitFishs : public ZvLib::ReqMsgBase {
 public:
  static constexpr std::int32_t s_maxCatchFishCount = 5;

  ReqHitFishs();
  // Enters one fish; a fish already entered, a fish of kind None, or a sixth entry is ignored.
  void addFish(GameFish* fish);
  // False (nothing sent) when no fish was entered.
  bool sendReq(std::uint32_t order, IShotSender& sender);
  std::int32_t count() const { return _count; }
  FishStructs::HitFishRequest& req() { return *_req; }

 private:
  void Append(std::vector<FishStructs::FishData>& list, std::uint32_t id);

  std::unique_ptr<FishStructs::HitFishRequest> _req;
  std::int32_t _count = 0;
  std::vector<std::uint32_t> _entered;
};

class GameShootManager : public ZvLib::Singleton<GameShootManager, IGameShootManager> {
 public:
  static constexpr std::int32_t MAX_COUNT = 50;
  static constexpr std::int32_t MIN_COUNT = 40;
  static constexpr float _netRadius = 0.5f;
  static constexpr float kDefaultColdTime = 0.2f;
  // Language key of the bullet-limit warning.
  static constexpr std::int32_t kExceedMaxText = 130217;

  void initGame() override;
  void reqCatch(const engine::Vector3& position, std::uint32_t order, std::uint32_t lockFishId) override;
  RESULT reqShoot() override;
  std::int64_t lastShootTime() const override { return _lastShootTime; }
  void lastShootTime(std::int64_t ticks) override { _lastShootTime = ticks; }

  // Now in 100-nanosecond ticks of the host's monotonic clock.
  static std::int64_t NowTicks();
  RESULT canShoot();
  bool checkExceedMax(std::int32_t count);
  float coldTime() const { return _coldTime; }
  std::uint32_t nextOrder() const { return _bullerIndex; }
  // Null restores the game server.
  void setSender(std::unique_ptr<IShotSender> sender);
  static IShotSender& Sender();

 private:
  friend class ZvLib::Singleton<GameShootManager, IGameShootManager>;
  GameShootManager();
  std::shared_ptr<ZvData::IRoomUser> self();
  bool shoot(float x, float y, std::uint32_t& order);

  std::int64_t _lastShootTime = 0;
  float _coldTime = kDefaultColdTime;
  std::uint32_t _bullerIndex = 1;
  std::shared_ptr<ZvData::IRoomUser> _self;
  bool _isExceedMax = false;
  bool _haveWarn = false;
  std::unique_ptr<IShotSender> _sender;
  std::vector<GameFish*> _inNet;
};
