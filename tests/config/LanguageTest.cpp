#include <gtest/gtest.h>

#include "../config/TempPackage.h"
#include "config/ErrorCodeManager.h"
#include "config/LanguageManager.h"
#include "config/LocalSettings.h"
#include "config/PlatformServices.h"
#include "data/Currency.h"
#include "engine/core/Console.h"

namespace {

using ZvLib::LanguageItem;
using ZvLib::LanguageManager;

// Plays the device: it answers with the language a test sets and counts the questions, which shows
// whether the answer is cached.
struct ActivityStandIn : ZvLib::IActivityBridge {
  std::string language;
  int asked = 0;
  std::string getLanguage() override {
    ++asked;
    return language;
  }
};

// Records the keys asked for and never answers; a test plays the server's reply itself by calling
// SetLanguageString.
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
    // With no saved type and no cached device language, the language a test puts into activity_
    // decides.
    ZvLib::LocalSettings::DeleteKey(LanguageItem::CONST_CUR_TYPE_SETTING);
    LanguageItem::ResetSystemLanguage();
    ZvLib::PlatformServices::SetActivity(&activity_);
    ZvLib::PlatformServices::SetRequests(&requests_);
    // The list mixes a type written as a number with one written as text ("2"), and type 4 names a
    // file that does not exist.
    pkg_.Write("Json/Language/LanConfig.json",
               R"([{"type":0,"name":"中文","filename":"zh"},{"type":"2","name":"English","filename":"en"},)"
               R"({"type":4,"name":"Bahasa","filename":"missing"}])");
    pkg_.Write("Json/Language/zh.json", R"([[1001,"确定"],[5,""]])");
    // The rows cover what the loader must cope with: keys written as text, with and without
    // blanks, a key that is no number, an empty text, a row that is no array and a row without a
    // text.
    pkg_.Write("Json/Language/en.json",
               R"([[" 1001 ","OK"],["12","twelve"],["abc","skipped"],[5,""],[130245,"Unknown error {0}"],)"
               R"([130273,"Failed {0}"],[130236,"Nick taken"],"bad row",[7]])");
    // Tests set the device language after this point and then look up texts without calling Init,
    // so they rely on the first lookup to load the list and the file.
    mgr_ = std::make_unique<LanguageManager>();
  }
  void TearDown() override {
    // The services hold plain pointers to members of this fixture, so they are cleared before
    // those members are destroyed.
    ZvLib::PlatformServices::SetActivity(nullptr);
    ZvLib::PlatformServices::SetRequests(nullptr);
    ZvLib::LocalSettings::DeleteKey(LanguageItem::CONST_CUR_TYPE_SETTING);
    LanguageItem::ResetSystemLanguage();
    ZvLib::ErrorCodeManager::Instance()->Release();
    LanguageManager::Instance()->Clear();
  }
  // A fresh manager per test; the error texts use the shared one.
  LanguageManager* mgr() { return mgr_.get(); }
  // The shared manager (which the error texts and currency names read) in English.
  void UseSharedEnglish() {
    activity_.language = "en";
    ZvLib::ILanguageManager* shared = LanguageManager::Instance();
    // The list has to be loaded before an item can be found in it by its type.
    static_cast<LanguageManager*>(shared)->InitLanguageList();
    // Switching also saves type 2 in the local settings; TearDown removes it again.
    shared->SwitchLanguage(shared->GetLanguageItemByType(2));
  }

  fishtest::TempPackage pkg_;
  ActivityStandIn activity_;
  RequestsStandIn requests_;
  std::unique_ptr<LanguageManager> mgr_;
};

TEST_F(LanguageTest, DeviceLanguageDecidesTheDefaultType) {
  // The device's answer is matched exactly, case included: "zh" gives 0, but "ZH" and "zh-CN" give
  // 2 like any unmatched language. An empty answer gives 0, not 2.
  struct Case {
    const char* device;
    std::int32_t type;
  } cases[] = {{"zh", 0}, {"in", 4}, {"en", 2}, {"ZH", 2}, {"zh-CN", 2}, {"", 0}};
  for (const auto& c : cases) {
    // Without this each case would see the cached answer of the case before it.
    LanguageItem::ResetSystemLanguage();
    activity_.language = c.device;
    EXPECT_EQ(LanguageItem::GetCacheLanguageType(), c.type) << c.device;
  }
  // Asked once per run.
  activity_.asked = 0;
  // The last case left an empty device language, so this also shows that an empty answer is cached
  // and not asked for again.
  LanguageItem::GetSystemLanguage();
  LanguageItem::GetSystemLanguage();
  EXPECT_EQ(activity_.asked, 0);

  // A saved choice wins over the device.
  ZvLib::LocalSettings::SaveInt(LanguageItem::CONST_CUR_TYPE_SETTING, 3);
  // Type 3 is not in the list and is still returned as saved; the fallback to a listed language
  // happens later, in the manager.
  EXPECT_EQ(LanguageItem::GetCacheLanguageType(), 3);
}

