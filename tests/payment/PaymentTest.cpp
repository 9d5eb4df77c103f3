// Payments end to end on loopback: the signed order request, its answer, the channel's
// result or the server's confirmation, the time-out, and the business events they write.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PaymentFixture.h"
#include "data/MessageBox.h"
#include "engine/android/FakeActivity.h"
#include "engine/channelkit/FakeChannelKit.h"
#include "engine/core/SceneObject.h"
#include "framework/EventSystem.h"
#include "framework/Events.h"
#include "net/http/HttpGetMode.h"
#include "platform/bridge/ChannelKitSdk.h"
#include "platform/eventlog/EventLog.h"
#include "platform/payment/TuziChannels.h"
#include "protocol/Messages.h"

namespace {

using fishtest::HttpRoute;
using ZvLib::RechargeItem;
using ZvLib::RechargeType;
using ZvLib::TuzimentManger;

// Keeps just the last state. It ignores the duration and the callback it is given, so it goes down
// only when the payment code hides it.
struct Overlay : ZvLib::IBusyOverlay {
  bool shown = false;
  void show(float, bool, std::function<void()>) override { shown = true; }
  void hide() override { shown = false; }
};

// Both ways of showing a text add to one list, and hide removes nothing, so the size counts the
// boxes shown since the test began.
struct Box : ZvLib::IMessageBox {
  std::vector<std::string> shown;
  void hide() override {}
  void setButton(ButtonType, const std::string&, std::function<void()>) override {}
  void showNotify(const std::string& content, const std::string&, bool, bool) override {
    shown.push_back(content);
  }
  void showMessageNotify(const std::string& text, std::function<void()>) override { shown.push_back(text); }
  void SetContextFit(bool) override {}
};

struct Recorder : ZvLib::IEventWriter {
  std::vector<std::string> lines;  // "name|key|json"
  // Events may come without data; "-" marks those in the recorded line.
  void writeEvent(const std::string& name, const std::string& key, const ZvLib::EventData* data) override {
    lines.push_back(name + "|" + key + "|" + (data ? data->toJson() : "-"));
  }
};

// An accepted order with an empty url, which goes to the activity's Pay call rather than to a web
// page.
constexpr const char* kOrderAnswer =
    R"({"Result":"0","orderid":"ORD1","Wareid":"ware7","extend":{"sign":"sg","url":"","data_id":"1"}})";

class PaymentTest : public paymenttest::PaymentHostTest {
 protected:
  void SetUp() override {
    PaymentHostTest::SetUp();
    activity = std::make_shared<engine::android::FakeActivity>();
    engine::android::Activity::SetCurrent(activity);
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Register(&overlay);
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Register(&box);
    sdkObject = engine::SceneObject::Create("SdkManager");
    // The source captures this fixture, so TearDown has to clear it before the fixture is gone.
    TuzimentManger::SetHandlerSource([this] { return ZvLib::ReplaceTuzi<ZvLib::TuziAndroid>(sdkObject); });
    // The log keeps one writer per kind. A Recorder left from an earlier test would make it turn
    // down this one, and the events would go to the old object.
    ZvLib::LogManager::Instance()->ResetForTests();
    recorder = std::make_shared<Recorder>();
    ZvLib::LogManager::Instance()->addEventWriter(recorder);
    // Allows one payment at a time. The configuration outlives a test, and some tests turn this
    // off, so it is set anew for each.
    ZvLib::ConfigManager::Instance()->setValue("PaymentLimit", true);
    server.Route("/payorder.aspx", HttpRoute::Body(kOrderAnswer));
  }
  void TearDown() override {
    TuzimentManger::SetHandlerSource(nullptr);
    ZvLib::LogManager::Instance()->ResetForTests();
    // The overlay and the box are members of the fixture; they are unregistered while they still
    // exist.
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Unregister(&overlay);
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Unregister(&box);
    engine::android::Activity::SetCurrent(nullptr);
    PaymentHostTest::TearDown();
  }

