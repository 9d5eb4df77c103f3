// The pure pieces of the HTTP stack: cache hash, DNS query and answer, archive unpacking.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "HttpTestSupport.h"
#include "engine/core/Console.h"
#include "net/http/HttpDnsManager.h"
#include "net/http/HttpFile.h"

namespace {

namespace fs = std::filesystem;
using ZvLib::HttpDnsItem;
using ZvLib::HttpFile;

TEST(CacheHashTest, KnownValues) {
  struct Case {
    const char* url;
    std::int32_t hash;
  } cases[] = {
      {"abc", 1099313834},
      {"abcd", -1664220650},
      {"a", 372029373},
      {"http://cdn.example/p/\xe5\xa4\xb4\xe5\x83\x8f.png", -40539467},  // UTF-16 units, not bytes
      {"a\xf0\x9f\x98\x80"
       "b",
       -909217562},  // a surrogate pair
  };
  for (const auto& c : cases) EXPECT_EQ(HttpFile::CacheHash(c.url), c.hash) << c.url;
}

TEST(HttpDnsTest, QueryIsDesEcbInUpperCaseHex) {
  // Reference values made with the openssl command line (des-ecb, legacy provider).
  EXPECT_EQ(HttpDnsItem::Encrypt("testkey1", "game.example.com"),
            "87F0A268ACE4EF40AAEAC9AEA37F7EF816C3B7294CCE37A3");
  // Only the first 8 characters of the key count.
  EXPECT_EQ(HttpDnsItem::Encrypt("testkey1-and-more", "game.example.com"),
            "87F0A268ACE4EF40AAEAC9AEA37F7EF816C3B7294CCE37A3");
  EXPECT_EQ(HttpDnsItem::Encrypt("testkey1", ""), std::nullopt);
  EXPECT_EQ(HttpDnsItem::Encrypt("short", "host"), std::nullopt);
  // Either case of hex digit; an odd last digit is ignored.
  EXPECT_EQ(HttpDnsItem::Decrypt("testkey1", "32c9c4c4029dddead04c1a0bf71404859A0DE09098F7F00C7"),
            "1.2.3.4;5.6.7.8,60");
  EXPECT_EQ(HttpDnsItem::Decrypt("testkey1", "not hex"), std::nullopt);
  EXPECT_EQ(HttpDnsItem::Decrypt("testkey1", "0011"), std::nullopt);  // not a whole block
}

TEST(HttpDnsTest, AnswerParsing) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    bool encrypted;
    std::string ipAddr;
    std::optional<V> ipAddrs;
  } cases[] = {
      {"1.2.3.4", false, "1.2.3.4", std::nullopt},
      {"1.2.3.4,60", true, "1.2.3.4", std::nullopt},
      {"1.2.3.4;5.6.7.8,60", true, "", V{"1.2.3.4", "5.6.7.8"}},
      {"1.2.3.4;5.6.7.8", false, "", V{"1.2.3.4", "5.6.7.8"}},
      {"1.2.3.4,60", false, "1.2.3.4,60", std::nullopt},  // only an enciphered answer carries a TTL
      {"", true, "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = HttpDnsItem::ParseAnswer(c.text, c.encrypted);
    EXPECT_EQ(r.ipAddr, c.ipAddr);
    EXPECT_EQ(r.ipAddrs, c.ipAddrs);
  }
}

// Builds an archive in memory with libzip: entries in order; a name ending in "/" is a folder.
std::vector<std::uint8_t> MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &error);
  zip_source_keep(src);
  for (const auto& [name, data] : entries) {
    if (name.ends_with("/")) {
      zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    auto* copy = static_cast<char*>(malloc(data.size() + 1));
    memcpy(copy, data.data(), data.size());
    zip_source_t* s = zip_source_buffer(z, copy, data.size(), 1);
    zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  }
  zip_close(z);
  zip_source_open(src);
  zip_source_seek(src, 0, SEEK_END);
  const auto size = zip_source_tell(src);
  zip_source_seek(src, 0, SEEK_SET);
  std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
  zip_source_read(src, bytes.data(), bytes.size());
  zip_source_close(src);
  zip_source_free(src);
  zip_error_fini(&error);
  return bytes;
}

class UnzipTest : public fishtest::TempFoldersTest {};

TEST_F(UnzipTest, UnpacksEntriesAndFoldersAndRefusesNamesThatLeave) {
  const std::string out = persistent() + "/unzip";
  auto zip = MakeZip({{"top.txt", "top"},
                      {"../evil.txt", "evil"},
                      {"/abs.txt", "abs"},
                      {"sub/../../evil2.txt", "evil"},
                      {"dir/", ""},
                      {"dir/inner.txt", "inner"},
                      {"deep/a/b.txt", "b"}});
  engine::Console::Capture capture;
  EXPECT_TRUE(ZvLib::HttpZip::UnzipFile(zip, out, ""));
  EXPECT_EQ(ReadFile(out + "/top.txt"), "top");
  EXPECT_EQ(ReadFile(out + "/dir/inner.txt"), "inner");
  EXPECT_EQ(ReadFile(out + "/deep/a/b.txt"), "b");
  EXPECT_TRUE(fs::is_directory(out + "/dir"));
  EXPECT_FALSE(fs::exists(persistent() + "/evil.txt"));
  EXPECT_FALSE(fs::exists(persistent() + "/evil2.txt"));
  EXPECT_FALSE(fs::exists("/abs.txt"));
  EXPECT_FALSE(fs::exists(out + "/abs.txt"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "../evil.txt"));
}

TEST_F(UnzipTest, FailsOnNothingToUnpackOrADamagedArchive) {
  const std::string out = persistent() + "/unzip";
  EXPECT_FALSE(ZvLib::HttpZip::UnzipFile({}, out, ""));
  EXPECT_FALSE(ZvLib::HttpZip::UnzipFile(MakeZip({{"a", "1"}}), "", ""));
  std::vector<std::uint8_t> garbage(100, 0x42);
  EXPECT_FALSE(ZvLib::HttpZip::UnzipFile(garbage, out, ""));
  // A damaged entry: the directory is sound, the stored data of the second entry is not.
  std::string noise;
  for (std::uint32_t x = 12345, i = 0; i < 4000; ++i)
    noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  auto zip = MakeZip({{"first.txt", "first"}, {"noise.bin", noise}, {"after.txt", "after"}});
  const size_t dataStart = 30 + 9 + 5 + 30 + 9;  // past the first entry and the second's header
  for (size_t i = dataStart + 100; i < dataStart + 140; ++i) zip[i] ^= 0x5A;
  engine::Console::Capture capture;
  EXPECT_FALSE(ZvLib::HttpZip::UnzipFile(zip, out, ""));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "[ZipUtility.UnzipFile]: noise.bin"));
  EXPECT_EQ(ReadFile(out + "/first.txt"), "first");
  EXPECT_FALSE(fs::exists(out + "/after.txt"));  // the rest is not unpacked
}

}  // namespace
