// What the network and protocol side needs from the platform side (event log) and from the
// start-up, login and hall side (login manager, login record, account manager, game input).
// Those sides register their implementations in the service registry when they start; until
// then, and in tests that do not set one, a call finds null and does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "framework/ServiceSource.h"

namespace FishStructs {
class LoginRespone;
class UserCurrencyRespone;
}  // namespace FishStructs

enum class UserInfoUpdateOperateCodeType : std::int32_t;

namespace ZvLib {

enum class ACCOUNT_TYPE : std::int32_t { NOT_LOGINED = 0, GUEST = 1, SDK = 2, MOBILE = 3 };

// The login record the login requests read.
class ILoginAccount {
 public:
  virtual ~ILoginAccount() = default;
  virtual ACCOUNT_TYPE accountType() const = 0;
  // The phone number; the device id for guests; the platform user id for SDK accounts.
  virtual std::string account() const = 0;
  // As typed for phone accounts; the device id for guests; empty for SDK accounts.
  virtual std::string passwd() const = 0;
  virtual bool chgUser() const = 0;
};

class ILoginManager {
 public:
  virtual ~ILoginManager() = default;
  virtual void AutoRelogin() = 0;
  virtual void ChangeUser() = 0;
  virtual void Logout() = 0;
  virtual bool canChangUser() = 0;
};

// The business event log.
class ILogManager {
 public:
  virtual ~ILogManager() = default;
  virtual void LoginFailed(const std::string& text) = 0;
  virtual void LoginSucc() {}
  virtual void BindSucc() = 0;
  virtual void onDisconnect(const std::string& text) = 0;
};

class IAccountManger {
 public:
  virtual ~IAccountManger() = default;
  virtual void RecvInfo(const FishStructs::LoginRespone& msg) = 0;
  virtual bool IsSelf(std::uint32_t uin) = 0;
  virtual void SetCoin(std::int64_t coin) = 0;
  virtual void SetBankCoin(std::int64_t bankCoin) = 0;
  virtual void SetIcon(const std::string& icon) = 0;
  virtual void SetAccessToken(const std::string& token) = 0;
  virtual void SetUserCurrencyRespone(const FishStructs::UserCurrencyRespone& msg) = 0;
  virtual void OnUpdateUserInfo(UserInfoUpdateOperateCodeType kind) = 0;
  virtual std::string getHeadImage() = 0;
  virtual void isVerify(bool value) = 0;
};

// The game scene's input (GameController.inputMgr) while a game scene lives.
class IUserInputMgr {
 public:
  virtual ~IUserInputMgr() = default;
  virtual void pause() = 0;
  virtual void resume() = 0;
};

// The update-server check of the start-up flow.
class IUpdateManager {
 public:
  virtual ~IUpdateManager() = default;
  virtual void connect() = 0;
};

// Named shortcuts into the service registry (ZvLib::ServiceSource) for the services above;
// each implementer registers itself there at start-up. gameInput is registered only while a
// game scene lives, so asking for it logs nothing.
class LoginServices {
 public:
  static ILoginManager* loginManager() { return ServiceSource<ILoginManager>::Get(); }
  static void SetLoginManager(ILoginManager* m) { ServiceSource<ILoginManager>::Register(m); }
  static ILogManager* logManager() { return ServiceSource<ILogManager>::Get(); }
  static void SetLogManager(ILogManager* m) { ServiceSource<ILogManager>::Register(m); }
  static IAccountManger* accountManager() { return ServiceSource<IAccountManger>::Get(); }
  static void SetAccountManager(IAccountManger* m) { ServiceSource<IAccountManger>::Register(m); }
  static IUserInputMgr* gameInput() { return ServiceSource<IUserInputMgr>::Peek(); }
  static void SetGameInput(IUserInputMgr* m) { ServiceSource<IUserInputMgr>::Register(m); }
  static IUpdateManager* updateManager() { return ServiceSource<IUpdateManager>::Get(); }
  static void SetUpdateManager(IUpdateManager* m) { ServiceSource<IUpdateManager>::Register(m); }

  // Deletes the saved login record ("sdkType", "loginType", "Account", "Passwd",
  // "loginChannel"); "source" and "Channel" stay.
  static void clearSavedLogin();
};

}  // namespace ZvLib
