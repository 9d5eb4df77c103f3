// What a login leaves behind outside the game server: the saved password when it cannot be
// protected, and the login, registration and logout events of the business event log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/hall/HallController.h"
#include "app/login/LoginAccount.h"
#include "app/login/LoginManager.h"
#include "data/DataUser.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestHost.h"
#include "framework/Utility/SettingTool.h"
#include "platform/eventlog/EventLog.h"

namespace {

namespace fs = std::filesystem;
using Store = ZvLib::Utility::SettingTool;

// Keeps the event names in the order they arrive and drops the other arguments, so a test can
// compare whole sequences.
struct Recorder : ZvLib::IEventWriter {
  std::vector<std::string> names;
  void writeEvent(const std::string& name, const std::string&, const ZvLib::EventData*) override {
    names.push_back(name);
  }
};

class LoginRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder; a
    // leftover from an earlier process with the same id is removed first.
    dir_ = fs::temp_directory_path() / ("fish_login_record_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    prefs_ = std::make_unique<engine::Prefs>((dir_ / "prefs.sqlite3").string());
    Store::SetStore(prefs_.get());
    ZvLib::LogManager::Instance()->ResetForTests();
    recorder_ = std::make_shared<Recorder>();
    ZvLib::LogManager::Instance()->addEventWriter(recorder_);
  }
  void TearDown() override {
    ZvLib::LogManager::Instance()->ResetForTests();
    ZvData::DataUser::Instance()->Clear();
    // A test passes the address of its own local KeyStore, so the pointer must not outlive that
    // test.
    ZvLib::LoginAccount::SetKeyStore(nullptr);
    // The store holds a raw pointer to prefs_, so it is detached before prefs_ is destroyed, and
    // the folder goes last.
    Store::SetStore(nullptr);
    prefs_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Parses the tracker's last event; a missing or non-numeric event_id makes get<int> throw, which
  // fails the test.
  static int LastTrackedId() {
    auto* tracker = static_cast<ZvLib::TrackEventManager*>(ZvLib::TrackEventManager::Instance());
    return nlohmann::json::parse(tracker->last().json)["event_id"].get<int>();
  }

  engine::testing::TestHost host_;
  fs::path dir_;
  std::unique_ptr<engine::Prefs> prefs_;
  std::shared_ptr<Recorder> recorder_;
};

TEST_F(LoginRecord, APasswordThatCannotBeSealedIsNotSavedInTheClear) {
  // A plain file stands where the key's path needs a folder, so creating the key fails whatever
  // rights the user has.
  std::ofstream(dir_ / "not-a-folder") << "x";
  engine::KeyStore broken((dir_ / "not-a-folder" / "key").string());  // no key can be made here
  ZvLib::LoginAccount::SetKeyStore(&broken);
  ZvLib::LoginAccount record;
  record.accountType(ZvLib::ACCOUNT_TYPE::MOBILE);
  record.account("13800000000");
  record.passwd("Clear#Pass12");
  record.save();
  // The default comes back only if nothing was stored under the key; the account read next shows
  // that save() did write the rest.
  EXPECT_EQ(Store::ReadString("Passwd", "<none>"), "<none>");
  EXPECT_EQ(Store::ReadString("Account", ""), "13800000000");
}

TEST_F(LoginRecord, TheTokenAnswerWritesTheLoginAndALogoutWritesTheLogout) {
  ZvLib::AccountManger& account = ZvLib::AccountManger::Get();
  account.SetAccessToken("");
  EXPECT_TRUE(recorder_->names.empty()) << "an empty token is no login";

  ZvData::DataUser::Instance()->isNewUser(true);
  account.SetAccessToken("token-1");
  EXPECT_EQ(ZvData::DataUser::Instance()->AccessToken(), "token-1");
  // For a new user one token writes two events, the registration first.
  ASSERT_EQ(recorder_->names, (std::vector<std::string>{"Register", "Login"}));
  EXPECT_EQ(LastTrackedId(), 9030001);
  // With the flag off, the next token adds a single event, so the count goes from 2 to 3.
  ZvData::DataUser::Instance()->isNewUser(false);
  account.SetAccessToken("token-2");
  ASSERT_EQ(recorder_->names.size(), 3u);
  EXPECT_EQ(recorder_->names.back(), "Login");

  static_cast<ZvLib::LoginManager*>(ZvLib::LoginManager::Instance())->OnLogout();
  EXPECT_EQ(recorder_->names.back(), "Logout");
  EXPECT_EQ(LastTrackedId(), 9040001);
}

}  // namespace