TEST_F(LanguageTest, LoadsTheDeviceLanguageAndShowsKeysForMissingTexts) {
  activity_.language = "en";
  // The capture starts before the first lookup because that lookup loads the file and reports its
  // bad rows.
  engine::Console::Capture capture;
  EXPECT_EQ(mgr()->getString(1001), "OK");  // key written as text with blanks
  EXPECT_EQ(mgr()->CurLanguageItem()->name, "English");
  EXPECT_EQ(mgr()->getString(12), "twelve");
  EXPECT_EQ(mgr()->getString(5), "5");  // empty text
  EXPECT_EQ(mgr()->getString(777), "777");
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "cant find Language key:777"));
  // Rows are counted from 0: "bad row" is the eighth entry of en.json, so it is reported as row 7.
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "row 7"));  // "bad row" skipped
  EXPECT_EQ(mgr()->getString("12"), "twelve");
  // A text key that is not wholly a number gives an empty text; it is neither read as 1 nor shown
  // as itself.
  EXPECT_EQ(mgr()->getString("1x"), "");
}

TEST_F(LanguageTest, NameSuffixFollowsTheCurrentLanguage) {
  // GetNameWithSuffix is static and has no manager passed to it, so the shared one is switched
  // here instead of the fixture's own.
  auto* shared = static_cast<LanguageManager*>(LanguageManager::Instance());
  shared->InitLanguageList();
  shared->SwitchLanguage(shared->GetLanguageItemByType(2));
  EXPECT_EQ(LanguageManager::GetNameWithSuffix("logo"), "logo_en_us");
  // Type 4 has no file to load, yet the suffix changes: a failed load does not undo the switch.
  shared->SwitchLanguage(shared->GetLanguageItemByType(4));
  EXPECT_EQ(LanguageManager::GetNameWithSuffix("logo"), "logo_in");
  shared->SwitchLanguage(shared->GetLanguageItemByType(0));
  EXPECT_EQ(LanguageManager::GetNameWithSuffix("logo"), "logo");
}

TEST_F(LanguageTest, UnlistedLanguageFallsBackToTheFirstListed) {
  // The list holds types 0, 2 and 4, so a saved 3 finds no entry and the first one, type 0, is
  // used.
  ZvLib::LocalSettings::SaveInt(LanguageItem::CONST_CUR_TYPE_SETTING, 3);
  EXPECT_EQ(mgr()->getString(1001), "确定");
  EXPECT_EQ(mgr()->CurLanguageItem()->LanguageType(), 0);
}

