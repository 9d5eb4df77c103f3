/*
 * Computes the MD5 signature of a login request by joining its fields into one text with the
 * shared suffix at the end.
 */
#include "devserver/LoginSign.h"

#include <openssl/evp.h>

#include "ZvBuildSettings.h"

namespace devserver {

std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned k = 0; k < length; ++k) {
    // High half first: byte 0xAF becomes "af", and MD5's 16 bytes make 32 characters.
    out += digits[digest[k] >> 4];
    out += digits[digest[k] & 15];
  }
  return out;
}

std::string LoginSignature(const FishStructs::protoAuthorizeReqV2& m) {
  std::string text = m.account + m.passwd + m.device_id + m.channel;
  // The order is part of the signature. Numbers go in as decimal text without separators, so a
  // new_flag of 1 and an account_type of 2 add "12".
  for (unsigned long long n :
       {static_cast<unsigned long long>(m.new_flag), static_cast<unsigned long long>(m.account_type),
        static_cast<unsigned long long>(m.source), static_cast<unsigned long long>(m.version),
        static_cast<unsigned long long>(m.clientip), static_cast<unsigned long long>(m.simulator),
        static_cast<unsigned long long>(m.language), static_cast<unsigned long long>(m.logintime),
        static_cast<unsigned long long>(m.reserve1)}) {
    text += std::to_string(n);
  }
  text += m.reserve2;
  text += ZvBuild::kSignSuffix;
  return Md5Hex(text);
}

}  // namespace devserver
