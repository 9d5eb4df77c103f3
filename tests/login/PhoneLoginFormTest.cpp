// The phone login scene driven through its form, headless: what is typed into the two fields
// and the login button give either the check's message (and nothing sent) or the record handed
// to the login manager; the form is filled from the last tried phone record of the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../templates/RegisterEverything.h"
#include "app/login/LoginManager.h"
#include "app/login/LoginScenes.h"
#include "config/LanguageManager.h"
#include "data/MessageBox.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/Manager.h"
#include "framework/ServiceSource.h"
#include "ui/ZvButton.h"

namespace {

using ZvLib::ACCOUNT_TYPE;
using ZvLib::LoginAccount;

// The login manager as the scenes see it, keeping what it is handed instead of connecting.
class RecordingLogins : public ZvLib::LoginManager {
 public:
  std::vector<std::shared_ptr<LoginAccount>> sent;
  std::shared_ptr<LoginAccount> current;
  std::shared_ptr<LoginAccount> lastTried;
  void login(std::shared_ptr<LoginAccount> record) override { sent.push_back(std::move(record)); }
  std::shared_ptr<LoginAccount> curSuccLoginAccount() const override { return current; }
  std::shared_ptr<LoginAccount> lastTryLoginAccount() const override { return lastTried; }
};

// Records the messages shown, with whether each came with an action of its own.
class RecordingBox : public ZvLib::IMessageBox {
 public:
  std::vector<std::string> log;
  void setButton(ButtonType, const std::string& text, std::function<void()>) override {
    log.push_back("button " + text);
  }
  void showNotify(const std::string& content, const std::string&, bool, bool) override {
    log.push_back("notify " + content);
  }
  void showMessageNotify(const std::string& text, std::function<void()> action) override {
    log.push_back("message " + text + (action ? " +action" : ""));
  }
  void SetContextFit(bool) override {}
  void hide() override {}
};

std::shared_ptr<LoginAccount> Record(ACCOUNT_TYPE type, std::string account, std::string passwd) {
  auto r = std::make_shared<LoginAccount>();
  r->accountType(type);
  r->account(std::move(account));
  r->passwd(std::move(passwd));
  return r;
}

class PhoneLoginForm : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEverything();
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    engine::Resources::ClearCache();
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set([this] { return &box_; });
    ZvLib::LoginManager::DiscardInstanceForTests();
    auto logins = std::make_unique<RecordingLogins>();
    logins_ = logins.get();
    ZvLib::Manager::Instance()->MgrList()->PlainManagers().Put<ZvLib::LoginManager>("", std::move(logins));
    ASSERT_EQ(ZvLib::LoginManager::Instance(), logins_);
  }
  void TearDown() override {
    host_.reset();
    ZvLib::Manager::Instance()->MgrFunc()->RemoveManager(logins_);
    ZvLib::LoginManager::DiscardInstanceForTests();
    ZvLib::LoginServices::SetLoginManager(nullptr);
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
  }

  // Loads the phone login scene as the client does and runs its first frames.
  void Open() {
    auto op = engine::SceneLoader::LoadSceneAsync("Scenes/Login", engine::LoadSceneMode::Single);
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(host_->RunUntil([&] { return op->isDone(); }, 30));
    ASSERT_FALSE(op->failed()) << op->error();
    host_->Step(2);
    engine::SceneObject* canvas = engine::SceneObject::Find("LoginCanvas");
    ASSERT_NE(canvas, nullptr);
    engine::Transform* form = canvas->transform();
    phone_ = ZvLib::Extension::FindChild<engine::ui::InputField>(form, "MainPanel/LoginPanel/InputAccount");
    passwd_ = ZvLib::Extension::FindChild<engine::ui::InputField>(form, "MainPanel/LoginPanel/InputPasswd");
    login_ = ZvLib::Extension::FindChild<ZvButton>(form, "MainPanel/LoginPanel/btnLogin");
    status_ = ZvLib::Extension::FindChild<engine::ui::Text>(form, "MainPanel/LoginInfo/LoginText");
    ASSERT_TRUE(phone_ && passwd_ && login_ && status_);
  }
  void Submit(const std::string& phone, const std::string& passwd) {
    phone_->SetText(phone);
    passwd_->SetText(passwd);
    login_->Press();
    host_->Step();
  }
  static std::string Message(int key) { return "message " + ZvLib::LanguageManager::getValue(key); }

  std::unique_ptr<engine::testing::TestHost> host_ = std::make_unique<engine::testing::TestHost>();
  RecordingBox box_;
  RecordingLogins* logins_ = nullptr;
  engine::ui::InputField* phone_ = nullptr;
  engine::ui::InputField* passwd_ = nullptr;
  ZvButton* login_ = nullptr;
  engine::ui::Text* status_ = nullptr;
};

