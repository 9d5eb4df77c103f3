/*
 * Turns byte strings into digests, text encodings, ciphertext and random bytes through OpenSSL's
 * EVP interface. The AES-CBC and DES calls check the key size and then share RunCipher, while the
 * two GCM calls drive OpenSSL themselves because they also handle extra authenticated data and a
 * tag. Failures become a CryptoResult whose text often comes from LastOpenSslError; Md5 and
 * Base64Encode return plain strings, so there a failure shows as an empty one. The one state kept
 * between calls is the DES cipher, loaded on first use by Des().
 */
#include "engine/device/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// Lets a unique_ptr own the cipher context, so that each early return on an error frees it as
// well.
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Takes the oldest entry of this thread's OpenSSL error queue, usually the root cause, and drops
// the rest so that a later failure doesn't report them. With an empty queue the text is just
// `what`.
std::string LastOpenSslError(std::string_view what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  std::string out(what);
  if (code != 0) {
    // ERR_error_string_n cuts a longer message to the buffer and always ends it with a zero byte.
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    out += ": ";
    out += buf;
  }
  return out;
}

// The pointer is not zero-terminated and carries no length, so the size must travel beside it or
// be checked beforehand.
const unsigned char* U(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// OpenSSL takes lengths as int. The 64 spare bytes cover what is added to an input later, such as
// a cipher block or a GCM tag, so that sums like len + tail stay within int.
bool FitsInt(std::size_t n) { return n <= static_cast<std::size_t>(INT_MAX) - 64; }

// One pass of a block cipher over `in`.
CryptoResult RunCipher(const EVP_CIPHER* cipher, std::string_view key, std::string_view iv, std::string_view in,
                       bool encrypt, bool padding, std::string_view name) {
  if (!FitsInt(in.size())) return CryptoResult::Fail(std::string(name) + ": input too large");
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return CryptoResult::Fail(LastOpenSslError(name));
  // OpenSSL reads as many key and IV bytes as the cipher needs, without knowing the size of either
  // view; the callers must have checked both. An empty IV is passed as null, which suits ECB.
  if (EVP_CipherInit_ex2(ctx.get(), cipher, U(key), iv.empty() ? nullptr : U(iv), encrypt ? 1 : 0, nullptr) != 1)
    return CryptoResult::Fail(LastOpenSslError(std::string(name) + ": init failed"));
  // Has to follow the init, which sets up the context that this setting belongs to.
  EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
  // Room for the input plus a block of padding and some slack. 20 bytes under AES-CBC get a buffer
  // of 20 + 16 + 16 = 52; Update writes 16 and Final 16, so the result is cut to 32.
  std::string out(in.size() + static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher)) + 16, '\0');
  int len = 0;
  if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, U(in),
                       static_cast<int>(in.size())) != 1)
    return CryptoResult::Fail(LastOpenSslError(name));
  int tail = 0;
  // Final handles the last block, writing right behind what Update gave. Encrypting without
  // padding fails here if the input is not whole blocks; decrypting fails here on a partial block
  // or on padding that doesn't check out.
  if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &tail) != 1)
    return CryptoResult::Fail(LastOpenSslError(std::string(name) + (encrypt ? ": bad input length" : ": bad padding or length")));
  out.resize(static_cast<std::size_t>(len + tail));
  return CryptoResult::Ok(std::move(out));
}

// DES lives in OpenSSL's legacy provider. It is loaded once into a library context of its
// own, so that the rest of the process keeps OpenSSL's default set of algorithms untouched.
struct LegacyDes {
  // Either desEcb is set or error says why not; the DES calls test desEcb and hand out error.
  OSSL_LIB_CTX* ctx = nullptr;
  EVP_CIPHER* desEcb = nullptr;
  std::string error;
};