  TuzimentManger* mgr() { return static_cast<TuzimentManger*>(TuzimentManger::Instance()); }
  // The count runs over the whole test, so a test that pays repeatedly must wait for 1, 2, 3 and
  // so on. Native and web payments are added together.
  bool PayCalled(int count = 1) {
    return StepUntil(
        [&] { return activity->CountCalls("Pay") + activity->CountCalls("openH5WebView") >= count; });
  }
  void Confirm(std::uint32_t rechargeId) {
    FishStructs::RechargeResponeEx msg;
    msg.recharge_id = rechargeId;
    // The amount is the same for each pack, even for one bought at 500. Such a purchase still
    // ends, because the confirmation is matched by recharge_id.
    msg.recharge_rmb = 199;
    ZvLib::EventSystem::SendEvent(Event_Commen::recvRechargeEx, msg);
    host().Step();
  }
  int Handlers() {
    int n = 0;
    for (auto* h : sdkObject->GetComponents<ZvLib::TuziBase>())
      if (!h->IsDestroyed()) ++n;
    return n;
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& l : recorder->lines) names.push_back(l.substr(0, l.find('|')));
    return names;
  }

  std::shared_ptr<engine::android::FakeActivity> activity;
  Overlay overlay;
  Box box;
  engine::SceneObject* sdkObject = nullptr;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(PaymentTest, SignedOrderRequestIsAnsweredAndTheConfirmationEndsThePayment) {
  int credited = 0;
  // The callback adds the item's id, so the sum shows both the item and the number of calls: 7 is
  // one credit for pack 7, and 14 would be two.
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199),
                          [&](const RechargeItem& r) { credited += static_cast<int>(r.id); }));
  EXPECT_TRUE(overlay.shown);
  ASSERT_TRUE(PayCalled());
  // The overlay covers the wait for the order and is down by the time the activity has been asked
  // to pay.
  EXPECT_FALSE(overlay.shown);

  // The server got every order parameter, signed over all of them.
  const auto target = server.LastRequest().target;
  auto q = paymenttest::Query(target);
  EXPECT_EQ(q["amount"], "199");
  EXPECT_EQ(q["rechargeid"], "7");
  EXPECT_EQ(q["payfrom"], "79");
  EXPECT_EQ(q["extendtype"], "0");
  EXPECT_EQ(q["uin"], std::to_string(kUin));
  // Builds the signature a second time from what the server received. The parameters are added in
  // the order they arrived, with values as they stand in the target, because q holds them
  // unescaped.
  HttpGetMode again(server.BaseUrl() + "/payorder.aspx", "");
  const std::string query = target.substr(target.find('?') + 1);
  for (std::size_t start = 0; start < query.size();) {
    std::size_t amp = query.find('&', start);
    std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    // Searching backwards from position 0 matches at the start of the pair only. The signature
    // itself must stay out of the text being signed.
    if (pair.rfind("sign=", 0) != 0)
      again.AddParam(pair.substr(0, pair.find('=')), pair.substr(pair.find('=') + 1), false);
    start = amp == std::string::npos ? query.size() : amp + 1;
  }
  EXPECT_EQ(q["sign"], again.MakeSign());

  // The answer reached the activity's payment record.
  ASSERT_FALSE(activity->calls().empty());
  ASSERT_GE(activity->calls().back().args.size(), 3u);
  // The ordered parser keeps the keys as they were written. The plain json type sorts them, and
  // begin() would then give AMOUNT instead of ORDER_ID.
  auto pay = nlohmann::ordered_json::parse(activity->calls().back().args[2]);
  EXPECT_EQ(activity->calls().back().args[0], "SdkManager");
  EXPECT_EQ(activity->calls().back().args[1], "TuziResult");
  EXPECT_EQ(pay["ORDER_ID"], "ORD1");
  EXPECT_EQ(pay["AMOUNT"], 199);
  EXPECT_EQ(pay["ITEM_ID"], "ware7");
  EXPECT_EQ(pay["SIGN"], "sg");
  EXPECT_EQ(pay.begin().key(), "ORDER_ID");

  // One payment at a time.
  EXPECT_FALSE(mgr()->tuzi(RechargeItem(8, RechargeType::Nomarl, 79, "More", 500)));
  // The second purchase is refused before any order request goes out.
  EXPECT_EQ(server.RequestCount("/payorder.aspx"), 1);

  Confirm(8);  // another item's confirmation
  EXPECT_EQ(credited, 0);
  EXPECT_TRUE(mgr()->InTuzing());
  Confirm(7);
  EXPECT_EQ(credited, 7);
  EXPECT_FALSE(mgr()->InTuzing());
  // The handler goes away with its payment, which is why the late "-1" below has no one to reach.
  EXPECT_EQ(Handlers(), 0);
  // The activity's late answer finds no payment.
  engine::SendMessage("SdkManager", "TuziResult", "-1");
  host().Step();
  // Had the late "-1" been taken up, a PayFailed would follow here.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayStart", "PaySucced"}));
  ASSERT_FALSE(recorder->lines.empty());
  // Comparing the whole line fixes the order of the keys as well as their values.
  EXPECT_EQ(
      recorder->lines[0],
      R"(PayStart|PayStart|{"PAY_ORDER_ID":"ORD1","PAY_IAPID":"","PAY_PAYMENT_TYPE":79,"PAY_AMOUNT":199,)"
      R"("PAY_CHANNEL":79,"PAY_CURRENCY_TYPE":"CNY","role_id":100234,"NICK":"","ITEM_NAME":"Coins"})");
  // The same purchase that was refused above is accepted now that the manager is free.
  EXPECT_TRUE(mgr()->tuzi(RechargeItem(8, RechargeType::Nomarl, 79, "More", 500)));
}

