/*
 * Forwards reads of account, client, language, configuration, switch and settings data, and the
 * hashing and DES calls, to the singletons and static helpers that own them. It keeps no state of
 * its own, so a value is as fresh as the call that fetched it. The cipher wrappers convert between
 * byte vectors and the engine's string views.
 */
#include "net/http/HttpEnvironment.h"

#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "config/LocalSettings.h"
#include "data/DataSwitch.h"
#include "data/DataUser.h"
#include "engine/device/Crypto.h"

namespace ZvLib {

// Takes a snapshot that does not follow later changes, so a new login shows only in a new call.
// The user, client info, language and configuration instances must exist by then.
HttpAccountView HttpAccountView::Current() {
  HttpAccountView v;
  const ZvData::DataUser* user = ZvData::DataUser::Instance();
  v.uin = user->uin();
  v.accessToken = user->AccessToken();
  const ClientInfo* info = ClientInfo::Instance();
  v.source = info->source();
  v.channel = info->channel();
  v.verCode = info->verCode();
  // With no current language item the field keeps its default of 0.
  if (auto item = LanguageManager::Instance()->CurLanguageItem()) v.language = item->LanguageType();
  v.uiType = ConfigManager::Instance()->getInt("UIType", 1);
  return v;
}

namespace HttpEnvironment {

std::string ConfigString(const std::string& key, const std::string& defaultValue) {
  return ConfigManager::Instance()->getString(key, defaultValue);
}

std::int32_t ConfigInt(const std::string& key, std::int32_t defaultValue) {
  return ConfigManager::Instance()->getInt(key, defaultValue);
}

// HTTPS is the default until the server says otherwise.
bool HttpsSwitch() { return ZvData::DataSwitch::Instance()->SwitchFlag(SwitchDefine::HTTPS, true); }

std::int32_t SettingInt(const std::string& key, std::int32_t defaultValue) {
  return LocalSettings::ReadInt(key, defaultValue);
}

void SetSettingInt(const std::string& key, std::int32_t value) { LocalSettings::SaveInt(key, value); }

std::string Md5Hex(std::string_view text) { return engine::Crypto::Md5Hex(text); }

std::optional<std::vector<std::uint8_t>> DesEcbEncrypt(std::string_view key8,
                                                       const std::vector<std::uint8_t>& data) {
  // The view only borrows the caller's bytes for this call; the result is copied into a vector of
  // its own below.
  auto r = engine::Crypto::DesEcbEncrypt(
      key8, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  if (!r) return std::nullopt;
  return std::vector<std::uint8_t>(r.bytes.begin(), r.bytes.end());
}

std::optional<std::vector<std::uint8_t>> DesEcbDecrypt(std::string_view key8,
                                                       const std::vector<std::uint8_t>& data) {
  auto r = engine::Crypto::DesEcbDecrypt(
      key8, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  // Failure gives an empty optional, which keeps it apart from a successful result of zero bytes.
  if (!r) return std::nullopt;
  return std::vector<std::uint8_t>(r.bytes.begin(), r.bytes.end());
}

}  // namespace HttpEnvironment
}  // namespace ZvLib
