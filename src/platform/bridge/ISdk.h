// The platform bridge: login, change of user, role data, exit dialog and payment through the
// host platform. One bridge component is attached to the bridge manager's object.
#pragma once

#include <cstdint>
#include <string>

namespace ZvLib {

class ITuzi;

class ISdk {
 public:
  virtual ~ISdk() = default;
  // A fresh payment handler for index 0, else null.
  virtual ITuzi* getTuzi(std::int32_t index) = 0;
  // The client itself asked the platform to change the user.
  virtual bool isChgUser() const = 0;
  virtual void isChgUser(bool value) = 0;
  virtual void ReadConfig() = 0;
  virtual void InitSdk() = 0;
  virtual bool HasChannelLogin(const std::string& loginChannel) = 0;
  virtual void Login(const std::string& loginChannel) = 0;
  virtual void UpdateRoleDate() = 0;
  virtual void TuziLogin() = 0;
  virtual bool HasChannelExitGame() = 0;
  virtual void LoginOut() = 0;
  virtual void ExitGame() = 0;
  virtual void ChangeUser() = 0;
};

}  // namespace ZvLib
