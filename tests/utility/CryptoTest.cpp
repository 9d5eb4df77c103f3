/*
 * Checks the hashing, encoding, cipher and random-byte calls of Crypto against published test
 * vectors, and against inputs that must be refused. Keys, nonces and texts all travel as
 * std::string holding raw bytes, so Unhex turns a vector's hex into bytes and HexLower turns a
 * result back into hex for comparison. Calls that can fail return a result that tests as a bool
 * and carries the bytes. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/Crypto.h"

using engine::Crypto;

namespace {

// Takes two digits at a time, so "603d" becomes the bytes 0x60 and 0x3d. The test i + 1 < size
// drops a lone last digit, and std::stoi throws on a pair that does not start with a hex digit.
std::string Unhex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

}  // namespace

TEST(Crypto, Md5MatchesRfc1321Vectors) {
  // The 80-character row is longer than MD5's 64-byte block, so it checks that state carries from
  // one block to the next; the empty row hashes padding alone.
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(Crypto::Md5Hex(in), want) << in;
}

TEST(Crypto, Base64MatchesRfc4648VectorsBothWays) {
  // Lengths 0 to 6 cover each remainder modulo 3: one byte over ("f") needs two padding signs, two
  // over ("fo") need one, and three need none.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Crypto::Base64Encode(plain), encoded);
    auto back = Crypto::Base64Decode(encoded);
    // For the empty text the bytes alone could not tell a success from a failure, so the flag is
    // checked first.
    ASSERT_TRUE(back) << encoded;
    EXPECT_EQ(back.bytes, plain);
  }
  // Binary bytes survive, and white space inside the text is skipped.
  std::string binary("\x00\xff\x10\x80", 4);
  // The explicit length 4 given to binary keeps its leading zero byte, at which the literal would
  // otherwise end.
  EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(binary)).bytes, binary);
  EXPECT_EQ(Crypto::Base64Decode("Zm9v\r\nYmFy").bytes, "foobar");
}

TEST(Crypto, Base64RejectsMalformedText) {
  // In order: one padding sign missing, a character outside the alphabet, a single data character
  // (6 bits, less than a byte), data after the padding, and padding in front.
  for (const char* bad : {"Zg=", "Zm9v!", "Z===", "Zg==Zg==", "=Zg="}) {
    EXPECT_FALSE(Crypto::Base64Decode(bad)) << bad;
  }
}

TEST(Crypto, AesCbcMatchesSp80038aVectors) {
  // NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt).
  std::string key = Unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  std::string iv = Unhex("000102030405060708090a0b0c0d0e0f");
  std::string plain = Unhex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  std::string cipher = Unhex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
  // The last argument false turns padding off. The text is exactly four 16-byte blocks, and
  // padding would add a fifth that the vector does not have.
  auto enc = Crypto::AesCbcEncrypt(key, iv, plain, false);
  ASSERT_TRUE(enc) << enc.error;
  EXPECT_EQ(enc.bytes, cipher);
  auto dec = Crypto::AesCbcDecrypt(key, iv, cipher, false);
  ASSERT_TRUE(dec) << dec.error;
  EXPECT_EQ(dec.bytes, plain);
}

TEST(Crypto, AesCbcPadsAndChecksPadding) {
  std::string key(32, 'k'), iv(16, 'i');
  auto enc = Crypto::AesCbcEncrypt(key, iv, "hello");
  ASSERT_TRUE(enc);
  // PKCS#7 fills the 5 bytes of "hello" with 11 more to reach one block.
  EXPECT_EQ(enc.bytes.size(), 16u);
  EXPECT_EQ(Crypto::AesCbcDecrypt(key, iv, enc.bytes).bytes, "hello");
  // A wrong key almost always leaves bad padding; a cut text always fails.
  EXPECT_FALSE(Crypto::AesCbcDecrypt(key, iv, enc.bytes.substr(0, 15)));
  // AES also defines 16-byte keys, but this call takes 32-byte ones only. The next two lines
  // refuse an IV that is not 16 bytes, and 9 bytes of text with padding off.
  EXPECT_FALSE(Crypto::AesCbcEncrypt(std::string(16, 'k'), iv, "x"));
  EXPECT_FALSE(Crypto::AesCbcEncrypt(key, std::string(8, 'i'), "x"));
  EXPECT_FALSE(Crypto::AesCbcEncrypt(key, iv, "not whole", false));
}

TEST(Crypto, AesGcmMatchesPublishedVectors) {
  // The published GCM test cases 13 and 14 (256-bit zero key, zero nonce).
  std::string key(32, '\0'), nonce(12, '\0');
  auto empty = Crypto::AesGcmSeal(key, nonce, "");
  ASSERT_TRUE(empty) << empty.error;
  // With no plaintext the sealed bytes are just the 16-byte tag. In the next vector the first 16
  // bytes are ciphertext and the last 16 the tag.
  EXPECT_EQ(Crypto::HexLower(empty.bytes), "530f8afbc74536b9a963b4f1c4cb738b");
  auto block = Crypto::AesGcmSeal(key, nonce, std::string(16, '\0'));
  ASSERT_TRUE(block);
  EXPECT_EQ(Crypto::HexLower(block.bytes), "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919");
  auto open = Crypto::AesGcmOpen(key, nonce, block.bytes);
  ASSERT_TRUE(open);
  EXPECT_EQ(open.bytes, std::string(16, '\0'));
}

TEST(Crypto, AesGcmRefusesAnyChange) {
  std::string key(32, 'k'), nonce(12, 'n');
  auto sealed = Crypto::AesGcmSeal(key, nonce, "secret", "aad");
  ASSERT_TRUE(sealed);
  EXPECT_EQ(Crypto::AesGcmOpen(key, nonce, sealed.bytes, "aad").bytes, "secret");
  std::string flipped = sealed.bytes;
  // The first byte belongs to the ciphertext and the last, changed below, to the tag; one flipped
  // bit in either must make opening fail.
  flipped[0] ^= 1;
  EXPECT_FALSE(Crypto::AesGcmOpen(key, nonce, flipped, "aad"));
  std::string badTag = sealed.bytes;
  badTag.back() ^= 1;
  EXPECT_FALSE(Crypto::AesGcmOpen(key, nonce, badTag, "aad"));
  // The additional data is authenticated but not encrypted, so the opener must supply the same
  // text again.
  EXPECT_FALSE(Crypto::AesGcmOpen(key, nonce, sealed.bytes, "other"));
  EXPECT_FALSE(Crypto::AesGcmOpen(std::string(32, 'x'), nonce, sealed.bytes, "aad"));
  // Five bytes cannot even hold the 16-byte tag.
  EXPECT_FALSE(Crypto::AesGcmOpen(key, nonce, "short"));
}

TEST(Crypto, DesEcbMatchesPublishedVectors) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
      {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},  // "Now is t"
  };
  for (const auto& [k, p, c] : cases) {
    auto enc = Crypto::DesEcbEncrypt(Unhex(k), Unhex(p), false);
    ASSERT_TRUE(enc) << enc.error;
    EXPECT_EQ(Crypto::HexLower(enc.bytes), c);
    EXPECT_EQ(Crypto::HexLower(Crypto::DesEcbDecrypt(Unhex(k), Unhex(c), false).bytes), p);
  }
}

TEST(Crypto, DesEcbPadsWithPkcs7) {
  auto enc = Crypto::DesEcbEncrypt("12345678", "www.example.com");
  ASSERT_TRUE(enc) << enc.error;
  // The 15-byte text gets one padding byte, which makes two 8-byte DES blocks.
  EXPECT_EQ(enc.bytes.size(), 16u);
  EXPECT_EQ(Crypto::DesEcbDecrypt("12345678", enc.bytes).bytes, "www.example.com");
  EXPECT_FALSE(Crypto::DesEcbEncrypt("short", "x"));
  // Twelve bytes are not a whole number of 8-byte blocks.
  EXPECT_FALSE(Crypto::DesEcbDecrypt("12345678", enc.bytes.substr(0, 12)));
}

TEST(Crypto, RandomBytesAreFreshEachCall) {
  auto a = Crypto::RandomBytes(32);
  auto b = Crypto::RandomBytes(32);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a.bytes.size(), 32u);
  // Two independent 32-byte draws match with a chance of 1 in 2^256, so this does not fail at
  // random.
  EXPECT_NE(a.bytes, b.bytes);
  EXPECT_TRUE(Crypto::RandomBytes(0));
}
