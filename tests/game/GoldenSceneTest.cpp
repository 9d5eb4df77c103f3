// The scripted scene of the sample world replayed on the scene clock: every fish's id, place
// and facing at fixed scene times hash the same on every run, and the same for a client that
// joins 20 s later, from then on.
#include <cmath>
#include <map>

#include "GameFixture.h"
#include "engine/io/Paths.h"

namespace gametest {
namespace {

class GoldenScene : public GameWorld {
 protected:
  void SetUp() override {
    sampleWorld_ = true;
    GameWorld::SetUp();
  }
  static void Mix(std::uint64_t& h, std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint8_t>(v >> (i * 8));
      h *= 1099511628211ull;
    }
  }
  std::uint64_t Hash() {
    std::map<std::uint32_t, GameFish*> fish;
    fishMgr()->forEachFish([&](std::uint32_t id, GameFish& f) { fish[id] = &f; });
    std::uint64_t h = 1469598103934665603ull;
    for (auto& [id, f] : fish) {
      const engine::Vector3 p = f->position();
      const engine::Quaternion q = f->transform()->localRotation();
      Mix(h, id);
      for (float v : {p.x, p.y, q.x, q.y, q.z, q.w}) Mix(h, std::llround(v * 1000.0f));
    }
    return h;
  }
  // One client: applies scene 1 at `joinAt` seconds of scene time and hashes the fish at every
  // 5 s from 5 to 60 that lie after its join (0 before). Frames are 1/16 s, exact in binary.
  std::map<int, std::uint64_t> Client(float joinAt) {
    host_->SetDelta(0.0625);
    ApplyScene(1, static_cast<std::uint32_t>(joinAt * 1000));
    std::map<int, std::uint64_t> out;
    int fishSeen = 0;
    for (int t = 5; t <= 60; t += 5) {
      if (t <= joinAt) continue;
      RunTo(static_cast<float>(t));
      out[t] = Hash();
      fishSeen += static_cast<int>(fishMgr()->fishCount());
    }
    EXPECT_GT(fishSeen, 0);
    // The sample world's tables and fish templates read cleanly.
    EXPECT_EQ(warnings_, std::vector<std::string>{});
    EXPECT_EQ(errors_, std::vector<std::string>{});
    return out;
  }
};

TEST_F(GoldenScene, EveryRunAndALateJoinerSeeTheSameFish) {
  const auto first = Client(0);
  TearDown();
  SetUp();
  const auto second = Client(0);
  EXPECT_EQ(first, second);
  TearDown();
  SetUp();
  const auto late = Client(20);
  ASSERT_FALSE(late.empty());
  for (const auto& [t, h] : late) {
    SCOPED_TRACE(t);
    if (t >= 25) EXPECT_EQ(h, first.at(t));
  }
}

}  // namespace
}  // namespace gametest
