/*
 * Fills a login record from the device id, the platform's account source or the settings store,
 * and writes it back to the store. The password passes through the key store both ways: save seals
 * it and read opens it. A read ends either with a record marked as cached or with a fully cleared
 * one. The key store and the account source are process-wide pointers set from outside and not
 * owned here, so a store that is set must outlive its use.
 */
#include "app/login/LoginAccount.h"

#include "config/ClientInfo.h"
#include "engine/device/KeyStore.h"
#include "framework/Utility/SettingTool.h"
#include "framework/ZvDebug.h"

namespace ZvLib {

namespace {

using Store = Utility::SettingTool;

engine::KeyStore* g_keyStore = nullptr;
std::string (*g_sdkAccount)() = nullptr;

std::string OpenPassword(const std::string& stored) {
  if (stored.empty() || !engine::KeyStore::IsSealed(stored)) return stored;  // legacy clear value
  engine::CryptoResult opened = LoginAccount::keyStore().Open(stored);
  if (!opened) {
    ZvDebug::Warn("saved password can no longer be opened");
    // An empty password does not make read fail; the record keeps its type and account.
    return {};
  }
  return opened.bytes;
}

}  // namespace

void LoginAccount::SetKeyStore(engine::KeyStore* store) { g_keyStore = store; }
engine::KeyStore& LoginAccount::keyStore() { return g_keyStore ? *g_keyStore : engine::KeyStore::Default(); }
void LoginAccount::SetSdkAccountSource(std::string (*source)()) { g_sdkAccount = source; }

void LoginAccount::clear() {
  sdkType_ = 0;
  accountType_ = ACCOUNT_TYPE::NOT_LOGINED;
  account_.clear();
  passwd_.clear();
  chgUser_ = false;
  loginChannel_.clear();
  source_ = 0;
  channel_.clear();
  isCache_ = false;
}

void LoginAccount::initGuest() {
  // Only these four fields are set. The others keep their values, so the record should be new or
  // cleared, as it is after a failed read.
  accountType_ = ACCOUNT_TYPE::GUEST;
  account_ = ClientInfo::Instance()->deviceId();
  passwd_ = account_;
  loginChannel_.clear();
}

void LoginAccount::initSdk(std::int32_t sdkType, bool chgUser, std::string loginChannel) {
  sdkType_ = sdkType;
  accountType_ = ACCOUNT_TYPE::SDK;
  chgUser_ = chgUser;
  // With no source set the account stays empty, and a record saved that way is refused by the next
  // read.
  account_ = g_sdkAccount ? g_sdkAccount() : std::string();
  passwd_.clear();
  loginChannel_ = std::move(loginChannel);
  // The platform id is the login credential here, so it stays out of the log.
  ZvDebug::Debug("SDK Login account  = " + std::string(account_.empty() ? "(none)" : "(set)"));
}

// chgUser_ and isCache_ are not written; they describe the running session, not the account.
void LoginAccount::save() const {
  Store::Save(kSdkTypeKey, sdkType_);
  Store::Save(kLoginTypeKey, static_cast<std::int32_t>(accountType_));
  Store::Save(kAccountKey, account_);
  if (passwd_.empty()) {
    // An empty password is stored as it is, and OpenPassword returns an empty value without asking
    // the key store.
    Store::Save(kPasswdKey, std::string());
  } else if (engine::CryptoResult sealed = keyStore().Seal(passwd_)) {
    Store::Save(kPasswdKey, sealed.bytes);
  } else {
    // Better no saved password than one in the clear: the next start asks again.
    ZvDebug::Error("saved password could not be sealed: " + sealed.error);
    Store::DeleteKey(kPasswdKey);
  }
  Store::Save(kLoginChannelKey, loginChannel_);
  Store::Save(kSourceKey, static_cast<std::int32_t>(source_));
  Store::Save(kChannelKey, channel_);
}

bool LoginAccount::read() {
  sdkType_ = Store::ReadInt(kSdkTypeKey, 0);
  const std::int32_t kind = Store::ReadInt(kLoginTypeKey, 0);
  // A number outside the enum must not be cast. A stored 7 becomes NOT_LOGINED, so the read below
  // clears the record and returns false.
  accountType_ = (kind >= 1 && kind <= 3) ? static_cast<ACCOUNT_TYPE>(kind) : ACCOUNT_TYPE::NOT_LOGINED;
  account_ = Store::ReadString(kAccountKey, "");
  passwd_ = OpenPassword(Store::ReadString(kPasswdKey, ""));
  loginChannel_ = Store::ReadString(kLoginChannelKey, "");
  source_ = static_cast<std::uint32_t>(Store::ReadInt(kSourceKey, 0));
  channel_ = Store::ReadString(kChannelKey, "");
  if (accountType_ == ACCOUNT_TYPE::NOT_LOGINED || account_.empty()) {
    // Also drops the source and channel just read, so no half-filled record is left.
    clear();
    return false;
  }
  isCache_ = true;
  return true;
}

void LoginAccount::clearSave() { LoginServices::clearSavedLogin(); }

}  // namespace ZvLib
