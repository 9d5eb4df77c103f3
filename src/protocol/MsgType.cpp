/*
 * Expands the FISH_MSG_TYPES list into tables at compile time, so the lookups only read constants.
 * Listing and naming ids walk the table in list order. Checking a received number searches a copy
 * sorted by value.
 */
#include "protocol/MsgType.h"

#include <algorithm>
#include <array>
#include <utility>

namespace FishStructs {

namespace {

struct Entry {
  MsgType id;
  const char* name;
};

constexpr Entry kEntries[] = {
#define FISH_MSG_TYPE_ENTRY(name, value) {MsgType::name, #name},
    FISH_MSG_TYPES(FISH_MSG_TYPE_ENTRY)
#undef FISH_MSG_TYPE_ENTRY
};

constexpr auto kValues = [] {
  std::array<MsgType, std::size(kEntries)> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = kEntries[i].id;
  return values;
}();

// The entries in the order of their values, for the lookup of every received frame's id.
constexpr auto kByValue = [] {
  std::array<Entry, std::size(kEntries)> sorted{};
  // Insertion sort, needed because the list is not ascending: 10001 at index 6 moves ahead of
  // 109001, 110000 and 190000 to index 3.
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    std::size_t j = i;
    for (; j > 0 && sorted[j - 1].id > kEntries[i].id; --j) sorted[j] = sorted[j - 1];
    sorted[j] = kEntries[i];
  }
  return sorted;
}();

}  // namespace

std::span<const MsgType> AllMsgTypes() { return kValues; }

const char* MsgTypeName(MsgType id) {
  for (const Entry& e : kEntries) {
    if (e.id == id) return e.name;
  }
  return nullptr;
}

std::optional<MsgType> FindMsgType(std::int64_t value) {
  const auto it =
      std::lower_bound(kByValue.begin(), kByValue.end(), value,
                       [](const Entry& e, std::int64_t v) { return static_cast<std::int64_t>(e.id) < v; });
  // lower_bound may stop on a larger id: 3 lands on 9003 and is rejected. Comparing in 64 bits
  // keeps 4294967297 from wrapping to ECHO.
  if (it == kByValue.end() || static_cast<std::int64_t>(it->id) != value) return std::nullopt;
  return it->id;
}

}  // namespace FishStructs
