// The hall scene's controller: it waits until no game controller is alive, then hides the busy
// overlay and the message box and broadcasts OnEnterHall; it broadcasts OnLeaveHall when the
// hall goes. Also the account manager, which keeps the user model current.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Routine.h"
#include "framework/ControllerBase.h"
#include "framework/ManagerBase.h"
#include "handlers/LoginEnums.h"
#include "net/LoginServices.h"

class HallController : public ZvLib::ControllerBase<HallController> {
 public:
  static constexpr const char* kName = "HallController";
  static bool IsInHall() { return IsCreatedInstance(); }

 protected:
  void onAwake() override;
  void onStart() override;
  void onDestroy() override;

 private:
  engine::Routine EnterWhenGameGone();
};

namespace ZvLib {

// The account manager's whole interface: the network side's part and the profile operations.
class IAccountMangerFull : public IManager, public IAccountManger {
 public:
  virtual int BindAward() const = 0;
  virtual const std::string& TempHeadName() const = 0;
  virtual void TempHeadName(std::string name) = 0;
  virtual void UpdateUserInfo(const std::string& data, UserInfoUpdateOperateCodeType type,
                              const std::string& value) = 0;
  virtual bool CanBindMobile() = 0;
  virtual bool AlreadyBind() = 0;
  virtual bool CanChgPasswd() = 0;
  virtual void saveHeadImage(const std::string& url) = 0;
  virtual bool isVerify() const = 0;
};

// Keeps the user model current from the login, coin, currency, head-picture and token answers,
// and runs the profile changes: each asked value waits until the server confirms it.
class AccountManger : public ManagerBase<AccountManger, IAccountMangerFull> {
 public:
  static constexpr const char* kName = "AccountManger";
  static constexpr const char* HEAD_IMAGE_URL = "HeadImageUrl";

  // Registers the manager as the network side's account service.
  static void RegisterService();
  static AccountManger& Get() { return *static_cast<AccountManger*>(Instance()); }

  void OnLogout() override;

  int BindAward() const override { return 10000; }
  const std::string& TempHeadName() const override { return tempHeadName_; }
  void TempHeadName(std::string name) override { tempHeadName_ = std::move(name); }
  void RecvInfo(const FishStructs::LoginRespone& msg) override;
  bool IsSelf(std::uint32_t uin) override;
  void SetCoin(std::int64_t coin) override;
  void SetBankCoin(std::int64_t bankCoin) override;
  void SetIcon(const std::string& icon) override;
  void SetAccessToken(const std::string& token) override;
  void SetUserCurrencyRespone(const FishStructs::UserCurrencyRespone& msg) override;
  // Asks the server for a profile change; the asked value is applied when the server confirms.
  void UpdateUserInfo(const std::string& data, UserInfoUpdateOperateCodeType type,
                      const std::string& value) override;
  void OnUpdateUserInfo(UserInfoUpdateOperateCodeType kind) override;
  bool CanBindMobile() override;
  bool AlreadyBind() override;
  bool CanChgPasswd() override;
  void saveHeadImage(const std::string& url) override;
  std::string getHeadImage() override;
  bool isVerify() const override { return isVerify_; }
  void isVerify(bool value) override { isVerify_ = value; }

  // The digest of a password sent with a phone: MD5 of phone + password + the shared secret.
  static std::string GetEncodePasswd(const std::string& phone, const std::string& password);
  // The asked value of a change still waiting for the server, or empty.
  std::string Pending(UserInfoUpdateOperateCodeType type) const;

 private:
  static std::string HeadImageKey();
  void ApplyBindPhone(const std::string& pending);

  std::map<UserInfoUpdateOperateCodeType, std::string> pending_;
  std::string tempHeadName_;
  bool isVerify_ = false;
};

}  // namespace ZvLib
