// The login scenes: the automatic login (platform, saved record or guest of this device, with a
// watchdog per attempt), the phone login (phone number and password, or guest) and the
// platform-and-guest login. Each goes to the hall once the login has finished.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "framework/ControllerBase.h"

class ZvButton;
namespace engine::ui {
class Text;
class InputField;
}  // namespace engine::ui

namespace ZvLib {

// Status texts of the panels.
struct LoginTexts {
  static constexpr int kLogging = 130265;
  static constexpr int kConnected = 171025001;
  static constexpr int kLoginAnswer = 171025002;
  static constexpr int kLoginFailed = 171025003;
  static constexpr int kNoPlatform = 171026004;
  static constexpr int kWatchdog = 180419006;
  static constexpr int kAskRetry = 130274;
  static constexpr int kRetryButton = 180419007;
  static constexpr int kPhoneEmpty = 130060;
  static constexpr int kPhoneWrong = 130011;
  static constexpr int kPasswdShort = 130061;
};

// The phone form's check: 0 when it passes, else the language key of the message. The phone
// number is checked (and sent) without its surrounding white space.
int CheckPhoneLogin(const std::string& trimmedPhone, const std::string& passwd);
std::string TrimSpace(const std::string& text);

// The status text and the buttons every login panel has.
class LoginPanelBase : public ZvBehaviour {
 public:
  void SetStatus(int key);
  void SetStatusText(const std::string& text);

 protected:
  void onAwake() override;
  engine::Ref<engine::ui::Text> status_;
};

// Controller base of the three scenes: status texts on the login events, the hall on
// LoginFinshed.
template <typename T>
class LoginControllerBase : public ControllerBase<T> {
 protected:
  void onAwake() override;
  virtual void OnConnectSucc();
  void OnLoginEvent(std::int32_t id, const std::any&);
  LoginPanelBase* panelBase_ = nullptr;
  engine::Ref<engine::Component> panelRef_;
};

class AutoLoginPanel : public LoginPanelBase {
 public:
  static constexpr const char* kName = "AutoLoginPanel";
  void ShowPlatformButton(bool show);

 protected:
  void onAwake() override;

 private:
  void OnPlatformAnswered(std::int32_t, const std::any&);
  engine::Ref<ZvButton> btnLogin_;
};

class AutoLoginController : public LoginControllerBase<AutoLoginController> {
 public:
  static constexpr const char* kName = "AutoLoginController";
  static constexpr float kWatchSeconds = 10.0f;
  static constexpr int kMaxRetries = 2;
  void AutoLogin();
  std::int32_t rCount() const { return rCount_; }
  bool watching() const { return watchdog_.id != 0; }

 protected:
  void onAwake() override;
  void onStart() override { AutoLogin(); }
  void OnConnectSucc() override;

 private:
  void PlatformLogin(const std::string& loginChannel);
  void OnLoginSucc(std::int32_t, const std::any&);
  engine::Routine Watchdog();
  void StopWatchdog();
  AutoLoginPanel* panel() const;

  std::int32_t rCount_ = 0;
  engine::RoutineHandle watchdog_{};
};

class LoginPanel : public LoginPanelBase {
 public:
  static constexpr const char* kName = "LoginPanel";
  void OnPhoneLogin();
  void OnGuestLogin();

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  engine::Ref<engine::ui::InputField> phone_;
  engine::Ref<engine::ui::InputField> passwd_;
};

class LoginController : public LoginControllerBase<LoginController> {
 public:
  static constexpr const char* kName = "LoginController";

 protected:
  void onStart() override;
};

class LoginPanel_SdkAndGuest : public LoginPanelBase {
 public:
  static constexpr const char* kName = "LoginPanel_SdkAndGuest";

 protected:
  void onAwake() override;
};

class LoginController_SdkAndGuest : public LoginControllerBase<LoginController_SdkAndGuest> {
 public:
  static constexpr const char* kName = "LoginController_SdkAndGuest";
};

// The platform login the scenes start; empty while no platform bridge exists.
struct PlatformLoginHook {
  static void Set(std::function<void(const std::string& loginChannel)> login);
  static const std::function<void(const std::string&)>& Get();
};

}  // namespace ZvLib
