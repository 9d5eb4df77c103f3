/*
 * Drives the switch list, the item callbacks, the currency balances and the product ids directly,
 * feeding in values as a server or a package file would. The code under test keeps its state in
 * process-wide singletons and static members, so the tests set or clear what they depend on first.
 * The switch tests build on two layers: values received in this run, which Clear drops, and saved
 * settings, which outlive it and answer until a new list arrives. The product id tests depend on
 * the client source being set before read, since it picks the file.
 */
#include <gtest/gtest.h>

#include <limits>

#include "../config/TempPackage.h"
#include "EnglishTexts.h"
#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "config/LocalSettings.h"
#include "config/PlatformServices.h"
#include "data/Currency.h"
#include "data/DataSwitch.h"
#include "data/DataUser.h"
#include "data/ItemsManager.h"
#include "data/ProductIdMgr.h"
#include "engine/core/Console.h"
#include "engine/io/Paths.h"

namespace {

using ZvData::DataSwitch;
using ZvLib::SwitchValue;

// Starts and ends every switch test with neither received values nor saved settings. Clear alone
// would not do: it leaves the settings, so a 1200 saved by one test would still answer in the
// next.
class SwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fishtest::UseTestPersistentDir();
    sw_ = DataSwitch::Instance();
    sw_->ClearAllCache();
    sw_->Clear();
  }
  void TearDown() override {
    sw_->ClearAllCache();
    sw_->Clear();
  }
  // Goes in through SwitchManager while the tests read back through DataSwitch, so the handover
  // between the two is covered as well. The list is taken by value because OnRecvSwitch wants a
  // pointer to it.
  void Receive(std::vector<SwitchValue> list) {
    ZvLib::SwitchManager::Instance()->OnRecvSwitch(&list, ZvLib::ServerType::UPDATE_SERVER);
  }
  // A new run: the received values are gone, the settings stay.
  void Restart() { sw_->Clear(); }

  DataSwitch* sw_ = nullptr;
};

TEST_F(SwitchTest, SavedValuesAnswerUntilTheServersListArrives) {
  // Ids 1200 (SHOP_BUTTON) and 2100 (MAIL_BUTTON) get a saved setting; 5555 answers in this run
  // but is not saved.
  Receive({{1200, 1}, {5555, 1}, {2100, 2}});
  EXPECT_TRUE(sw_->SwitchFlag(SwitchDefine::SHOP_BUTTON, false));
  EXPECT_TRUE(sw_->SwitchFlagInt(5555, false));
  EXPECT_FALSE(sw_->SwitchFlag(SwitchDefine::MAIL_BUTTON, true));  // 2 counts as off
  EXPECT_EQ(sw_->getValueInt(2100), 2u);
  EXPECT_EQ(sw_->count(), 3u);

  Restart();
  EXPECT_FALSE(sw_->containKeyInt(1200));
  EXPECT_TRUE(sw_->SwitchFlag(SwitchDefine::SHOP_BUTTON, false));  // saved
  EXPECT_FALSE(sw_->SwitchFlagInt(5555, false));                   // never saved
  EXPECT_TRUE(sw_->SwitchFlagInt(5555, true));                     // the caller's default

  // A second list without 1200 deletes its setting; the received value stays for this run.
  Receive({{1200, 1}});
  Receive({{2100, 1}});
  EXPECT_TRUE(sw_->SwitchFlag(SwitchDefine::SHOP_BUTTON, false));
  EXPECT_FALSE(ZvLib::LocalSettings::HasKey("SwitchDefine_1200"));
  Restart();
  EXPECT_FALSE(sw_->SwitchFlag(SwitchDefine::SHOP_BUTTON, false));
  // The 1 of the last list has replaced the 2 saved from the first, so the mail button now answers
  // on from its setting.
  EXPECT_TRUE(sw_->SwitchFlag(SwitchDefine::MAIL_BUTTON, false));
}

