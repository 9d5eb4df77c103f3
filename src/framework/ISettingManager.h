// The joystick setting: whether the game shows an on-screen joystick and on which side. The
// game's input owns the manager; the hall's settings window reaches it through the service
// registry (ZvLib::ServiceSource<ISettingManager>), registered at start-up.
#pragma once

#include <cstdint>

#include "framework/IManager.h"

namespace ZvLib {

enum class JoyStickType : std::int32_t { None = 0, Left = 1, Right = 2 };

class ISettingManager : public IManager {
 public:
  // The saved side ("joyStickFlag", None when never saved).
  virtual JoyStickType GetCurInputType() = 0;
  // Saves the side and, during a game, shows that joystick at once.
  virtual void SetInputType(JoyStickType type) = 0;
};

}  // namespace ZvLib
