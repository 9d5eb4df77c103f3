// The platform bridge manager, on the child "SdkManager" of "GlobalManagers" (that name is the
// receiver of the activity's answers). It attaches the bridge, has it read the configuration
// at the end of the frame, initialise the platform once the configuration is in, and then
// hands start-up back to the main controller (IMainController::InitFinish). It keeps the
// platform login state and turns a platform login into a game login.
//
// Start-up, in frames:
//   ClientManager Init (inside AddComponentManager<ClientManager>) -> SdkManager Init (bridge
//   attached) -> end of that frame: bridge ReadConfig -> ReadConfigSucc -> bridge InitSdk ->
//   InitSdKSucc -> IMainController::InitFinish.
// A platform whose initialisation fails (a failing activity call, or a channel kit that has
// not answered in kInitTimeoutSeconds) goes through InitSdkFailed: logged, initFailed() true,
// and InitFinish is still called, so start-up reaches the logo without the platform.
#pragma once

#include <cstdint>
#include <string>

#include "config/PlatformServices.h"
#include "framework/ComponentManagerBase.h"
#include "framework/EventSystem.h"
#include "framework/IManager.h"
#include "platform/bridge/ISdk.h"
#include "platform/bridge/SdkBase.h"

namespace ZvLib {

// What the bridge manager needs of the login side (the start-up registers the login manager
// with SdkManager::SetLoginTarget).
class ISdkLoginTarget {
 public:
  virtual ~ISdkLoginTarget() = default;
  // Hands a fresh login record to the login manager: with `useSdkAccount`, the platform
  // account record of `sdkAccount` (initSdk(1, chgUser, loginChannel)); otherwise the saved
  // record, or this device's guest record when none is saved.
  virtual void LoginFromPlatform(bool useSdkAccount, const std::string& sdkAccount, bool chgUser,
                                 const std::string& loginChannel) = 0;
};

class ISdkManagerEx : public IManager, public ISdkManager {
 public:
  virtual bool isLoginSucc() const = 0;
  virtual void isLoginSucc(bool value) = 0;
  virtual std::string sdkAccount() const = 0;
  virtual void sdkAccount(const std::string& value) = 0;
  // The attached bridge, or null.
  virtual ISdk* Sdk() = 0;
  // ReadConfigSucc (from ISdkManager): the configuration step ended; the bridge initialises.
  virtual void InitSdKSucc() = 0;
  // The platform's initialisation failed: start-up goes on without it.
  virtual void InitSdkFailed(const std::string& reason) = 0;
  // False without a bridge. Out: asks the platform to log in (at most one request pending);
  // In: hands a login record to the login side.
  virtual bool Login(const std::string& loginChannel) = 0;
};

class SdkManager : public ComponentManagerBase<SdkManager, ISdkManagerEx> {
 public:
  static constexpr const char* kName = "SdkManager";
  // The update scene's event group and the value raised after an activity login. The start-up
  // layer above declares the enumeration; this layer raises it by its key.
  static constexpr const char* kUpdateEventKey = "Event_Update";
  static constexpr std::uint32_t kRecvSdkLoginSucc = 2;
  // How long a platform's initialisation, or a platform login, may go unanswered.
  static constexpr float kInitTimeoutSeconds = 30.0f;
  static constexpr float kLoginPendingSeconds = 30.0f;

  // The login side (not owning; null clears it).
  static void SetLoginTarget(ISdkLoginTarget* target);
  static ISdkLoginTarget* LoginTarget();

  // The live bridge manager, whichever way it was made (the client manager adds it to the
  // registry; Instance() would make one), or null; never creates one.
  static SdkManager* Live();

  void Init() override;
  void OnLogin() override;

  bool isLoginSucc() const override { return isLoginSucc_; }
  void isLoginSucc(bool value) override { isLoginSucc_ = value; }
  std::string sdkAccount() const override { return sdkAccount_; }
  void sdkAccount(const std::string& value) override { sdkAccount_ = value; }
  ISdk* Sdk() override;

  // Adds a bridge T to this object unless one is attached and alive.
  template <typename T>
  void RegisterSdk() {
    if (sdk_) return;
    sdk_.Reset(sceneObject()->AddComponent<T>());
  }

  void ReadConfigSucc() override;
  void InitSdKSucc() override;
  void InitSdkFailed(const std::string& reason) override;
  bool Login(const std::string& loginChannel) override;

  // Start-up state, for the start-up flow and tests.
  bool initReported() const { return initReported_; }
  bool initFailed() const { return initFailed_; }
  // A platform login was asked and has not been answered.
  bool loginPending() const;
  // The bridges' answers end the pending platform login.
  void EndPendingLogin() { loginPendingSince_ = -1; }
  // A platform login answer: an empty id is a failed login (the state stays Out and the
  // platform is not asked again); otherwise the state is In. True for a usable account.
  bool AcceptPlatformAccount(const std::string& userId);

 protected:
  void onAwake() override;
  void onDestroy() override;

 private:
  engine::Routine ReadConfigAtEndOfFrame();
  void FinishInit();

  engine::Ref<SdkBase> sdk_;
  bool isLoginSucc_ = false;
  std::string sdkAccount_;
  bool initReported_ = false;
  bool initFailed_ = false;
  double loginPendingSince_ = -1;
};

}  // namespace ZvLib