// The load is tried once per process, and a failure is kept too: later DES calls get the same
// error without another attempt. After call_once nothing writes to the struct, so threads may read
// it without a lock.
const LegacyDes& Des() {
  static LegacyDes des;
  static std::once_flag once;
  std::call_once(once, [] {
    des.ctx = OSSL_LIB_CTX_new();
    if (!des.ctx) {
      des.error = LastOpenSslError("DES-ECB unavailable: no OpenSSL library context");
      return;
    }
    // Loading a provider explicitly stops OpenSSL from adding the default one to that context by
    // itself, hence both are named.
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(des.ctx, "legacy");
    OSSL_PROVIDER* deflt = OSSL_PROVIDER_load(des.ctx, "default");
    if (!legacy || !deflt) {
      des.error = LastOpenSslError("DES-ECB unavailable: OpenSSL's legacy provider could not be loaded");
      return;
    }
    // The fetched cipher remembers its provider, so RunCipher can use it like a built-in one,
    // without being given the context.
    des.desEcb = EVP_CIPHER_fetch(des.ctx, "DES-ECB", nullptr);
    if (!des.desEcb) des.error = LastOpenSslError("DES-ECB unavailable: the legacy provider has no DES-ECB");
    // The providers and the context stay loaded for the life of the process.
  });
  return des;
}

}  // namespace

std::string Crypto::Md5(std::string_view data) {
  // Sized for the largest digest OpenSSL has; len comes back as 16 for MD5, and only that many
  // bytes are returned.
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), md, &len, EVP_md5(), nullptr) != 1) return {};
  return std::string(reinterpret_cast<const char*>(md), len);
}

// If the digest fails, the empty string passes through HexLower and the result is empty, not 32
// digits.
std::string Crypto::Md5Hex(std::string_view data) { return HexLower(Md5(data)); }

std::string Crypto::HexLower(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, so that bytes from 0x80 up don't turn into negative indexes. 0xAB gives index 10 and
  // then 11, that is "ab".
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
  return out;
}

std::string Crypto::Base64Encode(std::string_view bytes) {
  // Empty input and input too large for an int length both give an empty string.
  if (bytes.empty() || !FitsInt(bytes.size() / 3 * 4)) return {};
  // Four characters for each started group of three bytes, plus one for the zero byte that
  // EVP_EncodeBlock appends: 5 bytes need 4 * 2 + 1 = 9. The resize below drops that last byte
  // again.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), U(bytes), static_cast<int>(bytes.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

CryptoResult Crypto::Base64Decode(std::string_view text) {
  // White space goes first, because the length and padding checks below count characters of the
  // bare text.
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!alpha && c != '=') return CryptoResult::Fail("Base64: invalid character");
    clean += c;
  }
  if (clean.empty()) return CryptoResult::Ok({});
  if (clean.size() % 4 != 0) return CryptoResult::Fail("Base64: length is not a multiple of 4");
  std::size_t pad = 0;
  while (pad < clean.size() && clean[clean.size() - 1 - pad] == '=') ++pad;
  // A group of four holds at least two real characters, so at most two '=' can end the text.
  if (pad > 2) return CryptoResult::Fail("Base64: too much padding");
  // The first '=' must belong to the run at the end. "QQ==" has pad 2 and its first '=' at 2,
  // which passes; "Q=Q=" has pad 1 and its first '=' at 1, before 3, and fails. Without any '=',
  // find gives npos, which is never smaller.
  if (clean.find('=') < clean.size() - pad) return CryptoResult::Fail("Base64: padding inside the text");
  if (!FitsInt(clean.size())) return CryptoResult::Fail("Base64: input too large");
  std::string out(clean.size() / 4 * 3, '\0');
  // Gives three bytes per group whatever the padding: "QUI=" decodes to n = 3, and taking off pad
  // = 1 leaves the 2 bytes "AB".
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), U(clean), static_cast<int>(clean.size()));
  if (n < 0) return CryptoResult::Fail("Base64: invalid text");
  // EVP_DecodeBlock counts the padding as zero bytes.
  out.resize(static_cast<std::size_t>(n) - pad);
  return CryptoResult::Ok(std::move(out));
}

