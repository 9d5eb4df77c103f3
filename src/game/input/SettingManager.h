// The joystick setting: the side chosen in the settings window, kept under "joyStickFlag".
// Registered at start-up in the service registry (ZvLib::ServiceSource<ISettingManager>), where
// the hall's settings window reaches it. Main thread only.
#pragma once

#include "framework/ISettingManager.h"
#include "framework/ManagerBase.h"

namespace ZvLib {

class SettingManager : public ManagerBase<SettingManager, ISettingManager> {
 public:
  static constexpr const char* kName = "SettingManager";
  static constexpr const char* _keyJoyStickFlag = "joyStickFlag";

  // Puts the manager into the service registry (created on first use).
  static void RegisterService();

  void Init() override;
  JoyStickType GetCurInputType() override { return type; }
  void SetInputType(JoyStickType value) override;

 private:
  JoyStickType type = JoyStickType::None;
};

}  // namespace ZvLib