TEST_F(PhoneLoginForm, EachRefusalShowsItsMessageAndSendsNothing) {
  using T = ZvLib::LoginTexts;
  struct Case {
    const char* phone;
    const char* passwd;
    int message;
  } cases[] = {
      {"", "secret", T::kPhoneEmpty},
      {" \t ", "secret", T::kPhoneEmpty},
      {"23812345678", "secret", T::kPhoneWrong},   // begins with 2
      {"1381234567", "secret", T::kPhoneWrong},    // ten digits
      {"138123456789", "secret", T::kPhoneWrong},  // twelve
      {"1381234567中", "secret", T::kPhoneWrong},
      {"138 1234 5678", "secret", T::kPhoneWrong},
      {"13812345678", "", T::kPasswdShort},
      {"13812345678", "a", T::kPasswdShort},
      {"13812345678", "中", T::kPasswdShort},  // one character, three bytes
      {"", "a", T::kPhoneEmpty},              // the phone is checked first
      {"2", "a", T::kPhoneWrong},
  };
  Open();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.phone) + " / " + k.passwd);
    box_.log.clear();
    Submit(k.phone, k.passwd);
    // The box's own Confirm button closes it: no action of the form's.
    EXPECT_EQ(box_.log, std::vector<std::string>{Message(k.message)});
    EXPECT_TRUE(logins_->sent.empty());
    EXPECT_EQ(status_->text(), "");
  }
}

TEST_F(PhoneLoginForm, AnAcceptedFormHandsItsPhoneRecordToTheLoginManager) {
  struct Case {
    const char* phone;
    const char* passwd;
    bool loggedIn;  // a successful login of this run is current: the record changes the user
    const char* account;
  } cases[] = {
      {"13812345678", "ab", false, "13812345678"},
      {" 13812345678\t", " pass word ", true, "13812345678"},  // the number without its blanks
      {"19900000000", "\xF0\x9F\x90\x9F", false, "19900000000"},  // one character, two UTF-16 units
  };
  Open();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.phone) + " / " + k.passwd);
    logins_->sent.clear();
    logins_->current = k.loggedIn ? Record(ACCOUNT_TYPE::GUEST, "device", "device") : nullptr;
    status_->SetText("");
    Submit(k.phone, k.passwd);
    EXPECT_TRUE(box_.log.empty()) << box_.log.front();
    ASSERT_EQ(logins_->sent.size(), 1u);
    const LoginAccount& sent = *logins_->sent.front();
    EXPECT_EQ(sent.accountType(), ACCOUNT_TYPE::MOBILE);
    EXPECT_EQ(sent.account(), k.account);
    EXPECT_EQ(sent.passwd(), k.passwd);  // as typed
    EXPECT_EQ(sent.chgUser(), k.loggedIn);
    EXPECT_EQ(status_->text(), ZvLib::LanguageManager::getValue(ZvLib::LoginTexts::kLogging));
  }
}

TEST_F(PhoneLoginForm, TheFormIsFilledOnlyFromTheLastTriedPhoneRecord) {
  struct Case {
    const char* name;
    std::shared_ptr<LoginAccount> lastTried;
    const char* phone;
    const char* passwd;
  };
  const Case cases[] = {
      {"none tried", nullptr, "", ""},
      {"phone", Record(ACCOUNT_TYPE::MOBILE, "13900001111", "pw12"), "13900001111", "pw12"},
      {"guest", Record(ACCOUNT_TYPE::GUEST, "device-id", "device-id"), "", ""},
      {"platform", Record(ACCOUNT_TYPE::SDK, "platform-id", ""), "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    host_.reset();  // a new run of the client
    host_ = std::make_unique<engine::testing::TestHost>();
    logins_->lastTried = k.lastTried;
    Open();
    EXPECT_EQ(phone_->text(), k.phone);
    EXPECT_EQ(passwd_->text(), k.passwd);
    EXPECT_TRUE(logins_->sent.empty());
  }
}

}  // namespace
