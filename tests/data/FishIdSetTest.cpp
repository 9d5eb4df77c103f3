// The dead-fish id set: membership through its growth and probing, id 0, and a clear that keeps
// the table but forgets every id.
#include "data/FishIdSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using ZvData::FishIdSet;

TEST(FishIdSet, HoldsWhatWasAddedAcrossGrowthAndForgetsItOnClear) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> ids;
  };
  // 0 is the table's empty mark; ids far apart; 1000 ids in a row grow the table and
  // probe past taken slots; the largest ids.
  const Case cases[] = {
      {"zero and one", {0, 1}},
      {"far apart", {7, 7 + 256, 7 + 512, 7 + 1024, 7 + 4096}},
      {"a thousand in a row", [] {
         std::vector<std::uint32_t> v;
         for (std::uint32_t i = 1; i <= 1000; ++i) v.push_back(100000 + i);
         return v;
       }()},
      {"largest", {0xFFFFFFFFu, 0xFFFFFFFEu}},
  };
  FishIdSet set;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint32_t id : c.ids) {
      set.insert(id);
      set.insert(id);  // twice: still one
    }
    for (std::uint32_t id : c.ids) EXPECT_TRUE(set.contains(id)) << id;
    EXPECT_FALSE(set.contains(2));
    EXPECT_FALSE(set.contains(7 + 128));
    EXPECT_FALSE(set.contains(100000));
    set.clear();
    for (std::uint32_t id : c.ids) EXPECT_FALSE(set.contains(id)) << id;
  }
}

}  // namespace
