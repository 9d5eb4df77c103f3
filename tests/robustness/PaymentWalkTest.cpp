// A coin purchase from the hall against the development server, which answers the order and
// then plays the payment channel: the confirmation that comes credits the coins once and ends
// the payment; one that never comes ends the payment after its time-out with a message, frees
// the shop for the next purchase and credits nothing.
#include <gtest/gtest.h>

#include <string>

#include "devserver/AccountStore.h"
#include "net/http/URLManager.h"
#include "platform/payment/Tuzi.h"
#include "support/DevClientRun.h"

namespace {

using fishtest::DevClientRun;

constexpr std::uint32_t kItem = 101;  // the server's 10000-coin item at 1.00
constexpr std::int64_t kItemCoins = 10000;

ZvLib::TuzimentManger* Shop() {
  return static_cast<ZvLib::TuzimentManger*>(ZvLib::TuzimentManger::Instance());
}

struct Purchase {
  std::unique_ptr<DevClientRun> run;
  std::uint32_t uin = 0;
  int credited = 0;
};

void StartPurchase(Purchase& p, double confirmAfterSeconds) {
  devserver::DevConfig config;
  config.botCount = 0;
  config.rechargeDelaySeconds = confirmAfterSeconds;
  config.switches = {{1503003, 0}};  // HTTPS off: this server's payment service is plain HTTP
  p.run = std::make_unique<DevClientRun>(config);
  {
    devserver::AccountStore store((p.run->dir() / "server").string());
    p.uin = store.Create(devserver::AccountKind::Guest, "e2e0device0unique", "", 5000).uin;
  }
  ASSERT_TRUE(p.run->StartServer()) << p.run->error();
  ASSERT_TRUE(p.run->Begin());
  ASSERT_TRUE(p.run->StepUntil(&DevClientRun::InHall));
  // The address table lives as long as the process; an earlier run in it read other ports.
  ZvLib::URLManager::Instance()->Init();
  ASSERT_TRUE(Shop()->tuzi(ZvLib::RechargeItem(kItem, ZvLib::RechargeType::Nomarl, -1, "10000 coins", 100),
                           [&p](const ZvLib::RechargeItem&) { ++p.credited; }));
  ASSERT_TRUE(p.run->StepUntil([&] { return p.run->activity().CountCalls("Pay") == 1; }))
      << "no payment started";
}

std::int64_t Balance(Purchase& p) { return p.run->server().store()->Get(p.uin)->coin; }

TEST(PaymentWalk, TheConfirmationCreditsTheCoinsOnceAndEndsThePayment) {
  Purchase p;
  StartPurchase(p, 0.2);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(p.run->StepUntil([&] { return !Shop()->InTuzing(); })) << "the payment never ended";
  EXPECT_TRUE(p.run->StepFor(1.0));
  EXPECT_EQ(p.credited, 1);
  EXPECT_EQ(Balance(p), 5000 + kItemCoins);
}

TEST(PaymentWalk, AConfirmationThatNeverComesEndsThePaymentWithAMessageAndCreditsNothing) {
  Purchase p;
  StartPurchase(p, 1e6);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(p.run->StepFor(2.0));
  ASSERT_TRUE(Shop()->InTuzing());
  const std::size_t boxes = p.run->box().shown().size();
  p.run->Jump(ZvLib::TuziBase::kChannelTimeoutSeconds + 1);
  ASSERT_TRUE(p.run->StepUntil([&] { return !Shop()->InTuzing(); })) << "the payment waits for good";
  EXPECT_GT(p.run->box().shown().size(), boxes) << "the player was not told";
  EXPECT_EQ(p.credited, 0);
  EXPECT_EQ(Balance(p), 5000);
  // The shop takes the next purchase.
  EXPECT_TRUE(Shop()->tuzi(ZvLib::RechargeItem(kItem, ZvLib::RechargeType::Nomarl, -1, "10000 coins", 100)));
}

}  // namespace
