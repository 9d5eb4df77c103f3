// The registry of managers: plain managers owned here for the rest of the program, keyed by
// their class's short name (T::kName).
#pragma once

#include <string_view>

#include "framework/IManager.h"
#include "framework/ObjMgrDict.h"

namespace ZvLib {

class ManagerList {
 public:
  // The registered plain manager, or a new one: constructed (its base subscribes it to the
  // hub), stored under its key, then Init once.
  template <typename T>
  T* AddManager(std::string_view name = {}) {
    if (T* existing = mgrList_.GetModule<T>(name); existing && existing->IsAlive()) return existing;
    T* created = mgrList_.AddModule<T>(name);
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

  // Removes the key; the manager is not told (and is freed: nothing may hold it).
  template <typename T>
  void RemoveManager(std::string_view name = {}) {
    mgrList_.RemoveModule<T>(name);
  }

  ObjMgrDict<IManager>& PlainManagers() { return mgrList_; }

 private:
  ObjMgrDict<IManager> mgrList_;
};

}  // namespace ZvLib