TEST_F(LanguageTest, SwitchLanguageSavesTheChoiceAndAMissingFileShowsKeys) {
  activity_.language = "zh";
  EXPECT_EQ(mgr()->getString(1001), "确定");
  mgr()->SwitchLanguage(mgr()->GetLanguageItemByType(2));
  EXPECT_EQ(mgr()->getString(1001), "OK");
  // The default of -1 keeps an absent setting from passing as a saved 2.
  EXPECT_EQ(ZvLib::LocalSettings::ReadInt(LanguageItem::CONST_CUR_TYPE_SETTING, -1), 2);

  // A file that is missing, not JSON or not a list: every text shows its key, and the failure
  // is reported once, not on every lookup.
  for (const char* text : {static_cast<const char*>(nullptr), "{not json", R"({"1001":"OK"})"}) {
    // The first round writes nothing and so meets the absent file; the later rounds replace its
    // content.
    if (text) pkg_.Write("Json/Language/missing.json", text);
    engine::Console::Capture capture;
    // From the second round on type 4 is already current, so the switch must read the file again
    // even for the same language.
    mgr()->SwitchLanguage(mgr()->GetLanguageItemByType(4));
    // The last file does hold "1001", but as a member of an object and not as a row, so its "OK"
    // must not show.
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
  // Removing the list this late still works because the manager has not read it yet.
  pkg_.Remove("Json/Language/LanConfig.json");
  engine::Console::Capture capture;
  EXPECT_EQ(mgr()->getString(1001), "1001");
  EXPECT_EQ(mgr()->getString(1001), "1001");
  int failures = 0;
  for (const auto& line : capture.Lines()) failures += line.text == "init languageList Failed";
  // Two lookups and one report: the failed load is remembered.
  EXPECT_EQ(failures, 1);
}

TEST_F(LanguageTest, ServerTextsChainWaitingCallbacks) {
  activity_.language = "en";
  mgr()->Init();
  std::vector<std::string> got;
  mgr()->ReqStringFromServer("200603005", [&](const std::string& t) { got.push_back("a:" + t); });
  mgr()->ReqStringFromServer("200603005", [&](const std::string& t) { got.push_back("b:" + t); });
  // A second request for a key already waiting is still sent, while both callbacks are kept.
  EXPECT_EQ(requests_.language, (std::vector<std::uint32_t>{200603005, 200603005}));
  // One answer serves all callbacks waiting for the key, in the order they were added.
  mgr()->SetLanguageString("200603005", "Service");
  ASSERT_EQ(got, (std::vector<std::string>{"a:Service", "b:Service"}));
  mgr()->ReqStringFromServer("200603005", [&](const std::string& t) { got.push_back("c:" + t); });
  // The text is known by now, so the callback runs before the call returns, and the count below
  // stays at two requests.
  EXPECT_EQ(got.back(), "c:Service");
  EXPECT_EQ(requests_.language.size(), 2u);

  engine::Console::Capture capture;
  mgr()->ReqStringFromServer("-1", [&](const std::string&) { got.push_back("never"); });
  EXPECT_TRUE(capture.Contains("ReqStringFromServer error key=-1"));
  // A language switch drops waiting callbacks without calling them.
  mgr()->ReqStringFromServer("42", [&](const std::string&) { got.push_back("dropped"); });
  // The switch comes before the answer, so the text set next finds no callback for 42.
  mgr()->SwitchLanguage(mgr()->GetLanguageItemByType(0));
  mgr()->SetLanguageString("42", "late");
  // The last entry is unchanged, which shows that neither the callback for -1 nor the one for 42
  // ran.
  EXPECT_EQ(got.back(), "c:Service");
}

TEST_F(LanguageTest, ErrorCodeTexts) {
  UseSharedEnglish();
  ZvLib::IErrorCodeManager* errs = ZvLib::ErrorCodeManager::Instance();
  EXPECT_EQ(errs->getErrMsg(2, ErrorGroup::UserInfoUpdate), "");  // before init
  // The language texts are looked up during init, so the shared manager must be in English before
  // this call.
  ErrorCodeDefine::init();
  EXPECT_EQ(errs->getErrMsg(2, ErrorGroup::UserInfoUpdate), "Nick taken");
  // Code 11 has no text of its own in this group, so the text of key 130245 is used with the code
  // put in for {0}.
  EXPECT_EQ(errs->getErrMsg(11, ErrorGroup::UserInfoUpdate), "Unknown error 11");
  EXPECT_EQ(errs->getErrMsg(1000, ErrorGroup::DisConnectType), "Failed 1000");
  // Not every group falls back to the unknown-error text; this one gives an empty text.
  EXPECT_EQ(errs->getErrMsg(5, ErrorGroup::ActivityErrorCode), "");
  // This text stays Chinese while English is current, so it does not come from the language file.
  EXPECT_EQ(errs->getErrMsg(-1, ErrorGroup::Global), "与服务端网络连接断开，请重新登录");
  EXPECT_EQ(errs->getErrMsg(101, ErrorGroup::Global), "130293");  // not in this fixture's file
  // Without this entry code 4 would show the unknown-error text, as the table in the next test has
  // it.
  errs->addMsg(4, "custom", ErrorGroup::AuthErrorCode);
  EXPECT_EQ(errs->getErrMsg(4, ErrorGroup::AuthErrorCode), "custom");
  errs->Release();
  EXPECT_EQ(errs->getErrMsg(-1, ErrorGroup::Global), "");
}

// Each code shows the text of its own key: this fixture's file lacks nearly every key, so a
// text reads as its key number, and a wrong key in a table shows as another number.
TEST_F(LanguageTest, EachErrorCodeShowsTheTextOfItsOwnKey) {
  UseSharedEnglish();
  ErrorCodeDefine::init();
  // Both markers lie outside the range of the real keys in the table, so they cannot be mistaken
  // for one.
  constexpr std::int32_t kDefault = 0;  // the request-failed text with the code
  constexpr std::int32_t kUnknown = -1;  // no text: the unknown-error text with the code
  struct Case {
    ErrorGroup group;
    std::int32_t code;
    std::int32_t key;
  };
  std::vector<Case> cases;
  // These codes follow their keys in step: 101 goes with 130293 and 122 with 130314.
  for (std::int32_t code = 101; code <= 122; ++code) cases.push_back({ErrorGroup::Global, code, code + 130192});
  const Case table[] = {
      {ErrorGroup::Global, 123, kUnknown}, {ErrorGroup::Global, 124, 130315}, {ErrorGroup::Global, 125, 130316},
      {ErrorGroup::Global, 126, kUnknown}, {ErrorGroup::Global, 127, 130317}, {ErrorGroup::Global, 128, 130318},
      {ErrorGroup::Global, 129, kUnknown}, {ErrorGroup::Global, 130, 130327}, {ErrorGroup::Global, 201, 130319},
      {ErrorGroup::Global, 202, kUnknown}, {ErrorGroup::Global, 203, 130321}, {ErrorGroup::Global, 204, 130322},
      {ErrorGroup::Global, 205, 130323}, {ErrorGroup::Global, 206, 130324}, {ErrorGroup::Global, 207, 130325},
      {ErrorGroup::Global, 208, 130326}, {ErrorGroup::Global, 209, kUnknown}, {ErrorGroup::Global, 210, 140887},
      {ErrorGroup::Global, 214, 150321},
      {ErrorGroup::UserInfoUpdate, 1, 130232}, {ErrorGroup::UserInfoUpdate, 2, 130236},
      {ErrorGroup::UserInfoUpdate, 3, 130236}, {ErrorGroup::UserInfoUpdate, 4, 130238},
      {ErrorGroup::UserInfoUpdate, 5, 130239}, {ErrorGroup::UserInfoUpdate, 6, 130240},
      {ErrorGroup::UserInfoUpdate, 7, 130241}, {ErrorGroup::UserInfoUpdate, 8, 130242},
      {ErrorGroup::UserInfoUpdate, 9, 130243}, {ErrorGroup::UserInfoUpdate, 10, 130244},
      {ErrorGroup::UserInfoUpdate, 11, kUnknown}, {ErrorGroup::UserInfoUpdate, 12, 130318},
      {ErrorGroup::AuthErrorCode, -1, kUnknown}, {ErrorGroup::AuthErrorCode, 0, kUnknown},
      {ErrorGroup::AuthErrorCode, 1, kDefault}, {ErrorGroup::AuthErrorCode, 2, 130278},
      {ErrorGroup::AuthErrorCode, 3, kDefault}, {ErrorGroup::AuthErrorCode, 4, kUnknown},
      {ErrorGroup::AuthErrorCode, 5, kDefault}, {ErrorGroup::AuthErrorCode, 6, 130278},
      {ErrorGroup::AuthErrorCode, 7, 130279}, {ErrorGroup::AuthErrorCode, 8, 130280},
      {ErrorGroup::AuthErrorCode, 9, 180605004}, {ErrorGroup::AuthErrorCode, 10, 190610002},
      {ErrorGroup::AuthErrorCode, 11, kDefault}, {ErrorGroup::AuthErrorCode, 12, kDefault},
      {ErrorGroup::AuthErrorCode, 13, 130281}, {ErrorGroup::AuthErrorCode, 14, kDefault},
      {ErrorGroup::AuthErrorCode, 15, 160006}, {ErrorGroup::AuthErrorCode, 19, 190610002},
      {ErrorGroup::AuthErrorCode, 20, kUnknown},
      {ErrorGroup::DisConnectType, 1000, kDefault}, {ErrorGroup::DisConnectType, 1001, 130285},
      {ErrorGroup::DisConnectType, 1002, 130279}, {ErrorGroup::DisConnectType, 1003, 130279},
      {ErrorGroup::DisConnectType, 1004, 130280}, {ErrorGroup::DisConnectType, 1005, 130278},
      {ErrorGroup::DisConnectType, 1006, kDefault}, {ErrorGroup::DisConnectType, 1007, kDefault},
      {ErrorGroup::DisConnectType, 1008, 130226}, {ErrorGroup::DisConnectType, 1009, kUnknown},
  };
  cases.insert(cases.end(), std::begin(table), std::end(table));
  ZvLib::IErrorCodeManager* errs = ZvLib::ErrorCodeManager::Instance();
  for (const Case& c : cases) {
    const std::string code = std::to_string(c.code);
    // Key 130236 is singled out because en.json has a text for it; giving the fixture a text for
    // another key of the table needs a branch here too. As an example, AuthErrorCode 1 expects
    // "Failed 1" and AuthErrorCode 4 expects "Unknown error 4".
    std::string expected = c.key == kDefault   ? "Failed " + code
                           : c.key == kUnknown ? "Unknown error " + code
                           : c.key == 130236   ? "Nick taken"
                                               : std::to_string(c.key);
    EXPECT_EQ(errs->getErrMsg(c.code, c.group), expected) << "group " << static_cast<int>(c.group) << " code " << code;
  }
}

TEST_F(LanguageTest, CurrencyNamesComeFromTheirOwnKeys) {
  UseSharedEnglish();
  const std::pair<Currency::CurrencyType, const char*> cases[] = {
      {Currency::CurrencyType::Diamond, "122009"},
      {Currency::CurrencyType::Coin, "122008"},
      {Currency::CurrencyType::Ticket, "130045"}};
  // en.json has none of these keys, so each name reads as its key number and a mixed-up key would
  // show.
  for (const auto& [type, key] : cases) EXPECT_EQ(Currency(type).name, key) << key;
}

}  // namespace
