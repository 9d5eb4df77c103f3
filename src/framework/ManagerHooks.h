// The hooks every manager base gives its managers by default: Init calls Clear, the rest do
// nothing. IT is the manager's interface (deriving IManager).
#pragma once

#include "framework/IManager.h"

namespace ZvLib {

template <typename IT>
class ManagerHooks : public IT {
 public:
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
};

}  // namespace ZvLib