TEST_F(PaymentTest, ActivityResultsEndThePaymentOnceAndOtherCodesWait) {
  struct Case {
    // "0", "2" and "-1" end the payment. Another number, or text that is no number, is not a final
    // result and leaves it waiting.
    const char* code;
    const char* event;  // "" : the payment stays open
  } cases[] = {{"0", "PaySucced"}, {"2", "PayCancel"}, {"-1", "PayFailed"}, {"1", ""}, {"abc", ""}};
  int pays = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    recorder->lines.clear();
    // Set before the purchase, so that the answer follows the Pay call by itself.
    activity->AnswerAfter("Pay", "TuziResult", c.code);
    ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199)));
    ASSERT_TRUE(PayCalled(++pays));
    host().Step(3);
    if (*c.event) {
      EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayStart", c.event}));
      EXPECT_FALSE(mgr()->InTuzing());
    } else {
      EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayStart"}));
      EXPECT_TRUE(mgr()->InTuzing());
      // With one payment allowed at a time, a case left open would make the next purchase fail, so
      // the server's confirmation closes it.
      Confirm(7);
      EXPECT_FALSE(mgr()->InTuzing());
    }
  }
}

TEST_F(PaymentTest, UnansweredPaymentTimesOutAfterFiveMinutes) {
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199)));
  ASSERT_TRUE(PayCalled());
  overlay.shown = true;  // a channel that put the overlay up again
  // Five seconds short of the limit the payment is still open and still blocks another. The later
  // 6 seconds bring it one second past.
  host().AdvanceClock(ZvLib::TuziBase::kChannelTimeoutSeconds - 5);
  host().Step();
  EXPECT_TRUE(mgr()->InTuzing());
  EXPECT_FALSE(mgr()->tuzi(RechargeItem(8, RechargeType::Nomarl, 79, "More", 500)));
  host().AdvanceClock(6);
  host().Step(2);
  EXPECT_FALSE(mgr()->InTuzing());
  EXPECT_FALSE(overlay.shown);
  EXPECT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayStart", "PayFailed"}));
  auto* tracker = static_cast<ZvLib::TrackEventManager*>(ZvLib::TrackEventManager::Instance());
  // The business event is a plain PayFailed; the reason is found in the tracking event alone.
  EXPECT_NE(tracker->last().json.find(R"("param3":"TimeOut")"), std::string::npos);
  EXPECT_EQ(Handlers(), 0);
}

