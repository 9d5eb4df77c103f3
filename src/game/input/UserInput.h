// The own player's input sources and their input states. Each source (the touch area and the
// two on-screen joysticks) owns a small state machine that turns its events (down, press, up,
// pause, resume, auto-fire on and off) into shot attempts on the shooting rules: one for a
// single touch, one per frame while a touch is held, one per frame while auto-fire runs. The
// cool-down of the shooting rules limits the real rate. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "framework/StateMachine.h"
#include "framework/ZvBehaviour.h"
#include "game/shooting/ShootingInterfaces.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

enum class UserInputEvent : std::int32_t {
  None = 0,
  Disable = 1,
  Init = 2,
  Pause = 3,
  Resume = 4,
  Down = 5,
  Press = 6,
  Up = 7,
  InitAuto = 8,
  StopAuto = 9
};

enum class UserInputType : std::int32_t { None = 0, Touch = 1, LeftJoystick = 2, RightJoystick = 3 };

class InputStateMachine;
class UserInputBase;

class IUserInput {
 public:
  enum class State : std::int32_t { None = 0, Idle = 1, Disable = 2, Press = 3, AutoFire = 4 };

  virtual ~IUserInput() = default;
  virtual State state() const = 0;
  virtual void state(State value) = 0;
  // Raises Event_GAME autoFire with the flag, then enters AutoFire (true) or Idle (false).
  virtual void setAutoFire(bool flag) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void Init() = 0;
  virtual void up() = 0;
  // Screen points (pixels, origin bottom left).
  virtual void down(const engine::Vector3& point) = 0;
  virtual void press(const engine::Vector3& point) = 0;
  virtual UserInputType type() const = 0;
  virtual void type(UserInputType value) = 0;
};

class InputStateBase : public ZvLib::CState {
 public:
  using RESULT = IGameShootManager::RESULT;
  // Where the shot attempts go: the shooting rules, or a recorder in tests (empty restores).
  static void SetShooter(std::function<RESULT()> shooter);

  InputStateBase(InputStateMachine* machine, int id) : CState(id), _machine(machine) {}
  void OnEnter() override;
  bool isPause() const { return _isPause; }

 protected:
  // One shot attempt; true when it went. A balance refusal asks for the next cheaper gun and
  // switches auto-fire off on the panel's current source.
  bool reqShoot();
  virtual void RegisterEvents() {}
  template <typename F>
  void On(UserInputEvent e, F handler) {
    addFunc(e, [handler](const std::any& p) { handler(p); });
  }
  void ChangeTo(IUserInput::State s);

  InputStateMachine* _machine;
  bool _isPause = false;
};

class InputStateDisable : public InputStateBase {
 public:
  using InputStateBase::InputStateBase;

 protected:
  void RegisterEvents() override;
};

class InputStateIdle : public InputStateBase {
 public:
  using InputStateBase::InputStateBase;

 protected:
  void RegisterEvents() override;
};

class InputStatePress : public InputStateBase {
 public:
  using InputStateBase::InputStateBase;
  void OnUpdate() override;

 protected:
  void RegisterEvents() override;
};

class InputStateAutoFire : public InputStateBase {
 public:
  using InputStateBase::InputStateBase;
  void OnEnter() override;
  void OnUpdate() override;
  bool isAutoPause() const { return _isAutoPause; }

 protected:
  void RegisterEvents() override;

 private:
  bool _isAutoPause = false;
};

class InputStateMachine : public ZvLib::StateMachine {
 public:
  using State = IUserInput::State;
  explicit InputStateMachine(UserInputBase* owner) : StateMachine(owner), _owner(owner) {}

  State curState() const { return _curState; }
  UserInputBase* owner() const { return _owner; }
  // Makes the state current (made on first use and kept); null for None or an unknown value.
  InputStateBase* changeState(State state);
  InputStateBase* current() const { return getCurState<InputStateBase>(); }

 private:
  UserInputBase* _owner;
  State _curState = State::None;
  std::map<State, std::shared_ptr<InputStateBase>> _stateList;
};

class UserInputBase : public ZvLib::ZvBehaviour, public IUserInput {
 public:
  UserInputBase() : _state(this) {}

