// CRC-64 throughput of the frame check (CRC64::Compute), of its table-driven form
// (CRC64::UpdateTable, eight bytes at a time), of a plain byte-at-a-time table loop and of ISA-L's
// crc64_ecma_norm called directly (the same CRC-64/WE with seed 0), on 64 B, 1 KiB and 64 KiB
// buffers. Each case is the minimum over repetitions after a warm-up; the ratios are printed at
// the end of the run.
#include <benchmark/benchmark.h>
#include <isa-l/crc64.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "protocol/Crc64.h"

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t n) {
  std::mt19937 rng(42);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

std::uint64_t Bytewise(const std::uint8_t* p, std::size_t n) {
  const auto& table = Crc64::CRC64::s_CRC64Table();
  std::uint64_t reg = ~0ull;
  for (std::size_t i = 0; i < n; ++i) reg = table[((reg >> 56) ^ p[i]) & 0xFF] ^ (reg << 8);
  return ~reg;
}

void FrameCheck(benchmark::State& state) {
  const auto data = RandomBytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Crc64::CRC64::Compute(data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Sliced(benchmark::State& state) {
  const auto data = RandomBytes(static_cast<std::size_t>(state.range(0)));
  using Crc64::CRC64;
  for (auto _ : state) benchmark::DoNotOptimize(CRC64::Finish(CRC64::UpdateTable(CRC64::kInit, data)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void ByteAtATime(benchmark::State& state) {
  const auto data = RandomBytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Bytewise(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void IsaL(benchmark::State& state) {
  const auto data = RandomBytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(crc64_ecma_norm(0, data.data(), data.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

#define FISH_CRC_CASE(fn)             \
  BENCHMARK(fn)                       \
      ->Arg(64)                       \
      ->Arg(1024)                     \
      ->Arg(64 * 1024)                \
      ->MinWarmUpTime(0.05)           \
      ->Repetitions(5)                \
      ->ComputeStatistics("min", Min) \
      ->ReportAggregatesOnly(true)

FISH_CRC_CASE(FrameCheck);
FISH_CRC_CASE(Sliced);
FISH_CRC_CASE(ByteAtATime);
FISH_CRC_CASE(IsaL);

// Keeps the minimum time of every case and prints the ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
        best_[run.run_name.args][run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nCRC-64 time ratios (lower is faster):\n");
    std::printf("%10s  %20s  %16s  %24s\n", "bytes", "frame check / ISA-L", "sliced / ISA-L",
                "sliced / byte-at-a-time");
    for (const char* size : {"64", "1024", "65536"}) {
      const auto it = best_.find(size);
      if (it == best_.end()) continue;
      const auto& m = it->second;
      if (!m.count("FrameCheck") || !m.count("Sliced") || !m.count("ByteAtATime") || !m.count("IsaL"))
        continue;
      std::printf("%10s  %20.3f  %16.3f  %24.3f\n", size, m.at("FrameCheck") / m.at("IsaL"),
                  m.at("Sliced") / m.at("IsaL"), m.at("Sliced") / m.at("ByteAtATime"));
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> best_;
};

}  // namespace

int main(int argc, char** argv) {
  // All must compute the same CRC, or the comparison means nothing.
  const auto sample = RandomBytes(1000);
  using Crc64::CRC64;
  const std::uint64_t ours = CRC64::Compute(sample);
  if (ours != Bytewise(sample.data(), sample.size()) ||
      ours != CRC64::Finish(CRC64::UpdateTable(CRC64::kInit, sample)) ||
      ours != crc64_ecma_norm(0, sample.data(), sample.size())) {
    std::fprintf(stderr, "CRC-64 implementations disagree\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
