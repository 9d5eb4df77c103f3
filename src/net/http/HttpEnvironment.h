// What the HTTP endpoints read from other modules (the account, the client information, the
// language, the client configuration, feature switches, settings, crypto), gathered in one
// place so that the URL builders stay independent of those modules' shapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZvLib {

struct HttpAccountView {
  std::uint32_t uin = 0;  // 0 while nobody is logged in
  std::string accessToken;
  std::uint32_t source = 0;
  std::string channel;
  std::uint32_t verCode = 0;
  std::int32_t language = 0;
  std::int32_t uiType = 1;  // the configuration's "UIType"

  static HttpAccountView Current();
};

namespace HttpEnvironment {
// MD5 of the UTF-8 bytes as 32 lower-case hex digits.
std::string Md5Hex(std::string_view text);
// DES-ECB with PKCS7 padding; empty optional on failure.
std::optional<std::vector<std::uint8_t>> DesEcbEncrypt(std::string_view key8,
                                                       const std::vector<std::uint8_t>& data);
std::optional<std::vector<std::uint8_t>> DesEcbDecrypt(std::string_view key8,
                                                       const std::vector<std::uint8_t>& data);
std::string ConfigString(const std::string& key, const std::string& defaultValue);
std::int32_t ConfigInt(const std::string& key, std::int32_t defaultValue);
// The server feature switch HTTPS (1503003); on when the server sent no value.
bool HttpsSwitch();
std::int32_t SettingInt(const std::string& key, std::int32_t defaultValue);
void SetSettingInt(const std::string& key, std::int32_t value);
}  // namespace HttpEnvironment

}  // namespace ZvLib
