// The core list screens at the largest database the format allows: one
// browse page (PgDn: twenty rows, each reading a core, its dimensions and a
// text), one detail step (Down: every value of the screen repainted) and one
// compare page, each driven through the headless front-end as a user's keys
// would be.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "catalogue/CoreSelection.h"
#include "corelist/CoreList.h"
#include "GeneratedDb.h"
#include "state/App.h"
#include "state/Resets.h"

namespace {

constexpr int kCores = 32766;
constexpr int kKeysPerRun = 1000;  // fewer pages than the list holds, so no key is refused

// One generated database for every benchmark of this file.
testsupport::AppHarness& Harness() {
  static std::unique_ptr<testsupport::AppHarness> h = [] {
    auto harness = std::make_unique<testsupport::AppHarness>();
    harness->fx.contents = testsupport::GenerateContents(kCores, 1991);
    harness->fx.Write();
    return harness;
  }();
  return *h;
}

// A fresh App on the database with every core selected.
state::App& FreshApp(testsupport::AppHarness& h) {
  state::App& app = h.NewApp();
  h.fx.Open(app.db);
  state::ResetCoreSelection(app);
  return app;
}

// Runs `first` with kKeysPerRun copies of `key` per batch; the one full
// redraw on entry is spread over the batch.
void RunKeys(benchmark::State& state, corelist::CoreListScreen first, const std::string& key) {
  testsupport::AppHarness& h = Harness();
  state::App& app = FreshApp(h);
  const std::vector<std::string> keys(kKeysPerRun, key);
  bool refused = false;
  while (state.KeepRunningBatch(kKeysPerRun)) {
    app.coreList.scanPosition = 0;
    app.coreList.detailPosition = 1;
    h.Keys(keys);
    h.Run([first](state::App& a) { corelist::RunCoreList(a, first); });
    refused = refused || h.Buzzes() != 0;
    h.fe.ClearTones();
  }
  if (refused) state.SkipWithError("a key was refused");
  state.SetItemsProcessed(state.iterations());
}

void BrowsePageDown(benchmark::State& state) { RunKeys(state, corelist::CoreListScreen::kBrowse, "PgDn"); }
void DetailStepDown(benchmark::State& state) { RunKeys(state, corelist::CoreListScreen::kDetail, "Down"); }
void ComparePageDown(benchmark::State& state) { RunKeys(state, corelist::CoreListScreen::kCompare, "PgDn"); }

BENCHMARK(BrowsePageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(DetailStepDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComparePageDown)->Unit(benchmark::kMicrosecond);

}  // namespace
