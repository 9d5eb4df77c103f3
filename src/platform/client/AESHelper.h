// The client configuration file's cipher: Base64 text over AES-256-CBC (PKCS#7 padding) over
// the UTF-8 bytes of a JSON text. AESHelper takes the key and vector texts; AESDefKeyVector
// supplies the ones of this build (build settings, never logged).
#pragma once

#include <string>
#include <string_view>

class AESHelper {
 public:
  // The plain text, or "" when anything fails: Base64 decoding, the key, the padding.
  static std::string AESDecrypt(std::string_view data, std::string_view key, std::string_view vector);
  // The Base64 text of the enciphered UTF-8 bytes; "" when the cipher fails.
  static std::string AESEncrypt(std::string_view data, std::string_view key, std::string_view vector);

  // A key or vector text padded on the right with spaces to `width` characters, its first
  // `width` bytes taken.
  static std::string FitText(std::string_view text, std::size_t width);
};

class AESDefKeyVector {
 public:
  // The 32-character key text and the 16-character vector text of this build.
  static std::string GetPasswd();
  static std::string GetIV();

  static std::string AESDecrypt(std::string_view text);
  static std::string AESEncrypt(std::string_view text);
};
