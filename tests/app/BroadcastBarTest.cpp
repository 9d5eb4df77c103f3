// The scrolling broadcast bar: queue order with the prize-pool broadcast first, the default text
// when the hall queue is empty, the look per style, and the shop bar that waits for a broadcast.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/hall/NewBroadcastMgr.h"
#include "app/startup/StartupRun.h"
#include "data/DataNewBroadcast.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/RectTransform.h"
#include "framework/Manager.h"

namespace {

using ZvData::BroadcastFunc;
using ZvData::BroadcastPos;
using ZvData::BroadcastStyle;

// Builds a bar by hand under a root that carries the managers and steps the test host to let
// entries run. The broadcast data is a singleton, so it is cleared before and after each test to
// keep queued entries from reaching the next one.
class BroadcastBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvLib::RegisterAllComponents();
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    engine::Resources::ClearCache();
    root_ = engine::SceneObject::Create("GlobalManagers");
    ZvLib::Manager::Instance()->MgrList()->Init(root_);
    data_ = ZvData::DataNewBroadcast::Instance();
    data_->Clear();
  }
  void TearDown() override {
    data_->Clear();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
  }
  // Builds the objects the bar works on: one child per look, each with a mask 700 wide. The two
  // looks are remembered so that tests can check which one is active.
  NewBroadcastMgr* MakeBar(BroadcastPos pos) {
    engine::SceneObject* bar = engine::SceneObject::Create("Bar");
    engine::ui::RectTransform::Ensure(bar);
    for (const char* look : {"Normal", "Fish"}) {
      engine::SceneObject* o = engine::SceneObject::Create(look, bar);
      engine::ui::RectTransform::Ensure(o);
      engine::ui::RectTransform::Ensure(engine::SceneObject::Create("Mask", o))->SetSizeDelta({700, 48});
    }
    // Inactive while the component is added, so that pos is already set when the bar is switched
    // on.
    bar->SetActive(false);
    auto* mgr = bar->AddComponent<NewBroadcastMgr>();
    mgr->pos = pos;
    bar->SetActive(true);
    normal_ = bar->FindChild("Normal");
    fish_ = bar->FindChild("Fish");
    return mgr;
  }
  static ZvData::BroadcastPtr Plain(const std::string& text, std::int32_t pos,
                                    BroadcastFunc func = BroadcastFunc::All) {
    auto b = std::make_shared<ZvData::BroadcastModel>();
    b->pos = pos;
    b->func = func;
    b->style = BroadcastStyle::Normal;
    b->content = text;
    return b;
  }
  // A catch broadcast carries its values in contentList instead of content, and its style is the
  // one for which the test expects the Fish look. Its pos combines two flags, so it is meant for
  // the hall as well as the fish bar.
  static ZvData::BroadcastPtr Catch(const std::string& nick) {
    auto b = std::make_shared<ZvData::BroadcastModel>();
    b->pos = static_cast<std::int32_t>(BroadcastPos::Hall) | static_cast<std::int32_t>(BroadcastPos::Fish);
    b->func = BroadcastFunc::HitFish;
    b->style = BroadcastStyle::HitLargeRateFishEx;
    b->contentList = {nick, "16781313", "1", "50000"};
    return b;
  }
  // Steps until the bar shows another entry than `before` (at most `seconds`).
  BroadcastItemBase* Next(NewBroadcastMgr* bar, const BroadcastItemBase* before, double seconds) {
    // Thirty steps count as a second, with two to spare: 1 second gives 32 steps and 13 seconds
    // give 392.
    const int frames = static_cast<int>(seconds * 30) + 2;
    for (int i = 0; i < frames; ++i) {
      host_.Step();
      // The model is compared as well as the item, because the bar may show a new broadcast
      // through the same item object. When the time runs out the loop just ends, and the caller
      // gets whatever is current, which may be the old entry or null.
      if (bar->current() && (bar->current() != before || bar->current()->model() != lastModel_)) break;
    }
    lastModel_ = bar->current() ? bar->current()->model() : nullptr;
    return bar->current();
  }

  engine::testing::TestHost host_;
  engine::SceneObject* root_ = nullptr;
  ZvData::DataNewBroadcast* data_ = nullptr;
  engine::SceneObject* normal_ = nullptr;
  engine::SceneObject* fish_ = nullptr;
  // Holding the last model keeps it alive, so a later model cannot take its address and pass for
  // the same one.
  ZvData::BroadcastPtr lastModel_;
};

