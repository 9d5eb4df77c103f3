/*
 * Fits a rectangle to the screen size that sizeType selects from ScreenInfo, first when the view
 * is created and again on each NotifySizeChange. It also registers the screen components by name
 * so that templates can use them.
 */
#include "ui/ScaleView.h"

#include "engine/io/ComponentFields.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "framework/Events.h"
#include "ui/CameraScale.h"
#include "ui/NotchFitView.h"
#include "ui/ScreenInfo.h"

void ScaleView::OnInitView() { Apply(); }

void ScaleView::AddEventListeners() {
  Register(Event_UI::NotifySizeChange, ZvLib::OnEventFunc::Of<&ScaleView::OnEventFunc>(this));
}

void ScaleView::OnEventFunc(std::int32_t nEvent, const std::any&) {
  if (nEvent == static_cast<std::int32_t>(Event_UI::NotifySizeChange)) Apply();
}

void ScaleView::Apply() {
  auto* rt = GetComponent<engine::ui::RectTransform>();
  if (!rt) return;
  // The sizes are read as they stand, so ScreenInfo has to be updated before NotifySizeChange is
  // raised.
  ScreenInfo* s = ScreenInfo::Instance();
  // The emScale cases use the 16:9 area inside the full size: at 1600 x 720 the full size gives
  // 1600 x 720 and the scaled one 1280 x 720. The names ending in S take the world-unit sizes.
  switch (sizeType) {
    case emSizeType::emFullScreen:
      rt->SetSizeDelta({static_cast<float>(s->fullWidth()), static_cast<float>(s->fullHeight())});
      break;
    case emSizeType::emFullScreenS:
      rt->SetSizeDelta({s->fullWidthS(), s->fullHeightS()});
      break;
    case emSizeType::emScaleScreen:
      rt->SetSizeDelta({s->collisionWidth(), s->collisionHeight()});
      break;
    case emSizeType::emScaleScreenS:
      rt->SetSizeDelta({s->collisionWidthS(), s->collisionHeightS()});
      break;
    default:
      break;  // another value leaves the size as it is
  }
}

namespace ZvLib {

void RegisterScreenComponents() {
  auto& reg = engine::ComponentRegistry::Instance();
  // The copy function is empty, so cloning carries over no CameraScale state.
  reg.Register<CameraScale>("CameraScale", nullptr,
                            [](const CameraScale&, CameraScale&, engine::CloneContext&) {});
  // The field and value strings are the names looked up for templates; renaming one here breaks
  // the templates that use it.
  engine::RegisterFields<ScaleView>(
      "ScaleView", engine::FieldList<ScaleView>().Enum("sizeType", &ScaleView::sizeType,
                                                       {{"emFullScreen", emSizeType::emFullScreen},
                                                        {"emFullScreenS", emSizeType::emFullScreenS},
                                                        {"emScaleScreen", emSizeType::emScaleScreen},
                                                        {"emScaleScreenS", emSizeType::emScaleScreenS}}));
  engine::RegisterFields<NotchFitView>(
      "NotchFitView", engine::FieldList<NotchFitView>().Enum("notchFitPos", &NotchFitView::notchFitPos,
                                                             {{"Left", emNotchFitPos::Left},
                                                              {"Top", emNotchFitPos::Top},
                                                              {"Right", emNotchFitPos::Right},
                                                              {"Bottom", emNotchFitPos::Bottom}}));
}

}  // namespace ZvLib
