// One formation of a shoal: its id and the ids of the fish built for it, in build order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ZvData {

class FormationInfo {
 public:
  FormationInfo() { Clear(); }

  std::uint32_t id() const { return id_; }
  void setId(std::uint32_t id) { id_ = id; }
  void addFish(std::uint32_t id) { fishList_.push_back(id); }
  std::vector<std::uint32_t> getFishList() const { return fishList_; }
  // The same without a copy.
  const std::vector<std::uint32_t>& fishIds() const { return fishList_; }
  bool containsFish(std::uint32_t id) const {
    return std::find(fishList_.begin(), fishList_.end(), id) != fishList_.end();
  }
  void Clear() {
    id_ = 0;
    fishList_.clear();
  }

 private:
  std::uint32_t id_ = 0;
  std::vector<std::uint32_t> fishList_;
};

}  // namespace ZvData
