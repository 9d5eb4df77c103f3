#include <gtest/gtest.h>

#include "../config/TempPackage.h"
#include "config/ErrorCodeManager.h"
#include "config/LanguageManager.h"
#include "config/LocalSettings.h"
#include "config/PlatformServices.h"
#include "engine/core/Console.h"

namespace {

using ZvLib::LanguageItem;
using ZvLib::LanguageManager;

struct ActivityStandIn : ZvLib::IActivityBridge {
  std::string language;
  int asked = 0;
  std::string getLanguage() override {
    ++asked;
    return language;
  }
};

struct RequestsStandIn : ZvLib::IDataRequests {
  std::vector<std::uint32_t> language;
  int switches = 0;
  void ReqLanguageString(std::uint32_t id) override { language.push_back(id); }
  void ReqUpdateSwitchFlag() override { ++switches; }
};

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fishtest::UseTestPersistentDir();
    ZvLib::LocalSettings::DeleteKey(LanguageItem::CONST_CUR_TYPE_SETTING);
    LanguageItem::ResetSystemLanguage();
    ZvLib::PlatformServices::SetActivity(&activity_);
    ZvLib::PlatformServices::SetRequests(&requests_);
    pkg_.Write("Json/Language/LanConfig.json",
               R"([{"type":0,"name":"中文","filename":"zh"},{"type":"2","name":"English","filename":"en"},)"
               R"({"type":4,"name":"Bahasa","filename":"missing"}])");
    pkg_.Write("Json/Language/zh.json", R"([[1001,"确定"],[5,""]])");
    pkg_.Write("Json/Language/en.json",
               R"([[" 1001 ","OK"],["12","twelve"],["abc","skipped"],[5,""],[130245,"Unknown error {0}"],)"
               R"([130273,"Failed {0}"],[130236,"Nick taken"],"bad row",[7]])");
    mgr_ = std::make_unique<LanguageManager>();
  }
  void TearDown() override {
    ZvLib::PlatformServices::SetActivity(nullptr);
    ZvLib::PlatformServices::SetRequests(nullptr);
    ZvLib::LocalSettings::DeleteKey(LanguageItem::CONST_CUR_TYPE_SETTING);
    LanguageItem::ResetSystemLanguage();
    ZvLib::ErrorCodeManager::Instance()->Release();
    LanguageManager::Instance()->Clear();
  }
  // A fresh manager per test; the error texts use the shared one.
  LanguageManager* mgr() { return mgr_.get(); }

  fishtest::TempPackage pkg_;
  ActivityStandIn activity_;
  RequestsStandIn requests_;
  std::unique_ptr<LanguageManager> mgr_;
};

TEST_F(LanguageTest, DeviceLanguageDecidesTheDefaultType) {
  struct Case {
    const char* device;
    std::int32_t type;
  } cases[] = {{"zh", 0}, {"in", 4}, {"en", 2}, {"ZH", 2}, {"zh-CN", 2}, {"", 0}};
  for (const auto& c : cases) {
    LanguageItem::ResetSystemLanguage();
    activity_.language = c.device;
    EXPECT_EQ(LanguageItem::GetCacheLanguageType(), c.type) << c.device;
  }
  // Asked once per run.
  activity_.asked = 0;
  LanguageItem::GetSystemLanguage();
  LanguageItem::GetSystemLanguage();
  EXPECT_EQ(activity_.asked, 0);

  // A saved choice wins over the device.
  ZvLib::LocalSettings::SaveInt(LanguageItem::CONST_CUR_TYPE_SETTING, 3);
  EXPECT_EQ(LanguageItem::GetCacheLanguageType(), 3);
}

TEST_F(LanguageTest, LoadsTheDeviceLanguageAndShowsKeysForMissingTexts) {
  activity_.language = "en";
  engine::Console::Capture capture;
  EXPECT_EQ(mgr()->getString(1001), "OK");  // key written as text with blanks
  EXPECT_EQ(mgr()->CurLanguageItem()->name, "English");
  EXPECT_EQ(mgr()->getString(12), "twelve");
  EXPECT_EQ(mgr()->getString(5), "5");  // empty text
  EXPECT_EQ(mgr()->getString(777), "777");
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "cant find Language key:777"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "row 7"));  // "bad row" skipped
  EXPECT_EQ(mgr()->getString("12"), "twelve");
  EXPECT_EQ(mgr()->getString("1x"), "");
}

TEST_F(LanguageTest, NameSuffixFollowsTheCurrentLanguage) {
  auto* shared = static_cast<LanguageManager*>(LanguageManager::Instance());
  shared->InitLanguageList();
  shared->SwitchLanguage(shared->GetLanguageItemByType(2));
  EXPECT_EQ(LanguageManager::GetNameWithSuffix("logo"), "logo_en_us");
  shared->SwitchLanguage(shared->GetLanguageItemByType(4));
  EXPECT_EQ(LanguageManager::GetNameWithSuffix("logo"), "logo_in");
  shared->SwitchLanguage(shared->GetLanguageItemByType(0));
  EXPECT_EQ(LanguageManager::GetNameWithSuffix("logo"), "logo");
}