TEST_F(BroadcastBar, HallShowsTheDefaultThenQueuedBroadcastsPrizePoolFirst) {
  NewBroadcastMgr* bar = MakeBar(BroadcastPos::Hall);
  BroadcastItemBase* first = Next(bar, nullptr, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->model()->func, BroadcastFunc::All);
  EXPECT_EQ(first->model()->content, data_->GetDefMsg(BroadcastPos::Hall)->content);
  EXPECT_TRUE(normal_->activeSelf());

  const std::int32_t hall = static_cast<std::int32_t>(BroadcastPos::Hall);
  // Queued as one, whale, pool, but expected as pool, one, whale and then the default text again
  // once the queue is empty.
  data_->AddBroadcast(Plain("one", hall));
  data_->AddBroadcast(Catch("whale"));
  data_->AddBroadcast(Plain("pool", hall, BroadcastFunc::PrizePoolWar));

  // A pass lasts the layout wait plus the move.
  host_.Step(static_cast<int>(12.0 * 30));
  EXPECT_EQ(bar->current(), first) << "the first entry still moves";
  BroadcastItemBase* item = Next(bar, first, 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->model()->content, "pool");
  item = Next(bar, item, 13);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->model()->content, "one");
  item = Next(bar, item, 13);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->model()->style, BroadcastStyle::HitLargeRateFishEx);
  EXPECT_TRUE(fish_->activeSelf());
  EXPECT_FALSE(normal_->activeSelf());
  item = Next(bar, item, 13);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->model()->content, data_->GetDefMsg(BroadcastPos::Hall)->content);
  EXPECT_TRUE(normal_->activeSelf());
}

// A restart takes the managers' root, and the pools with it, while an entry moves: the entry
// ends without a pool to go back to and the bar waits without one.
TEST_F(BroadcastBar, AnEntryEndingAfterThePoolsWentAwayIsDroppedAndTheBarWaits) {
  NewBroadcastMgr* bar = MakeBar(BroadcastPos::Hall);
  // A Ref, not a plain pointer, since the entry is destroyed during the test and the Ref then
  // tests false.
  engine::Ref<BroadcastItemBase> first(Next(bar, nullptr, 1));
  ASSERT_TRUE(first);
  engine::DestroyImmediate(root_);
  // 420 steps, enough for the entry that was moving to reach its end.
  host_.Step(static_cast<int>(14.0 * 30));
  EXPECT_FALSE(first);
  EXPECT_EQ(bar->current(), nullptr);
}

TEST_F(BroadcastBar, ShopWaitsHiddenUntilABroadcastComes) {
  NewBroadcastMgr* bar = MakeBar(BroadcastPos::Mall);
  // Two seconds without a broadcast: unlike the hall, this bar shows no default text, and both
  // looks stay hidden.
  host_.Step(60);
  EXPECT_EQ(bar->current(), nullptr);
  EXPECT_FALSE(normal_->activeSelf());
  EXPECT_FALSE(fish_->activeSelf());
  const std::int32_t hallAndShop =
      static_cast<std::int32_t>(BroadcastPos::Hall) | static_cast<std::int32_t>(BroadcastPos::Mall);
  data_->AddBroadcast(Plain("sale", hallAndShop));
  BroadcastItemBase* item = Next(bar, nullptr, 1.5);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->model()->content, "sale");
  EXPECT_TRUE(normal_->activeSelf());
}

}  // namespace
