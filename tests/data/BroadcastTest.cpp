/*
 * Checks how broadcast messages are sorted into the hall, fish and shop queues, and what each
 * queue hands out when asked. AddBroadcast reads a message's position as a set of bits and puts
 * the same object into each matching queue. GetData takes waiting messages first, and messages
 * that were shown or pushed out end up in a bounded history that can be replayed. The queues
 * belong to one shared instance, so the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include "EnglishTexts.h"
#include "config/LanguageManager.h"
#include "data/DataNewBroadcast.h"
#include "engine/io/Paths.h"
#include "framework/Manager.h"

namespace {

using namespace ZvData;

BroadcastPtr Msg(std::int32_t pos, BroadcastFunc func = BroadcastFunc::All, std::string content = {}) {
  auto m = std::make_shared<BroadcastModel>();
  m->pos = pos;
  m->func = func;
  m->content = std::move(content);
  return m;
}

class BroadcastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    b_ = DataNewBroadcast::Instance();
    b_->Clear();
  }
  DataNewBroadcast* b_ = nullptr;
};

// Positions are bits: 1 is the hall, 2 the fish scene, 4 the shop. So 5 reaches hall and shop, 0
// reaches no queue, and 7 would reach all three but is dropped for its Unknow function.
TEST_F(BroadcastTest, MessagesReachTheQueuesOfTheirPositions) {
  b_->AddBroadcast(Msg(2, BroadcastFunc::HitFish, "fish only"));
  b_->AddBroadcast(Msg(0, BroadcastFunc::All, "nowhere"));
  b_->AddBroadcast(Msg(7, BroadcastFunc::Unknow, "no function"));
  auto both = Msg(5, BroadcastFunc::All, "hall and shop");
  b_->AddBroadcast(both);
  EXPECT_EQ(b_->hallList()->newList(), (std::vector<BroadcastPtr>{both}));
  ASSERT_EQ(b_->fishList()->newList().size(), 1u);
  EXPECT_EQ(b_->fishList()->newList()[0]->content, "fish only");
  EXPECT_EQ(b_->mallList()->newList(), (std::vector<BroadcastPtr>{both}));  // the same object
  EXPECT_EQ(b_->GetData(3, false), nullptr);  // only single positions are asked for
}

TEST_F(BroadcastTest, PrizePoolWarJumpsAndFullQueuesSpillIntoBoundedHistories) {
  struct Case {
    BroadcastPos pos;
    // A pointer to the accessor lets one loop body run on either queue; it is called through b_
    // below.
    DataNewBroadcastList* (DataNewBroadcast::*list)();
    std::size_t cache, history;
  } cases[] = {{BroadcastPos::Hall, &DataNewBroadcast::hallList, 32, 32},
               {BroadcastPos::Fish, &DataNewBroadcast::fishList, 10, 10}};
  for (const auto& c : cases) {
    b_->Clear();
    DataNewBroadcastList* q = (b_->*c.list)();
    std::vector<BroadcastPtr> sent;
    // Fills the queue to exactly its limit, which must not spill anything yet.
    for (std::size_t i = 0; i < c.cache; ++i) {
      sent.push_back(Msg(static_cast<int>(c.pos), BroadcastFunc::All, std::to_string(i)));
      q->AddNewItem(sent.back());
    }
    EXPECT_EQ(q->newList().size(), c.cache);
    EXPECT_TRUE(q->historyList().empty());
    // One more pushes the oldest waiting message into the history.
    q->AddNewItem(Msg(static_cast<int>(c.pos), BroadcastFunc::All, "extra"));
    EXPECT_EQ(q->newList().size(), c.cache);
    EXPECT_EQ(q->historyList(), (std::vector<BroadcastPtr>{sent[0]}));
    // A prize-pool message goes to the front, so at a full queue it spills straight away.
    auto prize = Msg(static_cast<int>(c.pos), BroadcastFunc::PrizePoolWar, "prize");
    q->AddNewItem(prize);
    ASSERT_FALSE(q->historyList().empty());
    // The spill takes the front of the queue, and the prize message has just been put there, so it
    // goes out before older messages.
    EXPECT_EQ(q->historyList().back(), prize);
    // A hundred more messages spill far more than either history can hold, so its size must settle
    // at the limit.
    for (int i = 0; i < 100; ++i) q->AddNewItem(Msg(static_cast<int>(c.pos), BroadcastFunc::All));
    EXPECT_EQ(q->historyList().size(), c.history);
  }

  // With room in the queue, the prize-pool message is the next one shown.
  b_->Clear();
  b_->AddBroadcast(Msg(1, BroadcastFunc::All, "first"));
  b_->AddBroadcast(Msg(1, BroadcastFunc::PrizePoolWar, "prize"));
  EXPECT_EQ(b_->GetData(BroadcastPos::Hall, false)->content, "prize");
  EXPECT_EQ(b_->GetData(BroadcastPos::Hall, false)->content, "first");
}

TEST_F(BroadcastTest, IdleQueuesReplayTheHistoryOrFallBack) {
  for (const char* t : {"A", "B", "C"}) b_->AddBroadcast(Msg(1, BroadcastFunc::All, t));
  std::string seen;
  for (int i = 0; i < 3; ++i) seen += b_->GetData(BroadcastPos::Hall, false)->content;
  EXPECT_EQ(seen, "ABC");
  // With true, an empty queue replays its history from the oldest entry and wraps round: A, B, C,
  // then A again.
  for (int i = 0; i < 4; ++i) seen += b_->GetData(BroadcastPos::Hall, true)->content;
  EXPECT_EQ(seen, "ABCABCA");

  datatest::EnglishTexts texts;
  // With false, the history is left alone and an empty hall queue gives the default message
  // instead. The fish queue has a fallback too, but the shop returns null.
  auto def = b_->GetData(BroadcastPos::Hall, false);
  ASSERT_TRUE(def);
  EXPECT_EQ(def->func, BroadcastFunc::All);
  EXPECT_EQ(def->pos, 1);
  EXPECT_EQ(def->content, "Welcome, and good luck with your catch!");
  EXPECT_NE(b_->GetData(BroadcastPos::Fish, false), nullptr);
  EXPECT_EQ(b_->GetData(BroadcastPos::Mall, false), nullptr);

  // The shop history holds five.
  for (int i = 0; i < 8; ++i) b_->AddBroadcast(Msg(4, BroadcastFunc::All, std::to_string(i)));
  for (int i = 0; i < 8; ++i) b_->GetData(BroadcastPos::Mall, false);
  ASSERT_EQ(b_->mallList()->historyList().size(), 5u);
  // Messages 0 to 7 were taken in order, so the five kept are 3 to 7, oldest at the front.
  EXPECT_EQ(b_->mallList()->historyList().front()->content, "3");

  // Goes through the manager's logout broadcast rather than calling Clear, so it also shows that
  // the module is subscribed.
  ZvLib::Manager::Instance()->MgrFunc()->OnLogout();
  EXPECT_TRUE(b_->hallList()->historyList().empty());
  EXPECT_TRUE(b_->mallList()->historyList().empty());
}

TEST_F(BroadcastTest, HealthMessageIsOneOfTwo) {
  // Replacing the random choice with a fixed answer makes each of the two messages come up for
  // certain.
  b_->SetCoinToss([] { return true; });
  auto first = b_->GetHealthMsg();
  b_->SetCoinToss([] { return false; });
  auto second = b_->GetHealthMsg();
  // The instance outlives this test, so the fixed answer must not stay in it.
  b_->SetCoinToss(nullptr);
  EXPECT_EQ(first->pos, 1);
  EXPECT_EQ(first->func, BroadcastFunc::All);
  EXPECT_NE(first->content, second->content);
}

}  // namespace