TEST_F(LanguageTest, UnlistedLanguageFallsBackToTheFirstListed) {
  ZvLib::LocalSettings::SaveInt(LanguageItem::CONST_CUR_TYPE_SETTING, 3);
  EXPECT_EQ(mgr()->getString(1001), "确定");
  EXPECT_EQ(mgr()->CurLanguageItem()->LanguageType(), 0);
}

TEST_F(LanguageTest, SwitchLanguageSavesTheChoiceAndAMissingFileShowsKeys) {
  activity_.language = "zh";
  EXPECT_EQ(mgr()->getString(1001), "确定");
  mgr()->SwitchLanguage(mgr()->GetLanguageItemByType(2));
  EXPECT_EQ(mgr()->getString(1001), "OK");
  EXPECT_EQ(ZvLib::LocalSettings::ReadInt(LanguageItem::CONST_CUR_TYPE_SETTING, -1), 2);

  // A file that is missing, not JSON or not a list: every text shows its key, and the failure
  // is reported once, not on every lookup.
  for (const char* text : {static_cast<const char*>(nullptr), "{not json", R"({"1001":"OK"})"}) {
    if (text) pkg_.Write("Json/Language/missing.json", text);
    engine::Console::Capture capture;
    mgr()->SwitchLanguage(mgr()->GetLanguageItemByType(4));
    EXPECT_EQ(mgr()->getString(1001), "1001");
    EXPECT_EQ(mgr()->getString(12), "12");
    int errors = 0;
    for (const auto& line : capture.Lines()) errors += line.kind == engine::LogKind::Error;
    EXPECT_EQ(errors, 1) << (text ? text : "no file");
  }
  engine::Console::Capture capture;
  mgr()->SwitchLanguage(nullptr);
  EXPECT_TRUE(capture.Contains("LanguageItem is null"));
}

TEST_F(LanguageTest, NoListShowsKeysWithoutRetryingEveryLookup) {
  pkg_.Remove("Json/Language/LanConfig.json");
  engine::Console::Capture capture;
  EXPECT_EQ(mgr()->getString(1001), "1001");
  EXPECT_EQ(mgr()->getString(1001), "1001");
  int failures = 0;
  for (const auto& line : capture.Lines()) failures += line.text == "init languageList Failed";
  EXPECT_EQ(failures, 1);
}

TEST_F(LanguageTest, ServerTextsChainWaitingCallbacks) {
  activity_.language = "en";
  mgr()->Init();
  std::vector<std::string> got;
  mgr()->ReqStringFromServer("200603005", [&](const std::string& t) { got.push_back("a:" + t); });
  mgr()->ReqStringFromServer("200603005", [&](const std::string& t) { got.push_back("b:" + t); });
  EXPECT_EQ(requests_.language, (std::vector<std::uint32_t>{200603005, 200603005}));
  mgr()->SetLanguageString("200603005", "Service");
  EXPECT_EQ(got, (std::vector<std::string>{"a:Service", "b:Service"}));
  mgr()->ReqStringFromServer("200603005", [&](const std::string& t) { got.push_back("c:" + t); });
  EXPECT_EQ(got.back(), "c:Service");
  EXPECT_EQ(requests_.language.size(), 2u);

  engine::Console::Capture capture;
  mgr()->ReqStringFromServer("-1", [&](const std::string&) { got.push_back("never"); });
  EXPECT_TRUE(capture.Contains("ReqStringFromServer error key=-1"));
  // A language switch drops waiting callbacks without calling them.
  mgr()->ReqStringFromServer("42", [&](const std::string&) { got.push_back("dropped"); });
  mgr()->SwitchLanguage(mgr()->GetLanguageItemByType(0));
  mgr()->SetLanguageString("42", "late");
  EXPECT_EQ(got.back(), "c:Service");
}

TEST_F(LanguageTest, ErrorCodeTexts) {
  activity_.language = "en";
  ZvLib::ILanguageManager* shared = LanguageManager::Instance();
  static_cast<LanguageManager*>(shared)->InitLanguageList();
  shared->SwitchLanguage(shared->GetLanguageItemByType(2));
  ZvLib::IErrorCodeManager* errs = ZvLib::ErrorCodeManager::Instance();
  EXPECT_EQ(errs->getErrMsg(2, ErrorGroup::UserInfoUpdate), "");  // before init
  ErrorCodeDefine::init();
  EXPECT_EQ(errs->getErrMsg(2, ErrorGroup::UserInfoUpdate), "Nick taken");
  EXPECT_EQ(errs->getErrMsg(11, ErrorGroup::UserInfoUpdate), "Unknown error 11");
  EXPECT_EQ(errs->getErrMsg(1000, ErrorGroup::DisConnectType), "Failed 1000");
  EXPECT_EQ(errs->getErrMsg(5, ErrorGroup::ActivityErrorCode), "");
  EXPECT_EQ(errs->getErrMsg(-1, ErrorGroup::Global), "与服务端网络连接断开，请重新登录");
  EXPECT_EQ(errs->getErrMsg(101, ErrorGroup::Global), "130293");  // not in this fixture's file
  errs->addMsg(4, "custom", ErrorGroup::AuthErrorCode);
  EXPECT_EQ(errs->getErrMsg(4, ErrorGroup::AuthErrorCode), "custom");
  errs->Release();
  EXPECT_EQ(errs->getErrMsg(-1, ErrorGroup::Global), "");
}

}  // namespace
