// Start-up to the main menu, headless, on a generated database of 32,000
// cores: the disclaimer, the file checks, the figure directory, the code
// tables, the view resets and the first drawing of the menu.
#include <benchmark/benchmark.h>

#include "FixtureDb.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "GeneratedDb.h"
#include "shell/MainMenu.h"
#include "shell/StartUp.h"
#include "state/App.h"

namespace {

const testsupport::FixtureDb& Database32k() {
  static testsupport::FixtureDb* fx = [] {
    auto* f = new testsupport::FixtureDb;
    f->contents = testsupport::GenerateContents(32000, 7);
    f->Write();
    f->WriteMinimalHelp();
    return f;
  }();
  return *fx;
}

void BM_StartUpToMainMenu(benchmark::State& state) {
  const auto& fx = Database32k();
  for (auto _ : state) {
    frontends::headless::HeadlessFrontend fe;
    fe.Type(std::string(" "));  // past the disclaimer
    state::App app(fe);
    app.db.dir = fx.Dir();
    try {
      shell::Run(app, "");
    } catch (const frontends::headless::ScriptEnded&) {
      // The keys ran out at the main menu: start-up is complete.
    }
    if (app.db.coreCount != 32000) state.SkipWithError("start-up did not read the database");
    benchmark::DoNotOptimize(app.cores.coreView.Entries().data());
  }
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
