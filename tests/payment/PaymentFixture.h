// A headless host with the HTTP client, a scripted payment server on loopback, its own
// settings store and a logged-in user: the catalogue and payment requests go to the server.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "config/ConfigManager.h"
#include "data/DataSwitch.h"
#include "data/DataUser.h"
#include "engine/io/Prefs.h"
#include "framework/Utility/SettingTool.h"
#include "http/HttpTestSupport.h"
#include "net/http/URLManager.h"
#include "support/HttpResponder.h"

namespace paymenttest {

// The query of a recorded request target, unescaped only for '%' pairs and '+'.
inline std::map<std::string, std::string> Query(const std::string& target) {
  std::map<std::string, std::string> out;
  auto q = target.find('?');
  if (q == std::string::npos) return out;
  std::string rest = target.substr(q + 1);
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t amp = rest.find('&', start);
    std::string pair = rest.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    auto eq = pair.find('=');
    std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1), plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '+')
        plain += ' ';
      else if (value[i] == '%' && i + 2 < value.size()) {
        plain += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else
        plain += value[i];
    }
    out[pair.substr(0, eq)] = plain;
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return out;
}

class PaymentHostTest : public fishtest::HttpHostTest {
 protected:
  static constexpr std::uint32_t kUin = 100234;

  void SetUp() override {
    HttpHostTest::SetUp();
    prefs_ = std::make_unique<engine::Prefs>(persistent() + "/prefs.sqlite3");
    ZvLib::Utility::SettingTool::SetStore(prefs_.get());
    ZvData::DataSwitch::Instance()->Clear();
    ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::HTTPS), 0);
    auto* config = ZvLib::ConfigManager::Instance();
    config->setValue("RechargeServer", server.BaseUrl().substr(7));
    config->setValue("RechargeServer_1", alternate.BaseUrl().substr(7));
    ZvData::DataUser::Instance()->uin(kUin);
    // The endpoints are read from the configuration at Init.
    ZvLib::URLManager::Instance()->Init();
  }
  void TearDown() override {
    ZvData::DataSwitch::Instance()->Clear();
    ZvData::DataUser::Instance()->uin(0);
    HttpHostTest::TearDown();
    ZvLib::Utility::SettingTool::SetStore(nullptr);
    prefs_.reset();
  }

  fishtest::HttpResponder server, alternate;

 private:
  std::unique_ptr<engine::Prefs> prefs_;
};

}  // namespace paymenttest
