/*
 * Feeds the broadcast bars from three bounded queues, each with its own history. AddBroadcast
 * offers a message to all three and each queue filters by position; GetData takes from one queue
 * and moves what it took into that queue's history. The queues share the message objects, so a
 * change to one message shows wherever it is listed.
 */
#include "data/DataNewBroadcast.h"

#include <random>

#include "config/LanguageManager.h"

namespace ZvData {

void DataNewBroadcastList::AddNewItem(const BroadcastPtr& item) {
  // The position is tested as a bit: pos 3 enters the hall (1) and fish (2) queues but not the
  // shop queue, as 3 & 4 is 0.
  if (!item || (item->pos & static_cast<std::int32_t>(pos_)) == 0 || item->func == BroadcastFunc::Unknow) return;
  if (item->func == BroadcastFunc::PrizePoolWar) newList_.insert(newList_.begin(), item);
  else newList_.push_back(item);
  // With a bound of 10, the 11th message pushes the front one into the history. A bound of 0 skips
  // this and lets the queue grow.
  if (cacheCount_ > 0 && static_cast<std::int64_t>(newList_.size()) > cacheCount_) {
    BroadcastPtr first = newList_.front();
    newList_.erase(newList_.begin());
    AddHistory(first);
  }
}

void DataNewBroadcastList::AddHistory(const BroadcastPtr& item) {
  if (!item) return;
  // Room is made before the push, so a history bounded to 5 never holds more than 5.
  if (historyCount_ > 0 && static_cast<std::int64_t>(historyList_.size()) >= historyCount_) {
    historyList_.erase(historyList_.begin());
  }
  historyList_.push_back(item);
}

BroadcastPtr DataNewBroadcastList::GetData(bool includeHistory) {
  if (!newList_.empty()) {
    BroadcastPtr first = newList_.front();
    newList_.erase(newList_.begin());
    AddHistory(first);
    return first;
  }
  // Replay rotates the history: A, B, C returns A and leaves B, C, A, so repeated calls go round
  // all of them.
  if (includeHistory && !historyList_.empty()) {
    BroadcastPtr oldest = historyList_.front();
    historyList_.erase(historyList_.begin());
    historyList_.push_back(oldest);
    return oldest;
  }
  return nullptr;
}

void DataNewBroadcast::Init() {
  count_ = 0;
  healthMsg_ = {ZvLib::LanguageManager::getValue(kHealthMsgKey1), ZvLib::LanguageManager::getValue(kHealthMsgKey2)};
  // The arguments are history bound, then queue bound: the shop keeps 5 old messages and an
  // unbounded queue. New lists replace the old ones here, so pointers taken earlier from hallList
  // and its siblings dangle after a second Init.
  hallBroadcastList_ = std::make_unique<DataNewBroadcastList>(BroadcastPos::Hall, 32, 32);
  fishBroadcastList_ = std::make_unique<DataNewBroadcastList>(BroadcastPos::Fish, 10, 10);
  mallBroadcastList_ = std::make_unique<DataNewBroadcastList>(BroadcastPos::Mall, 5, 0);
  Clear();
}

void DataNewBroadcast::Clear() {
  for (auto* list : {hallBroadcastList_.get(), fishBroadcastList_.get(), mallBroadcastList_.get()}) {
    // The queues are null until Init has made them, and the module is subscribed to the broadcasts
    // before that.
    if (list) list->Clear();
  }
}

void DataNewBroadcast::AddBroadcast(const BroadcastPtr& info) {
  if (!info) return;
  for (auto* list : {hallBroadcastList_.get(), fishBroadcastList_.get(), mallBroadcastList_.get()}) {
    if (list) list->AddNewItem(info);
  }
}

BroadcastPtr DataNewBroadcast::GetData(BroadcastPos pos, bool includeHistory) {
  switch (pos) {
    case BroadcastPos::Mall:
      return mallBroadcastList_ ? mallBroadcastList_->GetData(includeHistory) : nullptr;
    case BroadcastPos::Fish:
    case BroadcastPos::Hall: {
      DataNewBroadcastList* list = pos == BroadcastPos::Fish ? fishBroadcastList_.get() : hallBroadcastList_.get();
      BroadcastPtr msg = list ? list->GetData(includeHistory) : nullptr;
      // The default is made afresh and enters no history, so an idle bar can receive it again and
      // again.
      return msg ? msg : GetDefMsg(pos);
    }
  }
  return nullptr;
}

BroadcastPtr DataNewBroadcast::GetDefMsg(BroadcastPos pos) {
  auto msg = std::make_shared<BroadcastModel>();
  msg->pos = static_cast<std::int32_t>(pos);
  msg->content = ZvLib::LanguageManager::getValue(kDefaultMsgKey);
  msg->func = BroadcastFunc::All;
  msg->style = BroadcastStyle::Normal;
  return msg;
}

BroadcastPtr DataNewBroadcast::GetHealthMsg() {
  bool first;
  if (coinToss_) {
    first = coinToss_();
  } else {
    static std::mt19937 rng{std::random_device{}()};
    first = std::bernoulli_distribution(0.5)(rng);
  }
  auto msg = std::make_shared<BroadcastModel>();
  msg->pos = static_cast<std::int32_t>(BroadcastPos::Hall);
  msg->style = BroadcastStyle::Normal;
  msg->func = BroadcastFunc::All;
  // Until Init has loaded both texts the message goes out with empty content.
  if (healthMsg_.size() == 2) msg->content = healthMsg_[first ? 0 : 1];
  return msg;
}

}  // namespace ZvData
