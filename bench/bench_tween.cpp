// Running tweens: one tween phase over many coin-like sequences (hops, a wait and a flight on
// hundreds of objects), with the heap allocations per steady-state phase as a counter
// (the goal is 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocCounter.h"
#include "engine/core/Console.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestHost.h"
#include "engine/tween/Shortcuts.h"

namespace {

void BM_TweenPhase(benchmark::State& state) {
  engine::Console::SetEcho(false);
  engine::testing::TestHost host(1.0 / 30);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* t = engine::SceneObject::Create("coin")->transform();
    auto seq = engine::tween::NewSequence();
    seq->AppendInterval(0.1f)
        .Append(engine::tween::DOMoveY(t, 1.f, 0.2f))
        .Append(engine::tween::DOMoveY(t, 0.f, 0.2f))
        .Append(engine::tween::DOMove(t, {5, 3, 0}, 1.5f))
        .Join(engine::tween::DOScale(t, 0.5f, 1.5f))
        .SetLoops(-1);
  }
  host.Step(10);  // every tween has begun
  auto& manager = engine::tween::TweenManager::Instance();
  long long frames = 0;
  long long before = fishbench::AllocCount();
  for (auto _ : state) {
    manager.Update();
    ++frames;
  }
  long long allocations = fishbench::AllocCount() - before;
  state.counters["tweens"] = static_cast<double>(count * 4);
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  manager.KillAll();
}
BENCHMARK(BM_TweenPhase)->Arg(100)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
