// A room filled with a given number of fish ("room_fish"): what the scene answer lets onto the
// screen over the whole crowd timeline, and that those fish are hit and caught as any other.
#include <gtest/gtest.h>

#include <set>

#include "devserver/GameTables.h"
#include "devserver/RoomFill.h"
#include "protocol/Messages.h"
#include "support/DevClient.h"
#include "support/DevServer.h"

namespace {

using namespace FishStructs;
using fishtest::DevClient;
using fishtest::DevServerRunner;
using namespace std::chrono_literals;

constexpr std::uint32_t kRoom = 16781313;
constexpr std::uint32_t kCrowdScene = 3;

const devserver::GameTables& Tables() {
  static const devserver::GameTables tables(FISH_ASSETS_DIR);
  return tables;
}

std::uint32_t OnPaths(const devserver::SceneScript& scene, const std::set<std::uint32_t>& dead, double t) {
  std::uint32_t n = 0;
  for (const auto& f : scene.fish) n += f.delay <= t && t < f.End() && !dead.count(f.id) ? 1 : 0;
  return n;
}

devserver::DevConfig FillConfig(std::uint32_t fish) {
  devserver::DevConfig c;
  c.botCount = 0;
  c.http = false;
  c.roomFish = fish;
  return c;
}

struct Entered {
  explicit Entered(std::uint32_t fish) : server(FillConfig(fish), DevServerRunner::Mode::InProcess) {
    if (!server.Start()) return;
    client = std::make_unique<DevClient>();
    if (!client->Connect(server.ports().game)) return;
    uin = client->Login(DevClient::GuestLogin("device-fill")).uin;
    IntoGameRequest m;
    m.uin = uin;
    m.room_id = kRoom;
    client->Send(m);
    if (auto entry = client->Expect<IntoGameRespone>(); !entry || entry->intoroom_flag != 1) return;
    scene = client->Expect<SceneRespone>();
  }
  DevServerRunner server;
  std::unique_ptr<DevClient> client;
  std::uint32_t uin = 0;
  std::optional<SceneRespone> scene;
};

TEST(RoomFill, TheSceneAnswerKeepsTheNumberAskedOnTheScreenThroughTheTimeline) {
  const devserver::SceneScript* crowd = Tables().scene(kCrowdScene);
  ASSERT_TRUE(crowd);
  for (std::uint32_t asked : {300u, 120u}) {
    Entered e(asked);
    ASSERT_TRUE(e.scene) << asked << ": " << e.server.error();
    EXPECT_EQ(e.scene->sceneid, kCrowdScene);
    std::set<std::uint32_t> dead;
    for (const auto& f : e.scene->fishdata) dead.insert(f.fishid);
    const double start = e.scene->usetime / 1000.0;
    // Full from the first frame, and as shoals leave the next ones bring as many, to the end of
    // the last shoal that starts in time (a fish with a head start leaves a little early, so the
    // count dips between two shoals).
    EXPECT_GE(OnPaths(*crowd, dead, start), asked * 95 / 100) << asked;
    double sum = 0;
    int samples = 0;
    for (double t = start; t < crowd->totalSeconds; t += 0.25) {
      const std::uint32_t n = OnPaths(*crowd, dead, t);
      ASSERT_LE(n, asked) << asked << " at " << t;
      if (t > crowd->totalSeconds - 16) continue;
      ASSERT_GE(n, asked * 90 / 100) << asked << " at " << t;
      sum += n;
      ++samples;
    }
    EXPECT_GE(sum / samples, asked * 0.95) << asked;
  }
}

TEST(RoomFill, AskingForMoreThanTheSceneBringsHoldsNothingBack) {
  const devserver::SceneScript* crowd = Tables().scene(kCrowdScene);
  ASSERT_TRUE(crowd);
  const auto all = devserver::PlanRoomFill(*crowd, 100000);
  EXPECT_TRUE(all.heldBack.empty());
  EXPECT_GE(all.peak, 300u);
  EXPECT_EQ(devserver::PlanRoomFill(*crowd, all.peak).heldBack.size(), 0u);
  EXPECT_FALSE(devserver::PlanRoomFill(*crowd, all.peak - 1).heldBack.empty());
}

TEST(RoomFill, FilledFishAreCaughtAndHeldBackOnesNever) {
  Entered e(300);
  ASSERT_TRUE(e.scene) << e.server.error();
  const devserver::SceneScript* crowd = Tables().scene(kCrowdScene);
  std::set<std::uint32_t> dead;
  for (const auto& f : e.scene->fishdata) dead.insert(f.fishid);
  const double now = e.scene->usetime / 1000.0 + 0.5;
  std::vector<std::uint32_t> kept, heldBack;
  for (const auto& f : crowd->fish) {
    if (!(f.delay + 1 <= now && now + 5 < f.End())) continue;
    (dead.count(f.id) ? heldBack : kept).push_back(f.id);
  }
  ASSERT_GE(kept.size(), 20u);
  ASSERT_FALSE(heldBack.empty());
  const auto shootAt = [&](std::uint32_t order, std::uint32_t fish) {
    ShootRequest shot;
    shot.uin = e.uin;
    shot.order = order;
    e.client->Send(shot);
    HitFishRequest hit;
    hit.uin = e.uin;
    hit.order = order;
    hit.fishdata.push_back({fish});
    e.client->Send(hit);
    ClientHeartbeatRequest beat;
    beat.time = 1;
    e.client->Send(beat);
    EXPECT_TRUE(e.client->Expect<ClientHeartbeatRespone>());
    return e.client->Expect<HitFishRespone>(0ms);
  };
  std::uint32_t order = 1;
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(shootAt(order++, heldBack[i % heldBack.size()]));
  int caught = 0;
  for (std::uint32_t fish : kept) {
    if (auto answer = shootAt(order++, fish)) {
      ASSERT_EQ(answer->fishdata.size(), 1u);
      EXPECT_EQ(answer->fishdata[0].fishid, fish);
      ++caught;
    }
  }
  // Clownfish and angelfish are caught one time in two and five: some of 20 and more are.
  EXPECT_GT(caught, 0);
}

}  // namespace
