/*
 * Implements each client property as a typed entry of the one ConfigData store, under a key fixed
 * in the header. A setter and its getter use the same key and the same kind of value, so what is
 * written comes back without conversion. Flags never set read as false, numbers as 0 and texts as
 * empty; only the version code starts with a stored value. The setters just store, except the
 * debug flag's, which also passes the value on to the platform services. No property is derived
 * from another: each has to be filled on its own.
 */
#include "config/ClientInfo.h"

#include <memory>

#include "config/PlatformServices.h"

namespace ZvLib {

// Stores the starting version through the setter, so the key exists from construction on. The
// store is a member and is already built when this body runs. The class is final, so the virtual
// call can only reach ClientInfo's own setter.
ClientInfo::ClientInfo() { verCode(100006500u); }

// The numeric and the text address are separate entries. Setting one leaves the other as it was,
// so a filler that has both must write both.
std::uint32_t ClientInfo::uIp() const { return data_.GetUInt(kUIpKey, 0); }
void ClientInfo::uIp(std::uint32_t value) { data_.SetValue(kUIpKey, value); }
std::string ClientInfo::strIp() const { return data_.GetString(kStrIpKey, ""); }
// The view is copied into a string of its own, so the caller's buffer may go away after the call.
// The explicit conversion is also needed by the language: a string_view does not turn into a
// std::string, and so into a stored Value, by itself.
void ClientInfo::strIp(std::string_view value) { data_.SetValue(kStrIpKey, std::string(value)); }
std::string ClientInfo::channel() const { return data_.GetString(kChannelKey, ""); }
void ClientInfo::channel(std::string_view value) { data_.SetValue(kChannelKey, std::string(value)); }
std::string ClientInfo::appName() const { return data_.GetString(kAppNameKey, ""); }
void ClientInfo::appName(std::string_view value) { data_.SetValue(kAppNameKey, std::string(value)); }
// The default repeats the number the constructor stores. Change both together, or a missing entry
// would report a different version from a fresh object.
std::uint32_t ClientInfo::verCode() const { return data_.GetUInt(kVerCodeKey, 100006500u); }
void ClientInfo::verCode(std::uint32_t value) { data_.SetValue(kVerCodeKey, value); }
std::string ClientInfo::verName() const { return data_.GetString(kVerNameKey, ""); }
void ClientInfo::verName(std::string_view value) { data_.SetValue(kVerNameKey, std::string(value)); }
std::uint32_t ClientInfo::source() const { return data_.GetUInt(kSourceKey, 0); }
void ClientInfo::source(std::uint32_t value) { data_.SetValue(kSourceKey, value); }
std::string ClientInfo::deviceId() const { return data_.GetString(kDeviceIdKey, ""); }
void ClientInfo::deviceId(std::string_view value) { data_.SetValue(kDeviceIdKey, std::string(value)); }
std::string ClientInfo::imei() const { return data_.GetString(kImeiKey, ""); }
void ClientInfo::imei(std::string_view value) { data_.SetValue(kImeiKey, std::string(value)); }
std::string ClientInfo::dataEyesId() const { return data_.GetString(kDataEyesIdKey, ""); }
void ClientInfo::dataEyesId(std::string_view value) { data_.SetValue(kDataEyesIdKey, std::string(value)); }
bool ClientInfo::isMobile() const { return data_.GetBool(kIsMobileKey, false); }
void ClientInfo::isMobile(bool value) { data_.SetValue(kIsMobileKey, value); }
bool ClientInfo::isChannelKit() const { return data_.GetBool(kIsChannelKitKey, false); }
void ClientInfo::isChannelKit(bool value) { data_.SetValue(kIsChannelKitKey, value); }
bool ClientInfo::enableDebug() const { return data_.GetBool(kEnableDebugKey, false); }
// The value is stored before the platform call, so code reached from InitDebug that reads
// enableDebug() already sees the new flag.
void ClientInfo::enableDebug(bool value) {
  data_.SetValue(kEnableDebugKey, value);
  // Switches the developer console every time, also when the flag does not change.
  PlatformServices::InitDebug(value);
}
std::int32_t ClientInfo::loginType() const { return data_.GetInt(kLoginTypeKey, 0); }
void ClientInfo::loginType(std::int32_t value) { data_.SetValue(kLoginTypeKey, value); }
bool ClientInfo::isTuziLogin() const { return data_.GetBool(kIsTuziLoginKey, false); }
void ClientInfo::isTuziLogin(bool value) { data_.SetValue(kIsTuziLoginKey, value); }
bool ClientInfo::isExitForce() const { return data_.GetBool(kIsExitForceKey, false); }
void ClientInfo::isExitForce(bool value) { data_.SetValue(kIsExitForceKey, value); }
bool ClientInfo::isUseSdkAccount() const { return data_.GetBool(kIsUseSdkAccountKey, false); }
void ClientInfo::isUseSdkAccount(bool value) { data_.SetValue(kIsUseSdkAccountKey, value); }
bool ClientInfo::isGameOrder() const { return data_.GetBool(kIsGameOrderKey, false); }
void ClientInfo::isGameOrder(bool value) { data_.SetValue(kIsGameOrderKey, value); }
// Independent of channel(): this is a signed number under its own key, while channel() is a text.
std::int32_t ClientInfo::channelId() const { return data_.GetInt(kChannelIdKey, 0); }
void ClientInfo::channelId(std::int32_t value) { data_.SetValue(kChannelIdKey, value); }
// Reads the entry that ReadJsonConfig::ReadCientInfo fills when it writes to this object; until
// something is written the name is empty.
std::string ClientInfo::tuziChannelName() const { return data_.GetString(kTuziChannelNameKey, ""); }
void ClientInfo::tuziChannelName(std::string_view value) { data_.SetValue(kTuziChannelNameKey, std::string(value)); }
std::int32_t ClientInfo::firstSdkTuziFrom() const { return data_.GetInt(kFirstSdkTuziFromKey, 0); }
void ClientInfo::firstSdkTuziFrom(std::int32_t value) { data_.SetValue(kFirstSdkTuziFromKey, value); }
std::int32_t ClientInfo::secondSdkTuziFrom() const { return data_.GetInt(kSecondSdkTuziFromKey, 0); }
void ClientInfo::secondSdkTuziFrom(std::int32_t value) { data_.SetValue(kSecondSdkTuziFromKey, value); }
bool ClientInfo::sdkCanChangeUser() const { return data_.GetBool(kSdkCanChangeUserKey, false); }
void ClientInfo::sdkCanChangeUser(bool value) { data_.SetValue(kSdkCanChangeUserKey, value); }
std::string ClientInfo::cpId() const { return data_.GetString(kCpIdKey, ""); }
void ClientInfo::cpId(std::string_view value) { data_.SetValue(kCpIdKey, std::string(value)); }
std::string ClientInfo::deviceInfo() const { return data_.GetString(kDeviceInfoKey, ""); }
void ClientInfo::deviceInfo(std::string_view value) { data_.SetValue(kDeviceInfoKey, std::string(value)); }
std::string ClientInfo::idfa() const { return data_.GetString(kIdfaKey, ""); }
void ClientInfo::idfa(std::string_view value) { data_.SetValue(kIdfaKey, std::string(value)); }

}  // namespace ZvLib
