/*
 * Routes the player's touches to one input source at a time. Each Update hands the frame's touches
 * to the reader, which asks the panel through callbacks where a point lies and reports down, press
 * and up; the handlers choose the source with SetCurrent and then forward the event to whatever
 * Current returns. A switch carries the old source's state and the stored auto-fire flag to the
 * new one. onAwake has to run first, since it builds the sources and the reader and publishes the
 * panel, which onDestroy withdraws.
 */
#include "game/input/UserInputPanel.h"

#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"
#include "framework/EventSystem.h"
#include "framework/ServiceSource.h"
#include "game/input/SettingManager.h"
#include "game/scene/GameController.h"
#include "game/shooting/UserSeats.h"

namespace {
engine::Ref<UserInputPanel>& LiveRef() {
  static engine::Ref<UserInputPanel> live;
  return live;
}
}  // namespace

UserInputPanel* UserInputPanel::Live() { return LiveRef().get(); }

// Reuses a component already on the child. A missing child gives null, so each source reference
// may be empty and is checked before use.
template <typename T>
T* UserInputPanel::AddSource(const char* child, UserInputType type) {
  engine::SceneObject* o = gameObject()->FindChild(child);
  if (!o) return nullptr;
  T* source = o->GetComponent<T>();
  if (!source) source = o->AddComponent<T>();
  source->type(type);
  return source;
}

void UserInputPanel::onAwake() {
  LiveRef().Reset(this);
  _touchInput.Reset(AddSource<TouchInput>("Touch", UserInputType::Touch));
  _leftJoyStick.Reset(AddSource<JoystickInput>("LeftJoyStick", UserInputType::LeftJoystick));
  _rightJoyStick.Reset(AddSource<JoystickInput>("RightJoyStick", UserInputType::RightJoystick));
  _touch = std::make_unique<MobileTouch>();
  _touch->isOnUI = [this](const engine::Vector3& p) { return isOnUI(p); };
  _touch->isOnJoyStick = [this](const engine::Vector3& p) { return isOnJoystick(p); };
  _touch->onDown = [this](const engine::Vector3& p) { onDown(p); };
  _touch->onPress = [this](const engine::Vector3& p) { onPress(p); };
  _touch->onUp = [this](const engine::Vector3& p) { onUp(p); };
  _touch->onJoyStickDown = [this](const engine::Vector3& p) { onJoystickDown(p); };
  _touch->onJoyStickPress = [this](const engine::Vector3& p) { onJoystickPress(p); };
  // Comes after the joystick references are set, because it enables one of them.
  showJoyStick(ZvLib::SettingManager::Instance()->GetCurInputType());
  ZvLib::ServiceSource<ZvLib::IUserInputMgr>::Register(this);
}

void UserInputPanel::onStart() {
  if (UserInputBase* cur = Current()) cur->Init();
}

void UserInputPanel::onDestroy() {
  ZvLib::ServiceSource<ZvLib::IUserInputMgr>::Unregister(this);
  // A newer panel may have taken the slot already; it must not be cleared by the old one.
  if (LiveRef().get() == this) LiveRef().Reset(nullptr);
}

void UserInputPanel::Update() { _touch->Update(engine::Input::Current().touches()); }

UserInputBase* UserInputPanel::Current() {
  if (!_curInput.get()) _curInput.Reset(_touchInput.get());
  return _curInput.get();
}

IUserInput* UserInputPanel::curInput() { return Current(); }

void UserInputPanel::curInput(IUserInput* value) {
  // Null means the touch source: asking for it while it is current changes nothing, so a held
  // touch is never dropped back to Idle by it.
  SetCurrent(value ? dynamic_cast<UserInputBase*>(value) : _touchInput.get());
}

void UserInputPanel::SetCurrent(UserInputBase* next) {
  if (!next) return;
  UserInputBase* cur = Current();
  // Handlers call this on every press, so a source of the same type must not be paused and resumed
  // again.
  if (cur && cur->type() == next->type()) return;
  if (cur) {
    // Copied before pause() can alter the old source's state.
    next->state(cur->state());
    cur->pause();
  }
  _curInput.Reset(next);
  next->resume();
  // setAutoFire reaches only the current source, so one that becomes current needs the stored
  // flag.
  next->setAutoFire(_autoFire);
}

