#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/core/Console.h"
#include "engine/device/KeyStore.h"

using engine::KeyStore;

TEST(KeyStore, SealsWithTheMarkerAndOpensAcrossInstances) {
  TempDir dir;
  std::string sealed;
  {
    KeyStore store(dir.File("key"));
    auto s = store.Seal("p@ssw0rd");
    ASSERT_TRUE(s) << s.error;
    sealed = s.bytes;
  }
  EXPECT_TRUE(KeyStore::IsSealed(sealed));
  EXPECT_EQ(sealed.find("p@ssw0rd"), std::string::npos);
  // A second store on the same file (the next run) opens it.
  KeyStore again(dir.File("key"));
  auto open = again.Open(sealed);
  ASSERT_TRUE(open) << open.error;
  EXPECT_EQ(open.bytes, "p@ssw0rd");
  // A fresh nonce each time: the same text never seals the same way twice.
  EXPECT_NE(again.Seal("p@ssw0rd").bytes, again.Seal("p@ssw0rd").bytes);
}

TEST(KeyStore, KeyFileIsUserOnlyAndThirtyTwoBytes) {
  TempDir dir;
  KeyStore store(dir.File("key"));
  ASSERT_TRUE(store.Seal("x"));
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  // A widened mode is narrowed again when the key is next read.
  ::chmod(dir.File("key").c_str(), 0644);
  KeyStore reader(dir.File("key"));
  ASSERT_TRUE(reader.Seal("y"));
  ASSERT_EQ(::stat(dir.File("key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(KeyStore, ValuesThatDoNotOpenFail) {
  TempDir dir;
  KeyStore store(dir.File("key"));
  auto sealed = store.Seal("secret");
  ASSERT_TRUE(sealed);
  EXPECT_FALSE(store.Open("secret"));             // legacy clear value: no marker
  EXPECT_FALSE(store.Open("$p1$not base64!"));    // damaged
  EXPECT_FALSE(store.Open("$p1$AAAA"));           // too short
  std::string tampered = sealed.bytes;
  // Change a character inside the Base64 body: the last characters before the padding
  // carry padding bits, and flipping one of those may decode to the same bytes.
  const size_t at = tampered.size() / 2;
  tampered[at] = tampered[at] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(store.Open(tampered));
  // Another key (the key file is gone): the value no longer opens.
  TempDir other;
  KeyStore foreign(other.File("key"));
  EXPECT_FALSE(foreign.Open(sealed.bytes));
}

TEST(KeyStore, DamagedKeyFileIsReplacedWithAnError) {
  TempDir dir;
  { std::ofstream(dir.File("key")) << "too short"; }
  engine::Console::Capture capture;
  KeyStore store(dir.File("key"));
  auto sealed = store.Seal("v");
  ASSERT_TRUE(sealed) << sealed.error;
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "key file wrong size"));
  EXPECT_EQ(std::filesystem::file_size(dir.File("key")), 32u);
  EXPECT_EQ(KeyStore(dir.File("key")).Open(sealed.bytes).bytes, "v");
}
