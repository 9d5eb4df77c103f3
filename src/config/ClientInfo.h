// The running client's description (channel, version, source, device identity, login type,
// payment sources, a few flags), filled once by the platform side at start-up and read
// everywhere after. Readers use IClientInfo, the platform filler IClientInfoWriter; both are
// views of the one ClientInfo object. Every property is an entry of a case-insensitive store
// under a fixed key, so a property never set reads as its default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigData.h"
#include "framework/Singleton.h"

namespace ZvLib {

// Read-only view. Texts are returned by value, so a caller keeps its own copy and a later write
// does not change it.
class IClientInfo {
 public:
  virtual ~IClientInfo() = default;
  virtual std::uint32_t uIp() const = 0;
  virtual std::string strIp() const = 0;
  virtual std::string channel() const = 0;
  virtual std::string appName() const = 0;
  // Unlike the other numbers this one is not 0 on a fresh object, because the ClientInfo
  // constructor stores a starting version.
  virtual std::uint32_t verCode() const = 0;
  virtual std::string verName() const = 0;
  virtual std::uint32_t source() const = 0;
  virtual std::string deviceId() const = 0;
  virtual std::string imei() const = 0;
  virtual std::string dataEyesId() const = 0;
  virtual bool isMobile() const = 0;
  virtual bool isChannelKit() const = 0;
  virtual bool enableDebug() const = 0;
  virtual std::int32_t loginType() const = 0;
  virtual bool isTuziLogin() const = 0;
  virtual bool isUseSdkAccount() const = 0;
  virtual bool isGameOrder() const = 0;
  virtual std::int32_t channelId() const = 0;
  virtual std::string tuziChannelName() const = 0;
  virtual std::int32_t firstSdkTuziFrom() const = 0;
  virtual std::int32_t secondSdkTuziFrom() const = 0;
  virtual std::string cpId() const = 0;
  // Not const, unlike the getters, so it cannot be called through a pointer to const IClientInfo.
  virtual void WriteDebug() = 0;
  virtual std::string deviceInfo() const = 0;
  virtual std::string idfa() const = 0;
};

// Write-only view: it has no way to read a value back. Its methods carry the same names as the
// getters and differ only in taking an argument.
class IClientInfoWriter {
 public:
  virtual ~IClientInfoWriter() = default;
  virtual void uIp(std::uint32_t value) = 0;
  virtual void strIp(std::string_view value) = 0;
  virtual void appName(std::string_view value) = 0;
  virtual void channel(std::string_view value) = 0;
  virtual void verCode(std::uint32_t value) = 0;
  virtual void verName(std::string_view value) = 0;
  virtual void source(std::uint32_t value) = 0;
  virtual void deviceId(std::string_view value) = 0;
  virtual void imei(std::string_view value) = 0;
  virtual void dataEyesId(std::string_view value) = 0;
  virtual void isMobile(bool value) = 0;
  virtual void isChannelKit(bool value) = 0;
  // The one setter with an effect outside the store: ClientInfo also hands the value to
  // PlatformServices::InitDebug.
  virtual void enableDebug(bool value) = 0;
  virtual void loginType(std::int32_t value) = 0;
  virtual void isTuziLogin(bool value) = 0;
  // Can be written through this interface but has no counterpart in IClientInfo; reading it needs
  // the ClientInfo class itself. The same holds for sdkCanChangeUser.
  virtual void isExitForce(bool value) = 0;
  virtual void isUseSdkAccount(bool value) = 0;
  virtual void isGameOrder(bool value) = 0;
  virtual void channelId(std::int32_t value) = 0;
  // Called by ReadJsonConfig::ReadCientInfo with the configuration's "PayChannelName", or with an
  // empty text when that key is missing, which replaces an earlier name.
  virtual void tuziChannelName(std::string_view value) = 0;
  virtual void firstSdkTuziFrom(std::int32_t value) = 0;
  virtual void secondSdkTuziFrom(std::int32_t value) = 0;
  virtual void sdkCanChangeUser(bool value) = 0;
  virtual void cpId(std::string_view value) = 0;
  virtual void deviceInfo(std::string_view value) = 0;
  virtual void idfa(std::string_view value) = 0;
};

// The single object is ClientInfo::Instance(), created on first use; tests may make their own.
class ClientInfo final : public Singleton<ClientInfo>, public IClientInfo, public IClientInfoWriter {
 public:
  ClientInfo();

