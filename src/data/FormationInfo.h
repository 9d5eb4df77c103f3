// One formation of a shoal: its id and the ids of the fish built for it, in build order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/KeptBlocks.h"

namespace ZvData {

class FormationInfo {
 public:
  // The fish ids' room comes from the kept blocks: formations are built and dropped all the
  // time in a full room.
  using FishIdList = std::vector<std::uint32_t, engine::KeptAllocator<std::uint32_t>>;

  FormationInfo() { Clear(); }

  std::uint32_t id() const { return id_; }
  void setId(std::uint32_t id) { id_ = id; }
  void addFish(std::uint32_t id) { fishList_.push_back(id); }
  // Room for n fish ids, so a formation of known size grows its list once.
  void reserve(std::size_t n) { fishList_.reserve(n); }
  std::vector<std::uint32_t> getFishList() const { return {fishList_.begin(), fishList_.end()}; }
  // The same without a copy.
  const FishIdList& fishIds() const { return fishList_; }
  bool containsFish(std::uint32_t id) const {
    return std::find(fishList_.begin(), fishList_.end(), id) != fishList_.end();
  }
  void Clear() {
    id_ = 0;
    fishList_.clear();
  }

 private:
  std::uint32_t id_ = 0;
  FishIdList fishList_;
};

}  // namespace ZvData
