// One account to log in with (a guest of this device, a platform account, or a phone number
// with its password) and the saved record of the last successful login in the settings store.
//
// The saved password is never stored in the clear: it is sealed with the device key store
// ("$p1$" + Base64 of nonce, ciphertext and tag under AES-256-GCM). A stored value without
// the marker was written by an older version; it is read as it stands and sealed at the next
// save. A sealed value that no longer opens (the key is gone, or the value was changed) reads
// as an empty password.
#pragma once

#include <cstdint>
#include <string>

#include "net/LoginServices.h"

namespace engine {
class KeyStore;
}

namespace ZvLib {

class LoginAccount : public ILoginAccount {
 public:
  // Keys of the saved record.
  static constexpr const char* kSdkTypeKey = "sdkType";
  static constexpr const char* kLoginTypeKey = "loginType";
  static constexpr const char* kAccountKey = "Account";
  static constexpr const char* kPasswdKey = "Passwd";
  static constexpr const char* kLoginChannelKey = "loginChannel";
  static constexpr const char* kSourceKey = "source";
  static constexpr const char* kChannelKey = "Channel";

  LoginAccount() { clear(); }

  ACCOUNT_TYPE accountType() const override { return accountType_; }
  void accountType(ACCOUNT_TYPE value) { accountType_ = value; }
  std::string account() const override { return account_; }
  void account(std::string value) { account_ = std::move(value); }
  std::string passwd() const override { return passwd_; }
  void passwd(std::string value) { passwd_ = std::move(value); }
  bool chgUser() const override { return chgUser_; }
  void chgUser(bool value) { chgUser_ = value; }
  std::int32_t sdkType() const { return sdkType_; }
  void sdkType(std::int32_t value) { sdkType_ = value; }
  const std::string& loginChannel() const { return loginChannel_; }
  void loginChannel(std::string value) { loginChannel_ = std::move(value); }
  std::uint32_t source() const { return source_; }
  void source(std::uint32_t value) { source_ = value; }
  const std::string& channel() const { return channel_; }
  void channel(std::string value) { channel_ = std::move(value); }
  bool isCache() const { return isCache_; }
  void isCache(bool value) { isCache_ = value; }

  void clear();
  // A guest of this device: account and password are both the device id.
  void initGuest();
  // A platform account: the platform's account id, no password.
  void initSdk(std::int32_t sdkType, bool chgUser, std::string loginChannel);
  // Writes the record (the password sealed). A password that cannot be sealed is not stored.
  void save() const;
  // Reads the saved record; false (and a cleared record) when none is saved.
  bool read();
  // Deletes the record's keys except "source" and "Channel".
  static void clearSave();

  // The key store that seals the password (the host's default one unless set; null restores it).
  static void SetKeyStore(engine::KeyStore* store);
  static engine::KeyStore& keyStore();
  // The platform account id that initSdk takes (the platform bridge sets it).
  static void SetSdkAccountSource(std::string (*source)());

 private:
  std::int32_t sdkType_ = 0;
  ACCOUNT_TYPE accountType_ = ACCOUNT_TYPE::NOT_LOGINED;
  std::string account_;
  std::string passwd_;
  bool chgUser_ = false;
  std::string loginChannel_;
  std::uint32_t source_ = 0;
  std::string channel_;
  bool isCache_ = false;
};

}  // namespace ZvLib
