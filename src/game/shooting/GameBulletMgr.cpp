/*
 * Sets up one holder object per seat on awake, and everything later goes through GetUserSeat.
 * Creating a bullet borrows a pooled object and parents it under the seat's holder, counting reads
 * the holder's children, and a leaving player's holder has its bullets released. Until onAwake has
 * filled the map, createBullet gives null and the counts are 0.
 */
#include "game/shooting/GameBulletMgr.h"

#include "data/DataGame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/EventSystem.h"
#include "framework/PoolManager.h"
#include "game/shooting/Bullet.h"
#include "ui/UIDepth.h"
#include "ui/UITools.h"

void GameBulletMgr::onAwake() {
  for (auto [seat, name] :
       {std::pair{UserSeat::leftTop, "leftTop"}, std::pair{UserSeat::leftBottom, "leftBottom"},
        std::pair{UserSeat::rightTop, "rightTop"}, std::pair{UserSeat::rightBottom, "rightBottom"}}) {
    // A holder already placed in the scene is used as it is; a new one is made only where the name
    // is not found.
    engine::SceneObject* holder = gameObject()->FindChild(name);
    if (!holder) holder = engine::SceneObject::Create(name, gameObject());
    _userTransList[seat].Reset(holder);
  }
  if (auto* d = gameObject()->GetComponent<UIDepth>()) _depth.Reset(d);
  ZvLib::EventSystem::Register(Event_GAME::userLeave,
                               ZvLib::OnEventFunc::Of<&GameBulletMgr::onUserLeave>(this));
}

void GameBulletMgr::onStart() { _selfInfo = ZvData::DataGame::Instance()->room()->getSelf(); }

void GameBulletMgr::onDestroy() {
  ZvLib::EventSystem::UnRegisterEvent(Event_GAME::userLeave,
                                      ZvLib::OnEventFunc::Of<&GameBulletMgr::onUserLeave>(this));
}

engine::SceneObject* GameBulletMgr::GetUserSeat(UserSeat seat) {
  auto it = _userTransList.find(seat);
  return it == _userTransList.end() ? nullptr : it->second.get();
}

std::int32_t GameBulletMgr::getCount(UserSeat seat) {
  engine::SceneObject* holder = GetUserSeat(seat);
  return holder ? holder->childCount() : 0;
}

std::int32_t GameBulletMgr::getSelfCount() {
  // The own user may not be known yet in onStart, so the lookup is repeated until it succeeds and
  // then kept. Without a user the count is 0.
  if (!_selfInfo) _selfInfo = ZvData::DataGame::Instance()->room()->getSelf();
  return _selfInfo ? getCount(_selfInfo->seat()) : 0;
}

Bullet* GameBulletMgr::createBullet(UserSeat seat, const std::string& resName) {
  engine::SceneObject* holder = GetUserSeat(seat);
  if (resName.empty() || !holder) return nullptr;
  ZvLib::IPoolManager* pools = ZvLib::PoolManager::Instance();
  // The pool's name is built in a kept buffer: this runs for every shot.
  _poolName.assign(kBulletPath).append(resName);
  engine::SceneObject* obj = pools ? pools->getPooledObject(_poolName, kPoolCapacity) : nullptr;
  if (!obj) return nullptr;
  Bullet* bullet = obj->GetComponent<Bullet>();
  if (!bullet) bullet = obj->AddComponent<Bullet>();
  // Depth and scale are set on every borrow, not only on a new object, so nothing from an earlier
  // use carries over.
  if (UIDepth* d = _depth.get()) UITools::SetDepth(obj, static_cast<int>(d->sortLayerNameKey), d->order);
  obj->transform()->SetParent(holder->transform(), true);
  obj->transform()->SetLocalScale({1, 1, 1});
  return bullet;
}

void GameBulletMgr::onUserLeave(std::int32_t, const std::any& param) {
  // An event without a usable uin reads as 0, and a user or seat that is not found ends the call
  // with nothing released.
  const auto uin = ZvLib::EventParamOr<std::uint32_t>(param, 0);
  auto user = ZvData::DataGame::Instance()->room()->getUserByUin(uin);
  engine::SceneObject* holder = user ? GetUserSeat(user->seat()) : nullptr;
  if (!holder) return;
  for (Bullet* b : holder->GetComponentsInChildren<Bullet>(true)) b->Release();
}
