// Makes the bullets of every seat and keeps them in one container per seat, so that the own
// player's bullets in flight are the child count of the own seat's container. A player who
// leaves takes his bullets with him. Main thread only.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "data/RoomUser.h"
#include "engine/core/Object.h"
#include "framework/ZvBehaviour.h"
#include "game/shooting/ShootingInterfaces.h"

class UIDepth;

class GameBulletMgr : public ZvLib::ZvBehaviour, public IGameBulletMgr {
 public:
  static constexpr const char* kBulletPath = "GameScene/Bullet/";
  static constexpr std::uint32_t kPoolCapacity = 20;

  std::int32_t getCount(UserSeat seat) override;
  std::int32_t getSelfCount() override;
  Bullet* createBullet(UserSeat seat, const std::string& resName) override;
  engine::SceneObject* GetUserSeat(UserSeat seat);

 protected:
  void onAwake() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void onUserLeave(std::int32_t event, const std::any& param);

  std::map<UserSeat, engine::Ref<engine::SceneObject>> _userTransList;
  std::shared_ptr<ZvData::IRoomUser> _selfInfo;
  engine::Ref<UIDepth> _depth;
  std::string _poolName;
};
