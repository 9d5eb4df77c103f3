// The composite formatter on the texts the client formats most: coin amounts in the hall
// and the game (every coin change), log lines with a few arguments, and sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/GlobalTool.h"
#include "framework/ZvFormat.h"

namespace {

// The library passes one value per repetition. The vector must not be empty, since the end
// iterator would be dereferenced; the registrations here ask for five repetitions.
double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void BM_FormatPlain(benchmark::State& state) {
  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::string s = ZvLib::FormatText("uin {0} enters room {1} seat {2}", 12345678, 3, "A");
    // Summing the real output length gives bytes per second of text produced, not of template
    // read. With plain digits the result is "uin 12345678 enters room 3 seat A", 32 bytes.
    bytes += static_cast<std::int64_t>(s.size());
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(bytes);
}
// Only aggregates are printed. The minimum is added because it is the repetition least disturbed
// by other load on the machine.
BENCHMARK(BM_FormatPlain)->Repetitions(5)->ComputeStatistics("min", Min)->ReportAggregatesOnly(true);

void BM_FormatGroupedMoney(benchmark::State& state) {
  std::int64_t money = state.range(0);
  for (auto _ : state) {
    std::string s = GlobalTool::formateMoney(money, GlobalTool::TypeWestern);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
// The amounts have 3, 7 and 19 digits, the last being the largest signed 64-bit value, so the cost
// can be compared as the text grows.
BENCHMARK(BM_FormatGroupedMoney)
    ->Arg(999)
    ->Arg(1234567)
    ->Arg(9223372036854775807LL)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ReportAggregatesOnly(true);

void BM_FormatShortFloatMoney(benchmark::State& state) {
  std::int64_t money = state.range(0);
  for (auto _ : state) {
    // Same function as in BM_FormatGroupedMoney; only the style argument differs, so the two
    // results compare the styles.
    std::string s = GlobalTool::formateMoney(money, GlobalTool::TypeFloatW);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatShortFloatMoney)
    ->Arg(15000)
    ->Arg(123456789)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ReportAggregatesOnly(true);

void BM_FormatCustom(benchmark::State& state) {
  double value = 1.5146;
  for (auto _ : state) {
    // The pattern is applied directly to one wrapped argument, so no template with placeholders is
    // passed in, unlike BM_FormatPlain. Building the FormatArg is inside the timing.
    std::string s = ZvLib::FormatArg(value).ToString("0.#");
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatCustom)->Repetitions(5)->ComputeStatistics("min", Min)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
