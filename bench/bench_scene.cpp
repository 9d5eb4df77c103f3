// The fish scene frame by frame: N fish of the sample world on their paths (straight, spline
// and circling) with their body colliders and frame animators, stepped through the host's
// frame; the fish's own step alone; allocations per steady-state frame; and building a
// 60-fish shoal in one frame.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "engine/core/Console.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/testing/TestHost.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameSceneMgr.h"
#include "game/scene/GameSceneRegistration.h"
#include "ui/ScreenInfo.h"

namespace {

// The sample world's paths and fish rows the bench spreads its fish over.
constexpr std::uint32_t kPaths[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::uint32_t kFishTypes[] = {1, 2, 3, 10, 21, 135};

class SceneBench {
 public:
  SceneBench() {
    engine::Console::SetEcho(false);
    engine::Paths::SetPackageDir(std::string(FISH_ASSETS_DIR) + "/..");
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    ZvLib::RegisterPoolComponents();
    RegisterGameComponents();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
    host_ = std::make_unique<engine::testing::TestHost>();
    host_->AdvanceClock(100);
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
    ZvData::DataGame::Instance()->Clear();
    engine::SceneObject* root = engine::SceneObject::Create("Game");
    engine::SceneObject* sm = engine::SceneObject::Create("GameSceneMgr", root);
    engine::SceneObject::Create("EffectMgr", sm);
    engine::SceneObject* fm = engine::SceneObject::Create("FishMgr", sm);
    fishMgr_ = fm->AddComponent<GameFishMgr>();
    sm->AddComponent<GameSceneMgr>()->initScene(1);
    auto& timeline = ZvData::DataGame::Instance()->sceneInfo();
    timeline.totolTime(1e6f);
    timeline.recvTime(ZvData::SceneInfo::NowTicks());
    timeline.useTime(1.0f);
  }
  ~SceneBench() {
    ZvData::DataGame::Instance()->Clear();
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    ZvDict::DictManager::Instance()->Clear();
  }

  // Schedules fish `first` .. `first + count - 1` in the timeline: mixed paths, kinds and
  // starting fractions; every fourth one circles.
  std::vector<std::uint32_t> Schedule(std::uint32_t first, int count) {
    auto& timeline = ZvData::DataGame::Instance()->sceneInfo();
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < count; ++i) {
      const std::uint32_t n = first + static_cast<std::uint32_t>(i);
      auto fish = std::make_shared<ZvData::DataFish>(1 + n / 256, 103, n % 256);
      fish->setTypeid(kFishTypes[n % std::size(kFishTypes)]);
      fish->pathid = kPaths[n % std::size(kPaths)];
      fish->delay = 0;
      fish->duration = 1e5f;  // slow: no fish leaves during the bench
      fish->startPercent = static_cast<float>(n % 90) / 100.0f;
      fish->moveType =
          n % 4 == 0 ? ZvData::DataFish::MoveType::CircularRotate : ZvData::DataFish::MoveType::AlongPath;
      timeline.addFish(fish);
      ids.push_back(fish->id);
    }
    return ids;
  }
  void Build(const std::vector<std::uint32_t>& ids) {
    for (std::uint32_t id : ids) fishMgr_->createFish(id);
  }

  std::unique_ptr<engine::testing::TestHost> host_;
  GameFishMgr* fishMgr_ = nullptr;
};

void BM_SceneFrame(benchmark::State& state) {
  SceneBench bench;
  const int n = static_cast<int>(state.range(0));
  bench.Build(bench.Schedule(0, n));
  bench.host_->Step(5);  // starts, first placements
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    const long long before = fishbench::AllocCount();
    bench.host_->Step();
    allocs += fishbench::AllocCount() - before;
    ++frames;
  }
  state.counters["fish"] = static_cast<double>(bench.fishMgr_->fishCount());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_SceneFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The fish's own per-frame step (movement, facing), without the rest of the host's frame.
void BM_FishStep(benchmark::State& state) {
  SceneBench bench;
  const int n = static_cast<int>(state.range(0));
  bench.Build(bench.Schedule(0, n));
  bench.host_->Step(5);
  std::vector<GameFishMove*> movers;
  bench.fishMgr_->forEachFish([&](std::uint32_t, GameFish& f) { movers.push_back(f.mover()); });
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    bench.host_->AdvanceClock(1.0 / 30);
    ZvData::DataGame::Instance()->scene()->onUpdate();
    const long long before = fishbench::AllocCount();
    for (GameFishMove* m : movers) m->onUpdate();
    allocs += fishbench::AllocCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_FishStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Building a 60-fish shoal in one frame (objects from warm pools), then handing it back.
void BM_Build60(benchmark::State& state) {
  SceneBench bench;
  const auto ids = bench.Schedule(0, 60);
  bench.Build(ids);
  bench.fishMgr_->changeScene();
  for (auto _ : state) {
    bench.Build(ids);
    state.PauseTiming();
    bench.fishMgr_->changeScene();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Build60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
