// The scrolling broadcasts: three queues (hall, fish and shop positions) from which the
// broadcast bars take one message at a time. A message offered to the module goes into every
// queue whose position it names; a prize-pool message jumps to the front of its queue; a full
// queue pushes its front message into a bounded history, which an idle bar may replay.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataModule.h"

namespace ZvData {

enum class BroadcastPos : std::int32_t { Hall = 1, Fish = 2, Mall = 4 };
enum class BroadcastStyle : std::int32_t { Normal = 1, HitLargeRateFish = 2, HitLargeRateFishEx = 1000 };
enum class BroadcastFunc : std::int32_t {
  Unknow = 0, All = 1, HitFish = 2, Exchange = 3, Bocake = 4, TurnTable = 5, PrizePoolWar = 6
};

struct BroadcastModel {
  std::int32_t pos = 0;  // bit set of BroadcastPos values
  BroadcastStyle style = BroadcastStyle::Normal;
  BroadcastFunc func = BroadcastFunc::Unknow;
  std::string content;
  std::vector<std::string> contentList;
};

using BroadcastPtr = std::shared_ptr<BroadcastModel>;

class DataNewBroadcastList {
 public:
  // Counts of 0 or less mean no bound.
  DataNewBroadcastList(BroadcastPos pos, std::int32_t historyCount, std::int32_t cacheCount)
      : pos_(pos), historyCount_(historyCount), cacheCount_(cacheCount) {}

  void AddNewItem(const BroadcastPtr& item);
  void AddHistory(const BroadcastPtr& item);
  // The next waiting message (it moves to the history); else, when asked, the oldest history
  // message, which goes round to the end; else null.
  BroadcastPtr GetData(bool includeHistory);
  void Clear() {
    historyList_.clear();
    newList_.clear();
  }

  const std::vector<BroadcastPtr>& newList() const { return newList_; }
  const std::vector<BroadcastPtr>& historyList() const { return historyList_; }

 private:
  BroadcastPos pos_;
  std::int32_t historyCount_;
  std::int32_t cacheCount_;
  std::vector<BroadcastPtr> newList_;
  std::vector<BroadcastPtr> historyList_;
};

class DataNewBroadcast : public DataModule<DataNewBroadcast> {
 public:
  static constexpr const char* kName = "DataNewBroadcast";
  static constexpr std::int32_t kDefaultMsgKey = 130469;
  static constexpr std::int32_t kHealthMsgKey1 = 180409035;
  static constexpr std::int32_t kHealthMsgKey2 = 180409036;

  // Fetches the health reminders in the current language, makes the queues, clears them.
  void Init() override;
  void Clear() override;
  void OnLogin() override { Clear(); }
  void OnLogout() override { Clear(); }

  void AddBroadcast(const BroadcastPtr& info);
  // The next message for one position; the hall and fish positions fall back to a default
  // message, the shop position to null; any other value gives null.
  BroadcastPtr GetData(BroadcastPos pos, bool includeHistory);
  BroadcastPtr GetData(std::int32_t pos, bool includeHistory) { return GetData(static_cast<BroadcastPos>(pos), includeHistory); }
  BroadcastPtr GetDefMsg(BroadcastPos pos);
  // One of the two health reminders, each with chance one half.
  BroadcastPtr GetHealthMsg();

  // The coin toss of GetHealthMsg (true: the first reminder); tests replace it.
  void SetCoinToss(std::function<bool()> toss) { coinToss_ = std::move(toss); }

  DataNewBroadcastList* hallList() { return hallBroadcastList_.get(); }
  DataNewBroadcastList* fishList() { return fishBroadcastList_.get(); }
  DataNewBroadcastList* mallList() { return mallBroadcastList_.get(); }

 private:
  std::int32_t count_ = 0;
  std::vector<std::string> healthMsg_;
  std::unique_ptr<DataNewBroadcastList> hallBroadcastList_;
  std::unique_ptr<DataNewBroadcastList> fishBroadcastList_;
  std::unique_ptr<DataNewBroadcastList> mallBroadcastList_;
  std::function<bool()> coinToss_;
};

}  // namespace ZvData
