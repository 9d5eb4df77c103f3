// The name-keyed dictionary of component managers. Entries are weak handles: a destroyed
// manager's key stays and every lookup treats it as absent.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"

namespace ZvLib {

class ComponentObjMgrDict {
 public:
  virtual ~ComponentObjMgrDict() = default;

  // Destroys every component when a root is set (nothing sets it), then empties.
  virtual void Clear() {
    if (root_)
      for (auto& [key, ref] : moduleList_)
        if (engine::Component* c = ref.get()) engine::Destroy(c);
    moduleList_.clear();
    order_.clear();
  }

  // The live entry under the key; otherwise a T added to `object` (null or destroyed: null)
  // and stored under the key. T's Awake runs inside this call when the object is active.
  template <typename T>
  T* AddModule(engine::SceneObject* object, std::string_view name = {}) {
    std::string key = GetName<T>(name);
    if (T* live = GetModule<T>(key)) return live;
    if (!object || object->IsDestroyed()) return nullptr;
    T* made = object->AddComponent<T>();
    Store(key, made);
    return made;
  }
  // The same on the dictionary's own root, which is never set: the live entry or null.
  template <typename T>
  T* AddModule(std::string_view name = {}) {
    return AddModule<T>(root_.get(), name);
  }

  template <typename T>
  T* GetModule(std::string_view name = {}) const {
    auto it = moduleList_.find(GetName<T>(name));
    if (it == moduleList_.end()) return nullptr;
    return dynamic_cast<T*>(it->second.get());
  }

  // Destroys the component under the key (at the end of the frame); the key stays.
  template <typename T>
  void RemoveModule(std::string_view name = {}) {
    if (T* t = GetModule<T>(name)) engine::Destroy(t);
  }

  // The live components, in the order their keys were first stored.
  std::vector<engine::Component*> GetModules() const {
    std::vector<engine::Component*> out;
    for (const auto& key : order_)
      if (engine::Component* c = moduleList_.at(key).get()) out.push_back(c);
    return out;
  }

  template <typename T>
  static std::string GetName(std::string_view name = {}) {
    if (!name.empty()) return std::string(name);
    return std::string(T::kName);
  }

 private:
  void Store(const std::string& key, engine::Component* c) {
    auto [it, inserted] = moduleList_.try_emplace(key);
    it->second.Reset(c);
    if (inserted) order_.push_back(key);
  }

  engine::Ref<engine::SceneObject> root_;
  std::vector<std::string> order_;
  std::unordered_map<std::string, engine::Ref<engine::Component>> moduleList_;
};

}  // namespace ZvLib
