// The whole MAS catalogue of third_party/mas imported in memory: the three
// files read and parsed, the code tables, every material with its curves,
// every stocked core with its effective parameters, Al and notes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/MasImport.h"

namespace {

void BM_ImportMasCatalogue(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::path(CORVANE_SOURCE_DIR) / "third_party" / "mas";
  for (auto _ : state) {
    tools::MasImport import;
    std::vector<std::string> errors;
    if (!tools::ImportMas(dir, import, errors)) {
      state.SkipWithError(errors.empty() ? "import failed" : errors[0].c_str());
      break;
    }
    benchmark::DoNotOptimize(import.contents.materials.data());
    state.counters["cores"] = static_cast<double>(import.contents.cores.size());
    state.counters["materials"] = static_cast<double>(import.contents.materials.size());
  }
}
BENCHMARK(BM_ImportMasCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