TEST_F(PaymentTest, FailedOrderRequestsShowTheirTextAndFreeTheManager) {
  // HTTP failure: the other recharge server gets the next order.
  server.Route("/payorder.aspx", HttpRoute::Body("down", 500, "Server Error"));
  alternate.Route("/payorder.aspx", HttpRoute::Body(R"({"Result":"-107"})"));
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199)));
  ASSERT_TRUE(StepUntil([&] { return !mgr()->InTuzing(); }));
  EXPECT_EQ(box.shown.size(), 1u);
  EXPECT_FALSE(overlay.shown);
  // There is no PayStart, since that event comes with an accepted order.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayFailed"}));
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199)));
  ASSERT_TRUE(StepUntil([&] { return !mgr()->InTuzing(); }));
  EXPECT_EQ(alternate.RequestCount("/payorder.aspx"), 1);
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(activity->CountCalls("Pay"), 0);

  // No price and no catalogue entry: nothing starts.
  EXPECT_FALSE(mgr()->tuzi(RechargeItem(12345, RechargeType::Nomarl, 79, "", 0)));
  EXPECT_FALSE(mgr()->InTuzing());
}

// An order request that failed never reached a channel: the next purchase of the same item is
// ended by its own confirmation, as is one made after a replaced payment's time-out has passed.
TEST_F(PaymentTest, ConfirmationEndsThePaymentAfterAFailedOrderOrAnOldReplacedOne) {
  server.Route("/payorder.aspx", HttpRoute::Body("down", 500, "Server Error"));
  alternate.Route("/payorder.aspx", HttpRoute::Body(kOrderAnswer));
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199)));
  // This order fails over HTTP, so the next one goes to the alternate server, which accepts it.
  ASSERT_TRUE(StepUntil([&] { return !mgr()->InTuzing(); }));
  int credited = 0;
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199),
                          [&](const RechargeItem&) { ++credited; }));
  ASSERT_TRUE(PayCalled());
  Confirm(7);
  EXPECT_EQ(credited, 1);
  EXPECT_FALSE(mgr()->InTuzing());
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayFailed", "PayStart", "PaySucced"}));

  // Replaced at its channel, then never confirmed: after the time-out it claims nothing.
  ZvLib::ConfigManager::Instance()->setValue("PaymentLimit", false);
  // With the limit off, the second purchase of pack 8 replaces the first while that one waits at
  // its channel.
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(8, RechargeType::Nomarl, 79, "More", 500)));
  ASSERT_TRUE(PayCalled(2));
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(8, RechargeType::Nomarl, 79, "More", 500)));
  ASSERT_TRUE(PayCalled(3));
  // Moves beyond the time-out of both purchases, so neither may still lay claim to a confirmation.
  host().AdvanceClock(ZvLib::TuziBase::kChannelTimeoutSeconds + 1);
  host().Step(2);
  credited = 0;
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(8, RechargeType::Nomarl, 79, "More", 500),
                          [&](const RechargeItem&) { ++credited; }));
  ASSERT_TRUE(PayCalled(4));
  // Leaves just what the last confirmation writes.
  recorder->lines.clear();
  Confirm(8);
  // One confirmation credits the newest purchase once; the older ones of the same pack do not use
  // it up.
  EXPECT_EQ(credited, 1);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PaySucced"}));
}

TEST_F(PaymentTest, WebOrderWithAnAddressOtherThanHttpFailsWithItsMessage) {
  server.Route("/payorder.aspx",
               HttpRoute::Body(R"({"Result":"0","orderid":"W1","extend":{"data_id":"2","url":"file:///sdcard/p.html"}})"));
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199)));
  ASSERT_TRUE(StepUntil([&] { return !mgr()->InTuzing(); }));
  // The order is refused before the activity is called in either way, so an address with another
  // scheme never leaves the payment code.
  EXPECT_EQ(activity->CountCalls("openH5WebView") + activity->CountCalls("Pay"), 0);
  EXPECT_EQ(box.shown, (std::vector<std::string>{ZvLib::NotifyBox::Text(ZvLib::TuziItem::kDefaultErrorKey)}));
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayFailed"}));
}