// Covers all three sources, so that switching during a hold does not reach one that may fire.
void UserInputPanel::HoldFire(bool on) {
  _holdFire = on;
  for (UserInputBase* s :
       {static_cast<UserInputBase*>(_touchInput.get()), static_cast<UserInputBase*>(_leftJoyStick.get()),
        static_cast<UserInputBase*>(_rightJoyStick.get())})
    if (s) s->holdFire(on);
}

void UserInputPanel::resume() {
  HoldFire(false);
  SetCurrent(_touchInput.get());
  // SetCurrent does nothing when touch is already current, so the resume has to be made here.
  if (UserInputBase* cur = Current()) cur->resume();
}

void UserInputPanel::pause() {
  HoldFire(true);
  SetCurrent(_touchInput.get());
  // Must follow SetCurrent, which resumes the source it switches to.
  if (UserInputBase* cur = Current()) cur->pause();
}

void UserInputPanel::init() {
  SetCurrent(_touchInput.get());
  if (UserInputBase* cur = Current()) cur->Init();
}

void UserInputPanel::setAutoFire(bool flag) {
  _autoFire = flag;
  if (UserInputBase* cur = Current()) cur->setAutoFire(flag);
}

void UserInputPanel::showJoyStick(ZvLib::JoyStickType type) {
  _curJoystick.Reset(nullptr);
  if (JoystickInput* left = _leftJoyStick.get()) {
    // Any type other than Left or Right disables both joysticks and leaves _curJoystick null.
    left->isEnable(type == ZvLib::JoyStickType::Left);
    if (left->isEnable()) _curJoystick.Reset(left);
  }
  if (JoystickInput* right = _rightJoyStick.get()) {
    right->isEnable(type == ZvLib::JoyStickType::Right);
    if (right->isEnable()) _curJoystick.Reset(right);
  }
}

bool UserInputPanel::isOnUI(const engine::Vector3& point) {
  // The game's seat buttons are world-space buttons outside the UI toolkit; they count as UI.
  const engine::Vector3 w = UserInputBase::ToWorld(point);
  if (SeatButton::Under({w.x, w.y})) return true;
  if (!engine::ui::EventSystem::current()) return false;
  return engine::ui::EventSystem::IsScreenPointOverUI({point.x, point.y});
}

bool UserInputPanel::isOnJoystick(const engine::Vector3& point) {
  JoystickInput* j = _curJoystick.get();
  return j && j->inSelf(point);
}

void UserInputPanel::onDown(const engine::Vector3& point) {
  SetCurrent(_touchInput.get());
  if (UserInputBase* cur = Current()) cur->down(point);
  // Sent once per down, not per press, with the screen point; the lock skill chooses a fish from
  // it.
  ZvLib::EventSystem::SendEvent(Event_GAME::UserTouchInput, point);
}

void UserInputPanel::onPress(const engine::Vector3& point) {
  SetCurrent(_touchInput.get());
  if (UserInputBase* cur = Current()) cur->press(point);
}

void UserInputPanel::onJoystickDown(const engine::Vector3& point) {
  SetCurrent(_curJoystick.get() ? static_cast<UserInputBase*>(_curJoystick.get()) : _touchInput.get());
  if (UserInputBase* cur = Current()) cur->down(point);
}

void UserInputPanel::onJoystickPress(const engine::Vector3& point) {
  SetCurrent(_curJoystick.get() ? static_cast<UserInputBase*>(_curJoystick.get()) : _touchInput.get());
  if (UserInputBase* cur = Current()) cur->press(point);
}

void UserInputPanel::onUp(const engine::Vector3&) {
  // The release goes to the source that had the touch; switching first would send it to the touch
  // source instead.
  if (UserInputBase* cur = Current()) cur->up();
  SetCurrent(_touchInput.get());
}
