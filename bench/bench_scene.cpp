// The fish scene frame by frame: N fish of the sample world on their paths (straight, spline
// and circling) with their body colliders and animators, stepped through the host's frame;
// the fish's own step alone; allocations per steady-state frame; building a 60-fish shoal in
// one frame; and the whole game scene of a full room: the scene template with four seated
// players, 300 fish and 200 bullets kept in flight (nets opening on the fish they meet).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "SceneBench.h"
#include "data/DataGame.h"
#include "game/fish/GameFishMove.h"

namespace {

using fishbench::SceneBench;

void BM_SceneFrame(benchmark::State& state) {
  SceneBench bench;
  const int n = static_cast<int>(state.range(0));
  bench.Build(bench.Schedule(0, n));
  bench.Step(5);  // starts, first placements
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    const long long before = fishbench::AllocCount();
    bench.Step();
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
  bench.Step(5);
  std::vector<GameFishMove*> movers;
  bench.fishMgr_->forEachFish([&](std::uint32_t, GameFish& f) { movers.push_back(f.mover()); });
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    bench.AdvanceClock(1.0 / 30);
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

// The whole game scene of a full room through the host's frame: four seats and 300 fish, and
// the bullets in one of three ways (the third argument):
//   0: 200 bullets kept in flight: every bullet that bursts on a fish is fired again at once,
//      about 60 shots and nets a frame (a stress load far above what four players can fire);
//   1: 200 bullets in flight through fish they cannot touch (colliders off): flight, border
//      bounces and the physics query of every bullet every frame, no nets;
//   2: the four seats firing at their guns' full rate (one shot per 0.2 s each), nets opening
//      on the fish they meet.
// Frame times are taken one by one for the median; allocations are counted over the measured
// frames, after a warm-up that fills the pools.
void BM_RoomFrame(benchmark::State& state) {
  SceneBench bench(true);
  const int fish = static_cast<int>(state.range(0));
  const int bullets = static_cast<int>(state.range(1));
  const int mode = static_cast<int>(state.range(2));
  bench.Build(bench.Schedule(0, fish));
  bench.Step(2);
  if (mode == 1) bench.SetFishTouchable(false);
  auto fire = [&] { return mode == 2 ? bench.FireAtRate(0.2) : bench.TopUpBullets(bullets); };
  for (int i = 0; i < 150; ++i) {  // warm-up: pools of bullets and nets reach their working size
    fire();
    bench.Step();
  }
  std::vector<double> times;
  times.reserve(1 << 20);
  long long allocs = 0, frames = 0, fired = 0, live = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const long long before = fishbench::AllocCount();
    fired += fire();
    bench.Step();
    allocs += fishbench::AllocCount() - before;
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    live += bench.Live();
    ++frames;
  }
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2];
  state.counters["p99_us"] = times.empty() ? 0 : times[times.size() * 99 / 100];
  state.counters["fish"] = static_cast<double>(bench.fishMgr_->fishCount());
  state.counters["bullets"] = static_cast<double>(live) / static_cast<double>(frames);
  state.counters["shots_per_frame"] = static_cast<double>(fired) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_RoomFrame)
    ->Args({300, 0, 1})
    ->Args({300, 200, 1})
    ->Args({300, 200, 2})
    ->Args({300, 200, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
