// The account manager: every field of the login and currency answers reaches the user model,
// an access token reports the login, confirmed profile changes reach the model and the login
// records, logout forgets what was asked, the login type decides what may change, and the head
// picture's address is kept per account.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/hall/HallController.h"
#include "app/login/LoginAccount.h"
#include "app/login/LoginManager.h"
#include "config/ClientInfo.h"
#include "data/DataUser.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Prefs.h"
#include "framework/Events.h"
#include "framework/Manager.h"
#include "framework/Utility/SettingTool.h"
#include "handlers/LoginEnums.h"
#include "net/NetworkReachability.h"
#include "protocol/Messages.h"
#include "support/HallSetup.h"
#include "support/TempStores.h"

namespace {

namespace fs = std::filesystem;
using Kind = UserInfoUpdateOperateCodeType;
using ZvLib::ACCOUNT_TYPE;
using ZvLib::LoginType;

// Counts the reported logins and ignores the other calls, so a test can tell one report from none
// or two.
class CountingLog : public ZvLib::ILogManager {
 public:
  void LoginFailed(const std::string&) override {}
  void LoginSucc() override { ++logins; }
  void BindSucc() override {}
  void onDisconnect(const std::string&) override {}
  int logins = 0;
};

// Reports no network, which lets LoggedIn go through the login manager without a server.
class Unreachable : public ZvLib::INetworkReachability {
 public:
  bool IsReachable() override { return false; }
};

// The account-info events raised while it lives, each with whether it carried a parameter.
class AccountEvents {
 public:
  AccountEvents() {
    // The handler captures this, so it has to be unregistered before the object goes. The listener
    // is kept as a member for that: the destructor hands back the same one that was registered.
    listener_ = ZvLib::OnEventFunc::Make(
        this, this, [this](std::int32_t, const std::any& p) { withParam.push_back(p.has_value()); });
    ZvLib::EventSystem::Register(Event_Commen::recvUpdateAccountInfo, listener_);
  }
  ~AccountEvents() { ZvLib::EventSystem::UnRegisterEvent(Event_Commen::recvUpdateAccountInfo, listener_); }
  // One entry per event, so a single comparison with {false} or {true} checks both the number of
  // events and whether they carried a parameter.
  std::vector<bool> withParam;

 private:
  ZvLib::OnEventFunc listener_;
};

// Gives each test a logged-out account manager, an empty user model and the default login type.
// The user model, the client info and the managers are reached through global accessors and
// outlive a single test, so both SetUp and TearDown reset them.
class AccountProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stores come before the managers and go after them in TearDown, so whatever the managers
    // read or write in between happens while the stores exist.
    stores_.emplace("fish_account");
    fishtest::InstallHallManagers();
    ZvData::DataUser::Instance()->Clear();
    ZvLib::ClientInfo::Instance()->loginType(static_cast<std::int32_t>(LoginType::Type_Default));
    account().OnLogout();
  }
  void TearDown() override {
    // Asked first, so that a test which never logged in does not create the login manager just to
    // log it out.
    if (ZvLib::LoginManager::IsCreatedInstance()) ZvLib::LoginManager::Instance()->OnLogout();
    ZvLib::ClientInfo::Instance()->loginType(static_cast<std::int32_t>(LoginType::Type_Default));
    // LoggedIn registers a pointer to a member of this fixture, which must be taken back before
    // the fixture is destroyed.
    ZvLib::NetworkReachability::Set(nullptr);
    ZvData::DataUser::Instance()->Clear();
    fishtest::ReleaseHall();
    stores_.reset();
  }
  static ZvLib::AccountManger& account() { return ZvLib::AccountManger::Get(); }
  // A login that went through with this record, which is now the current and the last-tried one.
  std::shared_ptr<ZvLib::LoginAccount> LoggedIn(ACCOUNT_TYPE type, const std::string& name,
                                                const std::string& passwd) {
    auto record = std::make_shared<ZvLib::LoginAccount>();
    record->accountType(type);
    record->account(name);
    record->passwd(passwd);
    ZvLib::NetworkReachability::Set(&unreachable_);  // the login asks no server
    ZvLib::LoginManager::Instance()->login(record);
    // No server answers here, so the test reports the successful login itself.
    ZvLib::LoginManager::Instance()->OnLogin();
    return record;
  }
  // Reads the login record back from the store into a fresh object, so a test sees what was
  // written and not the record it still holds. The check is an EXPECT because an ASSERT cannot be
  // used in a function that returns a value.
  static ZvLib::LoginAccount Saved() {
    ZvLib::LoginAccount saved;
    EXPECT_TRUE(saved.read());
    return saved;
  }

  // Optional, so that SetUp and TearDown decide when the stores begin and end, not the fixture's
  // constructor and destructor.
  std::optional<fishtest::TempStores> stores_;
  Unreachable unreachable_;
};

