// The enciphered client configuration file as the loader reads it. The first byte picks the
// form of the rest: the file's text (Base64 over the cipher), or the deciphered JSON text
// itself, since random bytes almost never decipher and the JSON reading must be reached.
// Nothing may throw or crash; a JSON object the writer enciphers must read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/client/AESHelper.h"
#include "platform/client/AndroidConfigLoader.h"
#include "platform/client/ClientConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fishfuzz::Host();
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string plain;
  if (data[0] & 1) {
    plain = AESDefKeyVector::AESDecrypt(rest);
  } else {
    plain = rest;
    const ClientConfigFile::Written file = ClientConfigFile::Encipher(plain);
    if (file.ok && AESDefKeyVector::AESDecrypt(file.text) != plain) std::abort();
  }
  (void)AndroidConfigLoader::ReadData(plain);
  AndroidConfigLoader::ReadCientInfo();
  return 0;
}
