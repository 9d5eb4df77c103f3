/*
 * Turns configuration text into its enciphered Base64 form and back. Both directions fit key and
 * vector to the cipher's sizes in the same way, so a text sealed here opens with the same pair.
 * Failures come back as an empty string, not as an exception or a reason.
 */
#include "platform/client/AESHelper.h"

#include "ZvBuildSettings.h"
#include "engine/device/Crypto.h"

// With width 16, "abc" gains 13 spaces and a 20-byte text keeps its first 16 bytes.
std::string AESHelper::FitText(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

std::string AESHelper::AESDecrypt(std::string_view data, std::string_view key, std::string_view vector) {
  // A file saved by a text editor may begin with a byte-order mark.
  if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
  engine::CryptoResult raw = engine::Crypto::Base64Decode(data);
  if (!raw || raw.bytes.empty()) return {};
  engine::CryptoResult plain = engine::Crypto::AesCbcDecrypt(
      FitText(key, engine::Crypto::kAesKeySize), FitText(vector, engine::Crypto::kAesBlockSize), raw.bytes);
  // An enciphered empty text also deciphers to "", so callers cannot tell it from a failure.
  if (!plain) return {};
  return std::move(plain.bytes);
}

std::string AESHelper::AESEncrypt(std::string_view data, std::string_view key, std::string_view vector) {
  engine::CryptoResult sealed = engine::Crypto::AesCbcEncrypt(
      FitText(key, engine::Crypto::kAesKeySize), FitText(vector, engine::Crypto::kAesBlockSize), data);
  if (!sealed) return {};
  return engine::Crypto::Base64Encode(sealed.bytes);
}

// Files enciphered under another build key no longer decipher once this setting changes.
std::string AESDefKeyVector::GetPasswd() { return ZvBuild::kConfigKey; }
std::string AESDefKeyVector::GetIV() { return ZvBuild::kConfigIv; }

std::string AESDefKeyVector::AESDecrypt(std::string_view text) {
  return AESHelper::AESDecrypt(text, GetPasswd(), GetIV());
}

std::string AESDefKeyVector::AESEncrypt(std::string_view text) {
  return AESHelper::AESEncrypt(text, GetPasswd(), GetIV());
}
