// The window backend's cost for a full room: the game scene of four seated players with 300
// fish and 200 bullets kept in flight, stepped through the host's frame and drawn into a window
// (needs an X display, e.g. Xvfb), beside the same scene headless (nothing drawn). Reports the
// median frame cost of each, the draw calls per frame of the window and the sprites drawn (one
// call each before sprites of one texture were batched). SDL_RENDER_DRIVER picks the renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "SceneBench.h"
#include "engine/backend/sdl/SdlBackend.h"

namespace {

using fishbench::SceneBench;

void RoomFrames(benchmark::State& state, bool draw) {
  std::unique_ptr<engine::Backend> backend;
  engine::SdlBackend* window = nullptr;
  if (draw) {
    std::string why;
    auto sdl = engine::SdlBackend::Open({}, &why);
    if (!sdl) {
      state.SkipWithError(("no window: " + why).c_str());
      return;
    }
    window = sdl.get();
    backend = std::move(sdl);
  }
  SceneBench bench(true, std::move(backend));
  bench.Build(bench.Schedule(0, static_cast<int>(state.range(0))));
  const int bullets = static_cast<int>(state.range(1));
  for (int i = 0; i < 150; ++i) {
    bench.TopUpBullets(bullets);
    bench.Step();
  }
  std::vector<double> times;
  times.reserve(1 << 16);
  long long calls = 0, sprites = 0, frames = 0;
  for (auto _ : state) {
    bench.TopUpBullets(bullets);
    const auto t0 = std::chrono::steady_clock::now();
    bench.Step();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (window) {
      calls += window->lastDrawCalls();
      sprites += window->lastSpritesDrawn();
    }
    ++frames;
  }
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2];
  state.counters["p99_us"] = times.empty() ? 0 : times[times.size() * 99 / 100];
  const double n = static_cast<double>(std::max(1LL, frames));
  state.counters["draw_calls_per_frame"] = static_cast<double>(calls) / n;
  state.counters["sprites_per_frame"] = static_cast<double>(sprites) / n;
}

void BM_RoomHeadless(benchmark::State& state) { RoomFrames(state, false); }
void BM_RoomWindow(benchmark::State& state) { RoomFrames(state, true); }
BENCHMARK(BM_RoomHeadless)->Args({300, 200})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomWindow)->Args({300, 200})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
