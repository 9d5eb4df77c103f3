/*
 * Turns taps, held presses and auto-fire into shot attempts and aims the own gun. A source's down
 * and press first set the aim, then hand the event to its state machine, so an attempt made by
 * that event uses the new direction. The current state decides whether an event or a frame update
 * fires, and all attempts meet in reqShoot. The joystick adds its own placement, fades and thumb
 * movement on top of this flow.
 */
#include "game/input/UserInput.h"

#include <algorithm>
#include <cmath>

#include "data/DataGame.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"
#include "framework/EventSystem.h"
#include "framework/Events.h"
#include "game/scene/GameController.h"
#include "game/shooting/GameShootManager.h"
#include "game/shooting/SeatGun.h"
#include "ui/ScreenInfo.h"

namespace {

// One shooter is shared by the states of all sources; while it is empty, attempts go to
// GameShootManager.
std::function<IGameShootManager::RESULT()>& Shooter() {
  static std::function<IGameShootManager::RESULT()> shooter;
  return shooter;
}

bool OwnLockRuns() {
  ZvData::RoomUserPtr self = ZvData::DataGame::Instance()->room()->getSelf();
  return self && self->isLocking();
}

float Distance2D(const engine::Vector3& a, const engine::Vector3& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

// ---- InputStateBase ----

void InputStateBase::SetShooter(std::function<RESULT()> shooter) { Shooter() = std::move(shooter); }

void InputStateBase::OnEnter() {
  // State objects are reused, so a pause left over from an earlier stay must be cleared on entry.
  _isPause = false;
  RegisterEvents();
}

void InputStateBase::ChangeTo(IUserInput::State s) { _machine->changeState(s); }

bool InputStateBase::reqShoot() {
  UserInputBase* owner = _machine->owner();
  // The held fire of the game stops taps and holds alike; the lock-on keeps firing through it.
  if (owner && owner->holdFire() && !OwnLockRuns()) return false;
  const RESULT r = Shooter() ? Shooter()() : GameShootManager::Instance()->reqShoot();
  if (r == RESULT::Succ) return true;
  // Switching auto-fire off can move the machine out of the very state whose update made this
  // attempt. That state object stays alive because _stateList keeps it.
  if (r == RESULT::NotEnoughBalance) {
    ChangeGunMgr::changePreGun();
    if (GameController* c = GameController::Instance())
      if (IUserInputMgr* in = c->inputMgr())
        if (IUserInput* cur = in->curInput()) cur->setAutoFire(false);
  }
  return false;
}

void InputStateDisable::RegisterEvents() {
  // Init is the one event handled here, so a disabled source ignores touches until it arrives.
  On(UserInputEvent::Init, [this](const std::any&) { ChangeTo(IUserInput::State::Idle); });
}

void InputStateIdle::RegisterEvents() {
  On(UserInputEvent::Disable, [this](const std::any&) { ChangeTo(IUserInput::State::Disable); });
  // A tap fires once and stays in Idle; repeated fire starts when a Press event moves the machine
  // on.
  On(UserInputEvent::Down, [this](const std::any&) { reqShoot(); });
  On(UserInputEvent::Press, [this](const std::any&) { ChangeTo(IUserInput::State::Press); });
}

void InputStatePress::RegisterEvents() {
  On(UserInputEvent::Disable, [this](const std::any&) { ChangeTo(IUserInput::State::Disable); });
  On(UserInputEvent::Resume, [this](const std::any&) { _isPause = false; });
  On(UserInputEvent::Pause, [this](const std::any&) { _isPause = true; });
  On(UserInputEvent::Up, [this](const std::any&) { ChangeTo(IUserInput::State::Idle); });
}

void InputStatePress::OnUpdate() {
  if (!_isPause) reqShoot();
}

void InputStateAutoFire::OnEnter() {
  _isAutoPause = false;
  InputStateBase::OnEnter();
}

void InputStateAutoFire::RegisterEvents() {
  // Down, Press and Up have no handler here: touches still aim through the source, but lifting the
  // finger does not end auto-fire.
  On(UserInputEvent::Disable, [this](const std::any&) { ChangeTo(IUserInput::State::Disable); });
  On(UserInputEvent::StopAuto, [this](const std::any&) { _isAutoPause = true; });
  On(UserInputEvent::InitAuto, [this](const std::any&) { _isAutoPause = false; });
  On(UserInputEvent::Resume, [this](const std::any&) { _isPause = false; });
  On(UserInputEvent::Pause, [this](const std::any&) { _isPause = true; });
}

void InputStateAutoFire::OnUpdate() {
  // The two flags are independent: Resume does not lift a StopAuto, and InitAuto does not lift a
  // Pause.
  if (!_isPause && !_isAutoPause) reqShoot();
}

// ---- InputStateMachine ----

InputStateBase* InputStateMachine::changeState(State state) {
  auto it = _stateList.find(state);
  if (it == _stateList.end()) {
    std::shared_ptr<InputStateBase> made;
    const int id = static_cast<int>(state);
    switch (state) {
      case State::Idle:
        made = std::make_shared<InputStateIdle>(this, id);
        break;
      case State::Disable:
        made = std::make_shared<InputStateDisable>(this, id);
        break;
      case State::Press:
        made = std::make_shared<InputStatePress>(this, id);
        break;
      case State::AutoFire:
        made = std::make_shared<InputStateAutoFire>(this, id);
        break;
      default:
        // None or an unknown value leaves the current state untouched.
        return nullptr;
    }
    it = _stateList.emplace(state, std::move(made)).first;
  }
  // Set before the switch, so code that runs on entry already reads the new state.
  _curState = state;
  onChageState(it->second);
  return it->second.get();
}

// ---- UserInputBase ----

void UserInputBase::onAwake() { _state.changeState(State::Disable); }

// Either flag replaces whatever state is current, so a disabled source leaves Disable as well.
void UserInputBase::setAutoFire(bool flag) {
  ZvLib::EventSystem::SendEvent(Event_GAME::autoFire, flag);
  if (flag) {
    _state.changeState(State::AutoFire);
    _state.OnEvent(UserInputEvent::InitAuto);
  } else {
    _state.changeState(State::Idle);
    _state.OnEvent(UserInputEvent::StopAuto);
  }
}

ISeatGunControl* UserInputBase::OwnGun() {
  ISeatInfo* seat = GameController::getSelfSeat();
  // The cast gives null for a gun without the control interface, so callers check the result.
  return seat ? dynamic_cast<ISeatGunControl*>(seat->theGun()) : nullptr;
}

// Tries the UI camera, then the main camera; with neither, the screen point comes back unscaled. z
// is always 0, which keeps aiming and distances flat.
engine::Vector3 UserInputBase::ToWorld(const engine::Vector3& screen) {
  GameController* c = GameController::Instance();
  engine::Camera* cam = c ? c->theUICamera() : nullptr;
  if (!cam) cam = engine::Camera::main();
  if (!cam) return {screen.x, screen.y, 0};
  const engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
  return {w.x, w.y, 0};
}

// ---- TouchInput ----

void TouchInput::down(const engine::Vector3& point) {
  const engine::Vector3 w = ToWorld(point);
  if (ISeatGunControl* gun = OwnGun()) gun->setDirect(w.x, w.y, false);
  UserInputBase::down(point);
}

void TouchInput::press(const engine::Vector3& point) {
  const engine::Vector3 w = ToWorld(point);
  if (ISeatGunControl* gun = OwnGun()) gun->setDirect(w.x, w.y, false);
  UserInputBase::press(point);
}

// ---- JoystickInput ----

void JoystickInput::onAwake() {
  UserInputBase::onAwake();
  engine::SceneObject* self = gameObject();
  const int layer = engine::LayerMask::NameToLayer("JoyStick");
  if (layer >= 0) self->SetLayer(layer);
  if (engine::SceneObject* back = self->FindChild("back")) {
    _backOBj.Reset(back->transform());
    _backImg.Reset(back->GetComponent<engine::SpriteRenderer>());
    // Applied once, at creation: the default of about 1.153 with a ring scale of 0.5 becomes about
    // 0.576.
    size *= back->transform()->localScale().x;
    if (layer >= 0) back->SetLayer(layer);
  }
  if (engine::SceneObject* thumb = self->FindChild("back/thumb")) {
    _thumbOBj.Reset(thumb->transform());
    _thumbImg.Reset(thumb->GetComponent<engine::SpriteRenderer>());
    if (layer >= 0) thumb->SetLayer(layer);
  }
  // Read after the ring is found and before Place can move it; its sign later decides the side of
  // the screen.
  _laidOutX = BackPosition().x;
  Register(Event_UI::NotifySizeChange, ZvLib::OnEventFunc::Of<&JoystickInput::OnNotifySizeChange>(this));
}

void JoystickInput::onStart() {
  // Placed before the rest point is recorded, so the first shift is not counted twice.
  // _sourceTaken follows the recording, as Place shifts the rest point and setActive sends the
  // thumb there only once it is set.
  Place();
  if (engine::Transform* t = _thumbOBj.get()) _sourcePt = t->position();
  _sourceTaken = true;
  setActive(false);
}

float JoystickInput::PlacedX() const {
  const ScreenInfo* screen = ScreenInfo::Instance();
  const float width = screen->fullWidthS(), height = screen->fullHeightS();
  if (width <= 0 || height <= 0) return _laidOutX;
  // World units per interface unit: the interface keeps the design's width on a screen
  // narrower than 16:9 and its height on a wider one.
  const float unit = std::min(width / ScreenInfo::DEF_WIDTH, height / ScreenInfo::DEF_HIGTH);
  // On a 17.778 x 10 world with the 1280 x 720 design, unit is about 0.0139; with size 1.153 this
  // is 1.667 + 0.5 + 1.153 = 3.32, which puts the centre 5.57 from the middle.
  const float fromEdge = kSideButtons * unit + kGap + size;
  const float side = _laidOutX < 0 ? -1.f : 1.f;
  // The lower limit of size keeps the ring from crossing the middle of a very narrow screen.
  return side * std::max(width / 2 - fromEdge, size);
}

void JoystickInput::OnNotifySizeChange(std::int32_t, const std::any&) { Place(); }

void JoystickInput::Place() {
  // Measured from where the ring stands now, so a repeated call on an unchanged screen moves
  // nothing.
  const float shift = PlacedX() - BackPosition().x;
  if (shift == 0) return;
  engine::Vector3 p = transform()->position();
  p.x += shift;
  transform()->SetPosition(p);
  if (!_sourceTaken) return;
  // The rest point moves with the ring, and a thumb on its way back goes to the new one.
  _sourcePt.x += shift;
  if (_thumbMove && _thumbMove->IsActive()) {
    _thumbMove->Kill();
    _thumbMove = engine::tween::DOMove(_thumbOBj.get(), _sourcePt, kThumbBack);
  }
}

engine::Vector3 JoystickInput::BackPosition() const {
  const engine::Transform* b = _backOBj.get();
  return b ? b->position() : transform()->position();
}

void JoystickInput::Aim(const engine::Vector3& direction) {
  if (ISeatGunControl* gun = OwnGun()) gun->setDirect(direction, false);
}

void JoystickInput::setAlpha(float back, float thumb) {
  // A press asks for full opacity every frame: a fade already on its way there goes on, so the
  // images reach it in 0.5 s instead of creeping towards it.
  auto fade = [](engine::tween::TweenHandle& running, engine::SpriteRenderer* image, float to) {
    if (running && running->IsActive() && running->endValue() == to) return;
    // A fade towards another value is stopped first, or two tweens would write the same image's
    // opacity.
    if (running) running->Kill();
    running = engine::tween::DOFade(image, to, kFade);
  };
  fade(_backFade, _backImg.get(), back);
  fade(_thumbFade, _thumbImg.get(), thumb);
}

void JoystickInput::setActive(bool on) {
  if (on) {
    setAlpha(1, 1);
    return;
  }
  setAlpha(0.5f, 0.3f);
  if (_thumbMove) _thumbMove->Kill();
  _thumbMove = nullptr;
  // Before onStart there is no rest point to return to, so the thumb stays where it is.
  if (_sourceTaken) _thumbMove = engine::tween::DOMove(_thumbOBj.get(), _sourcePt, kThumbBack);
}

void JoystickInput::Init() {
  setActive(false);
  UserInputBase::Init();
}

void JoystickInput::up() {
  setActive(false);
  UserInputBase::up();
}

void JoystickInput::down(const engine::Vector3& point) {
  setAlpha(1, 1);
  const engine::Vector3 w = ToWorld(point);
  // A return still running would pull the thumb away from the finger.
  if (_thumbMove) _thumbMove->Kill();
  if (engine::Transform* t = _thumbOBj.get()) t->SetPosition({w.x, w.y, _sourcePt.z});
  const engine::Vector3 back = BackPosition();
  Aim({w.x - back.x, w.y - back.y, 0});
  UserInputBase::down(point);
}

void JoystickInput::press(const engine::Vector3& point) {
  setAlpha(1, 1);
  const engine::Vector3 w = ToWorld(point);
  const engine::Vector3 back = BackPosition();
  const engine::Vector3 d{w.x - back.x, w.y - back.y, 0};
  Aim(d);
  if (_thumbMove) _thumbMove->Kill();
  if (engine::Transform* t = _thumbOBj.get()) {
    if (Distance2D(w, back) > size) {
      // On the ring's edge in the finger's direction.
      const float len = std::hypot(d.x, d.y);
      // acos covers only the upper half circle, so the sign of y picks the half: d = (3, -4) gives
      // cosine 0.6 and sine 0.8, and the thumb sits at (0.6, -0.8) times size from the rest point.
      // The clamp keeps rounding from pushing the quotient beyond 1, where acos gives NaN.
      const float a = len > 0 ? std::acos(std::clamp(d.x / len, -1.0f, 1.0f)) : 0.0f;
      const float sign = d.y > 0 ? 1.0f : -1.0f;
      t->SetPosition(
          {_sourcePt.x + size * std::cos(a), _sourcePt.y + sign * size * std::sin(a), _sourcePt.z});
    } else {
      t->SetPosition({w.x, w.y, _sourcePt.z});
    }
  }
  UserInputBase::press(point);
}

void JoystickInput::isEnable(bool value) {
  _enable = value;
  gameObject()->SetActive(value);
  setAlpha(0.5f, 0.3f);
}

bool JoystickInput::inSelf(const engine::Vector3& point) {
  if (!_enable) return false;
  // The radius that accepts a touch is also the limit of the thumb's travel, so a touch accepted
  // here starts with the thumb inside the ring.
  return Distance2D(ToWorld(point), BackPosition()) < size;
}
