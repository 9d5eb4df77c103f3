#include "game/input/TouchReader.h"

bool MobileTouch::StartPress(const engine::Vector3& p) {
  isPress = true;
  // UI before the joystick: a button, or a window over the room, takes a touch that starts on
  // it wherever the joystick stands, so a press on a button never aims or fires.
  if (Test(isOnUI, p)) return true;
  if (!Test(isOnJoyStick, p)) return false;
  isJoystick = true;
  Call(onJoyStickDown, p);
  return true;
}

void MobileTouch::Update(const std::vector<engine::Touch>& touches) {
  _downPt.clear();
  _pressPt.clear();
  _upPt.clear();
  for (const engine::Touch& t : touches) {
    const engine::Vector3 p{t.position.x, t.position.y, 0};
    switch (t.phase) {
      case engine::TouchPhase::Began:
        _downPt.push_back(p);
        break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        _pressPt.push_back(p);
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        _upPt.push_back(p);
        break;
    }
  }

  if (!_downPt.empty() && !isPress) {
    for (const engine::Vector3& p : _downPt)
      if (StartPress(p)) return;
    Call(onDown, _downPt.front());
  }

  if (!_pressPt.empty()) {
    if (isPress) {
      // A joystick touch keeps driving the joystick, across buttons too, until it ends; any
      // other held touch rests while it lies on UI, and drives the joystick once dragged onto it.
      if (isJoystick) {
        Call(onJoyStickPress, _pressPt.front());
        return;
      }
      for (const engine::Vector3& p : _pressPt) {
        if (Test(isOnUI, p)) return;
        if (Test(isOnJoyStick, p)) {
          Call(onJoyStickPress, p);
          return;
        }
      }
      isJoystick = false;
      Call(onPress, _pressPt.front());
    } else {
      for (const engine::Vector3& p : _pressPt)
        if (StartPress(p)) return;
      isJoystick = false;
      Call(onDown, _pressPt.front());
    }
    return;
  }

  isPress = false;
  isJoystick = false;
  Call(onUp, _upPt.empty() ? engine::Vector3{} : _upPt.front());
}
