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

}  // namespace

std::span<const MsgType> AllMsgTypes() { return kValues; }

const char* MsgTypeName(MsgType id) {
  for (const Entry& e : kEntries) {
    if (e.id == id) return e.name;
  }
  return nullptr;
}

std::optional<MsgType> FindMsgType(std::int64_t value) {
  for (const Entry& e : kEntries) {
    if (static_cast<std::int64_t>(e.id) == value) return e.id;
  }
  return std::nullopt;
}

}  // namespace FishStructs