// Each field gets a different value, so an answer field stored in the wrong place shows up. Some
// names differ between the two sides: money becomes diamond, ticket becomes lottery and
// newbie_flag becomes finfishGuide.
TEST_F(AccountProfile, TheLoginAnswerFillsEveryFieldAndRaisesNothing) {
  FishStructs::LoginRespone msg;
  msg.uin = 4711;
  msg.device_id = "device-1";
  msg.account = "account-1";
  msg.source = 7;
  msg.nick = "Reefer";
  msg.money = 11;
  // Above the 32-bit limit of 4294967296: cut to 32 bits it would come back as 705032704.
  msg.coin = 5000000000LL;
  msg.ticket = 13;
  msg.signin = 14;
  msg.bank_coin = 6000000000LL;
  msg.mobile = "13800000000";
  msg.trumpet = 16;
  msg.mail = "reef@example.com";
  msg.vip = 17;
  msg.total_recharge = 600;
  msg.newbie_flag = 18;
  AccountEvents events;
  account().RecvInfo(msg);
  const ZvData::DataUser* user = ZvData::DataUser::Instance();
  // Everything is compared as a string, so numbers and texts fit into one table.
  const std::vector<std::pair<std::string, std::string>> fields = {
      {std::to_string(user->uin()), "4711"},
      {user->deviceId(), "device-1"},
      {user->account(), "account-1"},
      {std::to_string(user->source()), "7"},
      {user->nick(), "Reefer"},
      {std::to_string(user->diamond()), "11"},
      {std::to_string(user->coin()), "5000000000"},
      {std::to_string(user->lottery()), "13"},
      {std::to_string(user->signin()), "14"},
      {std::to_string(user->bankCoin()), "6000000000"},
      {user->mobile(), "13800000000"},
      {std::to_string(user->trumpetCount()), "16"},
      {user->email(), "reef@example.com"},
      {std::to_string(user->vipLevel()), "17"},
      {std::to_string(user->totalRechge()), "600"},
      {std::to_string(user->finfishGuide()), "18"},
  };
  for (const auto& [got, want] : fields) EXPECT_EQ(got, want);
  // The login handler raises the login events once the whole answer is in.
  EXPECT_TRUE(events.withParam.empty());
}

// The coin amount again needs more than 32 bits. The event list must hold exactly one entry, so an
// event for each currency would fail the test.
TEST_F(AccountProfile, TheCurrencyAnswerSetsAllFourCurrenciesAndRaisesOneEventWithoutParameter) {
  FishStructs::UserCurrencyRespone msg;
  msg.uin = 1;
  msg.money = 21;
  msg.coin = 7000000000LL;
  msg.ticket = 23;
  msg.trumpet = 24;
  AccountEvents events;
  account().SetUserCurrencyRespone(msg);
  const ZvData::DataUser* user = ZvData::DataUser::Instance();
  EXPECT_EQ(user->diamond(), 21u);
  EXPECT_EQ(user->coin(), 7000000000LL);
  EXPECT_EQ(user->lottery(), 23u);
  EXPECT_EQ(user->trumpetCount(), 24u);
  EXPECT_EQ(events.withParam, std::vector<bool>{false});
}

TEST_F(AccountProfile, OnlyATokenReportsTheLogin) {
  CountingLog log;
  // The log manager installed before is remembered and put back at the end, because the counting
  // one lives on this test's stack. The checks in between are EXPECTs, which do not leave the test
  // early, so the last line is reached even when one fails.
  ZvLib::ILogManager* before = ZvLib::ServiceSource<ZvLib::ILogManager>::Peek();
  ZvLib::LoginServices::SetLogManager(&log);
  ZvData::DataUser::Instance()->AccessToken("old");
  // An empty token must neither replace the old one nor count as a login.
  account().SetAccessToken("");
  EXPECT_EQ(ZvData::DataUser::Instance()->AccessToken(), "old");
  EXPECT_EQ(log.logins, 0);
  account().SetAccessToken("token-2");
  EXPECT_EQ(ZvData::DataUser::Instance()->AccessToken(), "token-2");
  EXPECT_EQ(log.logins, 1);
  ZvLib::LoginServices::SetLogManager(before);
}

