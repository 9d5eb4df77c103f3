/*
 * When the object starts, its sorting layer goes to its own canvas if uiOrder is above zero, and
 * through UITools::SetDepth to its renderers if order is above zero.
 */
#include "ui/UIDepth.h"

#include "engine/ui/Canvas.h"
#include "ui/UITools.h"

const char* UIDepth::LayerName(SortingLayerName layer) {
  switch (layer) {
    case SortingLayerName::Default: return "Default";
    case SortingLayerName::fish_back: return "fish_back";
    case SortingLayerName::fish_body: return "fish_body";
    case SortingLayerName::fish_front: return "fish_front";
    case SortingLayerName::fishEffect: return "fishEffect";
    case SortingLayerName::Effect: return "Effect";
    case SortingLayerName::GameUI: return "GameUI";
    case SortingLayerName::GameEffect: return "GameEffect";
    case SortingLayerName::UI: return "UI";
    case SortingLayerName::UIEffect: return "UIEffect";
  }
  // Reached by integers cast to the enum that match no enumerator, such as 12.
  return "Default";
}

void UIDepth::Start() {
  const int layer = static_cast<int>(sortLayerNameKey);
  if (uiOrder > 0) {
    auto* canvas = gameObject()->GetComponent<engine::ui::Canvas>();
    if (!canvas) canvas = gameObject()->AddComponent<engine::ui::Canvas>();
    canvas->SetOverrideSorting(true);
    // Layer 0 is not written: the canvas keeps the layer it had and only gets the order.
    if (layer > 0) canvas->SetSortingLayerName(LayerName(sortLayerNameKey));
    canvas->SetSortingOrder(uiOrder);
  }
  if (order > 0) UITools::SetDepth(gameObject(), layer, order);
}
