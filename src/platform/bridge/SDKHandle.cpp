/*
 * Carries out the channel kit requests and feeds their answers back to the bridge and its manager.
 * A handle first registers its listener, then sends its request if it has one, and its callback
 * drops the listeners before acting on the answer. An accepted login arms a logout handle and
 * re-enters SdkManager::Login; a logout started by the kit undoes that login state and may arm the
 * next login. The configuration handle stands apart, copying the platform data in one synchronous
 * pass.
 */
#include "platform/bridge/SDKHandle.h"

#include <charconv>

#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "framework/ZvDebug.h"
#include "net/LoginServices.h"
#include "platform/bridge/ChannelKitSdk.h"
#include "platform/bridge/SDKAttName.h"
#include "platform/bridge/SdkManager.h"

namespace ZvLib {

SDKHandle::SDKHandle(ChannelSdkEventType type, ChannelKitSdk* bridge) : typeEventType(type) {
  bridge_.Reset(bridge);
}

// The handle must already be owned by a shared_ptr, or shared_from_this throws; Create sees to
// that.
void SDKHandle::Init() {
  std::shared_ptr<SDKHandle> self = shared_from_this();
  ChannelKitSdk::Kit()->addListener(typeEventType, [self](const ChannelSdkEvent& e) { self->callback(e); });
}

// Removal goes by event kind, not by handle, so other listeners of this kind go too. Derived
// callbacks call this first, which spares a listener of the same kind registered while they handle
// the answer.
void SDKHandle::callback(const ChannelSdkEvent& event) {
  if (event.type != typeEventType) return;
  ZvDebug::InfoF("Recieve call type:{0}", static_cast<std::int32_t>(event.type));
  ChannelKitSdk::Kit()->removeListeners(typeEventType);
}

void InitSDKHandle::doHandle() { ChannelKitSdk::Kit()->init(); }

void InitSDKHandle::callback(const ChannelSdkEvent& event) {
  SDKHandle::callback(event);
  if (ChannelKitSdk* b = bridge()) b->InitAnswered();
}

void LoginSDKHandle::doHandle() {
  // An unset and an empty channel both end up as the literal "channel" in the request.
  std::string channel = LoginChannel.value_or("");
  ChannelKitSdk::Kit()->login({{"loginChannel", channel.empty() ? std::string("channel") : channel}});
}

void LoginSDKHandle::callback(const ChannelSdkEvent& event) {
  SDKHandle::callback(event);
  ChannelKitSdk* b = bridge();
  SdkManager* mgr = b ? b->bridgeManager() : nullptr;
  if (!mgr || !mgr->AcceptPlatformAccount(event.Get("user_id"))) return;
  // Create only registers the listener; doHandle is not called, so no logout is sent. It is armed
  // before the game login below, so a logout during that step is heard.
  SDKHandle::Create<LogoutSDKHandle>(b, true);
  // The account is now accepted, so this second pass through Login takes the branch that hands it
  // to the login target.
  mgr->Login(LoginChannel.value_or(""));
}

void LogoutSDKHandle::doHandle() { ChannelKitSdk::Kit()->logout(); }

void LogoutSDKHandle::callback(const ChannelSdkEvent& event) {
  SDKHandle::callback(event);
  ZvDebug::Error(std::string("LogoutSDKHandle type ") + (bIsInSDKLogout ? "True" : "False"));
  // The client's own logout needs no more than the listener removal above.
  if (!bIsInSDKLogout) return;
  ChannelKitSdk* b = bridge();
  if (!b) return;
  b->isChgUser(true);
  // The account is cleared before the game logs out, so a Login from here on asks the platform
  // again instead of reusing the old account. Ending the pending login keeps that request from
  // being swallowed as a duplicate.
  if (SdkManager* mgr = b->bridgeManager()) {
    mgr->sdkAccount("");
    mgr->isLoginSucc(false);
    mgr->EndPendingLogin();
  }
  if (ILoginManager* login = LoginServices::loginManager()) login->Logout();
  if (event.Get("isNeedLoginNow") == "true") b->StartLogin(std::nullopt, false);
}

void ClientConfigHandle::doHandle() {
  using A = SDKAttName;
  engine::channelkit::PlatformData data = ChannelKitSdk::Kit()->platformData();
  // The client manager's writer takes precedence; the ClientInfo instance is used when there is no
  // manager or it has no writer.
  IClientInfoWriter* w = ClientInfo::Instance();
  if (IClientManager* cm = PlatformServices::ClientManager())
    if (IClientInfoWriter* cw = cm->clientWriter()) w = cw;
  w->enableDebug(data.getString(A::IS_DEBUG) == "true");
  w->source(static_cast<std::uint32_t>(data.getInt(A::SOURCE)));
  w->channel(data.getString(A::CHANNEL));
  w->appName(data.getString("app_name"));
  w->isGameOrder(data.getString("isGameOrder") == "true");
  w->loginType(data.getInt(A::LOGIN_TYPE));
  w->isUseSdkAccount(data.getString(A::IS_USE_SDK_ACCOUNT) == "true");
  w->firstSdkTuziFrom(data.getInt(A::FIRST_SDK_TUZI_FROM));
  w->cpId(data.getString("cp_id"));
  w->tuziChannelName(data.getString(A::PAY_CHANNEL_NAME));

  IConfigManager* config = ConfigManager::Instance();
  // Each value under the data key without its "C_".
  auto text = [&](const char* key) { config->setValue(key + 2, ConfigData::Value(data.getString(key))); };
  for (const char* key :
       {A::UPDATE_SERVER, A::UPDATE_SERVER_1, A::UPDATE_SERVER_PORTS, A::GAME_SERVER, A::GAME_SERVER_1,
        A::GAME_SERVER_PORTS, A::RECHARGE_SERVER, A::RECHARGE_SERVER_1, A::RECHARGE_SERVER_HTTPS,
        A::RECHARGE_SERVER_HTTPS_1, A::MALL_SERVER, A::MALL_SERVER_PORT, A::COPY_RIGHT, A::DEFAULT_YUN_FLAG,
        A::DEFAULT_YUN_GROUP_NAME, A::UPLOAD_HEAD_IMAGE})
    text(key);
  config->setValue(A::UI_TYPE + 2, ConfigData::Value(data.getInt(A::UI_TYPE)));
  for (const char* key : {A::SHARE_GAME_SERVER, A::SHARE_VIEW_SERVER, A::WECHAT_LOGIN_SERVER,
                          A::IS_SHARE_PACKAGE, A::SERVICE_ONLINE, A::TRACK_EVENT_SERVER})
    text(key);
  // True is the fallback argument here, whereas the flags above are false unless their text is
  // "true".
  config->setValue(A::PAYMENT_LIMIT + 2, ConfigData::Value(data.getBool(A::PAYMENT_LIMIT, true)));

  std::string channelId = data.getString("channel_id");
  std::int32_t id = 0;
  // The whole text must be a number that fits: "1001" sets 1001, while "", "12a" or an overflowing
  // value leaves the channel id as it was.
  auto [p, ec] = std::from_chars(channelId.data(), channelId.data() + channelId.size(), id);
  if (!channelId.empty() && ec == std::errc() && p == channelId.data() + channelId.size()) w->channelId(id);
}

}  // namespace ZvLib
