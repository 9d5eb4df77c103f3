// The coin catalogue: request, order, cached copy with its checksum, failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "PaymentFixture.h"
#include "framework/Utility/SettingTool.h"
#include "platform/payment/VipRecharge.h"

namespace {

using fishtest::HttpRoute;
using ZvData::VipRechargeType;
using ZvLib::VipRechargeList;
using ZvLib::VipRechargeManager;

// The items arrive out of order, 3, 1, 2, and are expected by "pos" as 1, 2, 3. The item of type 4
// has pos 0, so it would lead the list if it were not dropped.
constexpr const char* kCoinAnswer =
    R"({"md5":"abc","itemlist":[)"
    R"({"type":90,"recharge_id":3,"name":"c3","pos":3,"rmb":300,"discount":"15","unit_price":12},)"
    R"({"type":4,"recharge_id":9,"name":"bad","pos":0,"rmb":1},)"
    R"({"type":90,"recharge_id":1,"name":"c1","pos":1,"rmb":199},)"
    R"({"type":90,"recharge_id":2,"name":"c2","pos":2,"rmb":1000}]})";

class CatalogueTest : public paymenttest::PaymentHostTest {
 protected:
  // Asks for a list and steps until the callback ran; the ids in list order, "null" for none.
  std::string Request(ZvLib::IVipRechargeManager& mgr, VipRechargeType type, bool useCache = true) {
    bool done = false;
    std::string ids;
    // The callback may run inside this call, when the list is already loaded, or during a later
    // step. The flag covers both, and it also tells a null list from no answer yet.
    mgr.ReqVipRechargeItems(type, useCache, [&](const VipRechargeList* list) {
      done = true;
      if (!list) {
        ids = "null";
        return;
      }
      for (const auto& item : *list) ids += std::to_string(item.rechargeId) + " ";
    });
    EXPECT_TRUE(StepUntil([&] { return done; }));
    return ids;
  }
  std::string LastQuery(const char* name) {
    auto requests = server.Requests();
    if (requests.empty()) return "<none>";
    return paymenttest::Query(requests.back().target)[name];
  }
};

TEST_F(CatalogueTest, FirstAnswerIsCachedWithItsChecksumAndReusedOnTheNextRun) {
  server.Route("/fish/recharge_item.aspx", HttpRoute::Body(kCoinAnswer));
  auto* mgr = VipRechargeManager::Instance();
  EXPECT_EQ(Request(*mgr, VipRechargeType::NewGoin), "1 2 3 ");
  // Nothing has been saved yet, so there is no checksum to send.
  EXPECT_EQ(LastQuery("md5"), "");
  EXPECT_EQ(LastQuery("item_type"), "90");
  EXPECT_FALSE(LastQuery("sign").empty());
  EXPECT_EQ(LastQuery("uin"), std::to_string(kUin));
  ASSERT_NE(mgr->getVipRechargeItem(2), nullptr);
  EXPECT_EQ(mgr->getVipRechargeItem(2)->price, 1000);
  EXPECT_EQ(mgr->getVipRechargeItem(9), nullptr);  // its type is not a recharge type

  // The file and the setting are both named by the user's uin and the list type, 100234 and 90, so
  // another user's catalogue is not mixed in.
  const std::string file = persistent() + "/cdncache/recharge_100234_90";
  EXPECT_EQ(ReadFile(file), kCoinAnswer);
  EXPECT_EQ(ZvLib::Utility::SettingTool::ReadString("Recharge_Md5_100234_90", ""), "abc");

  // Loaded: the list comes at once, without a request.
  const int before = server.RequestCount("/fish/recharge_item.aspx");
  EXPECT_EQ(Request(*mgr, VipRechargeType::NewGoin), "1 2 3 ");
  EXPECT_EQ(server.RequestCount("/fish/recharge_item.aspx"), before);

  // The next run sends the saved checksum; the same checksum makes the list come from the file.
  server.Route("/fish/recharge_item.aspx", HttpRoute::Body(R"({"md5":"abc","itemlist":[]})"));
  // A second manager has no list in memory and shares just the file and the saved checksum with
  // the first, as after a restart. The answer's own item list is empty, so ids 1 2 3 can come from
  // the file alone.
  VipRechargeManager next;
  next.Init();
  EXPECT_EQ(Request(next, VipRechargeType::NewGoin), "1 2 3 ");
  EXPECT_EQ(LastQuery("md5"), "abc");
}

TEST_F(CatalogueTest, SavedChecksumWithoutItsFileIsDropped) {
  // A checksum is of use only with the file it describes: if it were sent, a matching answer would
  // leave nothing to load. The request therefore goes out with an empty md5.
  ZvLib::Utility::SettingTool::Save("Recharge_Md5_100234_90", std::string("old"));
  server.Route("/fish/recharge_item.aspx", HttpRoute::Body(kCoinAnswer));
  VipRechargeManager mgr;
  mgr.Init();
  EXPECT_EQ(Request(mgr, VipRechargeType::NewGoin), "1 2 3 ");
  EXPECT_EQ(LastQuery("md5"), "");
}

TEST_F(CatalogueTest, UnreadableAnswersGiveNoListAndFailuresSwitchTheAlternate) {
  VipRechargeManager mgr;
  mgr.Init();
  // Text that is not JSON, an answer without a list and one with an empty list are all treated as
  // no list.
  for (const char* body : {"not json", R"({"md5":"x"})", R"({"md5":"x","itemlist":[]})"}) {
    SCOPED_TRACE(body);
    server.Route("/fish/recharge_item.aspx", HttpRoute::Body(body));
    EXPECT_EQ(Request(mgr, VipRechargeType::NewGoin), "null");
    EXPECT_FALSE(mgr.HasServerData(VipRechargeType::NewGoin));
  }
  // Those answers came with HTTP success, so the manager stayed with the first server; it is the
  // status 500 below that makes it switch.
  EXPECT_EQ(alternate.RequestCount("/fish/recharge_item.aspx"), 0);

  server.Route("/fish/recharge_item.aspx", HttpRoute::Body("boom", 500, "Server Error"));
  EXPECT_EQ(Request(mgr, VipRechargeType::NewGoin), "null");
  // The next request goes to the other payment server, which never answers: after the
  // 10 s time-out the first server is chosen again.
  alternate.Route("/fish/recharge_item.aspx", HttpRoute::Stall());
  bool done = false;
  // A non-null marker that is never dereferenced: only a callback that really delivers null can
  // turn it into nullptr.
  const VipRechargeList* got = reinterpret_cast<const VipRechargeList*>(1);
  mgr.ReqVipRechargeItems(VipRechargeType::NewGoin, true, [&](const VipRechargeList* list) {
    done = true;
    got = list;
  });
  // The request must be under way before the clock moves, so that the time-out hits a waiting
  // request.
  ASSERT_TRUE(StepUntil([&] { return alternate.RequestCount("/fish/recharge_item.aspx") == 1; }));
  EXPECT_FALSE(done);
  host().AdvanceClock(VipRechargeManager::kRequestTimeOut + 1);
  EXPECT_TRUE(StepUntil([&] { return done; }));
  EXPECT_EQ(got, nullptr);
  server.Route("/fish/recharge_item.aspx", HttpRoute::Body(kCoinAnswer));
  EXPECT_EQ(Request(mgr, VipRechargeType::NewGoin), "1 2 3 ");
}

TEST(CatalogueParseTest, NovicePackagesSortByPriceAndCarryTheListDiscount) {
  auto answer = nlohmann::json::parse(
      R"({"discount":"8","itemlist":[{"type":9,"recharge_id":1,"rmb":600,"pos":1},)"
      R"({"type":9,"recharge_id":2,"rmb":100,"pos":2},{"type":9,"recharge_id":3,"rmb":300,"pos":3},)"
      R"({"type":9,"recharge_id":4,"rmb":300,"pos":0}]})");
  auto list = VipRechargeManager::ParseList(VipRechargeType::NovicePackage, answer);
  ASSERT_TRUE(list);
  std::string ids;
  for (const auto& item : *list) {
    ids += std::to_string(item.rechargeId);
    EXPECT_EQ(item.rebate, "8");
  }
  // Sorted by rmb: 2 (100), then 3 and 4 (both 300), then 1 (600). Item 4 stays behind 3 although
  // its pos is 0, so pos plays no part here.
  EXPECT_EQ(ids, "2341");  // equal prices keep the server's order
  auto coins = VipRechargeManager::ParseList(VipRechargeType::NewGoin, answer);
  ASSERT_TRUE(coins);
  // The list-wide discount "8" is copied to items of the novice list alone.
  EXPECT_EQ(coins->front().rebate, "");
}

TEST(CatalogueParseTest, PriceAndBadgeTexts) {
  struct Case {
    int price;
    const char* discount;
    const char* priceText;
    const char* badge;
  } cases[] = {{199, "15", "$1.99", "15%"},
               {1000, "0", "$10", ""},
               {50, "", "$0.5", ""},
               {5, "7", "$0.05", "7%"},
               {0, "", "$0", ""}};
  for (const auto& c : cases) {
    ZvData::VipRechargeItem item;
    item.price = c.price;
    item.discount = c.discount;
    EXPECT_EQ(item.PriceText(), c.priceText) << c.price;
    EXPECT_EQ(item.BadgeText(), c.badge) << c.discount;
  }
}

TEST(GiftExtraInfoTest, ParsesEntriesAndSkipsUnreadableOnes) {
  // "1:500" is type and number, "2:7|3" is type, item id and number. An entry with any unreadable
  // part is dropped whole, as "6:1|y" is, while the negative number in "7:-2" is kept.
  auto list = ZvData::GiftExtraInfo::AnalyticGiftExtraInfoList("1:500;2:7|3;bad;4:x;5;6:1|y;7:-2");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].type, 1);
  EXPECT_EQ(list[0].num, 500);
  EXPECT_EQ(list[1].type, 2);
  EXPECT_EQ(list[1].itemTypeID, 7);
  EXPECT_EQ(list[1].num, 3);
  EXPECT_EQ(list[2].num, -2);
  EXPECT_TRUE(ZvData::GiftExtraInfo::AnalyticGiftExtraInfoList("").empty());
}

}  // namespace
