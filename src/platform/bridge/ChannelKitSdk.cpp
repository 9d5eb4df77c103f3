/*
 * Connects the game to the channel kit, with exceptions from its operations caught and logged so
 * that start-up and login can go on. Configuration, init, login and logout run through handle
 * objects, while the other calls go straight to the kit. Init can end by an answer, an exception
 * or a time-out, and initAnswered_ lets only the first of them report to the manager. ChangeUser
 * clears the account and then logs out through the same path as LoginOut.
 */
#include "platform/bridge/ChannelKitSdk.h"
#include "platform/eventlog/EventLog.h"
#include "platform/payment/TuziChannels.h"

#include <exception>

#include "data/DataUser.h"
#include "framework/ZvDebug.h"
#include "platform/bridge/SDKHandle.h"
#include "platform/bridge/SdkManager.h"

namespace ZvLib {
namespace {
using engine::channelkit::ChannelSdkEventType;

void LogFailure(const char* what, const std::exception& e, const engine::Object* context) {
  ZvDebug::Error(std::string("ChannelKitSdk: the channel kit's ") + what + " failed: " + e.what(), context);
}
}  // namespace

std::shared_ptr<engine::channelkit::IChannelKit> ChannelKitSdk::Kit() {
  return engine::channelkit::ChannelKit::Instance();
}

ITuzi* ChannelKitSdk::getTuzi(std::int32_t index) {
  // Index 0 is the one payment channel offered; others get null.
  if (index != 0) return nullptr;
  return ReplaceTuzi<TuziChannelKit>(sceneObject());
}

void ChannelKitSdk::ReadConfig() {
  try {
    SDKHandle::Create<ClientConfigHandle>(this)->doHandle();
  } catch (const std::exception& e) {
    LogFailure("platform data", e, this);
  }
  // The configuration step ends in every case, so that start-up goes on.
  if (SdkManager* mgr = manager()) mgr->ReadConfigSucc();
}

void ChannelKitSdk::InitSdk() {
  // The flag and the timer are set up before the request, because an answer could arrive while
  // doHandle is still running.
  initAnswered_ = false;
  initTimeout_ = StartRoutine(InitTimeout());
  try {
    // The handle is kept alive by its listener until the kit answers.
    SDKHandle::Create<InitSDKHandle>(this)->doHandle();
  } catch (const std::exception& e) {
    LogFailure("init", e, this);
    // The listener goes first, so the kit cannot report success after this failure; stopping the
    // timer prevents a second failure report.
    Kit()->removeListeners(ChannelSdkEventType::EVENT_INIT_FINISH);
    StopRoutine(initTimeout_);
    initAnswered_ = true;
    if (SdkManager* mgr = manager()) mgr->InitSdkFailed("the channel kit's init failed");
  }
}

engine::Routine ChannelKitSdk::InitTimeout() {
  co_await engine::WaitForSecondsRealtime{SdkManager::kInitTimeoutSeconds};
  // The answer may have come while this routine was waiting.
  if (initAnswered_) co_return;
  initAnswered_ = true;
  // A late answer finds no listener and cannot report a second time.
  Kit()->removeListeners(ChannelSdkEventType::EVENT_INIT_FINISH);
  if (SdkManager* mgr = manager()) mgr->InitSdkFailed("the channel kit did not finish initialising in time");
}

void ChannelKitSdk::InitAnswered() {
  // Drops a repeated answer, or one that follows a time-out or an exception, so the log writer is
  // added once for each init.
  if (initAnswered_) return;
  initAnswered_ = true;
  StopRoutine(initTimeout_);
  LogManager::Instance()->addEventWriter(std::make_shared<channelKitLogWriter>());
  if (SdkManager* mgr = manager()) mgr->InitSdKSucc();
}

bool ChannelKitSdk::HasChannelLogin(const std::string& loginChannel) {
  try {
    // An empty name is asked about as "channel".
    return Kit()->hasChannelLogin(
        {{"loginChannel", loginChannel.empty() ? std::string("channel") : loginChannel}});
  } catch (const std::exception& e) {
    LogFailure("hasChannelLogin", e, this);
  }
  return false;
}

void ChannelKitSdk::StartLogin(std::optional<std::string> loginChannel, bool send) {
  // Listeners of an earlier login are removed first, so that one success is not handled twice.
  // With send false the handle is prepared but no login is requested.
  Kit()->removeListeners(ChannelSdkEventType::EVENT_LOGIN_SUCCESS);
  std::shared_ptr<LoginSDKHandle> handle = SDKHandle::Create<LoginSDKHandle>(this);
  // Set before doHandle, which starts the login.
  handle->LoginChannel = std::move(loginChannel);
  if (!send) return;
  try {
    handle->doHandle();
  } catch (const std::exception& e) {
    LogFailure("login", e, this);
    // No answer is expected after the exception, so the listener is removed and the waiting login
    // ended.
    Kit()->removeListeners(ChannelSdkEventType::EVENT_LOGIN_SUCCESS);
    if (SdkManager* mgr = manager()) mgr->EndPendingLogin();
  }
}

// An empty name is passed on as a present but empty value, not as a missing one.
void ChannelKitSdk::Login(const std::string& loginChannel) { StartLogin(loginChannel, true); }

void ChannelKitSdk::UpdateRoleDate() {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  // Without a user nothing is sent.
  if (!user) return;
  try {
    // The kit is given text values, so level 12 goes out as "12".
    Kit()->updateRoleData({{"role_id", std::to_string(user->uin())},
                           {"role_name", user->nick()},
                           {"role_level", std::to_string(user->level())},
                           {"vip_level", std::to_string(user->vipLevel())}});
  } catch (const std::exception& e) {
    LogFailure("updateRoleData", e, this);
  }
}

bool ChannelKitSdk::HasChannelExitGame() {
  try {
    return Kit()->hasChannelExitGame();
  } catch (const std::exception& e) {
    LogFailure("hasChannelExitGame", e, this);
  }
  return false;
}

void ChannelKitSdk::ExitGame() {
  try {
    Kit()->exitGame();
  } catch (const std::exception& e) {
    LogFailure("exitGame", e, this);
  }
}

void ChannelKitSdk::LoginOut() {
  try {
    SDKHandle::Create<LogoutSDKHandle>(this, false)->doHandle();
  } catch (const std::exception& e) {
    LogFailure("logout", e, this);
  }
}

void ChannelKitSdk::ChangeUser() {
  // The flag is raised and the account cleared before the logout starts, so an answer arriving at
  // once finds both done.
  isChgUser(true);
  if (SdkManager* mgr = manager()) {
    mgr->sdkAccount("");
    mgr->isLoginSucc(false);
    mgr->EndPendingLogin();
  }
  LoginOut();
}

}  // namespace ZvLib