TEST_F(PaymentTest, AnUnansweredOrderRequestFailsAfterThirtySeconds) {
  server.Route("/payorder.aspx", HttpRoute::Stall());
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199)));
  // The request must have reached the server before the clock moves, or the time-out would not be
  // measured on a waiting order.
  ASSERT_TRUE(StepUntil([&] { return server.RequestCount("/payorder.aspx") == 1; }));
  host().AdvanceClock(ZvLib::TuziBase::kOrderTimeOut - 1);
  host().Step();
  EXPECT_TRUE(mgr()->InTuzing());
  EXPECT_TRUE(box.shown.empty());
  // 29 seconds have passed and the order still waits; this brings it to 30.5, just over the limit.
  host().AdvanceClock(1.5);
  host().Step(2);
  EXPECT_FALSE(mgr()->InTuzing());
  EXPECT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayFailed"}));
  EXPECT_EQ(ZvLib::TuziBase::kOrderTimeOut, 30);
}

// A paid purchase that follows an unpaid one of the same pack, in either setting: left open
// and replaced when payments may overlap, or ended by its channel (or its time-out) before the
// next one may start. The server's confirmation names only the pack, so it ends the purchase
// under way, which is then neither timed out nor shown as failed; a confirmation of another pack
// leaves it waiting.
TEST_F(PaymentTest, AConfirmationEndsThePaidPurchaseThatFollowedAnUnpaidOneOfThePack) {
  struct Case {
    bool limit;               // "PaymentLimit"
    const char* firstAnswer;  // the activity's answer to the first payment; "": none
    // A replaced purchase writes no event of its own: the first case has two PayStart and no
    // failure between them.
    std::vector<std::string> events;
  } cases[] = {
      {false, "", {"PayStart", "PayStart", "PaySucced"}},
      {false, "2", {"PayStart", "PayCancel", "PayStart", "PaySucced"}},
      {true, "", {"PayStart", "PayFailed", "PayStart", "PaySucced"}},  // the first timed out
      {true, "2", {"PayStart", "PayCancel", "PayStart", "PaySucced"}},
      {true, "-1", {"PayStart", "PayFailed", "PayStart", "PaySucced"}},
  };
  // The activity is shared by the cases and its call count keeps growing, so the expected count
  // must grow too.
  int pays = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.limit ? "limit " : "no limit ") + c.firstAnswer);
    ZvLib::ConfigManager::Instance()->setValue("PaymentLimit", c.limit);
    recorder->lines.clear();
    ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199)));
    ASSERT_TRUE(PayCalled(++pays));
    if (*c.firstAnswer) {
      engine::SendMessage("SdkManager", "TuziResult", c.firstAnswer);
      host().Step(2);
    } else if (c.limit) {
      host().AdvanceClock(ZvLib::TuziBase::kChannelTimeoutSeconds + 1);
      host().Step(2);
    }
    // Taken after the first purchase has ended, so a box about its time-out or failure is not held
    // against the second.
    const std::size_t boxes = box.shown.size();
    int credited = 0;
    ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199),
                            [&](const RechargeItem& r) { credited += static_cast<int>(r.id); }));
    ASSERT_TRUE(PayCalled(++pays));
    // Of two overlapping purchases just the newer handler is left, so one confirmation cannot be
    // answered twice.
    EXPECT_EQ(Handlers(), 1);
    Confirm(8);
    EXPECT_EQ(Handlers(), 1);
    EXPECT_EQ(credited, 0);
    Confirm(7);
    EXPECT_EQ(credited, 7);
    EXPECT_EQ(Handlers(), 0);
    EXPECT_FALSE(mgr()->InTuzing());
    // Passes the time-out once more: a timer left running after the confirmation would add a
    // PayFailed and a box to the checks below.
    host().AdvanceClock(ZvLib::TuziBase::kChannelTimeoutSeconds + 1);
    host().Step(2);
    EXPECT_EQ(EventNames(), c.events);
    EXPECT_EQ(box.shown.size(), boxes);
  }
}

