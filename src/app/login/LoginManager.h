// The login state of the client: hands a login record to the game server (connect, then the
// authorisation request once the connection stands), marks the login done on the login
// answer and saves the record, and offers the ways out: automatic relogin, change of user,
// logout and a restart in another language.
//
// The authorisation answer's result codes are handled by its receive handler (idle scene with
// the code's text and the button that fits); this manager only keeps its status meanwhile.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/login/LoginAccount.h"
#include "framework/ManagerBase.h"
#include "framework/SceneId.h"

namespace ZvLib {

enum class LoginStatus : std::int32_t { NotLoggedIn = 0, Connetting = 1, Landing = 2, Loggedin = 3 };

// The client's login type (ClientInfo.loginType); it picks the login scene.
enum class LoginType : std::int32_t {
  Type_Default = 0,
  Type_SDK = 1,
  Type_Multi = 2,
  Type_Sdk_Guest = 3,
  Type_Wechat = 4
};

class ILoginManagerFull : public IManager, public ILoginManager {
 public:
  virtual LoginStatus status() const = 0;
  virtual std::shared_ptr<LoginAccount> curSuccLoginAccount() const = 0;
  virtual std::shared_ptr<LoginAccount> lastTryLoginAccount() const = 0;
  virtual void login(std::shared_ptr<LoginAccount> record) = 0;
  virtual void RestartBySwitchLanguage(std::int32_t languageType) = 0;
};

// What the login manager asks of the platform bridge; empty members mean no bridge.
struct LoginPlatform {
  std::function<void()> changeUser;  // the platform's own change of user
  std::function<void()> loginOut;    // the platform's logout
};

class LoginManager : public ManagerBase<LoginManager, ILoginManagerFull> {
 public:
  static constexpr const char* kName = "LoginManager";
  static constexpr int kReloginText = 171026017;

  LoginManager();
  ~LoginManager() override;

  void Clear() override;
  void OnConnect(const ServInfo& info) override;
  void OnLogin() override;
  void OnLogout() override;

  LoginStatus status() const override { return status_; }
  std::shared_ptr<LoginAccount> curSuccLoginAccount() const override { return curSucc_; }
  std::shared_ptr<LoginAccount> lastTryLoginAccount() const override { return lastTry_; }
  void login(std::shared_ptr<LoginAccount> record) override;
  void Logout() override;
  bool canChangUser() override { return true; }
  void ChangeUser() override;
  void AutoRelogin() override;
  void RestartBySwitchLanguage(std::int32_t languageType) override;

  // The login scene of a client login type.
  static SCENE LoginSceneOf(std::int32_t loginType);

  static void SetPlatform(LoginPlatform platform);
  static LoginPlatform& platform();

 private:
  void LeaveLogin();
  void SwitchLoginScene();

  LoginStatus status_ = LoginStatus::NotLoggedIn;
  std::shared_ptr<LoginAccount> curSucc_;
  std::shared_ptr<LoginAccount> lastTry_;
};

}  // namespace ZvLib
