// The hall scene's controller: it waits until no game controller is alive, then hides the busy
// overlay and the message box and broadcasts OnEnterHall; it broadcasts OnLeaveHall when the
// hall goes. The top bar shows the player's nick and coins. Also the least account record the
// login answer fills (uin, nick, coins, picture, access token), which the top bar reads.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "framework/ControllerBase.h"
#include "net/LoginServices.h"

namespace engine::ui {
class Text;
}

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

class HallTopBar : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "HallTopBar";
  void Refresh();

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  void OnAccountChanged(std::int32_t, const std::any&);
  void OnCoinChanged(std::int32_t, const std::any&);
  engine::Ref<engine::ui::Text> nick_;
  engine::Ref<engine::ui::Text> coin_;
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
};

}  // namespace ZvLib
