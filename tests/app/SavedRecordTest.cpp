// The saved login record: what a save writes, what a read gives back, and how the protected
// password behaves when it is legacy, lost or changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/login/LoginAccount.h"
#include "config/ClientInfo.h"
#include "engine/device/Crypto.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Prefs.h"
#include "framework/Utility/SettingTool.h"
#include "support/TempStores.h"

namespace {

namespace fs = std::filesystem;
using ZvLib::ACCOUNT_TYPE;
using ZvLib::LoginAccount;
using Store = ZvLib::Utility::SettingTool;

// Every test works on temporary stores of its own, so it starts without a saved record and leaves
// the real settings alone.
class SavedRecord : public ::testing::Test {
 protected:
  void SetUp() override { stores_.emplace("fish_saved"); }
  void TearDown() override { stores_.reset(); }
  static LoginAccount Phone(std::string number, std::string passwd) {
    LoginAccount a;
    a.accountType(ACCOUNT_TYPE::MOBILE);
    a.account(std::move(number));
    a.passwd(std::move(passwd));
    return a;
  }

  // Optional so that the stores can be built in SetUp and taken down in TearDown instead of living
  // as long as the fixture object.
  std::optional<fishtest::TempStores> stores_;
};

TEST_F(SavedRecord, SaveThenReadGivesTheRecordAndThePasswordIsNotStoredInTheClear) {
  LoginAccount saved = Phone("13800138000", "Secret#Pass77");
  saved.loginChannel("ch");
  saved.source(7);
  saved.channel("web");
  saved.save();

  const std::string stored = Store::ReadString("Passwd", "");
  EXPECT_NE(stored, "Secret#Pass77");
  // Plain Base64 could be turned back by anyone, so the stored text must differ from that form
  // too.
  EXPECT_NE(stored, engine::Crypto::Base64Encode("Secret#Pass77"));
  EXPECT_TRUE(stored.starts_with("$p1$"));
  // The account kind is stored as its number, and MOBILE is 3. The tests that write records by
  // hand rely on this.
  EXPECT_EQ(Store::ReadInt("loginType", 0), 3);

  // A new object is used so that every value compared below has come from the store and not from
  // memory.
  LoginAccount read;
  ASSERT_TRUE(read.read());
  EXPECT_EQ(read.accountType(), ACCOUNT_TYPE::MOBILE);
  EXPECT_EQ(read.account(), "13800138000");
  EXPECT_EQ(read.passwd(), "Secret#Pass77");
  EXPECT_EQ(read.loginChannel(), "ch");
  EXPECT_EQ(read.source(), 7u);
  EXPECT_EQ(read.channel(), "web");
  EXPECT_TRUE(read.isCache());
}

TEST_F(SavedRecord, ALegacyClearPasswordIsReadAndRewrittenProtected) {
  Store::Save("loginType", 3);
  Store::Save("Account", "13800138000");
  // Written past save(), so the value has no "$p1$" in front. That missing prefix marks it as a
  // clear password, which is taken as it stands.
  Store::Save("Passwd", "old-clear-pass");
  LoginAccount read;
  ASSERT_TRUE(read.read());
  EXPECT_EQ(read.passwd(), "old-clear-pass");
  read.save();
  EXPECT_TRUE(Store::ReadString("Passwd", "").starts_with("$p1$"));
  LoginAccount again;
  ASSERT_TRUE(again.read());
  EXPECT_EQ(again.passwd(), "old-clear-pass");
}

TEST_F(SavedRecord, ALostKeyOrATamperedValueReadsAsAnEmptyPassword) {
  Phone("13800138000", "Secret#Pass77").save();
  const std::string stored = Store::ReadString("Passwd", "");

  std::string tampered = stored;
  // One character near the end is swapped for another of the same length. Choosing between A and B
  // makes sure the value really changes, and the prefix stays intact.
  tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
  Store::Save("Passwd", tampered);
  LoginAccount changed;
  // The record itself still counts as read; only the password is given up, so the account name can
  // be offered again.
  ASSERT_TRUE(changed.read());
  EXPECT_EQ(changed.passwd(), "");

  // The unchanged value is put back first, so the new key is the only reason left for the password
  // to be lost.
  Store::Save("Passwd", stored);
  fs::remove(stores_->dir() / "key");
  engine::KeyStore fresh((stores_->dir() / "key").string());  // a new device key: the old one is gone
  LoginAccount::SetKeyStore(&fresh);
  LoginAccount lost;
  ASSERT_TRUE(lost.read());
  EXPECT_EQ(lost.account(), "13800138000");
  EXPECT_EQ(lost.passwd(), "");
  // The login account was pointed at a local key store, so it is set back before that object goes
  // out of scope.
  LoginAccount::SetKeyStore(stores_->keys());
}

TEST_F(SavedRecord, ClearSaveKeepsSourceAndChannelAndLeavesNoRecord) {
  LoginAccount saved = Phone("13800138000", "pw");
  saved.source(9);
  saved.channel("web");
  saved.save();
  LoginAccount::clearSave();
  EXPECT_EQ(Store::ReadInt("source", 0), 9);
  EXPECT_EQ(Store::ReadString("Channel", ""), "web");
  // These keys must be gone altogether, not just empty, while source and channel are kept through
  // the clearing.
  for (const char* key : {"sdkType", "loginType", "Account", "Passwd", "loginChannel"})
    EXPECT_FALSE(Store::HasKey(key)) << key;
  LoginAccount read;
  EXPECT_FALSE(read.read());
}

TEST_F(SavedRecord, AnUnknownKindOrAnEmptyAccountIsNoRecord) {
  struct Case {
    int kind;
    const char* account;
  };
  // The first three fail because of the kind, although an account is present. The last has a valid
  // kind, 3, but no account.
  for (Case c : {Case{0, "13800138000"}, Case{4, "13800138000"}, Case{-1, "x"}, Case{3, ""}}) {
    Store::Save("loginType", c.kind);
    Store::Save("Account", c.account);
    LoginAccount read;
    // Set beforehand to show that a failed read also empties the object and does not leave old
    // values in it.
    read.passwd("left over");
    EXPECT_FALSE(read.read()) << c.kind << " " << c.account;
    EXPECT_EQ(read.accountType(), ACCOUNT_TYPE::NOT_LOGINED);
    EXPECT_EQ(read.passwd(), "");
  }
}

TEST_F(SavedRecord, AGuestSavesTheDeviceIdAsAccountAndPassword) {
  // The device id has to be set before initGuest(), which takes both the account and the password
  // from it.
  ZvLib::ClientInfo::Instance()->deviceId("0123456789abcdef");
  LoginAccount guest;
  guest.initGuest();
  guest.save();
  LoginAccount read;
  ASSERT_TRUE(read.read());
  EXPECT_EQ(read.accountType(), ACCOUNT_TYPE::GUEST);
  EXPECT_EQ(read.account(), "0123456789abcdef");
  EXPECT_EQ(read.passwd(), "0123456789abcdef");
}

}  // namespace
