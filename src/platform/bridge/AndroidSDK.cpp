/*
 * Passes SDK operations to static methods of the Android activity and handles its login and logout
 * answers. Call and Ask turn an exception from the activity into a logged false, and each
 * operation decides what that means. Login and ChangeUser name the message to be sent back, and
 * onAwake registers the handlers under the same names. The isChgUser flag links ChangeUser with
 * LogoutCallBack, so that a requested logout can be told from one the platform started.
 */
#include "platform/bridge/AndroidSDK.h"
#include "platform/eventlog/EventLog.h"
#include "platform/payment/TuziChannels.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "data/DataUser.h"
#include "engine/android/Activity.h"
#include "engine/device/DeviceInfo.h"
#include "framework/ZvDebug.h"
#include "net/LoginServices.h"
#include "platform/bridge/SdkManager.h"
#include "platform/client/AndroidConfigLoader.h"

namespace ZvLib {
namespace {
constexpr const char* kReceiver = SdkManager::kName;
}  // namespace

void AndroidSDK::onAwake() {
  SdkBase::onAwake();
  // These names must match the ones Login and ChangeUser pass to the activity, or the answers find
  // no handler.
  RegisterMessage("LoginCallBack", [this](const std::string& id) { LoginCallBack(id); });
  RegisterMessage("LogoutCallBack", [this](const std::string& data) { LogoutCallBack(data); });
}

bool AndroidSDK::Call(const char* method, const std::vector<std::string>& args) {
  try {
    engine::android::Activity::Current()->CallStatic(method, args);
    // True means only that the call returned without throwing; the result of a login arrives later
    // as a message.
    return true;
  } catch (const std::exception& e) {
    ZvDebug::Error(std::string("AndroidSDK: the activity's ") + method + " failed: " + e.what(), this);
  }
  return false;
}

bool AndroidSDK::Ask(const char* method) {
  try {
    return engine::android::Activity::Current()->CallStaticBool(method, {});
  } catch (const std::exception& e) {
    ZvDebug::Error(std::string("AndroidSDK: the activity's ") + method + " failed: " + e.what(), this);
  }
  // A failed question reads the same as a "no", so the caller treats the feature as absent.
  return false;
}

ITuzi* AndroidSDK::getTuzi(std::int32_t index) {
  if (index != 0) return nullptr;
  return ReplaceTuzi<TuziAndroid>(sceneObject());
}

void AndroidSDK::ReadConfig() { sceneObject()->AddComponent<AndroidConfigLoader>(); }

void AndroidSDK::InitSdk() {
  ZvDebug::Debug("InitSdk");
  LogManager::Instance()->addEventWriter(std::make_shared<SdkLogWriter>());
  SdkManager* mgr = manager();
  // No answer message is awaited: a call that returns counts as a successful initialisation.
  if (!Call("InitSdk", {kReceiver, "", R"({"APP_ID":""})"})) {
    if (mgr) mgr->InitSdkFailed("the activity's InitSdk failed");
    return;
  }
  if (mgr) mgr->InitSdKSucc();
}

bool AndroidSDK::HasChannelLogin(const std::string&) {
  bool answer = Ask("HaveLogin");
  ZvDebug::Debug("HasChannelLogin");
  return answer;
}

void AndroidSDK::Login(const std::string&) {
  ZvDebug::Debug("Login");
  // With no answer to come, the pending login has to be ended here.
  if (!Call("Login", {kReceiver, "LoginCallBack", ""}))
    if (SdkManager* mgr = manager()) mgr->EndPendingLogin();
}

void AndroidSDK::ChangeUser() {
  ZvDebug::Debug("ChangeUser");
  // Raised before the call, so that the logout answer already finds it set.
  isChgUser(true);
  if (SdkManager* mgr = manager()) {
    mgr->sdkAccount("");
    mgr->isLoginSucc(false);
    mgr->EndPendingLogin();
  }
  // Without the call no answer comes, and a later logout of the platform's own would be
  // taken for the answer to this one.
  if (!Call("ChangeUser", {kReceiver, "LogoutCallBack", ""})) isChgUser(false);
}

bool AndroidSDK::HasChannelExitGame() {
  bool answer = Ask("HaveExit");
  ZvDebug::Debug("HasChannelExitGame");
  return answer;
}

void AndroidSDK::ExitGame() {
  ZvDebug::Debug("ExitGame");
  Call("Exit", {});
}

// Without a user the record is still complete, with zeros and an empty name. Keys keep the order
// of insertion, and invalid UTF-8 in the nickname is replaced, where the default handling would
// throw.
std::string AndroidSDK::RoleJson() {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  nlohmann::ordered_json role;
  role["ROLE_ID"] = user ? user->uin() : 0u;
  role["ROLE_NAME"] = user ? user->nick() : std::string();
  role["ROLE_LEVEL"] = user ? user->level() : 0u;
  role["VIP"] = user ? user->vipLevel() : 0u;
  return role.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AndroidSDK::UpdateRoleDate() {
  std::string role = RoleJson();
  ZvDebug::Debug("UpdateRoleDate");
  Call("UploadUserInfo", {role});
}

void AndroidSDK::LoginCallBack(const std::string& userId) {
  // The platform account id is what the game server logs the player in by: masked here.
  ZvDebug::Debug("AndroidSDK LoginCallBack userId:" + engine::MaskForLog(userId));
  SdkManager* mgr = manager();
  // A refused account stops here: no game login follows and no event is sent.
  if (!mgr || !mgr->AcceptPlatformAccount(userId)) return;
  mgr->Login("");
  EventSystem::SendEventInt(SdkManager::kUpdateEventKey, SdkManager::kRecvSdkLoginSucc);
}

void AndroidSDK::LogoutCallBack(const std::string& data) {
  ZvDebug::Debug("AndroidSDK LogoutCallBack data:" + engine::MaskForLog(data));
  // After ChangeUser the account is already cleared, so only a logout nobody asked for clears it
  // here and logs the game out.
  if (!isChgUser()) {
    // A logout the platform started by itself.
    if (SdkManager* mgr = manager()) {
      mgr->sdkAccount("");
      mgr->isLoginSucc(false);
      mgr->EndPendingLogin();
    }
    if (ILoginManager* login = LoginServices::loginManager()) login->Logout();
  }
  // Lowered in both cases, so the next logout counts as the platform's own unless ChangeUser runs
  // again.
  isChgUser(false);
}

}  // namespace ZvLib
