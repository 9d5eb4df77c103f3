// Base of the plain managers: created on first Instance, subscribed to the hub in its
// constructor, Init once by the registry. IT is the manager's interface (deriving IManager);
// T must declare `static constexpr const char* kName` with its short class name.
#pragma once

#include "framework/Manager.h"
#include "framework/ManagerHooks.h"

namespace ZvLib {

template <typename T, typename IT>
class ManagerBase : public ManagerHooks<IT> {
 public:
  static IT* Instance() {
    if (s_instance && s_instance->IsAlive()) return s_instance;
    auto* list = Manager::Instance()->MgrList();
    s_instance = list->GetIManager<T, IT>();
    if (s_instance && s_instance->IsAlive()) return s_instance;
    s_instance = list->AddManager<T>();
    return s_instance;
  }

  static bool IsCreatedInstance() { return s_instance != nullptr && s_instance->IsAlive(); }

  // Tests only: the registry forgets the manager (it stays alive, retired) and the next
  // Instance makes a new one, initialised from what the process holds then.
  static void DiscardInstanceForTests() {
    Manager::Instance()->MgrList()->template RemoveManager<T>();
    s_instance = nullptr;
  }

 protected:
  ManagerBase() {
    Manager::Instance()->MgrFunc()->AddManager(this);
    Create();
  }
  // Runs at the end of the base's construction, after the subscription; empty, and not
  // virtual: the manager's own members are not made yet.
  void Create() {}
  ~ManagerBase() override { Manager::Instance()->MgrFunc()->RemoveManager(this); }

 private:
  static inline IT* s_instance = nullptr;
};

}  // namespace ZvLib
