// The raw touch reader of the game's input panel. Every frame it sorts the host's touches by
// phase and tells the panel what happened: a new touch gives a down followed by an up in its
// first frame (it is not held yet), a down again in its second and presses from its third on;
// every frame without a held touch gives an up. A touch that begins on UI is ignored while it
// rests there and presses once dragged off, even where UI lies over the joystick; a touch that
// begins on the shown joystick (and not on UI) drives the joystick for as long as it is held.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector.h"

class TouchBase {
 public:
  using PointTest = std::function<bool(const engine::Vector3&)>;
  using PointCall = std::function<void(const engine::Vector3&)>;

  virtual ~TouchBase() = default;
  virtual void Update(const std::vector<engine::Touch>& touches) {}

  bool isPress = false;
  // False at first: a first frame whose touch rests on UI must not turn into a joystick press
  // once the touch is dragged off.
  bool isJoystick = false;
  PointTest isOnUI;
  PointTest isOnJoyStick;
  PointCall onDown;
  PointCall onPress;
  PointCall onJoyStickDown;
  PointCall onJoyStickPress;
  PointCall onUp;
};

class MobileTouch : public TouchBase {
 public:
  void Update(const std::vector<engine::Touch>& touches) override;

  const std::vector<engine::Vector3>& downPt() const { return _downPt; }
  const std::vector<engine::Vector3>& pressPt() const { return _pressPt; }
  const std::vector<engine::Vector3>& upPt() const { return _upPt; }

 private:
  bool Test(const PointTest& f, const engine::Vector3& p) const { return f && f(p); }
  void Call(const PointCall& f, const engine::Vector3& p) const {
    if (f) f(p);
  }
  // A touch that starts a press; true when the reading ends there.
  bool StartPress(const engine::Vector3& p);

  std::vector<engine::Vector3> _downPt, _pressPt, _upPt;
};