// The IV is not part of the output; the caller has to keep it for AesCbcDecrypt. With padding a
// whole block is added to input that already fits: 16 bytes become 32.
CryptoResult Crypto::AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain, bool padding) {
  if (key.size() != kAesKeySize) return CryptoResult::Fail("AES-256-CBC: the key must be 32 bytes");
  if (iv.size() != kAesBlockSize) return CryptoResult::Fail("AES-256-CBC: the IV must be 16 bytes");
  return RunCipher(EVP_aes_256_cbc(), key, iv, plain, true, padding, "AES-256-CBC");
}

// Takes the same key, IV and padding setting as the encryption. Only length and padding are
// checked here; AesGcmOpen is the call that detects altered data.
CryptoResult Crypto::AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher, bool padding) {
  if (key.size() != kAesKeySize) return CryptoResult::Fail("AES-256-CBC: the key must be 32 bytes");
  if (iv.size() != kAesBlockSize) return CryptoResult::Fail("AES-256-CBC: the IV must be 16 bytes");
  return RunCipher(EVP_aes_256_cbc(), key, iv, cipher, false, padding, "AES-256-CBC");
}

// The nonce is not included in the result, so the caller stores it alongside. GCM requires a
// different nonce for each message under the same key.
CryptoResult Crypto::AesGcmSeal(std::string_view key, std::string_view nonce, std::string_view plain,
                                std::string_view aad) {
  if (key.size() != kAesKeySize) return CryptoResult::Fail("AES-256-GCM: the key must be 32 bytes");
  if (nonce.size() != kGcmNonceSize) return CryptoResult::Fail("AES-256-GCM: the nonce must be 12 bytes");
  if (!FitsInt(plain.size()) || !FitsInt(aad.size())) return CryptoResult::Fail("AES-256-GCM: input too large");
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  // 12 bytes is OpenSSL's default nonce length for GCM, so no separate call sets it.
  if (!ctx || EVP_EncryptInit_ex2(ctx.get(), EVP_aes_256_gcm(), U(key), U(nonce), nullptr) != 1)
    return CryptoResult::Fail(LastOpenSslError("AES-256-GCM: init failed"));
  int len = 0;
  // A null output marks the data as authenticated only: it enters the tag but not the result. It
  // must be fed before the plaintext.
  if (!aad.empty() && EVP_EncryptUpdate(ctx.get(), nullptr, &len, U(aad), static_cast<int>(aad.size())) != 1)
    return CryptoResult::Fail(LastOpenSslError("AES-256-GCM"));
  // GCM doesn't pad, so the ciphertext is as long as the plaintext: 100 bytes give 100 + 16 = 116.
  std::string out(plain.size() + kGcmTagSize, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_EncryptUpdate(ctx.get(), o, &len, U(plain), static_cast<int>(plain.size())) != 1)
    return CryptoResult::Fail(LastOpenSslError("AES-256-GCM"));
  int tail = 0;
  // Adds no bytes in GCM but completes the tag, which can't be fetched before this.
  if (EVP_EncryptFinal_ex(ctx.get(), o + len, &tail) != 1) return CryptoResult::Fail(LastOpenSslError("AES-256-GCM"));
  std::size_t body = static_cast<std::size_t>(len + tail);
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kGcmTagSize), o + body) != 1)
    return CryptoResult::Fail(LastOpenSslError("AES-256-GCM: no tag"));
  out.resize(body + kGcmTagSize);
  return CryptoResult::Ok(std::move(out));
}