  // Getters and setters are overloads told apart by their argument: uIp() reads and uIp(5) writes.
  // Both forms must be declared in this class, since a name declared here hides the functions of
  // that name in the two base interfaces.
  std::uint32_t uIp() const override;
  std::string strIp() const override;
  std::string channel() const override;
  std::string appName() const override;
  std::uint32_t verCode() const override;
  std::string verName() const override;
  std::uint32_t source() const override;
  std::string deviceId() const override;
  std::string imei() const override;
  std::string dataEyesId() const override;
  bool isMobile() const override;
  bool isChannelKit() const override;
  bool enableDebug() const override;
  std::int32_t loginType() const override;
  bool isTuziLogin() const override;
  bool isUseSdkAccount() const override;
  bool isGameOrder() const override;
  std::int32_t channelId() const override;
  std::string tuziChannelName() const override;
  std::int32_t firstSdkTuziFrom() const override;
  std::int32_t secondSdkTuziFrom() const override;
  std::string cpId() const override;
  // Hands over a group name, but ConfigData::WriteDebug has an empty body, so the call prints
  // nothing.
  void WriteDebug() override { data_.WriteDebug("ClientInfo"); }
  std::string deviceInfo() const override;
  std::string idfa() const override;
  // These two getters override nothing, because IClientInfo does not have them. Code that holds
  // only the reader interface cannot ask for them.
  bool isExitForce() const;
  bool sdkCanChangeUser() const;

  void uIp(std::uint32_t value) override;
  void strIp(std::string_view value) override;
  void appName(std::string_view value) override;
  void channel(std::string_view value) override;
  void verCode(std::uint32_t value) override;
  void verName(std::string_view value) override;
  void source(std::uint32_t value) override;
  void deviceId(std::string_view value) override;
  void imei(std::string_view value) override;
  void dataEyesId(std::string_view value) override;
  void isMobile(bool value) override;
  void isChannelKit(bool value) override;
  void enableDebug(bool value) override;
  void loginType(std::int32_t value) override;
  void isTuziLogin(bool value) override;
  void isExitForce(bool value) override;
  void isUseSdkAccount(bool value) override;
  void isGameOrder(bool value) override;
  void channelId(std::int32_t value) override;
  void tuziChannelName(std::string_view value) override;
  void firstSdkTuziFrom(std::int32_t value) override;
  void secondSdkTuziFrom(std::int32_t value) override;
  void sdkCanChangeUser(bool value) override;
  void cpId(std::string_view value) override;
  void deviceInfo(std::string_view value) override;
  void idfa(std::string_view value) override;

  // Keys of the store, for the configuration loaders that copy platform values.
  static constexpr const char* kUIpKey = "uIp";
  static constexpr const char* kStrIpKey = "strIp";
  static constexpr const char* kChannelKey = "channel";
  // The capital letter makes no difference: the store lower-cases keys, so "AppName" and "appname"
  // name the same entry.
  static constexpr const char* kAppNameKey = "AppName";
  static constexpr const char* kVerCodeKey = "verCode";
  static constexpr const char* kVerNameKey = "verName";
  static constexpr const char* kSourceKey = "source";
  static constexpr const char* kDeviceIdKey = "deviceId";
  static constexpr const char* kImeiKey = "imei";
  static constexpr const char* kDataEyesIdKey = "dataEyesId";
  static constexpr const char* kIsMobileKey = "isMobile";
  static constexpr const char* kIsChannelKitKey = "isChannelKit";
  static constexpr const char* kEnableDebugKey = "enableDebug";
  static constexpr const char* kLoginTypeKey = "LoginType";
  // The stored key is not the property's name. A loader that wrote "isTuziLogin" would create
  // another entry, which isTuziLogin() does not read.
  static constexpr const char* kIsTuziLoginKey = "isPayLogin";
  static constexpr const char* kIsExitForceKey = "isExitForce";
  static constexpr const char* kIsUseSdkAccountKey = "isUseSdkAccount";
  static constexpr const char* kIsGameOrderKey = "isGameOrder";
  static constexpr const char* kChannelIdKey = "channelId";
  // Spelled like the configuration key that ReadCientInfo looks up, but the two live in different
  // ConfigData objects. A change of the configuration reaches this entry only when it is copied
  // over.
  static constexpr const char* kTuziChannelNameKey = "PayChannelName";
  // As with the login flag, the key differs from the property's name by more than letter case, so
  // loaders must use the constant rather than the method name. The same goes for the second source
  // below.
  static constexpr const char* kFirstSdkTuziFromKey = "firstSdkPayFrom";
  static constexpr const char* kSecondSdkTuziFromKey = "secondSdkPayFrom";
  static constexpr const char* kSdkCanChangeUserKey = "sdkCanChangeUser";
  // The underscore counts: keys ignore only letter case, so "cp_id" and "cpId" are two different
  // entries.
  static constexpr const char* kCpIdKey = "cp_id";
  static constexpr const char* kDeviceInfoKey = "deviceInfo";
  static constexpr const char* kIdfaKey = "idfa";

 private:
  // The object's only state. It is private and no method here removes an entry, so a property once
  // set stays set until it is overwritten.
  ConfigData data_;
};

}  // namespace ZvLib
