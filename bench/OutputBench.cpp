// Output at the speed of the disk, on the generated 32,766-core database:
// all cores as CSV through the query against copying the same bytes from a
// file (what cat does), and the output menu's comma-delimited job of all
// cores against the query writing the same lines. Each pair is run in the
// same process, side by side: read the figures as ratios of a pair, never
// as absolute times. Both outputs go to /dev/null, the job's file to the
// fixture's folder (written beside and renamed, as a user's job is).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "GeneratedDb.h"
#include "output/Sink.h"
#include "outputmenu/OutputMenu.h"
#include "query/Query.h"
#include "state/App.h"
#include "state/Resets.h"

namespace {

constexpr int kCores = 32766;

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

std::string Dir() { return Harness().fx.Dir().string(); }

// The query's answer into /dev/null; false when it did not answer 0.
bool QueryAllCores() {
  const std::vector<std::string> args{"cores", "--data", Dir()};
  output::FdSink out(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  std::string err;
  return query::RunQuery(args, out, err) == 0;
}

// The query's bytes, once, in a file of their own.
const std::string& CsvFile() {
  static const std::string path = [] {
    const std::vector<std::string> args{"cores", "--data", Dir()};
    output::StringSink out;
    std::string err;
    query::RunQuery(args, out, err);
    const std::string file = (Harness().fx.Dir() / "all-cores.csv").string();
    std::ofstream(file, std::ios::binary) << out.Bytes();
    return file;
  }();
  return path;
}

void BM_QueryCsvAllCores(benchmark::State& state) {
  for (auto _ : state)
    if (!QueryAllCores()) state.SkipWithError("the query failed");
}

// cat: the same bytes read from their file in 128 KiB reads and written on.
void BM_CatOfTheSameBytes(benchmark::State& state) {
  const std::string& file = CsvFile();
  std::vector<char> buffer(128 * 1024);
  for (auto _ : state) {
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
      benchmark::DoNotOptimize(::write(out, buffer.data(), static_cast<size_t>(n)));
    ::close(in);
    ::close(out);
  }
}

// The output menu, F7 then "6" on the whole selection: the name, "1" for all
// the selected cores, "Y" at the confirmation; the file is removed between
// runs, so no run is asked about over-writing.
void BM_MenuCsvJobAllCores(benchmark::State& state) {
  testsupport::AppHarness& h = Harness();
  state::App& app = h.App();
  app.output.fileBase = h.fx.Dir();
  const std::filesystem::path file = h.fx.Dir() / "ALL.CSV";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(file);
    app.output.outputScope = state::OutputScope::kCoreList;
    h.Keys({"6", "\"all.csv\"", "Enter", "1", "Y"});
    state.ResumeTiming();
    h.Run([](state::App& a) { outputmenu::OutputMenu(a); });
  }
  if (std::filesystem::file_size(file) + 100 < std::filesystem::file_size(CsvFile()))
    state.SkipWithError("the job did not write every core");
}

// The query writing the same lines, for the job's pair.
void BM_QueryCsvAllCoresForTheMenusPair(benchmark::State& state) { BM_QueryCsvAllCores(state); }

BENCHMARK(BM_QueryCsvAllCores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuCsvJobAllCores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryCsvAllCoresForTheMenusPair)->Unit(benchmark::kMillisecond);

}  // namespace
