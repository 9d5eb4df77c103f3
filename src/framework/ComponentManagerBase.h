// Base of the component managers: a ZvBehaviour on its own child of "GlobalManagers",
// created on first Instance once the registry has a root, subscribed to the hub from its
// onAwake to its onDestroy, Init once by the registry right after it was added.
// Defaults: Init calls Clear; Release destroys the manager's own object; the rest do nothing.
// A subclass overriding onAwake/onDestroy calls the base's (that is where it subscribes).
// T declares `static constexpr const char* kName` (its short class name); IT derives IManager.
#pragma once

#include "engine/core/SceneObject.h"
#include "framework/Manager.h"
#include "framework/ManagerHooks.h"
#include "framework/ZvBehaviour.h"

namespace ZvLib {

template <typename T, typename IT>
class ComponentManagerBase : public ZvBehaviour, public ManagerHooks<IT> {
 public:
  // The live manager: the cached one, else the registry's, else a new one (null while the
  // registry has no root).
  static IT* Instance() {
    if (T* live = s_instance.get()) return live;
    ManagerList* list = Manager::Instance()->MgrList();
    T* found = list->GetComponentManager<T>();
    if (!found) found = list->AddComponentManager<T>();
    s_instance.Reset(found);
    return found;
  }
  static bool IsCreatedInstance() { return static_cast<bool>(s_instance); }

  bool IsAlive() const override { return !IsDestroyed(); }

  void Release() override { engine::Destroy(gameObject()); }

 protected:
  void onAwake() override {
    ZvBehaviour::onAwake();
    Manager::Instance()->MgrFunc()->AddManager(this);
  }
  void onDestroy() override {
    ZvBehaviour::onDestroy();
    Manager::Instance()->MgrFunc()->RemoveManager(this);
  }

 private:
  static inline engine::Ref<T> s_instance;
};

}  // namespace ZvLib