// A guest who binds a phone becomes a phone account in the user model and in the saved and
// last-tried login records, but only once the server confirms.
TEST_F(AccountProfile, AConfirmedBindingMakesTheGuestAPhoneAccount) {
  const auto record = LoggedIn(ACCOUNT_TYPE::GUEST, "device-7", "device-7");
  // For a binding the first argument is the new phone and the last one holds two parts split by a
  // bar. The part after the bar, reefpass, becomes the record's password once the server confirms.
  account().UpdateUserInfo("13800000000", Kind::BindPhone, "1234|reefpass");
  EXPECT_EQ(ZvData::DataUser::Instance()->mobile(), "");
  EXPECT_EQ(record->accountType(), ACCOUNT_TYPE::GUEST);
  EXPECT_TRUE(account().CanBindMobile());

  AccountEvents events;
  account().OnUpdateUserInfo(Kind::BindPhone);
  EXPECT_EQ(ZvData::DataUser::Instance()->mobile(), "13800000000");
  const auto lastTry = ZvLib::LoginManager::Instance()->lastTryLoginAccount();
  // An ASSERT, since the loop below reads through this pointer.
  ASSERT_NE(lastTry, nullptr);
  for (const ZvLib::LoginAccount* r : {record.get(), lastTry.get()}) {
    EXPECT_EQ(r->accountType(), ACCOUNT_TYPE::MOBILE);
    EXPECT_EQ(r->account(), "13800000000");
    EXPECT_EQ(r->passwd(), "reefpass");
  }
  // The store is checked apart from the records in memory, as the next start of the client can
  // only read what was saved.
  const ZvLib::LoginAccount saved = Saved();
  EXPECT_EQ(saved.accountType(), ACCOUNT_TYPE::MOBILE);
  EXPECT_EQ(saved.account(), "13800000000");
  EXPECT_EQ(saved.passwd(), "reefpass");
  EXPECT_TRUE(account().AlreadyBind());
  EXPECT_FALSE(account().CanBindMobile());
  EXPECT_EQ(account().Pending(Kind::BindPhone), "");
  EXPECT_EQ(events.withParam, std::vector<bool>{true});
}

// Three cases run one after the other on the same user model, each with its own login type, record
// kind or phone. The phone is therefore set anew before the second and the third case.
TEST_F(AccountProfile, ABindingUnderTheOtherLoginTypeOrOfAnotherRecordKindChangesLess) {
  // Under the messaging login only the phone is taken.
  ZvLib::ClientInfo::Instance()->loginType(static_cast<std::int32_t>(LoginType::Type_Wechat));
  auto record = LoggedIn(ACCOUNT_TYPE::GUEST, "device-8", "device-8");
  account().UpdateUserInfo("13900000000", Kind::BindPhone, "1234|pw");
  account().OnUpdateUserInfo(Kind::BindPhone);
  EXPECT_EQ(ZvData::DataUser::Instance()->mobile(), "13900000000");
  EXPECT_EQ(record->accountType(), ACCOUNT_TYPE::GUEST);
  EXPECT_EQ(record->account(), "device-8");

  // A platform account keeps its record and its phone.
  ZvLib::ClientInfo::Instance()->loginType(static_cast<std::int32_t>(LoginType::Type_Default));
  // The first case left 13900000000 here, which would hide whether the platform account's phone
  // stays empty.
  ZvData::DataUser::Instance()->mobile("");
  record = LoggedIn(ACCOUNT_TYPE::SDK, "platform-9", "");
  account().UpdateUserInfo("13900000000", Kind::BindPhone, "1234|pw");
  account().OnUpdateUserInfo(Kind::BindPhone);
  EXPECT_EQ(record->accountType(), ACCOUNT_TYPE::SDK);
  EXPECT_EQ(record->account(), "platform-9");
  EXPECT_EQ(ZvData::DataUser::Instance()->mobile(), "");

  // A confirmation with nothing asked leaves a bound phone alone.
  ZvData::DataUser::Instance()->mobile("13700000000");
  account().OnUpdateUserInfo(Kind::BindPhone);
  EXPECT_EQ(ZvData::DataUser::Instance()->mobile(), "13700000000");
}