  State state() const override { return _state.curState(); }
  void state(State value) override { _state.changeState(value); }
  void setAutoFire(bool flag) override;
  void pause() override { _state.OnEvent(UserInputEvent::Pause); }
  void resume() override { _state.OnEvent(UserInputEvent::Resume); }
  void Init() override { _state.OnEvent(UserInputEvent::Init); }
  void up() override { _state.OnEvent(UserInputEvent::Up); }
  void down(const engine::Vector3& point) override { _state.OnEvent(UserInputEvent::Down, point); }
  void press(const engine::Vector3& point) override { _state.OnEvent(UserInputEvent::Press, point); }
  UserInputType type() const override { return _type; }
  void type(UserInputType value) override { _type = value; }
  void clear() { _state.OnEvent(UserInputEvent::Disable); }
  void release() { _state.OnEvent(UserInputEvent::Disable); }
  void OnEvent(UserInputEvent e, const std::any& param = {}) { _state.OnEvent(e, param); }

  InputStateMachine& machine() { return _state; }
  // Held by the panel while the game holds its fire (a scene's near end, a stalled
  // connection): no attempt goes out, whatever the state, unless the own lock-on runs.
  bool holdFire() const { return _holdFire; }
  void holdFire(bool on) { _holdFire = on; }

  // The own seat's gun, or null; and the UI camera's world point of a screen point.
  static ISeatGunControl* OwnGun();
  static engine::Vector3 ToWorld(const engine::Vector3& screen);

 protected:
  void onAwake() override;
  void Update() override { _state.UpdateState(); }

 private:
  InputStateMachine _state;
  UserInputType _type = UserInputType::None;
  bool _holdFire = false;
};

// The touch area: aims the own gun at the touched point.
class TouchInput : public UserInputBase {
 public:
  void down(const engine::Vector3& point) override;
  void press(const engine::Vector3& point) override;
};

class IJoyStick {
 public:
  virtual ~IJoyStick() = default;
  virtual bool isEnable() const = 0;
  virtual void isEnable(bool value) = 0;
  // Whether the screen point lies within the ring (never while hidden).
  virtual bool inSelf(const engine::Vector3& point) = 0;
};

// An on-screen joystick: the ring "back" and the thumb "back/thumb". It aims the own gun by the
// thumb's offset from the ring's centre; the thumb follows the finger inside the ring and stays
// on its edge outside. Faint (0.5 and 0.3) at rest, opaque while used.
//
// It stands on its own side of the screen (the side of its x as laid out), placed by the screen's
// shape before its first frame and again on every screen-size change: the room's buttons stand
// in columns along the two side edges, as wide on the screen as the interface scales them (the
// interface keeps one side of the 1280 x 720 design, the world keeps its height), so the ring
// keeps that width and a gap from the edge, wholly inside the screen. Its height, as laid out, is
// above the seats' guns and below the middle of the screen. The thumb's rest point moves with it.
class JoystickInput : public UserInputBase, public IJoyStick {
 public:
  static constexpr float kFade = 0.5f;
  static constexpr float kThumbBack = 0.1f;
  // The width of the room's side button columns, in interface (design) units from the screen's
  // edge: the menu's list on the right, the widest of them.
  static constexpr float kSideButtons = 120.0f;
  // Room between those columns and the ring, in world units: the thumb (0.9 wide) held on the
  // ring's edge stays clear of them too.
  static constexpr float kGap = 0.5f;

  // World units; a template may set another value; multiplied by the ring's x scale at creation.
  float size = 830.0f / 720.0f;

  void Init() override;
  void up() override;
  void down(const engine::Vector3& point) override;
  void press(const engine::Vector3& point) override;
  bool isEnable() const override { return _enable; }
  void isEnable(bool value) override;
  bool inSelf(const engine::Vector3& point) override;

  void setAlpha(float back, float thumb);
  void setActive(bool on);
  engine::SpriteRenderer* backImage() const { return _backImg.get(); }
  engine::SpriteRenderer* thumbImage() const { return _thumbImg.get(); }
  engine::Vector3 sourcePt() const { return _sourcePt; }

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  engine::Vector3 BackPosition() const;
  void Aim(const engine::Vector3& direction);
  void OnNotifySizeChange(std::int32_t, const std::any&);
  // The ring's centre's x on the screen measured now (its x as laid out until then).
  float PlacedX() const;
  void Place();

  float _laidOutX = 0;  // the ring's world x as laid out
  bool _enable = false;
  engine::Ref<engine::Transform> _backOBj;
  engine::Ref<engine::Transform> _thumbOBj;
  engine::Ref<engine::SpriteRenderer> _backImg;
  engine::Ref<engine::SpriteRenderer> _thumbImg;
  engine::Vector3 _sourcePt;
  bool _sourceTaken = false;
  engine::tween::TweenHandle _backFade, _thumbFade, _thumbMove;
};