// Hosts without a payment platform: the desktop bridge's handler tells the user and frees the
// manager at once, without a later time-out box; the web build's reports the start and leaves the
// payment to the page (the time-out is its safety net).
TEST_F(PaymentTest, HostsWithoutAPaymentPlatformEndTheirRoadAtTheChannel) {
  // Replaces the source set in SetUp, so the next purchase gets the desktop handler.
  TuzimentManger::SetHandlerSource([this] { return ZvLib::ReplaceTuzi<ZvLib::TuziPC>(sdkObject); });
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(7, RechargeType::Nomarl, 79, "Coins", 199)));
  ASSERT_TRUE(StepUntil([&] { return !box.shown.empty(); }));
  EXPECT_EQ(box.shown, (std::vector<std::string>{ZvLib::TuziPC::kNoSdkText}));
  EXPECT_FALSE(overlay.shown);
  EXPECT_FALSE(mgr()->InTuzing());
  EXPECT_EQ(activity->CountCalls("Pay"), 0);
  host().AdvanceClock(ZvLib::TuziBase::kChannelTimeoutSeconds + 1);
  host().Step(2);
  EXPECT_EQ(box.shown.size(), 1u);
  // The order was accepted, so PayStart is written even though the channel can do nothing with it;
  // no PayFailed follows.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayStart"}));

  TuzimentManger::SetHandlerSource([this] { return ZvLib::ReplaceTuzi<ZvLib::TuziWeb>(sdkObject); });
  recorder->lines.clear();
  ASSERT_TRUE(mgr()->tuzi(RechargeItem(8, RechargeType::Nomarl, 79, "More", 500)));
  // The web handler makes no activity call and shows no box, so the start event is the one thing
  // to wait for.
  ASSERT_TRUE(StepUntil([&] { return !recorder->lines.empty(); }));
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayStart"}));
  EXPECT_TRUE(mgr()->InTuzing());
  // Still the single box from the desktop part above; the web handler adds none.
  EXPECT_EQ(box.shown.size(), 1u);
  host().AdvanceClock(ZvLib::TuziBase::kChannelTimeoutSeconds + 1);
  host().Step(2);
  EXPECT_FALSE(mgr()->InTuzing());
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PayStart", "PayFailed"}));
}

