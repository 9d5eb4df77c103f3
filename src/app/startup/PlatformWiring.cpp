#include "app/startup/PlatformWiring.h"

#include <memory>
#include <string>

#include "app/login/LoginAccount.h"
#include "app/login/LoginManager.h"
#include "app/login/LoginScenes.h"
#include "app/startup/MainController.h"
#include "config/PlatformServices.h"
#include "engine/android/Activity.h"
#include "framework/Manager.h"
#include "platform/bridge/SdkManager.h"
#include "platform/client/ClientManager.h"
#include "platform/payment/Tuzi.h"

namespace ZvLib {

namespace {

ISdk* Bridge() {
  SdkManager* sdk = SdkManager::Live();
  return sdk ? sdk->Sdk() : nullptr;
}

// The bridge hands a platform login over as a record for the login manager.
class PlatformLoginTarget : public ISdkLoginTarget {
 public:
  void LoginFromPlatform(bool useSdkAccount, const std::string& sdkAccount, bool chgUser,
                         const std::string& loginChannel) override {
    auto record = std::make_shared<LoginAccount>();
    if (useSdkAccount) {
      (void)sdkAccount;  // the record reads it through its account source
      record->initSdk(1, chgUser, loginChannel);
    } else if (!record->read()) {
      record->initGuest();
    }
    LoginManager::Instance()->login(std::move(record));
  }
};

// The device language, from the activity (an error of the call reaches the language manager).
class ActivityLanguage : public IActivityBridge {
 public:
  std::string getLanguage() override {
    return engine::android::Activity::Current()->CallStaticString("getLanguage", {});
  }
};

std::string SdkAccount() {
  SdkManager* sdk = SdkManager::Live();
  return sdk ? sdk->sdkAccount() : std::string();
}

}  // namespace

void InstallPlatformWiring() {
  static ActivityLanguage language;
  PlatformServices::SetActivity(&language);
  static PlatformLoginTarget target;
  SdkManager::SetLoginTarget(&target);
  RegisterPaymentServices();
  LoginAccount::SetSdkAccountSource(&SdkAccount);
  LoginManager::SetPlatform({[] {
                               if (ISdk* sdk = Bridge()) sdk->ChangeUser();
                             },
                             [] {
                               if (ISdk* sdk = Bridge()) sdk->LoginOut();
                             }});
  PlatformLoginHook::Set([](const std::string& loginChannel) {
    if (SdkManager* sdk = SdkManager::Live()) sdk->Login(loginChannel);
  });
  // A test may have put its own starter in place.
  if (!MainController::HasClientStarter())
    MainController::SetClientStarter(
        [] { Manager::Instance()->MgrList()->AddComponentManager<ClientManager>(); });
}

}  // namespace ZvLib