// 4000000000 does not fit a signed 32-bit number. The two ids behind it must still be taken, which
// shows that the big value does not end the reading of the list.
TEST_F(SwitchTest, ValueAbove2147483647IsKeptAndTheListGoesOn) {
  const std::uint32_t big = 4000000000u;
  Receive({{1200, big}, {2100, 1}, {9000009, 1}});
  EXPECT_EQ(sw_->getValue(SwitchDefine::SHOP_BUTTON), big);
  // The default passed is true, so a false answer proves that the value was found and judged as
  // not 1.
  EXPECT_FALSE(sw_->SwitchFlag(SwitchDefine::SHOP_BUTTON, true));
  EXPECT_TRUE(ZvLib::LocalSettings::HasKey("SwitchDefine_1200"));
  EXPECT_TRUE(sw_->SwitchFlag(SwitchDefine::MAIL_BUTTON, false));
  EXPECT_TRUE(sw_->SwitchFlag(SwitchDefine::NOTICE, false));
  Restart();
  EXPECT_FALSE(sw_->SwitchFlag(SwitchDefine::SHOP_BUTTON, true));  // saved, and not 1
  EXPECT_TRUE(sw_->SwitchFlag(SwitchDefine::NOTICE, false));
}

TEST_F(SwitchTest, KnownIdsAndTheRequest) {
  const auto& ids = sw_->GetAllSwitchDefine();
  ASSERT_EQ(ids.size(), 11u);
  EXPECT_EQ(ids.front(), -1);
  // The setting's key is the prefix and the id in decimal, with the sign kept for -1.
  EXPECT_EQ(DataSwitch::SettingKey(-1), "SwitchDefine_-1");

  struct Requests : ZvLib::IDataRequests {
    int switches = 0;
    void ReqLanguageString(std::uint32_t) override {}
    void ReqUpdateSwitchFlag() override { ++switches; }
  } req;
  ZvLib::PlatformServices::SetRequests(&req);
  ZvLib::SwitchManager::Instance()->ReqUpdateServer();
  // The request object lives on this test's stack, so the pointer to it must be withdrawn before
  // the test ends.
  ZvLib::PlatformServices::SetRequests(nullptr);
  EXPECT_EQ(req.switches, 1);
  // A null list is accepted and leaves no values.
  ZvLib::SwitchManager::Instance()->OnRecvSwitch(nullptr, ZvLib::ServerType::UPDATE_SERVER);
  EXPECT_EQ(sw_->count(), 0u);
}

// Both requests for type 7 come before the item exists, so they wait and then run in the order
// they were made.
TEST(ItemsManager, CallbacksWaitForTheirItemType) {
  ZvLib::IItemsManager* items = ZvLib::ItemsManager::Instance();
  items->Clear();
  std::vector<std::string> calls;
  items->GetBackpackItemFromServer(7, [&](const auto& item) { calls.push_back("a:" + item->itemName); });
  items->GetBackpackGoodsItemFromServer(7, [&](const auto& item) { calls.push_back("b:" + item->itemName); });
  EXPECT_TRUE(calls.empty());
  auto first = std::make_shared<ZvLib::ItemInfoModel>();
  first->itemTypeId = 7;
  first->itemName = "first";
  items->AddBackpackItemInfo(first, false);
  ASSERT_EQ(calls, (std::vector<std::string>{"a:first", "b:first"}));

  auto second = std::make_shared<ZvLib::ItemInfoModel>(*first);
  second->itemName = "second";
  items->AddBackpackItemInfo(second, false);  // not replaced
  items->GetBackpackItemFromServer(7, [&](const auto& item) { calls.push_back("c:" + item->itemName); });
  EXPECT_EQ(calls.back(), "c:first");
  items->AddBackpackItemInfo(second, true);
  items->GetBackpackItemFromServer(7, [&](const auto& item) { calls.push_back("d:" + item->itemName); });
  EXPECT_EQ(calls.back(), "d:second");
  // One call each from a, b, c and d. Had the waiting callbacks been kept, replacing the item
  // would have run a and b again.
  EXPECT_EQ(calls.size(), 4u);  // waiting callbacks ran once
}

