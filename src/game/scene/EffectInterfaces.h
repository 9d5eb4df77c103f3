// What the fish and the scene manager ask of the game's effect managers. Each effect manager
// is a component on a child of the scene's "EffectMgr" node named after its class; the scene
// manager finds it there by that name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/GameSceneServices.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
#include "framework/ISettingManager.h"
#include "net/LoginServices.h"

class IGameCoinEffectMgr {
 public:
  virtual ~IGameCoinEffectMgr() = default;
  virtual void playEffect(const engine::Vector3& from, const engine::Vector3& to, std::uint32_t score,
                          std::int32_t gunLevel, const std::string& effect) = 0;
};

// The score text, the death effect and the full-screen burst share one call.
class IPositionEffectMgr {
 public:
  virtual ~IPositionEffectMgr() = default;
  virtual void playEffect(const engine::Vector3& at, std::uint32_t uin, std::uint32_t score,
                          const std::string& effect) = 0;
};
class IScoreEffectMgr : public virtual IPositionEffectMgr {};
class IDiedEffectMgr : public virtual IPositionEffectMgr {};
class IBombBurstMgr : public virtual IPositionEffectMgr {};
class IWaveEffectMgr : public virtual IPositionEffectMgr {};

class ITypeBombEffectMgr {
 public:
  virtual ~ITypeBombEffectMgr() = default;
  // One line from the bomb to each position (UI pixels).
  virtual void play(const engine::Vector3& from, const std::vector<engine::Vector3>& positions) = 0;
};

// Diamonds from a fish to a gun, after the manager's delay.
class IGameDiamondEffectMgr {
 public:
  virtual ~IGameDiamondEffectMgr() = default;
  virtual void PlayEffect(const engine::Vector3& from, const engine::Vector3& to, std::int32_t count,
                          const std::string& name) = 0;
};

class IGetItemEffectMgr {
 public:
  virtual ~IGetItemEffectMgr() = default;
  virtual void playEffect(const engine::Vector3& from, const engine::Vector3& to, std::int32_t typeId,
                          std::int32_t num) = 0;
};

// The freeze overlay with the game's pause.
class IFrozenEffectMgr {
 public:
  virtual ~IFrozenEffectMgr() = default;
  virtual void PlayEffect() = 0;
  virtual void EndEffect() = 0;
};

// A notice text at the manager's own place.
class IShowNotifyMgr {
 public:
  virtual ~IShowNotifyMgr() = default;
  virtual void show(const std::string& msg) = 0;
};

// The card fish's ticket notice.
class IShowTicketInfoMgr {
 public:
  virtual ~IShowTicketInfoMgr() = default;
  virtual void show(std::uint32_t uin, std::int32_t score, std::int32_t gunLevel) = 0;
};

// The per-seat notices as the seat panel uses them: the own player's notice, a user's notice
// and the removal of a seat's notice when its player leaves.
class ISeatNotifyMgr : public IShowSeatNotifyMgr {
 public:
  virtual void show() = 0;
  using IShowSeatNotifyMgr::show;
  virtual void clear(UserSeat seat) = 0;
};

// All five notice managers of the game's text panel.
class IGameShowTextMgr : public IShowTextMgr {
 public:
  virtual IShowTicketInfoMgr* ticketInfoMgr() = 0;
  virtual IShowNotifyMgr* roomNameMgr() = 0;
  virtual ISeatNotifyMgr* hereMgr() = 0;
  virtual ISeatNotifyMgr* vipEnterMgr() = 0;
  virtual ISeatNotifyMgr* seatEnergyMgr() = 0;
};

// The seat's coin target, for the coin shower.
class ICoinPoint {
 public:
  virtual ~ICoinPoint() = default;
  virtual engine::Vector3 coinPoint() const = 0;
};

// The seat's column point, where its coin columns stand (a seat without one uses its gun point).
class IColumnPoint {
 public:
  virtual ~IColumnPoint() = default;
  virtual engine::Vector3 columnPoint() const = 0;
};

class CoinColumnEffect;
// The coin columns by seat: a column that ends leaves its seat's list, and a leaving player's
// seat loses all of its columns.
class ICoinColumnSeats : public ICoinColumnMgr {
 public:
  virtual void removeEffect(UserSeat seat, CoinColumnEffect* column) = 0;
  virtual void clear(UserSeat seat) = 0;
};

class IUserInput;

// The player's input (the game scene's input panel), paused at a scene's near end and resumed
// when the next one starts; while it lives it is also the heartbeat's game input. setAutoFire
// switches auto-fire on the current input source; the source raises Event_GAME autoFire in
// turn, which the game panel's buttons follow. The operations with a body are the panel's own;
// a stand-in that only records pauses and auto-fire need not provide them.
class IUserInputMgr : public ZvLib::IUserInputMgr {
 public:
  virtual void setAutoFire(bool on) = 0;
  virtual bool autoFire() const = 0;
  // The touch source becomes current and leaves its Disable state.
  virtual void init() {}
  // The current source (the touch source when none was set); null without one.
  virtual IUserInput* curInput() { return nullptr; }
  // Makes a source current (null: the touch source); the new one takes the old one's state.
  virtual void curInput(IUserInput* value) {}
  // Shows the joystick of that side (None hides both).
  virtual void showJoyStick(ZvLib::JoyStickType type) {}
};

// The background's scene-change transition, played with the picture shown before the change.
class ISceneChangeBgEffectMgr {
 public:
  virtual ~ISceneChangeBgEffectMgr() = default;
  virtual void playEffect(const std::string& currentPicture) = 0;
};

// The seat panel: the seat views by seat and by uin, and the own seat.
class IUserSeatMgr {
 public:
  virtual ~IUserSeatMgr() = default;
  virtual ISeatInfo* getUserSeat(UserSeat seat) = 0;
  virtual ISeatInfo* getUserSeat(std::uint32_t uin) = 0;
  virtual ISeatInfo* getSelfSeat() = 0;
};

// Finds the first component of an object that implements IT.
template <typename IT>
IT* FindInterface(engine::SceneObject* object) {
  if (!object) return nullptr;
  // The object's own list: asked on every catch, a copy of it would allocate each time.
  for (const auto& owned : object->componentsOwned())
    if (engine::Component* c = owned.get(); !c->IsDestroyed())
      if (auto* it = dynamic_cast<IT*>(c)) return it;
  return nullptr;
}
