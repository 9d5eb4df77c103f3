// The steps every full-screen overlay (windows, the message box, the busy overlay) shares:
// sizing to the screen, being cloned under "GlobalUI", and holding a back-key entry that acts
// only while the overlay lives. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/SceneObject.h"
#include "framework/CancelManager.h"

namespace OverlayTools {

// The panel's rectangle (when it has one) gets the UI's full size in design units.
void SizeToScreen(engine::Component* panel);

// A clone of the template at `path` placed under the main controller's "GlobalUI" (as its
// first or last child; left where the clone lands without a main controller), or null when
// the template does not load. A clone without a T is destroyed and gives null.
engine::SceneObject* CloneUnderGlobalUI(const char* path, bool first);
template <typename T>
T* CloneUnderGlobalUI(const char* path, bool first) {
  engine::SceneObject* clone = CloneUnderGlobalUI(path, first);
  if (!clone) return nullptr;
  T* t = clone->GetComponent<T>();
  if (!t) engine::Destroy(clone);
  return t;
}

// Puts the owner's back-key action on top of the back-key stack, replacing the entry held in
// `item`; the action is skipped once the owner is gone. Nothing without a back-key manager.
template <typename C>
void RegisterEscape(std::shared_ptr<ZvLib::CancelItem>& item, C* owner, void (C::*action)()) {
  ZvLib::ICancelManager* cancel = ZvLib::CancelManager::Instance();
  if (!cancel) return;
  if (item) cancel->UnRegister(item);
  engine::Ref<C> self(owner);
  item = cancel->Register(
      [self, action] {
        if (C* me = self.get()) (me->*action)();
      },
      false);
}
// Takes the entry held in `item` off the back-key stack (when the manager still exists).
void RemoveEscape(std::shared_ptr<ZvLib::CancelItem>& item);

}  // namespace OverlayTools
