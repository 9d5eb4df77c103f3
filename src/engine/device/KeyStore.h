// The host's protected key store: one random 256-bit key in a file that only the user can
// read (mode 0600) in the persistent folder, used to keep small secrets (the saved password)
// out of the settings store in clear. A sealed value is "$p1$" + Base64(nonce | ciphertext |
// tag) under AES-256-GCM with a fresh random nonce per seal.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "engine/device/Crypto.h"

namespace engine {

class KeyStore {
 public:
  static constexpr std::string_view kMarker = "$p1$";

  // The store whose key file is `keyFile` (created on first use).
  explicit KeyStore(std::string keyFile);

  // The app's store: Paths::PersistentDir() + "/keystore.key".
  static KeyStore& Default();

  // Whether a text carries the sealed form's marker.
  static bool IsSealed(std::string_view text) { return text.substr(0, kMarker.size()) == kMarker; }

  // Seals a text; fails only when the key cannot be read or made, or the random source fails.
  CryptoResult Seal(std::string_view plain);
  // Opens a sealed text; fails for a text without the marker, a damaged text, or a text
  // sealed under another key.
  CryptoResult Open(std::string_view sealed);

  const std::string& KeyFile() const { return keyFile_; }

 private:
  CryptoResult Key();

  std::mutex mutex_;
  std::string keyFile_;
  std::string key_;  // loaded once, never logged
};

}  // namespace engine
