#include "game/input/TouchReader.h"

bool MobileTouch::StartPress(const engine::Vector3& p) {
  isPress = true;
  if (Test(isOnJoyStick, p)) {
    isJoystick = true;
    Call(onJoyStickDown, p);
    return true;
  }
  return Test(isOnUI, p);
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
      // Joystick before UI: a joystick touch that crosses a button keeps driving the joystick.
      for (const engine::Vector3& p : _pressPt) {
        if (isJoystick || Test(isOnJoyStick, p)) {
          Call(onJoyStickPress, p);
          return;
        }
        if (Test(isOnUI, p)) return;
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
