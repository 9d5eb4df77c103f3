// Moves an element away from a screen notch on the notch's side. This client's devices have
// no notch, so nothing moves; orientation changes are only logged.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/render/Screen.h"
#include "framework/ZvBehaviour.h"

enum class emNotchFitPos : std::int32_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

class NotchFitView : public ZvLib::ZvBehaviour {
 public:
  emNotchFitPos notchFitPos = emNotchFitPos::Left;

 protected:
  void OnInitView() override;
  void Update() override;

 private:
  void SetPosition();

  engine::Vector2 _default;
  engine::ScreenOrientation _curScreenOrientation = engine::ScreenOrientation::LandscapeLeft;
};