TEST(OrderAnswerTest, ParsesOrdersAndMapsRefusalsToTheirTexts) {
  struct Case {
    const char* text;
    bool ok;
    int key;
    bool web;
  } cases[] = {
      {R"({"Result":"-107"})", false, 150615, false},
      {R"({"Result":"-100"})", false, 150602, false},
      {R"({"Result":"-108"})", false, 150616, false},
      {R"({"Result":"-99"})", false, 130359, false},
      {R"({"Result":"abc"})", false, 130359, false},
      {"not json", false, 130359, false},
      {R"({"Result":"0","orderid":""})", false, 130359, false},
      {R"({"Result":"0","orderid":"A","extend":"text"})", false, 130359, false},
      {R"({"Result":"0","orderid":"A","extend":{"data_id":"2","url":"https://pay.example/x"}})", true, 0,
       true},
      {R"({"Result":"0","orderid":"A","extend":{"data_id":"2","url":"HTTP://pay.example/x"}})", true, 0,
       true},
      // Only http and https pages are handed to the activity.
      {R"({"Result":"0","orderid":"A","extend":{"data_id":"2","url":"file:///data/x.html"}})", false, 130359,
       false},
      {R"({"Result":"0","orderid":"A","extend":{"data_id":"2","url":"javascript:pay"}})", false, 130359,
       false},
      {R"({"Result":"0","orderid":"A","extend":{"data_id":"2","url":""}})", true, 0, false},
      {R"({"Result":"0","orderid":"A"})", true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZvLib::TuziItem order;
    std::int32_t key = 0;
    EXPECT_EQ(order.parseOrderid(c.text, key), c.ok);
    // The key has a meaning for refused answers only, so it is not compared for accepted ones.
    if (!c.ok) EXPECT_EQ(key, c.key);
    // A web order refused for its address must not be left marked as one.
    EXPECT_EQ(order.isWebMode, c.web);
    // The raw answer is kept even when it cannot be read.
    EXPECT_EQ(order.orderIdInfo, c.text);
  }
}

TEST(ChannelKitPayTest, PayDataForNormalAndWebOrders) {
  ZvLib::TuziItem order;
  order.price = 199;
  order.orderid = "ORD1";
  order.name = "Coins";
  auto normal = ZvLib::TuziSDKHandle::PayData(order);
  // The price is multiplied by 100 and passed as text: 199 becomes "19900".
  EXPECT_EQ(normal["real_price"], "19900");
  EXPECT_EQ(normal["bill_number"], "ORD1");
  // Asked with count, because reading the key with [] would insert it.
  EXPECT_EQ(normal.count("payChannel"), 0u);
  EXPECT_TRUE(normal["isGameOrder"] == "True" || normal["isGameOrder"] == "False");
  order.isWebMode = true;
  order.webUrl = "https://pay.example/x";
  auto web = ZvLib::TuziSDKHandle::PayData(order);
  // For a web order the bill number carries the page's address instead of ORD1, and payChannel is
  // added.
  EXPECT_EQ(web["bill_number"], "https://pay.example/x");
  EXPECT_EQ(web["payChannel"], "iapppay_web");
  EXPECT_EQ(web["isGameOrder"], "true");
}

TEST(EventLogTest, WritersAreKeptOncePerKindAndEventsKeepTheirKeys) {
  auto* log = ZvLib::LogManager::Instance();
  log->ResetForTests();
  auto first = std::make_shared<Recorder>();
  log->addEventWriter(first);
  log->addEventWriter(std::make_shared<Recorder>());  // the bridge initialised again
  // The second Recorder is of a kind already present and is dropped, so the later events are all
  // found in "first".
  EXPECT_EQ(log->writerCount(), 1u);

  auto kit = std::make_shared<engine::channelkit::FakeChannelKit>();
  engine::channelkit::ChannelKit::SetInstance(kit);
  ZvLib::channelKitLogWriter kitWriter;
  // A writer must cope with an event that has neither key nor data.
  kitWriter.writeEvent("InitSDk", "", nullptr);
  ZvLib::EventData data;
  data.Add("role_id", std::int64_t{5});
  data.Add("NICK", std::string("n"));
  data.Add("role_id", std::int64_t{6});  // a key is added once
  // The first value given for role_id stays: 5, not 6. NICK keeps its place behind it.
  EXPECT_EQ(data.toJson(), R"({"role_id":5,"NICK":"n"})");
  kitWriter.writeEvent("Logout", "Logout", &data);
  engine::channelkit::ChannelKit::SetInstance(nullptr);
  ASSERT_GE(kit->calls().size(), 2u);

  ZvData::DataUser::Instance()->isNewUser(true);
  // A new user's login writes two lines, Register and then Login, while the second login below
  // writes just Login, which makes three.
  log->LoginSucc();
  ZvData::DataUser::Instance()->isNewUser(false);
  log->LoginSucc();
  ASSERT_EQ(first->lines.size(), 3u);
  EXPECT_EQ(first->lines[0].substr(0, 18), "Register|Register|");
  // From the first brace on, both lines hold the same data; just the name and the key differ.
  EXPECT_EQ(first->lines[1].substr(first->lines[1].find('{')),
            first->lines[0].substr(first->lines[0].find('{')));
  EXPECT_EQ(first->lines[2].substr(0, 12), "Login|Login|");
  // Takes this test's writer off the shared log, so a later test can add its own of the same kind.
  log->ResetForTests();
}

}  // namespace
