// The hall scene's controller: it waits until no game controller is alive, then hides the busy
// overlay and the message box and broadcasts OnEnterHall; it broadcasts OnLeaveHall when the
// hall goes. Also the least account record the login answer fills (uin, nick, coins, picture,
// access token), which the top bar reads.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Routine.h"
#include "framework/ControllerBase.h"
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

// Stores what the login and account answers carry in the user model.
class HallAccountSink : public IAccountManger {
 public:
  static HallAccountSink& Get();
  void RecvInfo(const FishStructs::LoginRespone& msg) override;
  bool IsSelf(std::uint32_t uin) override;
  void SetCoin(std::int64_t coin) override;
  void SetBankCoin(std::int64_t bankCoin) override;
  void SetIcon(const std::string& icon) override;
  void SetAccessToken(const std::string& token) override;
  void SetUserCurrencyRespone(const FishStructs::UserCurrencyRespone& msg) override;
  void OnUpdateUserInfo(UserInfoUpdateOperateCodeType kind) override;
  std::string getHeadImage() override;
  void isVerify(bool) override {}

  // Asks the server for a profile change; the asked value is applied when the server confirms.
  void UpdateUserInfo(const std::string& data, UserInfoUpdateOperateCodeType type, const std::string& value);
  // The digest of a password sent with a phone: MD5 of phone + password + the shared secret.
  static std::string GetEncodePasswd(const std::string& phone, const std::string& password);
  // The asked value of a change still waiting for the server, or empty.
  std::string Pending(UserInfoUpdateOperateCodeType type) const;
  // The built-in head picture chosen in the head window, not yet asked for.
  const std::string& TempHeadName() const { return tempHeadName_; }
  void TempHeadName(std::string name) { tempHeadName_ = std::move(name); }

 private:
  std::map<UserInfoUpdateOperateCodeType, std::string> pending_;
  std::string tempHeadName_;
};

}  // namespace ZvLib
