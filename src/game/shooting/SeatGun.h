// A seat's gun: the switcher (SeatGunMgr, on the seat's "Guns" object) between the gun kinds
// (children "Gun_Normal" and "Gun_Energy" of "GunRoot"), each of which loads its player's gun
// object from a template, turns "GunRoot" to aim and fires bullets from "ShootPoint"; the lock
// ring on a loaded gun (Gun); and the requests for another gun level (ChangeGunMgr). The top
// seats' guns hang upside down, so their aim is turned by 180 degrees. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "config/dict/DictRows.h"
#include "data/RoomUser.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "framework/ZvBehaviour.h"
#include "game/shooting/ShootingInterfaces.h"

namespace engine {
class Animator;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

class Gun : public ZvLib::ZvBehaviour {
 public:
  static constexpr engine::Color selfLockColor{0.3019608f, 0.8235294f, 0.0f, 1.0f};
  static constexpr engine::Color otherLockColor{0.0f, 0.38039216f, 1.0f, 1.0f};

  void SetUser(const std::shared_ptr<ZvData::IRoomUser>& user);
  void ShowLock();
  engine::SceneObject* lockEffect() const { return _lockEffect.get(); }
  void onLockEvent(std::int32_t event, const std::any& param);

 protected:
  void onAwake() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void Show(bool on);
  engine::Ref<engine::SceneObject> _lockEffect;
  engine::Ref<engine::SpriteRenderer> _imgLockEffect;
  std::shared_ptr<ZvData::IRoomUser> _user;
};

class SeatGunBase : public ZvLib::ZvBehaviour {
 public:
  bool isSelf() const { return _isSelf; }
  void isSelf(bool value) { _isSelf = value; }
  engine::SceneObject* gun() const { return _curGun.get(); }
  float duration() const { return _duration; }
  void duration(float seconds) { _duration = seconds; }
  const std::shared_ptr<ZvData::IRoomUser>& curUser() const { return _curUser; }
  bool isNormalGun() const { return _isNormalGun; }
  const std::string& bulletRes() const { return _bulletRes; }
  const std::string& netRes() const { return _netRes; }

  void setDirect(engine::Vector3 direction);
  void setDirect(float x, float y);
  engine::Vector3 getDirect() const { return _direction; }
  void shoot(std::uint32_t order);
  void loadGun(const std::shared_ptr<ZvData::IRoomUser>& user);
  static engine::Vector3 getDefaultDirection(UserSeat seat);

  virtual Bullet* getBulletObj();
  virtual void onInit() {}
  virtual void onExit();
  virtual std::string loadGunResPath(const std::string& gunRes) { return {}; }
  virtual std::string loadGunResName(const std::string& gunRes) { return {}; }
  virtual void setCurGunConfig(const ZvDict::RowPtr<ZvDict::tDictGun>& row);
  virtual void Clear();

 protected:
  void onAwake() override;
  bool getGunObj(const std::string& gunRes);
  void ReleaseGun();
  // The skin row when this normal gun's player has one.
  ZvDict::RowPtr<ZvDict::tDictGun> SkinRow() const;
  UserSeat Seat() const;

  bool _isSelf = false;
  bool _isNormalGun = true;
  engine::Ref<engine::SceneObject> _curGun;
  engine::Ref<engine::Animator> _curGunAnimator;
  engine::Ref<Gun> _theGunObj;
  std::string _gunRes, _bulletRes, _netRes;
  ZvDict::RowPtr<ZvDict::tDictGun> _curGunConfig;
  engine::Ref<engine::Transform> _gunRootTrans;
  engine::Ref<engine::Transform> _shootTrarns;
  float _duration = 0;
  engine::Vector3 _direction;
  std::shared_ptr<ZvData::IRoomUser> _curUser;
};

class SeatGunNormal : public SeatGunBase {
 public:
  std::string loadGunResPath(const std::string& gunRes) override;
  std::string loadGunResName(const std::string& gunRes) override;
  void setCurGunConfig(const ZvDict::RowPtr<ZvDict::tDictGun>& row) override;
};

class SeatGunEnergy : public SeatGunBase {
 public:
  static constexpr const char* kGunRes = "Gun_6";
  static constexpr float kRefresh = 0.4f;
  std::string loadGunResPath(const std::string& gunRes) override;
  std::string loadGunResName(const std::string& gunRes) override;
  void setCurGunConfig(const ZvDict::RowPtr<ZvDict::tDictGun>& row) override;
  void onInit() override;
  void Clear() override;
  engine::TextMesh* timeText() const { return _timeText.get(); }

 protected:
  void onAwake() override;

 private:
  void Refresh();
  engine::Ref<engine::TextMesh> _timeText;
  double _startTime = 0;
  int _repeat = 0;
};

class SeatGunMgr : public ZvLib::ZvBehaviour, public ISeatGunControl {
 public:
  SeatGunType curSeatGunType() const override { return _curSeatGunType; }
  SeatGunType preSeatGunType() const override { return _preSeatGunType; }
  void loadGun(const std::shared_ptr<ZvData::IRoomUser>& user) override;
  void setDirect(float x, float y, bool force) override;
  void setDirect(const engine::Vector3& direction, bool force) override;
  void setDuration(float seconds) override;
  bool isSelf() const override;
  void isSelf(bool value) override;
  void shoot(std::uint32_t order) override;
  engine::Vector3 getDirect() const override;
  void Clear() override;
  void changeSeatGun(SeatGunType type) override;
  bool isLockFish() const override { return _isLockFish; }
  void isLockFish(bool value) override { _isLockFish = value; }

  SeatGunBase* curSeatGun();
  std::shared_ptr<ZvData::IRoomUser> curUser();
  SeatGunSkinType curSeatGunSkinType() const { return _curSeatGunSkinType; }
  engine::Transform* gunRoot() const { return _gunRootTrans.get(); }

 protected:
  void onAwake() override;

 private:
  SeatGunBase* getSeatGun(SeatGunType type);

  engine::Ref<engine::Transform> _gunRootTrans;
  engine::Ref<SeatGunBase> _curSeatGun;
  SeatGunType _curSeatGunType = SeatGunType::Normal;
  SeatGunType _preSeatGunType = SeatGunType::Normal;
  SeatGunSkinType _curSeatGunSkinType = SeatGunSkinType::None;
  bool _isLockFish = false;
};

// The own player's gun level requests (10008); the seat changes when the server's info change
// arrives. One request waits for its answer (the own gun changing) or kAnswerWait seconds; a
// request asked meanwhile is dropped (the pick functions still tell whether such a gun exists).
class ChangeGunMgr {
 public:
  static constexpr double kAnswerWait = 3.0;
  // A new game: nothing waits.
  static void reset();
  static bool waitingForAnswer();
  static bool changeNextGun();
  static bool changePreGun();
  static bool changeMinGun();
  static bool changeMaxGun();
  static void changeGun(std::uint32_t gunId);
};
