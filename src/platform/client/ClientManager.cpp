/*
 * Registers the manager while it is awake and fills the shared ClientInfo in layers: fixed
 * defaults, then what InitAndroid reads through ClientAndroid, then steps that need the result of
 * both. SdkManager is added last, because its Init runs inside that call and must find the
 * information complete.
 */
#include "platform/client/ClientManager.h"

#include <algorithm>
#include <cctype>

#include "engine/device/DeviceInfo.h"
#include "framework/Manager.h"
#include "framework/Utility/SettingTool.h"
#include "framework/Utility/Utility.h"
#include "framework/ZvDebug.h"
#include "platform/bridge/SdkManager.h"
#include "platform/client/ClientAndroid.h"
#include "platform/client/ClientSdkParamDefine.h"

namespace ZvLib {
namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

ClientManager::ClientManager() : info_(ClientInfo::Instance()) {}

void ClientManager::onAwake() {
  ComponentManagerBase::onAwake();
  PlatformServices::SetClientManager(this);
}

void ClientManager::onDestroy() {
  // Clears the entry only while it still points here, so destroying an old manager does not
  // unregister one that replaced it.
  if (PlatformServices::ClientManager() == this) PlatformServices::SetClientManager(nullptr);
  ComponentManagerBase::onDestroy();
}

void ClientManager::Init() {
  ComponentManagerBase::Init();
  InitClientInfo();
}

std::string ClientManager::DeviceIdFor(std::string_view imei) {
  // A 15-character "000001234567890" fails on its first five digits and gets the host's id, as
  // does a 14-character text.
  if (imei.empty() || imei.size() != 15 || imei.substr(0, 5) == "00000")
    return engine::DeviceInfo::UniqueIdentifier();
  return Utility::GetMD5(imei);
}

void ClientManager::InitClientInfo() {
  ClientInfo& ci = *info_;
  // The login and payment defaults matter beyond this point: with the channel kit on, InitAndroid
  // does not overwrite them.
  ci.imei("");
  ci.deviceId("");
  ci.loginType(0);
  ci.isTuziLogin(false);
  ci.isUseSdkAccount(false);
  ci.firstSdkTuziFrom(0);
  ci.secondSdkTuziFrom(0);
  ci.isMobile(false);
  ci.isGameOrder(false);
  ci.channelId(0);
  ci.enableDebug(true);
  ci.cpId("");

  // This build runs the Android road on every host: the activity stand-in supplies the
  // parameters on the desktop, so the road that ships is the one that runs and is tested.
  InitAndroid();

  Utility::SettingTool::Save("verCode", static_cast<std::int32_t>(ci.verCode()));
  // Lower-cased here because the host's id, unlike the MD5, may hold capitals.
  std::string id = ci.deviceId();
  std::transform(id.begin(), id.end(), id.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  ci.deviceId(id);
  // Still empty when the activity gave no name, or when the channel kit branch skipped reading it.
  if (ci.appName().empty()) ci.appName(engine::DeviceInfo::ProductName());

  Manager::Instance()->MgrList()->AddComponentManager<SdkManager>();
}

void ClientManager::InitAndroid() {
  using P = ClientSdkParamDefine;
  ClientAndroid& android = *ClientAndroid::Instance();
  ClientInfo& ci = *info_;
  ci.verCode(static_cast<std::uint32_t>(android.GetClientParamint(P::VERCODE)));
  ci.verName(android.GetClientParam(P::VERNAME));
  ci.channel(android.GetClientParam(P::CHANNEL));
  ci.source(android.GetClientParamUInt(P::SOURCE));
  ci.isMobile(android.GetClientDeviceParamUInt(P::DEVICE_HAVE_WLAN0) == 1);
  ci.isChannelKit(android.GetClientParamUInt(P::TYPE_FLAG) == 1);
  ci.imei(android.GetClientDeviceParam(P::DEVICE_IMEI));
  ZvDebug::Info(ci.verName() + "++" + ci.channel() + "++" + std::to_string(ci.source()) + "++" +
                TrueFalse(ci.isChannelKit()) + "++" + TrueFalse(ci.isMobile()));
  // Needs the IMEI stored just above; an empty one leads to the host's id.
  ci.deviceId(DeviceIdFor(ci.imei()));
  if (!ci.isChannelKit()) {
    ci.firstSdkTuziFrom(android.GetClientParamint(P::PAYIFROM));
    ci.loginType(android.GetClientParamint(P::LoginType));
    ci.isUseSdkAccount(android.GetClientParamint(P::USE_SDK_ACCOUNT) == 1);
    ci.appName(android.GetClientParam(P::APPNAME));
  }
  ci.deviceInfo(android.GetClientDeviceInfo());
}

}  // namespace ZvLib
