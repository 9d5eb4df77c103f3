// Sizes its rectangle to the screen (in design or world units, full or 16:9) when created
// and on every NotifySizeChange.
#pragma once

#include <any>
#include <cstdint>

#include "framework/ZvBehaviour.h"

enum class emSizeType : std::int32_t {
  emFullScreen = 0,
  emFullScreenS = 1,
  emScaleScreen = 2,
  emScaleScreenS = 3
};

class ScaleView : public ZvLib::ZvBehaviour {
 public:
  emSizeType sizeType = emSizeType::emFullScreen;
  void OnEventFunc(std::int32_t nEvent, const std::any& param);

 protected:
  void OnInitView() override;
  void AddEventListeners() override;

 private:
  void Apply();
};

namespace ZvLib {
// Registers the screen-adaptation components (CameraScale, ScaleView, NotchFitView) with the
// component registry, for templates.
void RegisterScreenComponents();
}  // namespace ZvLib
