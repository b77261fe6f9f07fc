// The core sort's in-memory step: SortKeyStrings over the key strings of
// 1000 generated cores, against std::sort over copies of the same strings
// in the same run (the aim: at most twice std::sort's time). The keys are
// built once, by the sort's own indexing, on two keys: part number alone,
// and vendor then Ae (many equal first parts). Building the keys (reading
// every record) is measured apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "catalogue/CoreSelection.h"
#include "catalogue/SortEngine.h"
#include "catalogue/Sorting.h"
#include "catalogue/Sorting.h"
#include "GeneratedDb.h"
#include "sort/Sort.h"
#include "state/App.h"
#include "state/Resets.h"

namespace {

constexpr int kCores = 1000;

testsupport::AppHarness& Harness() {
  static std::unique_ptr<testsupport::AppHarness> h = [] {
    auto harness = std::make_unique<testsupport::AppHarness>();
    harness->fx.contents = testsupport::GenerateContents(kCores, 1991);
    harness->fx.Write();
    state::App& app = harness->NewApp();
    harness->fx.Open(app.db);
    state::ResetCoreSelection(app);
    return harness;
  }();
  return *h;
}

const std::vector<std::string>& Keys(int which) {
  static const std::vector<std::string> byPart = [] {
    const std::vector<int> choices{1};
    return catalogue::CoreSortKeys(Harness().App().db, Harness().App().cores.coreView, choices);
  }();
  static const std::vector<std::string> byVendorAe = [] {
    const std::vector<int> choices{2, 7};
    return catalogue::CoreSortKeys(Harness().App().db, Harness().App().cores.coreView, choices);
  }();
  // The part-number keys once sorted: a list sorted again by the same keys.
  static const std::vector<std::string> byPartInOrder = [] {
    std::vector<std::string> keys = byPart;
    std::sort(keys.begin() + 1, keys.end());
    return keys;
  }();
  return which == 0 ? byPart : which == 1 ? byVendorAe : byPartInOrder;
}

void BM_SortKeyStrings(benchmark::State& state) {
  const std::vector<std::string>& keys = Keys(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> work = keys;
    state.ResumeTiming();
    catalogue::SortKeyStrings(work, static_cast<int>(work.size()) - 1);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * kCores);
}

void BM_StdSort(benchmark::State& state) {
  const std::vector<std::string>& keys = Keys(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> work = keys;
    state.ResumeTiming();
    std::sort(work.begin() + 1, work.end());
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * kCores);
}

void BM_CoreSortIndexing(benchmark::State& state) {
  const std::vector<int> choices{2, 7, 10, 1};
  for (auto _ : state) {
    std::vector<std::string> keys = catalogue::CoreSortKeys(Harness().App().db, Harness().App().cores.coreView, choices);
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetItemsProcessed(state.iterations() * kCores);
}

}  // namespace

// Argument 0: by part number; 1: by vendor, then Ae; 2: by part number, the
// keys already in order.
BENCHMARK(BM_SortKeyStrings)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_StdSort)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_CoreSortIndexing);
