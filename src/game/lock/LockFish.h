// Lock-on: one lock object per seated player ("UserLock_{uin}" under the manager). A lock shows
// a mark on its fish and lays copies of the fish's colliders, tagged "Lock", on its seat's
// layer "Lock{1..4}", which that seat's locked bullets alone can hit. The own lock runs the
// skill switched by the skill button: it picks a fish (a random one on the screen, or the most
// valuable one under a tap), tells the server (10418), aims the own gun at it every frame and
// fires automatically. The other players' locks follow the server's notices. A locked fish is
// followed only while the fish manager still maps its id to that live fish, so a pooled and
// reused object is never followed. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/RoomInfo.h"
#include "engine/core/SceneObject.h"
#include "framework/ZvBehaviour.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class Toggle;
}
}  // namespace engine

class GameFish;
class GameFishMgr;

class UserLockFishBase : public ZvLib::ZvBehaviour {
 public:
  static const char* const s_LayerList[5];
  static constexpr const char* s_lockEffectObj = "GameScene/LockEffect/LockEffect";
  static constexpr const char* kAtlas = "Atlas/GameScene/Gun";
  static constexpr std::uint32_t kPoolCapacity = 20;

  std::uint32_t uin = 0;

  virtual bool LockFish(std::uint32_t fishId);
  virtual void SetGunDirect() {}
  virtual void ClearLock();
  void UnLockFish();
  void OnMove();
  // The mark back to its pool (it is taken again at the next lock).
  void ReleaseMark();
  // The room's player with this uin (looked up at first use and kept).
  ZvData::RoomUserPtr user();

  engine::SceneObject* lockObj() const { return _lockObj.get(); }
  engine::SceneObject* lockRoot() const { return _LockMain.get(); }
  GameFish* lockFishObj() const;
  // The seat's lock layer (-1 for no seat).
  static int LockLayer(UserSeat seat);

 protected:
  void onDestroy() override;
  // The fish manager's live fish of that id, or null.
  static GameFish* LiveFish(std::uint32_t id);
  static GameFishMgr* FishMgr();
  // Whether the held fish is still the live fish of the player's lock id.
  bool HeldFishLives(std::uint32_t lockFishId) const;
  void SetLayer(int layer);

  ZvData::RoomUserPtr _user;
  engine::Ref<engine::SceneObject> _lockObj;
  engine::Ref<engine::SpriteRenderer> _render;
  engine::Ref<GameFish> _lockFishObj;
  std::uint32_t _lockFishId = 0;
  engine::Ref<engine::SceneObject> _LockMain;
  std::string _lockImageName;
};

class UserLockFishSelf : public UserLockFishBase {
 public:
  enum class LOCK_STATUS : std::int32_t { Stop = 0, Idle = 1, Lock = 2 };

  // The random pick among n entries (0 to n-1): uniform by default, fixed in tests.
  static void SetRandom(std::function<int(int)> pick);

  bool LockFish(std::uint32_t fishId) override;
  void SetGunDirect() override;
  LOCK_STATUS LockStatus() const { return _status; }

  void onLockStart(std::int32_t event, const std::any& param);
  void onLockEnd(std::int32_t event, const std::any& param);
  void onChgSeat(std::int32_t event, const std::any& param);
  void OnClick(std::int32_t event, const std::any& param);
  void AutoLock();
  bool CheckFish();
  std::uint32_t GetAutoLockFish();
  static std::uint32_t GetHeightScoreFish(const std::vector<GameFish*>& list);

 protected:
  void onStart() override;
  // After the fish have moved this frame, so the mark, the copies and the aim sit on the fish.
  void LateUpdate() override;

 private:
  LOCK_STATUS _status = LOCK_STATUS::Stop;
  int _lockLayer = 0;
  bool _isAutoFire = false;
  std::vector<GameFish*> _screenFish;
};

class UserLockFishOthers : public UserLockFishBase {
 public:
  void OnCreateFish(std::int32_t event, const std::any& param);

 protected:
  void onStart() override;
  void LateUpdate() override;
};

class LockFishMgr : public ZvLib::ZvBehaviour {
 public:
  void InitUserList();
  void CreateUser(std::uint32_t uin);
  void RemoveUser(std::uint32_t uin);
  UserLockFishBase* GetUserLock(std::uint32_t uin);

  void onJoin(std::int32_t event, const std::any& param);
  void onLeave(std::int32_t event, const std::any& param);
  void UpdateLockStartFromService(std::int32_t event, const std::any& param);
  void UpdateLockEndFromService(std::int32_t event, const std::any& param);

 protected:
  void onStart() override;

 private:
  std::map<std::uint32_t, engine::Ref<UserLockFishBase>> _userLock;
};

// The lock-on toggle of the main panel: its toggle "Button" and highlight "Button/flash".
class SkillButton : public ZvLib::ZvBehaviour {
 public:
  engine::ui::Toggle* toggle() const { return _toggle.get(); }
  void onValueChanged(bool on);

 protected:
  void OnInitView() override;

 private:
  engine::Ref<engine::ui::Toggle> _toggle;
  engine::Ref<engine::SceneObject> _flash;
};
