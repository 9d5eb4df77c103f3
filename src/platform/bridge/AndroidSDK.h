// The bridge to the Android activity: every operation is a synchronous activity call; the
// answers LoginCallBack and LogoutCallBack come back as messages to the object "SdkManager".
// A failing activity call is caught here and logged: a failed initialisation takes the bridge
// manager's failure path, a failed login leaves the platform login Out.
#pragma once

#include <string>

#include "platform/bridge/SdkBase.h"

namespace ZvLib {

class AndroidSDK : public SdkBase {
 public:
  static constexpr const char* kName = "AndroidSDK";

  ITuzi* getTuzi(std::int32_t index) override;
  void ReadConfig() override;
  void InitSdk() override;
  bool HasChannelLogin(const std::string& loginChannel) override;
  void Login(const std::string& loginChannel) override;
  void UpdateRoleDate() override;
  bool HasChannelExitGame() override;
  void LoginOut() override {}
  void ExitGame() override;
  void ChangeUser() override;

  // The activity's answers.
  void LoginCallBack(const std::string& userId);
  void LogoutCallBack(const std::string& data);

  // The role record of UploadUserInfo, from the logged-in account.
  static std::string RoleJson();

 protected:
  void onAwake() override;

 private:
  // One activity call; false (logged) when it threw.
  bool Call(const char* method, const std::vector<std::string>& args);
  bool Ask(const char* method);
};

}  // namespace ZvLib
