// A set of fish ids in one flat table (open addressing, linear probing). Clearing keeps the
// table, so a scene's catches add no heap node each: only growth past the largest set seen so
// far asks the heap. Main thread only, like the scene timeline that holds it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZvData {

class FishIdSet {
 public:
  bool contains(std::uint32_t id) const {
    if (id == kEmpty) return hasEmptyId_;
    if (slots_.empty()) return false;
    for (std::size_t i = SlotOf(id);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == id) return true;
      if (slots_[i] == kEmpty) return false;
    }
  }
  void insert(std::uint32_t id) {
    if (id == kEmpty) {
      hasEmptyId_ = true;
      return;
    }
    // At most half full, so a probe ends soon on an empty slot.
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = SlotOf(id);
    while (slots_[i] != kEmpty) {
      if (slots_[i] == id) return;
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = id;
    ++size_;
  }
  // Empty; the table keeps its size.
  void clear() {
    if (size_ != 0) std::fill(slots_.begin(), slots_.end(), kEmpty);
    size_ = 0;
    hasEmptyId_ = false;
  }

 private:
  static constexpr std::uint32_t kEmpty = 0;
  static constexpr std::size_t kFirstSlots = 256;

  std::size_t SlotOf(std::uint32_t id) const {
    // Fibonacci hashing: ids of one shoal lie close together.
    return static_cast<std::size_t>((id * 0x9E3779B1u) >> 8) & (slots_.size() - 1);
  }
  void Grow() {
    std::vector<std::uint32_t> old(slots_.empty() ? kFirstSlots : slots_.size() * 2, kEmpty);
    old.swap(slots_);
    size_ = 0;
    for (std::uint32_t id : old) {
      if (id != kEmpty) insert(id);
    }
  }

  std::vector<std::uint32_t> slots_;
  std::size_t size_ = 0;
  bool hasEmptyId_ = false;
};

}  // namespace ZvData
