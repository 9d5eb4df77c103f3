// The fish scene frame by frame: N fish of the sample world on their paths (straight, spline
// and circling) with their body colliders and animators, stepped through the host's frame;
// the fish's own step alone; allocations per steady-state frame; building a 60-fish shoal in
// one frame; the whole game scene of a full room: the scene template with four seated
// players, 300 fish and 200 bullets kept in flight (nets opening on the fish they meet); and
// that room in a catch storm.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include "SceneBench.h"
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif
#include "data/DataGame.h"
#include "game/fish/GameFishMove.h"
#include "game/scene/EffectInterfaces.h"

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

// The full room of BM_RoomFrame (300 fish, the four guns firing at their full rate) in a catch
// storm: 20 catches a second, each as a fish's catch shows it through the scene's own effect
// managers (3 coins flying to the catcher's seat, the score text, a coin column). The fish
// stay on their paths, so the storm adds only the effects. The quiet reference is the same
// room without catches, before the storm and after its effects have ended (the mean of both
// medians); each iteration measures 300 storm frames after a 15 s warm-up of storm.
//
// For a profiler, FISH_STORM_PHASE=quiet or =storm plays that phase alone: 600 frames to warm
// up, then 1800 frames (under callgrind with --collect-atstart=no, only these are collected).
void BM_RoomCatchStorm(benchmark::State& state) {
  SceneBench bench(true);
  bench.Build(bench.Schedule(0, 300));
  bench.Step(2);
  GameSceneMgr* scene = GameController::getSceneMgrStatic();
  IGameController* controller = IGameController::Get();
  if (!scene || !controller) std::abort();
  int catches = 0;
  long long frame = 0;
  auto run = [&](int frames, bool storm, long long* allocs) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      const long long before = fishbench::AllocCount();
      bench.FireAtRate(0.2);
      if (storm && frame++ % 3 != 2) {  // 2 catches every 3 frames
        const int n = catches++;
        const std::uint32_t uin = 1000 * static_cast<std::uint32_t>(1 + n % 4);
        const engine::Vector3 at(static_cast<float>(n % 13) - 6.0f, static_cast<float>(n % 7) - 3.0f, 0);
        ISeatInfo* seat = controller->getUserSeat(uin);
        auto* cp = dynamic_cast<ICoinPoint*>(seat);
        scene->CoinEffectMgr()->playEffect(at, cp ? cp->coinPoint() : seat->gunPoint(), 300, 10, "GoldCoin5");
        scene->ScoreEffectMgr()->playEffect(at, uin, 300, "FishScore");
        scene->CoinColumnMgr()->playEffect(uin, 300, 10);
      }
      bench.Step();
      if (allocs) *allocs += fishbench::AllocCount() - before;
      times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
  };
  if (const char* phase = std::getenv("FISH_STORM_PHASE")) {
    const bool storm = std::string_view(phase) == "storm";
    run(600, storm, nullptr);
    CALLGRIND_TOGGLE_COLLECT;
    double median = 0;
    for (int i = 0; i < 6; ++i) median += run(300, storm, nullptr) / 6;
    CALLGRIND_TOGGLE_COLLECT;
    for (auto _ : state) {
    }
    state.counters[storm ? "storm_median_us" : "quiet_median_us"] = median;
    return;
  }
  run(150, false, nullptr);  // pools of bullets and nets at their working size
  long long quietAllocs = 0;
  double quiet = run(300, false, &quietAllocs);
  run(450, true, nullptr);
  double storm = 0;
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    storm += run(300, true, &allocs);
    frames += 300;
  }
  storm /= static_cast<double>(state.iterations());
  run(150, false, nullptr);  // the storm's effects end
  quiet = (quiet + run(300, false, nullptr)) / 2;
  state.counters["fish"] = static_cast<double>(bench.fishMgr_->fishCount());
  state.counters["quiet_median_us"] = quiet;
  state.counters["storm_median_us"] = storm;
  state.counters["ratio"] = storm / quiet;
  state.counters["quiet_allocs_per_frame"] = static_cast<double>(quietAllocs) / 300.0;
  state.counters["storm_allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_RoomCatchStorm)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
