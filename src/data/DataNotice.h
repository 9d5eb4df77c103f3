// The update server's notices, sorted by importance and date.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DataModule.h"

namespace ZvData {

class NoticeItem {
 public:
  NoticeItem();

  std::int32_t level = 0;  // higher comes first
  std::string content;
  std::string title;
  std::string time;  // the notice's date as the server's text

  // The date of `time` ("2021.3.4" or "2021-03-04", at local midnight), parsed on the first
  // call; when it does not parse, the moment the notice was made (with an error line).
  std::chrono::local_seconds getTime();

 private:
  std::chrono::local_seconds date_;
  bool init_ = false;
};

class DataNotice : public DataModule<DataNotice> {
 public:
  static constexpr const char* kName = "DataNotice";

  void add(const std::shared_ptr<NoticeItem>& item) {
    if (item) itemList_.push_back(item);
  }
  std::size_t getCount() const { return itemList_.size(); }
  std::vector<std::shared_ptr<NoticeItem>> getDataList() const { return itemList_; }
  // Higher level first; equal levels, later date first.
  void Sort();

  void Clear() override { itemList_.clear(); }
  void Release() override { itemList_.clear(); }

 private:
  std::vector<std::shared_ptr<NoticeItem>> itemList_;
};

}  // namespace ZvData
