/*
 * Drives the platform from start-up to game login. Init attaches one bridge, whose configuration
 * answer triggers its initialisation, and either outcome of that hands start-up back to the main
 * controller. Login runs in two passes: the first asks the platform, and once
 * AcceptPlatformAccount has stored the account, the second passes it to the login target.
 */
#include "platform/bridge/SdkManager.h"

#include "platform/eventlog/EventLog.h"

#include "config/ClientInfo.h"
#include "engine/core/Host.h"
#include "framework/IMainController.h"
#include "framework/ServiceSource.h"
#include "framework/ZvDebug.h"
#include "platform/bridge/AndroidSDK.h"
#include "platform/bridge/ChannelKitSdk.h"

namespace ZvLib {
namespace {
// Not owned, so whoever registers a target must clear it with null before destroying it.
ISdkLoginTarget* g_loginTarget = nullptr;
}  // namespace

void SdkManager::SetLoginTarget(ISdkLoginTarget* target) { g_loginTarget = target; }
ISdkLoginTarget* SdkManager::LoginTarget() { return g_loginTarget; }

SdkManager* SdkManager::Live() {
  // Registered from onAwake to onDestroy, so a destroyed manager is never answered; before
  // start-up has made one there is none, which is no fault.
  return dynamic_cast<SdkManager*>(ServiceSource<ISdkManager>::Peek());
}

void SdkManager::onAwake() {
  ComponentManagerBase::onAwake();
  PlatformServices::SetSdkManager(this);
}

void SdkManager::onDestroy() {
  // Clears the registration only while it is still this object's, so a manager registered later
  // stays in place.
  if (PlatformServices::SdkManager() == this) PlatformServices::SetSdkManager(nullptr);
  ComponentManagerBase::onDestroy();
}

void SdkManager::Init() {
  ComponentManagerBase::Init();
  isLoginSucc_ = false;
  sdkAccount_.clear();
  if (ClientInfo::Instance()->isChannelKit())
    RegisterSdk<ChannelKitSdk>();
  else
    RegisterSdk<AndroidSDK>();
  StartRoutine(ReadConfigAtEndOfFrame());
}

engine::Routine SdkManager::ReadConfigAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  // The bridge is looked up after the wait, since it may have gone by the end of the frame.
  if (ISdk* sdk = Sdk()) sdk->ReadConfig();
}

void SdkManager::OnLogin() {
  ComponentManagerBase::OnLogin();
  if (ISdk* sdk = Sdk()) sdk->UpdateRoleDate();
}

ISdk* SdkManager::Sdk() { return sdk_.get(); }

void SdkManager::ReadConfigSucc() {
  if (ISdk* sdk = Sdk()) sdk->InitSdk();
}

void SdkManager::InitSdKSucc() {
  if (initReported_) {
    ZvDebug::Warn("SdkManager: the platform's initialisation was already reported; ignored");
    return;
  }
  // Set before FinishInit, so start-up is handed back once: a success that comes after a timeout
  // only logs the warning above, and a failure after a success is dropped.
  initReported_ = true;
  LogManager::Instance()->InitSDK();
  FinishInit();
}

void SdkManager::InitSdkFailed(const std::string& reason) {
  if (initReported_) return;
  ZvDebug::Error("SdkManager: the platform did not initialise (" + reason + "); start-up goes on without it");
  initReported_ = true;
  initFailed_ = true;
  FinishInit();
}

void SdkManager::FinishInit() {
  if (IMainController* main = IMainController::Get())
    main->InitFinish();
  else
    ZvDebug::Warn("SdkManager: no main controller to hand start-up back to");
}

bool SdkManager::loginPending() const {
  // A negative time means nothing is pending. A request made at 100 s blocks others until just
  // before 130 s; from then on Login may ask again, so a lost answer does not block logins for
  // good.
  if (loginPendingSince_ < 0) return false;
  return engine::Host::Current().realtimeSinceStartup() - loginPendingSince_ < kLoginPendingSeconds;
}

bool SdkManager::AcceptPlatformAccount(const std::string& userId) {
  // Any answer ends the wait, even a failed one, so the player can try again at once.
  EndPendingLogin();
  if (userId.empty()) {
    // Asking again at once would loop with a platform that keeps answering empty.
    ZvDebug::Error("SdkManager: the platform login answered without an account; the login failed");
    isLoginSucc_ = false;
    sdkAccount_.clear();
    return false;
  }
  sdkAccount_ = userId;
  isLoginSucc_ = true;
  return true;
}

// True means the call was taken up, not that anyone is logged in; false is returned only without a
// bridge.
bool SdkManager::Login(const std::string& loginChannel) {
  ISdk* sdk = Sdk();
  if (!sdk) return false;
  if (!isLoginSucc_ || sdkAccount_.empty()) {
    if (loginPending()) {
      ZvDebug::Info("SdkManager: a platform login is already waiting for its answer");
      return true;
    }
    // Stamped before the call: if the answer came inside sdk->Login, stamping afterwards would
    // mark an answered login as pending.
    loginPendingSince_ = engine::Host::Current().realtimeSinceStartup();
    sdk->Login(loginChannel);
    return true;
  }
  ISdkLoginTarget* target = LoginTarget();
  if (!target) {
    ZvDebug::Warn("SdkManager: no login manager to hand the platform login to");
    return true;
  }
  target->LoginFromPlatform(ClientInfo::Instance()->isUseSdkAccount(), sdkAccount_, sdk->isChgUser(),
                            loginChannel);
  return true;
}

}  // namespace ZvLib
