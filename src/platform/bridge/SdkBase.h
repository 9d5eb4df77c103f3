// Base of every platform bridge: each operation does nothing, getTuzi gives null and both
// questions give false.
#pragma once

#include "framework/ZvBehaviour.h"
#include "platform/bridge/ISdk.h"

namespace ZvLib {

class SdkManager;

class SdkBase : public ZvBehaviour, public ISdk {
 public:
  ITuzi* getTuzi(std::int32_t) override { return nullptr; }
  bool isChgUser() const override { return isChgUser_; }
  void isChgUser(bool value) override { isChgUser_ = value; }
  void ReadConfig() override {}
  void InitSdk() override {}
  bool HasChannelLogin(const std::string&) override { return false; }
  void Login(const std::string&) override {}
  void UpdateRoleDate() override {}
  void TuziLogin() override {}
  bool HasChannelExitGame() override { return false; }
  void LoginOut() override {}
  void ExitGame() override {}
  void ChangeUser() override {}

 protected:
  // The bridge manager on the same object (null once it is gone).
  SdkManager* manager() const;

 private:
  bool isChgUser_ = false;
};

}  // namespace ZvLib
