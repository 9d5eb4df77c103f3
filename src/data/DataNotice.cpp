/*
 * Turns the server's date texts into comparable local times and orders the notices by them. Sort
 * asks getTime just for notices of equal level; each notice parses its text once and keeps the
 * result, so the comparison stays consistent during the sort.
 */
#include "data/DataNotice.h"

#include <algorithm>
#include <ctime>

#include "config/TextParse.h"
#include "engine/core/Console.h"

namespace ZvData {

namespace {
// Wall-clock time without a zone, built from the calendar fields. tm_year counts from 1900 and
// tm_mon from 0, so 121 and 2 mean March 2021.
std::chrono::local_seconds LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  using namespace std::chrono;
  local_days day = local_days{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
                              std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
  return day + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}
}  // namespace

NoticeItem::NoticeItem() : date_(LocalNow()) {}

std::chrono::local_seconds NoticeItem::getTime() {
  if (init_) return date_;
  // Set before parsing, so a bad text logs one error and is not retried; changing the text after
  // the first call has no effect.
  init_ = true;
  char sep = 0;
  // A dot takes precedence when both separators occur. Parts after the third are ignored.
  if (time.find('.') != std::string::npos) sep = '.';
  else if (time.find('-') != std::string::npos) sep = '-';
  std::vector<std::string_view> parts;
  if (sep) {
    std::string_view rest = time;
    while (true) {
      std::size_t pos = rest.find(sep);
      parts.push_back(rest.substr(0, pos));
      if (pos == std::string_view::npos) break;
      rest.remove_prefix(pos + 1);
    }
  }
  if (parts.size() < 3) {
    engine::Console::Error("notice time \"" + time + "\" is not year.month.day");
    return date_;
  }
  auto y = ZvLib::TextParse::ToInt32(parts[0]);
  auto m = ZvLib::TextParse::ToInt32(parts[1]);
  auto d = ZvLib::TextParse::ToInt32(parts[2]);
  using namespace std::chrono;
  // The ranges are checked before the casts to unsigned below, which would wrap a negative month
  // or day.
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31 || *y < 1 || *y > 9999) {
    engine::Console::Error("notice time \"" + time + "\" is not a date");
    return date_;
  }
  year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
  // Catches days the month lacks, such as 2021.2.30, which pass the range test.
  if (!ymd.ok()) {
    engine::Console::Error("notice time \"" + time + "\" is not a date");
    return date_;
  }
  date_ = local_seconds{local_days{ymd}};
  return date_;
}

void DataNotice::Sort() {
  // Stable, so notices with the same level and date keep the order in which they were added.
  std::stable_sort(itemList_.begin(), itemList_.end(),
                   [](const std::shared_ptr<NoticeItem>& a, const std::shared_ptr<NoticeItem>& b) {
                     if (a->level != b->level) return a->level > b->level;
                     return a->getTime() > b->getTime();
                   });
}

}  // namespace ZvData
