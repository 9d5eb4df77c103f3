/*
 * Shifts an element 55 units inward from the left or right edge when GlobalTool reports an iOS
 * notch. The shift is made once, when the view is initialised; later orientation changes are
 * logged but do not move the element.
 */
#include "ui/NotchFitView.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "framework/GlobalTool.h"
#include "framework/ZvDebug.h"

namespace {

const char* OrientationName(engine::ScreenOrientation o) {
  switch (o) {
    case engine::ScreenOrientation::Portrait:
      return "Portrait";
    case engine::ScreenOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case engine::ScreenOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case engine::ScreenOrientation::LandscapeRight:
      return "LandscapeRight";
  }
  return "Unknown";
}

}  // namespace

void NotchFitView::OnInitView() {
  ZvBehaviour::OnInitView();
  auto* rt = GetComponent<engine::ui::RectTransform>();
  // Only Left and Right need the starting place, since SetPosition leaves Top and Bottom where
  // they are.
  if (rt && (notchFitPos == emNotchFitPos::Left || notchFitPos == emNotchFitPos::Right))
    _default = rt->anchoredPosition();
  _curScreenOrientation = engine::Screen::orientation();
  SetPosition();
  ZvLib::ZvDebug::Info(std::string("resolution:") + OrientationName(_curScreenOrientation));
}

void NotchFitView::SetPosition() {
  if (!GlobalTool::IsiOSNotch()) return;
  auto* rt = GetComponent<engine::ui::RectTransform>();
  if (!rt) return;
  // Counted from _default rather than the current place, so a repeated call does not add up: a
  // default x of 20 gives 75 each time.
  if (notchFitPos == emNotchFitPos::Left)
    rt->SetAnchoredPosition(_default + engine::Vector2{55, 0});
  else if (notchFitPos == emNotchFitPos::Right)
    rt->SetAnchoredPosition(_default + engine::Vector2{-55, 0});
}

void NotchFitView::Update() {
  engine::ScreenOrientation now = engine::Screen::orientation();
  if (now == _curScreenOrientation) return;
  _curScreenOrientation = now;
  ZvLib::ZvDebug::Info(std::string("change resolution:") + OrientationName(now));
}