// For a password change the first argument is the old password and the last the new one, unlike a
// binding, where the first is the new phone. Pending returns the new password until the
// confirmation, and the record in memory and the saved one keep the old one until then.
TEST_F(AccountProfile, APasswordReachesTheSavedRecordOnlyOnConfirmation) {
  ZvData::DataUser::Instance()->mobile("13800000000");
  const auto record = LoggedIn(ACCOUNT_TYPE::MOBILE, "13800000000", "oldpass");
  account().UpdateUserInfo("oldpass", Kind::UpdatePassword, "newpass");
  EXPECT_EQ(record->passwd(), "oldpass");
  EXPECT_EQ(Saved().passwd(), "oldpass");
  EXPECT_EQ(account().Pending(Kind::UpdatePassword), "newpass");

  account().OnUpdateUserInfo(Kind::UpdatePassword);
  EXPECT_EQ(record->passwd(), "newpass");
  EXPECT_EQ(Saved().passwd(), "newpass");
  EXPECT_EQ(account().Pending(Kind::UpdatePassword), "");

  // A second confirmation of the change, or one with nothing asked, keeps the password.
  account().OnUpdateUserInfo(Kind::UpdatePassword);
  EXPECT_EQ(record->passwd(), "newpass");
  EXPECT_EQ(Saved().passwd(), "newpass");
}

// The logout goes through the shared manager functions and not through the account manager's own
// OnLogout as in SetUp, so the test also shows that the general logout reaches the account
// manager.
TEST_F(AccountProfile, LogoutForgetsWhatWasAskedAndTheVerifiedFlag) {
  account().UpdateUserInfo("Later", Kind::UpdatNickNew, "");
  account().UpdateUserInfo("oldpass", Kind::UpdatePassword, "newpass");
  account().isVerify(true);
  ZvLib::Manager::Instance()->MgrFunc()->OnLogout();
  EXPECT_EQ(account().Pending(Kind::UpdatNickNew), "");
  EXPECT_EQ(account().Pending(Kind::UpdatePassword), "");
  EXPECT_FALSE(account().isVerify());
}

// A phone can be bound only while none is, and under neither of the two SDK types. The password
// may change under the default and the multi type, bound or not in the default case, but not under
// the messaging login.
TEST_F(AccountProfile, TheLoginTypeAndTheBoundPhoneDecideWhatMayChange) {
  struct Case {
    LoginType type;
    bool bound;
    bool canBind, canChangePassword;
  };
  const std::vector<Case> cases = {
      {LoginType::Type_Default, false, true, true},     {LoginType::Type_Default, true, false, true},
      {LoginType::Type_SDK, false, false, false},       {LoginType::Type_Multi, false, true, true},
      {LoginType::Type_Sdk_Guest, false, false, false}, {LoginType::Type_Wechat, false, true, false},
      {LoginType::Type_Wechat, true, false, false},
  };
  // Each case sets both the login type and the phone, so none depends on the one before it. An
  // empty phone is what counts as unbound.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.bound ? " bound" : " unbound"));
    ZvLib::ClientInfo::Instance()->loginType(static_cast<std::int32_t>(c.type));
    ZvData::DataUser::Instance()->mobile(c.bound ? "13800000000" : "");
    EXPECT_EQ(account().CanBindMobile(), c.canBind);
    EXPECT_EQ(account().AlreadyBind(), c.bound);
    EXPECT_EQ(account().CanChgPasswd(), c.canChangePassword);
  }
}

TEST_F(AccountProfile, TheHeadPictureAddressIsKeptPerAccount) {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  user->uin(42);
  // The user's pic is a separate value: setting it must not make getHeadImage return anything.
  user->pic("头像2");
  EXPECT_EQ(account().getHeadImage(), "");
  account().saveHeadImage("");
  EXPECT_EQ(account().getHeadImage(), "");
  account().saveHeadImage("http://127.0.0.1/head42.png");
  EXPECT_EQ(account().getHeadImage(), "http://127.0.0.1/head42.png");
  // The key ends in the user's uin, here 42. Switching the user to 43 below therefore finds no
  // address, while the one for 42 stays under its own key.
  EXPECT_EQ(ZvLib::Utility::SettingTool::ReadString("HeadImageUrl42", ""), "http://127.0.0.1/head42.png");
  user->uin(43);
  EXPECT_EQ(account().getHeadImage(), "");
}

}  // namespace
