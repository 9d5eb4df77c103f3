// Configuration tables and language texts: cold loads of the built-in data set, and lookups
// by id, by group and by column value on loaded tables.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "config/LanguageManager.h"
#include "config/dict/DictManager.h"
#include "engine/core/Console.h"
#include "engine/io/Paths.h"

namespace {

using namespace ZvDict;

// The static's initialiser runs once per process, so whichever benchmark starts first applies the
// settings and later calls cost only a guard check. Every benchmark here calls it before it
// touches a manager, because the package directory has to be set before data is read.
void Quiet() {
  static bool done = [] {
    engine::Console::SetEcho(false);
    engine::Paths::SetPackageDir(std::string(FISH_ASSETS_DIR) + "/..");
    return true;
  }();
  (void)done;
}

// Asks for each list in turn and passes the result to DoNotOptimize, so the compiler cannot drop a
// call whose value is otherwise unused.
void LoadEveryTable(IDictManager* d) {
  benchmark::DoNotOptimize(d->getDictList<tDictFish>());
  benchmark::DoNotOptimize(d->getDictList<tDictFishEx>());
  benchmark::DoNotOptimize(d->getDictList<tDictGun>());
  benchmark::DoNotOptimize(d->getDictList<tDictPath>());
  benchmark::DoNotOptimize(d->getDictList<tDictScene>());
  benchmark::DoNotOptimize(d->getDictList<tDictSceneShoal>());
  benchmark::DoNotOptimize(d->getDictList<tDictFormation>());
  benchmark::DoNotOptimize(d->getDictList<tdictroom>());
  benchmark::DoNotOptimize(d->getDictList<tDictAgreement>());
  benchmark::DoNotOptimize(d->getDictList<tDictAgreementSecret>());
  benchmark::DoNotOptimize(d->getDictList<tDictExchangeAgreement>());
  benchmark::DoNotOptimize(d->getDictList<tDictActivity>());
  benchmark::DoNotOptimize(d->getDictList<tDictReward>());
  benchmark::DoNotOptimize(d->getDictList<tDictTask>());
  benchmark::DoNotOptimize(d->getDictList<tDictVip>());
}

// Every table from its file, with the id and group indexes the game scene uses.
void BM_LoadAllTablesCold(benchmark::State& state) {
  Quiet();
  IDictManager* d = DictManager::Instance();
  for (auto _ : state) {
    // Emptying the shared manager inside the loop makes every iteration start cold; the time of
    // the clearing is therefore part of the result.
    d->Clear();
    LoadEveryTable(d);
    benchmark::DoNotOptimize(d->getConfigById<tDictFish>(tDictFish::ItemDefine::FishTypeID, 1));
    benchmark::DoNotOptimize(d->getConfigsById<tDictFormation>(tDictFormation::ItemDefine::FormationID, 101));
  }
  // One item is one table: 15 is the number of getDictList calls in LoadEveryTable and has to
  // change with them, or items per second is wrong. The two lookups are not counted.
  state.SetItemsProcessed(state.iterations() * 15);
}
BENCHMARK(BM_LoadAllTablesCold)->Unit(benchmark::kMicrosecond);

// The list and the current language's file, from the text resources.
void BM_LoadLanguageCold(benchmark::State& state) {
  Quiet();
  // One manager serves all iterations and is constructed outside the timing; Clear before Init is
  // what makes each load start over.
  ZvLib::LanguageManager mgr;
  for (auto _ : state) {
    mgr.Clear();
    mgr.Init();
    benchmark::DoNotOptimize(mgr.getString(150236));
  }
}
BENCHMARK(BM_LoadLanguageCold)->Unit(benchmark::kMicrosecond);

// A million lookups per iteration, cycling through ids that exist and one that does not.
constexpr std::int64_t kLookups = 1'000'000;

void BM_LookupById(benchmark::State& state) {
  Quiet();
  IDictManager* d = DictManager::Instance();
  // The instance is shared by the whole process, so tables left by an earlier benchmark are
  // dropped first and the starting state does not depend on which benchmarks ran.
  d->Clear();
  d->getConfigById<tDictFish>(tDictFish::ItemDefine::FishTypeID, 1);  // loaded outside the timing
  // The modulus in the loop must equal the length of this array. With 11 ids a million lookups
  // make 90,909 full rounds plus one, so the first id is asked for once more than the others.
  static constexpr std::uint32_t ids[] = {1, 2, 3, 10, 20, 21, 30, 40, 135, 138, 999};
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kLookups; ++i) {
      benchmark::DoNotOptimize(d->getConfigById<tDictFish>(tDictFish::ItemDefine::FishTypeID, ids[i % 11]));
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_LookupById)->Unit(benchmark::kMillisecond);

void BM_LookupByGroup(benchmark::State& state) {
  Quiet();
  IDictManager* d = DictManager::Instance();
  d->Clear();
  // The result is discarded: this call does the first load and grouping before the timing starts.
  d->getConfigsById<tDictFormation>(tDictFormation::ItemDefine::FormationID, 101);
  static constexpr std::uint32_t ids[] = {101, 102, 103, 104, 105, 106, 107, 108};
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kLookups; ++i) {
      // The named local keeps the result alive while its data pointer is used, and its destruction
      // on each pass is timed too. Eight ids give 125,000 lookups each per iteration.
      auto group = d->getConfigsById<tDictFormation>(tDictFormation::ItemDefine::FormationID, ids[i % 8]);
      benchmark::DoNotOptimize(group.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_LookupByGroup)->Unit(benchmark::kMillisecond);

void BM_LookupByColumnValue(benchmark::State& state) {
  Quiet();
  IDictManager* d = DictManager::Instance();
  d->Clear();
  d->getConfig<tDictFish>(tDictFish::ItemDefine::Res, "fish_001");
  // A text key is matched here instead of a number. Each of the four names gets 250,000 lookups
  // per iteration, and any conversion from the C string to the parameter type falls inside the
  // timing.
  static const char* names[] = {"fish_001", "fish_020", "fish_138", "none"};
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kLookups; ++i) {
      benchmark::DoNotOptimize(d->getConfig<tDictFish>(tDictFish::ItemDefine::Res, names[i % 4]));
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_LookupByColumnValue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
