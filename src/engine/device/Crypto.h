// Digests, encodings, ciphers and random bytes of the host, on OpenSSL 3. Byte strings are
// carried in std::string. Every call that can fail reports the failure in its result; none
// throws and none logs its inputs (they are often keys or passwords).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bytes or the reason there are none.
struct CryptoResult {
  bool ok = false;
  std::string bytes;
  std::string error;

  explicit operator bool() const { return ok; }
  static CryptoResult Ok(std::string b) { return {true, std::move(b), {}}; }
  static CryptoResult Fail(std::string e) { return {false, {}, std::move(e)}; }
};

class Crypto {
 public:
  static constexpr std::size_t kAesKeySize = 32;
  static constexpr std::size_t kAesBlockSize = 16;
  static constexpr std::size_t kGcmNonceSize = 12;
  static constexpr std::size_t kGcmTagSize = 16;
  static constexpr std::size_t kDesKeySize = 8;

  // The 16 raw bytes of the MD5 digest, and the same as 32 lower-case hex digits.
  static std::string Md5(std::string_view data);
  static std::string Md5Hex(std::string_view data);

  // Lower-case hex, two digits per byte.
  static std::string HexLower(std::string_view bytes);

  // Standard Base64 with padding. Decoding skips white space and fails on anything else
  // outside the alphabet or on a wrong length.
  static std::string Base64Encode(std::string_view bytes);
  static CryptoResult Base64Decode(std::string_view text);

  // AES-256 in CBC mode: a 32-byte key, a 16-byte IV, PKCS#7 padding unless `padding` is
  // false (then the data must be whole blocks).
  static CryptoResult AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain,
                                    bool padding = true);
  static CryptoResult AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher,
                                    bool padding = true);

  // AES-256-GCM: a 32-byte key, a 12-byte nonce; Seal gives ciphertext followed by the
  // 16-byte tag, Open checks the tag and fails on any change.
  static CryptoResult AesGcmSeal(std::string_view key, std::string_view nonce, std::string_view plain,
                                 std::string_view aad = {});
  static CryptoResult AesGcmOpen(std::string_view key, std::string_view nonce, std::string_view sealed,
                                 std::string_view aad = {});

  // Single DES in ECB mode (an 8-byte key), PKCS#7 padding unless `padding` is false. Needs
  // OpenSSL's legacy provider, which is loaded on first use; without it the call fails.
  static CryptoResult DesEcbEncrypt(std::string_view key, std::string_view plain, bool padding = true);
  static CryptoResult DesEcbDecrypt(std::string_view key, std::string_view cipher, bool padding = true);

  // `count` bytes from the cryptographic random source (fails only if the source does).
  static CryptoResult RandomBytes(std::size_t count);
};

}  // namespace engine
