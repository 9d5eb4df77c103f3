// A sorting layer given to an object when it starts: its canvas (with an order) and the
// renderers below it.
#pragma once

#include <cstdint>

#include "engine/core/SceneObject.h"

class UIDepth : public engine::Component {
 public:
  // The sorting layers by name (a value's name is the host's layer name).
  enum class SortingLayerName : int32_t {
    Default = 0,
    fish_back = 1,
    fish_body = 2,
    fish_front = 3,
    fishEffect = 4,
    Effect = 5,
    GameUI = 6,
    GameEffect = 7,
    UI = 8,
    UIEffect = 9,
  };
  static const char* LayerName(SortingLayerName layer);

  SortingLayerName sortLayerNameKey = SortingLayerName::Default;
  int32_t uiOrder = 0;
  int32_t order = 0;

 protected:
  void Start() override;
};