CryptoResult Crypto::AesGcmOpen(std::string_view key, std::string_view nonce, std::string_view sealed,
                                std::string_view aad) {
  if (key.size() != kAesKeySize) return CryptoResult::Fail("AES-256-GCM: the key must be 32 bytes");
  if (nonce.size() != kGcmNonceSize) return CryptoResult::Fail("AES-256-GCM: the nonce must be 12 bytes");
  // Exactly 16 bytes is valid: the tag of an empty plaintext.
  if (sealed.size() < kGcmTagSize) return CryptoResult::Fail("AES-256-GCM: too short for a tag");
  if (!FitsInt(sealed.size()) || !FitsInt(aad.size())) return CryptoResult::Fail("AES-256-GCM: input too large");
  std::string_view body = sealed.substr(0, sealed.size() - kGcmTagSize);
  // A copy, because the control call below takes a non-const pointer. For 116 sealed bytes the
  // body is the first 100 and the tag the last 16.
  std::string tag(sealed.substr(body.size()));
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_DecryptInit_ex2(ctx.get(), EVP_aes_256_gcm(), U(key), U(nonce), nullptr) != 1)
    return CryptoResult::Fail(LastOpenSslError("AES-256-GCM: init failed"));
  int len = 0;
  // Must be the same bytes as given to AesGcmSeal, or the tag check fails.
  if (!aad.empty() && EVP_DecryptUpdate(ctx.get(), nullptr, &len, U(aad), static_cast<int>(aad.size())) != 1)
    return CryptoResult::Fail(LastOpenSslError("AES-256-GCM"));
  std::string out(body.size() + kAesBlockSize, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  // The bytes written here are not yet verified. They stay in the local buffer and are returned
  // only once Final has accepted the tag.
  if (EVP_DecryptUpdate(ctx.get(), o, &len, U(body), static_cast<int>(body.size())) != 1)
    return CryptoResult::Fail(LastOpenSslError("AES-256-GCM"));
  // The expected tag has to be in place before Final, which compares it.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kGcmTagSize), tag.data()) != 1)
    return CryptoResult::Fail(LastOpenSslError("AES-256-GCM: tag not accepted"));
  int tail = 0;
  // A wrong key, nonce or aad and changed data all end here and can't be told apart, so the
  // message is fixed and OpenSSL's queue is just emptied.
  if (EVP_DecryptFinal_ex(ctx.get(), o + len, &tail) != 1) {
    ERR_clear_error();
    return CryptoResult::Fail("AES-256-GCM: authentication failed");
  }
  out.resize(static_cast<std::size_t>(len + tail));
  return CryptoResult::Ok(std::move(out));
}

CryptoResult Crypto::DesEcbEncrypt(std::string_view key, std::string_view plain, bool padding) {
  if (key.size() != kDesKeySize) return CryptoResult::Fail("DES-ECB: the key must be 8 bytes");
  // The first DES call in the process pays for loading the providers.
  const LegacyDes& des = Des();
  if (!des.desEcb) return CryptoResult::Fail(des.error);
  // ECB takes no IV; the empty view becomes null in RunCipher.
  return RunCipher(des.desEcb, key, {}, plain, true, padding, "DES-ECB");
}

CryptoResult Crypto::DesEcbDecrypt(std::string_view key, std::string_view cipher, bool padding) {
  if (key.size() != kDesKeySize) return CryptoResult::Fail("DES-ECB: the key must be 8 bytes");
  const LegacyDes& des = Des();
  if (!des.desEcb) return CryptoResult::Fail(des.error);
  return RunCipher(des.desEcb, key, {}, cipher, false, padding, "DES-ECB");
}

CryptoResult Crypto::RandomBytes(std::size_t count) {
  std::string out(count, '\0');
  // Zero bytes is a success with an empty string and doesn't touch the random source.
  if (count == 0) return CryptoResult::Ok(std::move(out));
  if (!FitsInt(count)) return CryptoResult::Fail("random: too many bytes");
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
    return CryptoResult::Fail(LastOpenSslError("random source failed"));
  return CryptoResult::Ok(std::move(out));
}

}  // namespace engine
