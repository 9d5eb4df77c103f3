// Base of the plain managers: created on first Instance, subscribed to the hub in its
// constructor, Init once by the registry. IT is the manager's interface (deriving IManager);
// T must declare `static constexpr const char* kName` with its short class name.
#pragma once

#include "framework/Manager.h"

namespace ZvLib {

template <typename T, typename IT>
class ManagerBase : public IT {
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

  void Init() override { this->Clear(); }
  void Release() override {}
  void Clear() override {}
  void OnConnect(const ServInfo&) override {}
  void OnDisconnect(const ServInfo&) override {}
  void OnConnectFailed(const ServInfo&) override {}
  void OnLogin() override {}
  void OnLogout() override {}
  void OnEnterHall() override {}
  void OnLeaveHall() override {}
  void OnEnterGame() override {}
  void OnLeaveGame() override {}

 protected:
  ManagerBase() { Manager::Instance()->MgrFunc()->AddManager(this); }
  ~ManagerBase() override { Manager::Instance()->MgrFunc()->RemoveManager(this); }

 private:
  static inline IT* s_instance = nullptr;
};

}  // namespace ZvLib
