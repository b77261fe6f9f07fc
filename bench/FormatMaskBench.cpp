// FormatMask calls per second for the masks the screens and printouts use most.
#include "text/FormatMask.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One numeric field, cycling through a few values so rounding, negatives and
// overflow all take their turn.
void BenchOneField(benchmark::State& state, const char* mask) {
  static const double values[] = {0.397, 123.456, -1.5, 2.675, 99999.0, 0.0, 6e-7, 1234.5};
  size_t i = 0;
  for (auto _ : state) {
    std::string s = text::FormatMask(mask, values[i++ & 7]);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BenchOneField, Decimal, "###.##");
BENCHMARK_CAPTURE(BenchOneField, Commas, ",#####");
BENCHMARK_CAPTURE(BenchOneField, Exponent, "#.###^^^^");
BENCHMARK_CAPTURE(BenchOneField, Plus, "+##.#");

void BenchTwoFields(benchmark::State& state) {
  double n = 1;
  for (auto _ : state) {
    std::string s = text::FormatMask("#### Materials  #### Selected", n, n + 7);
    benchmark::DoNotOptimize(s);
    n = n < 5000 ? n + 1 : 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BenchTwoFields);

// The 63-character browse line: four text fields and five numbers.
void BenchBrowseLine(benchmark::State& state) {
  const std::string vendor = "Magnetics";
  for (auto _ : state) {
    std::string s = text::FormatMask(
        "\\           \\ ###.### ###.### ###.### #.###^^^^ \\ \\ \\  \\ \\   \\ ",
        {vendor, 0.397, 0.38, 3.12, 2.5e-6, "TOROID", "POWDER", "MPP"});
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BenchBrowseLine);

void BenchNumberText(benchmark::State& state) {
  static const double values[] = {0.15, 12.0, 1.5, 1e7, 1.5e-8, 1.234567e-3, -42.0, 0.0};
  size_t i = 0;
  for (auto _ : state) {
    std::string s = text::NumberText(values[i++ & 7]);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BenchNumberText);

}  // namespace
