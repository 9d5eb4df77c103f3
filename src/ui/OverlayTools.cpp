/*
 * Sizes overlay panels, places their clones under the global UI and releases their back-key
 * entries.
 */
#include "ui/OverlayTools.h"

#include "engine/ui/RectTransform.h"
#include "framework/IMainController.h"
#include "resources/ResourceManager.h"
#include "ui/ScreenInfo.h"
#include "ui/UITools.h"

namespace OverlayTools {

void SizeToScreen(engine::Component* panel) {
  if (!panel) return;
  if (auto* rt = panel->GetComponent<engine::ui::RectTransform>()) {
    ScreenInfo* screen = ScreenInfo::Instance();
    // The size is copied once, so a later screen change needs another call.
    rt->SetSizeDelta({static_cast<float>(screen->fullWidth()), static_cast<float>(screen->fullHeight())});
  }
}

engine::SceneObject* CloneUnderGlobalUI(const char* path, bool first) {
  engine::SceneObject* clone = ZvLib::ResourceManager::Instance()->getResourceClone(path);
  if (!clone) return nullptr;
  IMainController* main = IMainController::Get();
  if (engine::Transform* ui = main ? main->GlobalUITrans() : nullptr) {
    UITools::AddChild(ui, clone->transform(), true);
    if (first)
      clone->transform()->SetAsFirstSibling();
    else
      clone->transform()->SetAsLastSibling();
  }
  return clone;
}

void RemoveEscape(std::shared_ptr<ZvLib::CancelItem>& item) {
  // The manager is asked for only if it already exists, so a late teardown does not go through
  // Instance() without one. The caller's reference is dropped either way, which makes a second
  // call harmless.
  if (item && ZvLib::CancelManager::IsCreatedInstance()) ZvLib::CancelManager::Instance()->UnRegister(item);
  item.reset();
}

}  // namespace OverlayTools
