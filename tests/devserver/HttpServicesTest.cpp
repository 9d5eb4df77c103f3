// The dev server's HTTP services: the signed shop catalogue and a paid order reaching the
// buyer's game connection as 110366.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "ZvBuildSettings.h"
#include "framework/Utility/Utility.h"
#include "platform/client/ClientConfigFile.h"
#include "protocol/Messages.h"
#include "support/DevClient.h"
#include "support/DevServer.h"

namespace {

using namespace FishStructs;
using fishtest::DevClient;
using fishtest::DevServerRunner;

// Runs a development server and talks to it over both HTTP and the game connection. Get fetches a
// URL built by SignedUrl; the first test reads the catalogue, logs in for an account token, orders
// the first item with it and waits for the credit on the game connection. The second test writes a
// client package and checks that its enciphered configuration matches the running server's.
struct HttpAnswer {
  // Stays 0 when the transfer fails, so a check for 200 or 403 also catches a server that did not
  // answer.
  long status = 0;
  std::string body;
};

HttpAnswer Get(const std::string& url) {
  HttpAnswer answer;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
  // The plus sign turns the lambda into a plain function pointer, which a variadic call needs.
  // curl may deliver the body in several pieces, hence the append, and takes any return other than
  // the full byte count as an error.
  curl_easy_setopt(
      curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
        static_cast<std::string*>(out)->append(data, size * n);
        return size * n;
      });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  // An HTTP error such as 403 still counts as a completed transfer here, so its status is read
  // like any other.
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  curl_easy_cleanup(curl);
  return answer;
}

// A signed query the way the client signs one: the values in the order of their sorted names,
// then the token, under MD5.
std::string SignedUrl(std::uint16_t port, const std::string& path,
                      const std::map<std::string, std::string>& params, const std::string& token) {
  std::string url = "http://127.0.0.1:" + std::to_string(port) + path + "?";
  std::string text;
  // The map iterates by sorted name, which gives the signing order. For uin "0", item_type "90"
  // and an empty md5 the text is "90" + "" + "0" = "900", and the token follows it. Values go into
  // the URL unescaped, so they must need no escaping.
  for (const auto& [name, value] : params) {
    url += name + "=" + value + "&";
    text += value;
  }
  return url + "sign=" + ZvLib::Utility::GetMD5(text + token);
}

TEST(DevServerHttp, CatalogueAndPaidOrder) {
  devserver::DevConfig config;
  config.botCount = 0;
  config.rechargeDelaySeconds = 0.1;
  DevServerRunner server(config);
  ASSERT_TRUE(server.Start()) << server.error();
  const std::uint16_t port = server.ports().http;
  ASSERT_NE(port, 0);

  // Before login the logged-out token signs.
  auto catalogue = Get(SignedUrl(port, "/fish/recharge_item.aspx",
                                 {{"uin", "0"}, {"item_type", "90"}, {"md5", ""}}, ZvBuild::kLogoutToken));
  ASSERT_EQ(catalogue.status, 200);
  auto list = nlohmann::json::parse(catalogue.body);
  ASSERT_EQ(list["itemlist"].size(), 4u);
  const std::string md5 = list["md5"];
  // The order below buys this item: recharge_id names it, rmb is the price to send and money the
  // coins to expect.
  const auto item = list["itemlist"][0];
  // The same checksum: the client keeps its copy, no list is sent again.
  auto same = Get(SignedUrl(port, "/fish/recharge_item.aspx",
                            {{"uin", "0"}, {"item_type", "90"}, {"md5", md5}}, ZvBuild::kLogoutToken));
  EXPECT_EQ(nlohmann::json::parse(same.body)["itemlist"].size(), 0u);
  EXPECT_EQ(
      Get(SignedUrl(port, "/fish/recharge_item.aspx", {{"uin", "0"}, {"item_type", "90"}}, "wrong")).status,
      403);

  DevClient c;
  ASSERT_TRUE(c.Connect(server.ports().game));
  auto login = c.Login(DevClient::GuestLogin("device-buyer"));
  ASSERT_EQ(login.errcode, 0);
  // Orders are signed with a token issued to the logged-in account, so the login has to come
  // first.
  GiftShopLoginRequest tokenRequest;
  tokenRequest.uin = login.uin;
  c.Send(tokenRequest);
  const std::string token = c.Expect<GiftShopLoginResponse>()->token;
  const std::string uin = std::to_string(login.uin);
  const std::string rechargeId = std::to_string(item["recharge_id"].get<int>());
  const std::string amount = std::to_string(item["rmb"].get<int>());

  // Signed with another account's token, or with a price that is not the item's: refused.
  auto forged = nlohmann::json::parse(
      Get(SignedUrl(port, "/payorder.aspx", {{"uin", uin}, {"rechargeid", rechargeId}, {"amount", amount}},
                    "x"))
          .body);
  // Unlike the catalogue, which answers a bad signature with status 403, the order page reports it
  // in the Result field of a JSON body.
  EXPECT_EQ(forged["Result"], "-99");
  auto cheap =
      nlohmann::json::parse(Get(SignedUrl(port, "/payorder.aspx",
                                          {{"uin", uin}, {"rechargeid", rechargeId}, {"amount", "1"}}, token))
                                .body);
  EXPECT_NE(cheap["Result"], "0");

  // The same query as the forged one; only the token differs.
  auto order = nlohmann::json::parse(
      Get(SignedUrl(port, "/payorder.aspx", {{"uin", uin}, {"rechargeid", rechargeId}, {"amount", amount}},
                    token))
          .body);
  ASSERT_EQ(order["Result"], "0");
  EXPECT_FALSE(order["orderid"].get<std::string>().empty());
  // The credit arrives on the game connection, apart from the HTTP answer, so the client must
  // still be connected.
  auto recharge = c.Expect<RechargeResponeEx>();
  ASSERT_TRUE(recharge);
  EXPECT_EQ(recharge->uin, login.uin);
  EXPECT_EQ(std::to_string(recharge->recharge_id), rechargeId);
  // The message carries the new balance, not the amount added. Matching the login balance plus one
  // purchase also shows that the two refused orders credited nothing.
  EXPECT_EQ(recharge->coin, static_cast<std::uint32_t>(login.coin + item["money"].get<std::int64_t>()));
  EXPECT_EQ(server.store()->Get(login.uin)->coin, login.coin + item["money"].get<std::int64_t>());
}

TEST(DevServerHttp, PackageHoldsTheConfigurationForTheChosenPorts) {
  devserver::DevConfig config;
  config.botCount = 0;
  DevServerRunner server(config);
  ASSERT_TRUE(server.Start()) << server.error();
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("fishdev-pkg-" + std::to_string(getpid()));
  ASSERT_TRUE(server.MakePackage(dir.string())) << server.error();
  EXPECT_TRUE(std::filesystem::exists(dir / "assets" / "Json" / "tdictroom.json"));
  std::ifstream in(dir / "assets" / ClientConfigFile::kAssetName);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Enciphers the server's JSON again and compares texts, which relies on the same input giving
  // the same output.
  EXPECT_EQ(text, ClientConfigFile::Encipher(server.ClientConfigJson()).text);
  // The quotes make the port match as a whole string: 4000 would not be found inside "14000".
  EXPECT_NE(server.ClientConfigJson().find("\"" + std::to_string(server.ports().game) + "\""),
            std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
