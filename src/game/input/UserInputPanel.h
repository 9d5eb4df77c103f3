// The game's input panel ("GameUI/InputPanel"): it owns the raw touch reader, the touch source
// (child "Touch") and the two joystick sources ("LeftJoyStick", "RightJoyStick"), decides which
// source is current and keeps the auto-fire flag. The touch source is current at start, after
// every touch that is not a joystick touch and after every release; a joystick is current only
// while a touch that began on it goes on. While it lives it is also the heartbeat's game input.
// Main thread only.
#pragma once

#include <memory>

#include "framework/ISettingManager.h"
#include "framework/ZvBehaviour.h"
#include "game/input/TouchReader.h"
#include "game/input/UserInput.h"
#include "game/scene/EffectInterfaces.h"

class UserInputPanel : public ZvLib::ZvBehaviour, public IUserInputMgr {
 public:
  // The live panel of the game scene, or null.
  static UserInputPanel* Live();

  // IUserInputMgr
  void resume() override;
  void pause() override;
  void init() override;
  IUserInput* curInput() override;
  void curInput(IUserInput* value) override;
  bool autoFire() const override { return _autoFire; }
  void setAutoFire(bool flag) override;
  void showJoyStick(ZvLib::JoyStickType type) override;

  TouchInput* touchInput() const { return _touchInput.get(); }
  JoystickInput* leftJoyStick() const { return _leftJoyStick.get(); }
  JoystickInput* rightJoyStick() const { return _rightJoyStick.get(); }
  JoystickInput* curJoystick() const { return _curJoystick.get(); }
  MobileTouch& touch() { return *_touch; }
  // Whether the game holds the fire (paused and not resumed since).
  bool holdFire() const { return _holdFire; }

  // The reader's questions and answers (public for the tests' sake).
  bool isOnUI(const engine::Vector3& point);
  bool isOnJoystick(const engine::Vector3& point);
  void onDown(const engine::Vector3& point);
  void onPress(const engine::Vector3& point);
  void onJoystickDown(const engine::Vector3& point);
  void onJoystickPress(const engine::Vector3& point);
  void onUp(const engine::Vector3& point);

 protected:
  void onAwake() override;
  void onStart() override;
  void onDestroy() override;
  void Update() override;

 private:
  UserInputBase* Current();
  void SetCurrent(UserInputBase* next);
  void HoldFire(bool on);
  template <typename T>
  T* AddSource(const char* child, UserInputType type);

  std::unique_ptr<MobileTouch> _touch;
  engine::Ref<TouchInput> _touchInput;
  engine::Ref<JoystickInput> _leftJoyStick;
  engine::Ref<JoystickInput> _rightJoyStick;
  engine::Ref<JoystickInput> _curJoystick;
  engine::Ref<UserInputBase> _curInput;
  bool _autoFire = false;
  bool _holdFire = false;
};