TEST(Currency, DescriptorsAndBalances) {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  user->Clear();
  user->coin(500);
  user->diamond(3);
  // Enough means at least: a balance of 500 covers 500 but not 501. An unknown currency counts as
  // a balance of 0.
  EXPECT_TRUE(Currency::isEnough(Currency::CurrencyType::Coin, 500));
  EXPECT_FALSE(Currency::isEnough(Currency::CurrencyType::Coin, 501));
  EXPECT_FALSE(Currency::isEnough(Currency::CurrencyType::Ticket, 1));
  EXPECT_TRUE(Currency::isEnough(Currency::CurrencyType::Unknown, 0));
  EXPECT_FALSE(Currency::isEnough(Currency::CurrencyType::Unknown, 1));

  Currency gold(Currency::CurrencyType::Coin);
  EXPECT_EQ(gold.resImage, "Icon_Gold");
  EXPECT_EQ(gold.atlas, "Atlas/Common/Common2");
  Currency trumpet(4u);
  EXPECT_EQ(trumpet.name, "喇叭");
  EXPECT_EQ(trumpet.resImage, "");
  // Needs 4 diamonds where the user has 3.
  CurrencyData need{Currency::getCurrency(Currency::CurrencyType::Diamond), 4};
  EXPECT_FALSE(need.IsEnough());
  {
    // The messages come from the language texts, so they must be loaded while the messages are
    // read; the end of the block clears them again.
    datatest::EnglishTexts texts;
    EXPECT_EQ(need.GetNotEnoughMsg(), "Not enough diamonds.");
    EXPECT_EQ((CurrencyData{Currency::getCurrency(Currency::CurrencyType::Coin), 1}).GetNotEnoughMsg(),
              "Not enough coins.");
  }
  EXPECT_EQ((CurrencyData{Currency::getCurrency(4u), 0}).GetNotEnoughMsg(), "");
  user->Clear();
}

TEST(ProductIdMgr, ReadsTheFileOfTheClientSource) {
  fishtest::TempPackage pkg;
  ZvLib::ClientInfo::Instance()->source(7);
  pkg.Write(
      "Json/ProductId/product_7.json",
      R"([{"VipRecharge_ID":101,"item":"coins_1"},{"VipRecharge_ID":"102","item":"coins_2"},{"item":"orphan"},)"
      R"({"VipRecharge_ID":103,"item":"never"}])");
  engine::Console::Capture capture;
  // Rows are taken one at a time: 101 as a number and 102 as text are stored, the third row fails,
  // and 103 behind it is not reached. What was stored before the failure stays usable.
  EXPECT_FALSE(ProductIdMgr::read());  // the row without an id stops the reading
  EXPECT_EQ(ProductIdMgr::getProductId(101), "coins_1");
  EXPECT_EQ(ProductIdMgr::getProductId("101"), "coins_1");
  EXPECT_EQ(ProductIdMgr::getProductId(102), "coins_2");
  EXPECT_EQ(ProductIdMgr::getProductId(103), "");
  struct ShopItem {
    std::uint32_t rechargeId;
  };
  EXPECT_EQ(ProductIdMgr::getProductId(ShopItem{102}), "coins_2");
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "row 3"));

  pkg.Remove("Json/ProductId/product_7.json");
  // A failed read does not leave the ids of the earlier one behind: 101 is gone too.
  EXPECT_FALSE(ProductIdMgr::read());
  EXPECT_EQ(ProductIdMgr::getProductId(101), "");
  // ClientInfo is shared by the whole process, so source 7 must not leak into later tests.
  ZvLib::ClientInfo::Instance()->source(0);
}

// The package's own sample files read cleanly: the client configuration and the product ids of
// source 0.
TEST(SampleFiles, ClientConfigurationAndProductIdsOfThePackageRead) {
  engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
  engine::Console::Capture capture;
  ZvLib::ClientInfo::Instance()->source(0);
  ZvLib::ClientInfo::Instance()->isChannelKit(false);
  ZvLib::IConfigManager* cfg = ZvLib::ConfigManager::Instance();
  EXPECT_TRUE(cfg->ReadJsonConfig());
  EXPECT_EQ(cfg->getString("gameserver", ""), "127.0.0.1");
  EXPECT_EQ(cfg->getInt("GameServerPorts", 0), 18081);
  EXPECT_EQ(cfg->getString("UpdateServerPorts", ""), "8081");
  EXPECT_TRUE(ProductIdMgr::read());
  EXPECT_EQ(ProductIdMgr::getProductId(101), "coins_1");
  EXPECT_EQ(ProductIdMgr::getProductId(103), "coins_3");
  EXPECT_FALSE(capture.Contains(engine::LogKind::Error, ""));
  cfg->Release();
}

}  // namespace
