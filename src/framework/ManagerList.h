// The registry of managers, keyed by their class's short name (T::kName) unless a name is
// given: plain managers are owned here for the rest of the program; component managers live
// on their own child object of the root ("GlobalManagers") and are held weakly.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "framework/ComponentObjMgrDict.h"
#include "framework/IManager.h"
#include "framework/ObjMgrDict.h"

namespace ZvLib {

class ManagerList {
 public:
  // Sets the root under which component managers are created, and nothing else.
  void Init(engine::SceneObject* root) { root_.Reset(root); }
  engine::SceneObject* root() const { return root_.get(); }

  // The registered plain manager, or a new one: constructed (its base subscribes it to the
  // hub), stored under its key, then Init once.
  template <typename T>
  T* AddManager(std::string_view name = {}) {
    if (T* existing = mgrList_.GetModule<T>(name); existing && existing->IsAlive()) return existing;
    T* created = mgrList_.AddModule<T>(name);
    if (created && created->IsAlive()) static_cast<IManager*>(created)->Init();
    return created;
  }

  // The registered component manager, or a new one on a new child of the root named after
  // its key: its onAwake subscribes it inside the add, then Init runs once. Null while the
  // root is null or destroyed.
  template <typename T>
  T* AddComponentManager(std::string_view name = {}) {
    engine::SceneObject* root = root_.get();
    if (!root) return nullptr;
    std::string key = ComponentObjMgrDict::GetName<T>(name);
    if (T* live = componentMgrList_.GetModule<T>(key)) return live;
    engine::SceneObject* holder = engine::SceneObject::Create(key, root);
    T* created = componentMgrList_.AddModule<T>(holder, key);
    if (created && created->IsAlive()) static_cast<IManager*>(created)->Init();
    return created;
  }

  template <typename T>
  T* GetManager(std::string_view name = {}) const {
    return mgrList_.GetModule<T>(name);
  }
  template <typename T>
  IManager* GetIManager(std::string_view name = {}) const {
    return mgrList_.GetModule<T>(name);
  }
  template <typename T, typename IT>
  IT* GetIManager(std::string_view name = {}) const {
    return mgrList_.GetModule<T>(name);
  }
  template <typename T>
  T* GetComponentManager(std::string_view name = {}) const {
    return componentMgrList_.GetModule<T>(name);
  }
  template <typename T, typename IT>
  IT* GetComponentIManager(std::string_view name = {}) const {
    return componentMgrList_.GetModule<T>(name);
  }

  // Removes the key; the manager is not told. It stays alive (its base may still hand it out).
  template <typename T>
  void RemoveManager(std::string_view name = {}) {
    if (auto m = mgrList_.RemoveModule<T>(name)) retired_.push_back(std::move(m));
  }
  // Destroys the component manager; its key stays.
  template <typename T>
  void RemoveComponentManager(std::string_view name = {}) {
    componentMgrList_.RemoveModule<T>(name);
  }

  // Clear (or Release) on every component manager, then on every plain manager, then both
  // dictionaries are emptied.
  void Clear() { CallAll(&IManager::Clear); }
  void Release() { CallAll(&IManager::Release); }

  ObjMgrDict<IManager>& PlainManagers() { return mgrList_; }
  ComponentObjMgrDict& ComponentManagers() { return componentMgrList_; }

 private:
  void CallAll(void (IManager::*hook)()) {
    for (engine::Component* c : componentMgrList_.GetModules())
      if (auto* m = dynamic_cast<IManager*>(c)) (m->*hook)();
    for (IManager* m : mgrList_.GetModules()) (m->*hook)();
    componentMgrList_.Clear();
    // The plain managers leave the registry but stay alive: their bases still hand them out.
    for (auto& m : mgrList_.TakeAll()) retired_.push_back(std::move(m));
  }

  engine::Ref<engine::SceneObject> root_;
  ComponentObjMgrDict componentMgrList_;
  ObjMgrDict<IManager> mgrList_;
  std::vector<std::unique_ptr<IManager>> retired_;
};

}  // namespace ZvLib
