/*
 * Checks how HttpGetMode turns parameters into a query and a signature. Each signing case goes
 * through AddParam and then GetUrl(true), and the result is compared with a URL put together from
 * the expected query and the MD5 of the expected signed text. The signature also depends on the
 * uin and token held by the DataUser singleton, so these are set before a URL is built and reset
 * by the fixture afterwards. Further tests cover unsigned URLs, a sign parameter that is already
 * there, masking for the log, and the order of the common parameters.
 */
#include <gtest/gtest.h>

#include "ZvBuildSettings.h"
#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "engine/core/Console.h"
#include "engine/device/Crypto.h"
#include "net/http/HttpGetMode.h"

namespace {

struct Param {
  std::string name;
  std::string value;
  // False puts the value into both the URL and the signed text as given: "a b" stays "a b" instead
  // of becoming "a+b".
  bool encode = true;
};

// The query keeps the order of adding, while the signed text joins only the values, sorted by
// name, and ends with the token. The two orders differ, so a row spells out both texts.
struct SignCase {
  const char* what;
  std::vector<Param> params;
  std::uint32_t uin;
  std::string token;
  std::string query;       // expected query before "&sign=" / "?sign="
  std::string signedText;  // expected text under the MD5; "{T}" stands for the logged-out token
};

class UrlSignTest : public ::testing::Test {
 protected:
  // The user outlives a single test, and a leftover uin or token would change the signatures of
  // the next one.
  void TearDown() override {
    ZvData::DataUser::Instance()->uin(0);
    ZvData::DataUser::Instance()->AccessToken("");
  }
};

TEST_F(UrlSignTest, SignedUrlsFollowInsertionOrderAndSignInOrdinalOrder) {
  const std::string T = ZvBuild::kLogoutToken;
  // In the first row b=2 is added before a=1: the query keeps that order, but the signed text
  // takes a's value first, giving "12" and then the token. The uin picks the token: 0 takes the
  // logout token even when another is stored, and a nonzero uin takes the stored one even when it
  // is empty.
  const SignCase cases[] = {
      {"logged out", {{"b", "2"}, {"a", "1"}}, 0, "", "?b=2&a=1", "12{T}"},
      {"logged in", {{"b", "2"}, {"a", "1"}}, 5, "tok", "?b=2&a=1", "12tok"},
      {"logged out ignores a stored token", {{"a", "1"}}, 0, "tok", "?a=1", "1{T}"},
      {"logged in without a token", {{"a", "1"}}, 7, "", "?a=1", "1"},
      {"space and slash", {{"a", "a b/c"}}, 0, "", "?a=a+b%2fc", "a+b%2fc{T}"},
      {"reserved bytes",
       {{"r", "!\"#$%&'+,/:;<=>?@[\\]^`{|}"}},
       0,
       "",
       "?r=%21%22%23%24%25%26%27%2b%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d",
       "%21%22%23%24%25%26%27%2b%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d{T}"},
      {"kept bytes, controls and UTF-8",
       {{"k", "Az09-_.~()*\x01\x7f\xc3\xa9"}},
       0,
       "",
       "?k=Az09-_.~()*%01%7f%c3%a9",
       "Az09-_.~()*%01%7f%c3%a9{T}"},
      {"unescaped value stays as given", {{"u", "a b", false}}, 0, "", "?u=a b", "a b{T}"},
      {"second add keeps the first place", {{"a", "1"}, {"b", "2"}, {"a", "3"}}, 0, "", "?a=3&b=2", "32{T}"},
      {"empty name ignored, empty value kept", {{"", "x"}, {"a", ""}}, 0, "", "?a=", "{T}"},
      {"ordinal order: upper case, underscore, lower case",
       {{"a", "3"}, {"_x", "2"}, {"B", "1"}},
       0,
       "",
       "?a=3&_x=2&B=1",
       "123{T}"},
      {"a prefix sorts first", {{"ab", "2"}, {"a", "1"}}, 0, "", "?ab=2&a=1", "12{T}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZvData::DataUser::Instance()->uin(c.uin);
    ZvData::DataUser::Instance()->AccessToken(c.token);
    HttpGetMode mode("http://pay.example", "/payorder.aspx");
    for (const auto& p : c.params) mode.AddParam(p.name, p.value, p.encode);
    std::string text = c.signedText;
    // Rows for a logged-in user hold no placeholder and pass through unchanged.
    if (auto pos = text.find("{T}"); pos != std::string::npos) text.replace(pos, 3, T);
    const std::string url = mode.GetUrl(true);
    // "&" is right for each row, since at least one parameter always remains in the query, even
    // where an empty name is dropped.
    EXPECT_EQ(url, "http://pay.example/payorder.aspx" + c.query + "&sign=" + engine::Crypto::Md5Hex(text));
    // A second call must neither append another sign nor take the first one for a parameter of the
    // caller.
    EXPECT_EQ(mode.GetUrl(true), url) << "a builder gives one URL";
  }
}

TEST_F(UrlSignTest, UnsignedUrlAndReplacedSign) {
  HttpGetMode plain("http://s", "");
  EXPECT_EQ(plain.GetUrl(false), "http://s");
  HttpGetMode one("http://s", "/p");
  one.AddParam("a", "1", true);
  EXPECT_EQ(one.GetUrl(false), "http://s/p?a=1");

  engine::Console::Capture capture;
  HttpGetMode dup("http://s", "/p");
  dup.AddParam("sign", "oldsignature", false);
  dup.AddParam("z", "9", true);
  const std::string url = dup.GetUrl(true);
  // The old signature keeps its place, replaced; it is not part of the signed text.
  EXPECT_EQ(url,
            "http://s/p?sign=" + engine::Crypto::Md5Hex(std::string("9") + ZvBuild::kLogoutToken) + "&z=9");
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "参数已存在sign签名: ol***"));
  // Neither the old signature nor the new one may appear in full on any captured line.
  for (const auto& line : capture.Lines()) {
    EXPECT_EQ(line.text.find("oldsignature"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(engine::Crypto::Md5Hex(std::string("9") + ZvBuild::kLogoutToken)),
              std::string::npos)
        << "a signature reaches the log in clear: " << line.text;
  }
}

TEST(UrlMaskTest, SecretsInQueriesAreCutForTheLog) {
  // The first two characters of a secret are kept, so "abcdef" becomes "ab***"; an empty token
  // still becomes "***". The names and the other values stay readable.
  EXPECT_EQ(HttpGetMode::MaskUrlForLog("https://p/x?uin=5&sign=abcdef&DeviceId=9876&a=b&token="),
            "https://p/x?uin=5&sign=ab***&DeviceId=98***&a=b&token=***");
  EXPECT_EQ(HttpGetMode::MaskUrlForLog("https://p/x"), "https://p/x");
  EXPECT_EQ(HttpGetMode::MaskUrlForLog("https://p/x?flag"), "https://p/x?flag");
}

TEST_F(UrlSignTest, CommonParametersInTheirOrder) {
  // This uin is above the signed 32-bit range, so printing it through a signed type would give
  // -294967295.
  ZvData::DataUser::Instance()->uin(4000000001u);
  ZvLib::ClientInfo::Instance()->channel("ch 1");
  ZvLib::ClientInfo::Instance()->source(7);
  // One version code fills both version and game_version.
  ZvLib::ClientInfo::Instance()->verCode(1203);
  ZvLib::ConfigManager::Instance()->setValue("UIType", std::int32_t{2});
  // Without a current language item the expected number stays 0.
  std::int32_t language = 0;
  if (auto item = ZvLib::LanguageManager::Instance()->CurLanguageItem()) language = item->LanguageType();
  HttpGetMode mode("https://pay", "/payorder.aspx");
  mode.AddCommonParam();
  mode.AddParam("deviceid", "dev", true);
  const std::string url = mode.GetUrl(false);
  EXPECT_EQ(url, "https://pay/payorder.aspx?uin=4000000001&source=7&channel=ch+1&version=1203&language=" +
                     std::to_string(language) + "&game_version=1203&ui_type=2&deviceid=dev");
  ZvLib::ConfigManager::Instance()->clearValue("UIType");
}

}  // namespace
