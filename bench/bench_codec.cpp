// Packing and parsing speed of two typical messages: the login answer (strings and four lists)
// and the hit request (two short lists), in messages per second, with heap allocations per message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "protocol/Messages.h"

namespace {

// Times packing and parsing of two fixed messages and ends with a table of messages per second.
// Pack copies a prototype and packs the copy in its timed loop, while Parse packs one frame
// beforehand and times only construction from it. Both take the difference of the global
// allocation count around their loop. Repetitions are reduced to a "min" aggregate, which
// RateReporter stores as results arrive, so the rates can be printed only after the benchmarks
// have run.
FishStructs::LoginRespone MakeLogin() {
  FishStructs::LoginRespone m;
  m.device_id = "a1b2c3d4e5f60718";
  m.account = "player_account_01";
  m.uin = 1001001;
  m.source = 2;
  m.nick = "A longer nickname \xC3\xA9";
  m.vip = 3;
  m.mobile = "13800000000";
  m.coin = 123456789;
  m.bank_coin = 987654321;
  for (std::uint32_t i = 0; i < 6; ++i) {
    m.area_list.push_back({i, "game area", 100 + i, "area name", i % 3, "an area note of some length"});
  }
  for (std::uint32_t i = 0; i < 4; ++i) m.pkg_list.push_back({i, i * 10, i * 3});
  for (std::uint32_t i = 0; i < 3; ++i) m.recharge_list.push_back({i, 1, 5, 0});
  m.channel = "channel";
  return m;
}

FishStructs::HitFishRequest MakeHit() {
  FishStructs::HitFishRequest m;
  m.uin = 1001001;
  m.order = 4242;
  for (std::uint32_t id : {11u, 12u, 13u, 14u, 15u}) m.fishdata.push_back({id});
  return m;
}

template <typename M>
void Pack(benchmark::State& state, M (*make)()) {
  const M prototype = make();
  std::size_t bytes = 0;
  const std::int64_t before = fishbench::AllocCount();
  for (auto _ : state) {
    M msg = prototype;  // a structure is packed once: each send packs a fresh one
    auto frame = msg.packData();
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  // Includes the allocations of copying the prototype in each iteration, not only those of
  // packing.
  const double allocs = static_cast<double>(fishbench::AllocCount() - before);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  // kAvgIterations divides the total by the iterations: 1200 allocations over 100 iterations show
  // as 12.
  state.counters["allocs/msg"] = benchmark::Counter(allocs, benchmark::Counter::kAvgIterations);
}

template <typename M>
void Parse(benchmark::State& state, M (*make)()) {
  M prototype = make();
  const auto frame = prototype.packData();
  const std::int64_t before = fishbench::AllocCount();
  for (auto _ : state) {
    M msg(frame);
    // Letting the address escape keeps the compiler from dropping a parse whose result is unused.
    benchmark::DoNotOptimize(&msg);
  }
  const double allocs = static_cast<double>(fishbench::AllocCount() - before);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
  state.counters["allocs/msg"] = benchmark::Counter(allocs, benchmark::Counter::kAvgIterations);
}

// `v` must not be empty, since the result of min_element is dereferenced.
double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The statistic's name must stay "min": RateReporter selects its rows by that string.
#define FISH_CODEC_CASE(fn, msg, make) \
  BENCHMARK_CAPTURE(fn, msg, make)     \
      ->MinWarmUpTime(0.05)            \
      ->Repetitions(5)                 \
      ->ComputeStatistics("min", Min)  \
      ->ReportAggregatesOnly(true)

// The second argument is only a label in the case name; the message type is deduced from the maker
// function.
FISH_CODEC_CASE(Pack, LoginRespone, &MakeLogin);
FISH_CODEC_CASE(Parse, LoginRespone, &MakeLogin);
FISH_CODEC_CASE(Pack, HitFishRequest, &MakeHit);
FISH_CODEC_CASE(Parse, HitFishRequest, &MakeHit);

// Prints messages per second from each case's minimum time (the rate columns of the "min" rows
// are minimum rates, not the rates of the minimum times).
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
        // No case sets a time unit, so the adjusted time is in the library's default, nanoseconds
        // per iteration.
        lines_.push_back({run.run_name.function_name, run.GetAdjustedRealTime(),
                          run.counters.count("allocs/msg") ? double(run.counters.at("allocs/msg")) : 0.0});
      }
    }
    // Without this call the usual console table would not appear.
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRates() const {
    std::printf("\n%-28s %14s %12s %11s\n", "case", "messages/s", "ns/message", "allocs/msg");
    // One iteration handles one message, so 250 ns gives 1e9 / 250 = 4000000 messages per second.
    for (const Line& l : lines_)
      std::printf("%-28s %14.0f %12.1f %11.1f\n", l.name.c_str(), 1e9 / l.ns, l.ns, l.allocs);
  }

 private:
  struct Line {
    std::string name;
    double ns;
    double allocs;
  };
  std::vector<Line> lines_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRates();
  benchmark::Shutdown();
  return 0;
}
