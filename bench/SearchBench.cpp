// The narrowing passes over a full-size database (32,766 cores, the most the
// format holds next to its trailer), each set against a plain loop over the
// same file bytes held in memory. The "ratio" counter is pass time / loop
// time: what reading through the guarded readers, one record at a time,
// costs over touching the bytes directly. bench/PassBench.cpp and
// bench/MaterialPassBench.cpp set every record pass against the plain loop
// that reads the files, decodes, compares and writes the view.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/CorePasses.h"
#include "catalogue/CoreSelection.h"
#include "catalogue/MaterialPasses.h"
#include "catalogue/MaterialSelection.h"
#include "db/ByteFile.h"
#include "db/Database.h"
#include "db/Records.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "state/App.h"
#include "state/Resets.h"
#include "support/FixtureDb.h"
#include "support/GeneratedDb.h"

namespace {

constexpr int kCores = 32766;

// The plain loops decode the little-endian fields in place, so they cost
// what touching the bytes costs and nothing more.
inline int16_t Int16At(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
inline int32_t Int32At(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The database, written once, opened into an App, and the files' bytes read
// into memory for the plain loops.
struct BenchDb {
  testsupport::FixtureDb fx;
  frontends::headless::HeadlessFrontend fe;
  state::App app{fe};
  std::vector<uint8_t> core1, core2, core3, index;

  BenchDb() {
    fx.contents = testsupport::GenerateContents(kCores, 1234);
    fx.Write();
    fx.Open(app.db);
    state::ResetCoreSelection(app);
    core1 = fx.ReadRaw(db::kCore1);
    core2 = fx.ReadRaw(db::kCore2);
    core3 = fx.ReadRaw(db::kCore3);
    index = fx.ReadRaw(db::kIndex);
  }

  int16_t Int16(const std::vector<uint8_t>& file, size_t at) const {
    return at + 2 <= file.size() ? Int16At(file.data() + at) : 0;
  }
  const uint8_t* CoreBytes(int record) const {
    return core1.data() + static_cast<size_t>(record - 1) * db::kCoreRecordSize;
  }
  size_t DimensionAt(int record) const {
    const int d = Int16At(CoreBytes(record) + 30);
    return static_cast<size_t>(d > 0 ? d - 1 : 0) * db::kDimensionRecordSize;
  }
};

BenchDb& Db() {
  static BenchDb db;
  return db;
}

// ---- the plain loops: the bytes each pass needs, summed -----------------------

int64_t PlainIndexColumn(const BenchDb& b) {
  int64_t sum = 0;
  for (int r = 0; r < kCores; ++r) sum += b.index[static_cast<size_t>(r)];
  return sum;
}

int64_t PlainAe(const BenchDb& b) {
  int64_t sum = 0;
  for (int r = 1; r <= kCores; ++r) sum += Int16At(b.CoreBytes(r) + 6);
  return sum;
}

int64_t PlainDimension(const BenchDb& b) {
  int64_t sum = 0;
  for (int r = 1; r <= kCores; ++r) sum += b.Int16(b.core2, b.DimensionAt(r));
  return sum;
}

int64_t PlainNotes(const BenchDb& b) {
  int64_t sum = 0;
  for (int r = 1; r <= kCores; ++r) {
    const uint8_t* c = b.CoreBytes(r);
    const size_t offset = static_cast<size_t>(Int32At(c + 24));
    const size_t length = c[29];
    for (size_t i = 0; i < length && offset + i < b.core3.size(); ++i) sum += b.core3[offset + i];
  }
  return sum;
}

int64_t PlainWindowArea(const BenchDb& b) {
  int64_t sum = 0;
  for (int r = 1; r <= kCores; ++r) {
    sum += b.CoreBytes(r)[14];  // the figure
    const size_t at = b.DimensionAt(r);
    for (int letter = 2; letter <= 6; ++letter) sum += b.Int16(b.core2, at + 2 * letter);  // C to G
  }
  return sum;
}

int64_t PlainIndexColumn4(const BenchDb& b) {
  int64_t sum = 0;
  const size_t at = 3 * static_cast<size_t>(kCores);
  for (int r = 0; r < kCores; ++r) sum += b.index[at + static_cast<size_t>(r)];
  return sum;
}

// One 16-bit field of every core record.
template <int kAt>
int64_t PlainCoreField(const BenchDb& b) {
  int64_t sum = 0;
  for (int r = 1; r <= kCores; ++r) sum += Int16At(b.CoreBytes(r) + kAt);
  return sum;
}

int64_t PlainAl(const BenchDb& b) {
  float sum = 0;
  for (int r = 1; r <= kCores; ++r) {
    float al;
    std::memcpy(&al, b.CoreBytes(r) + 16, sizeof al);
    sum += al;
  }
  return static_cast<int64_t>(sum);
}

int64_t PlainMaterialToken(const BenchDb& b) {
  int64_t sum = 0;
  for (int r = 1; r <= kCores; ++r) {
    const uint8_t* c = b.CoreBytes(r);
    sum += c[0] + c[1] + c[2];
  }
  return sum;
}

// The text at (offset, length) of each core record, byte by byte.
template <int kOffsetAt, int kLengthAt>
int64_t PlainText(const BenchDb& b) {
  int64_t sum = 0;
  for (int r = 1; r <= kCores; ++r) {
    const uint8_t* c = b.CoreBytes(r);
    const size_t offset = static_cast<size_t>(Int32At(c + kOffsetAt));
    const size_t length = c[kLengthAt];
    for (size_t i = 0; i < length && offset + i < b.core3.size(); ++i) sum += b.core3[offset + i];
  }
  return sum;
}

int64_t PlainAeAw(const BenchDb& b) {
  int64_t sum = PlainWindowArea(b);
  for (int r = 1; r <= kCores; ++r) sum += Int16At(b.CoreBytes(r) + 6);
  return sum;
}

// All eight dimensions of every core.
int64_t PlainAllDimensions(const BenchDb& b) {
  int64_t sum = 0;
  for (int r = 1; r <= kCores; ++r) {
    const size_t at = b.DimensionAt(r);
    for (int letter = 0; letter < 8; ++letter) sum += b.Int16(b.core2, at + 2 * letter);
  }
  return sum;
}

// ---- pass against loop -----------------------------------------------------------

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Times `pass` on a freshly reset selection (the reset is not timed) and the
// plain loop right after it, iteration by iteration.
void PassAgainstLoop(benchmark::State& state, const std::function<void(state::App&)>& pass,
                     int64_t (*loop)(const BenchDb&)) {
  BenchDb& b = Db();
  double passTime = 0, loopTime = 0;
  for (auto _ : state) {
    state::ResetCoreSelection(b.app);
    const auto t0 = Clock::now();
    pass(b.app);
    const auto t1 = Clock::now();
    const int64_t sum = loop(b);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(b.app.cores.coreView.Selected());
    state.SetIterationTime(Seconds(t0, t1));
    passTime += Seconds(t0, t1);
    loopTime += Seconds(t1, t2);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pass_us"] = passTime / n * 1e6;
  state.counters["loop_us"] = loopTime / n * 1e6;
  state.counters["ratio"] = loopTime > 0 ? passTime / loopTime : 0;
  state.SetItemsProcessed(state.iterations() * kCores);
}

void BenchIndexColumnPass(benchmark::State& state) {
  PassAgainstLoop(state, [](state::App& app) { catalogue::VendorPass(app.db, app.cores.coreView, app.materials.vendorCodeSet); }, PlainIndexColumn);
}

void BenchAeRangePass(benchmark::State& state) {
  PassAgainstLoop(
      state,
      [](state::App& app) {
        app.cores.aeRange = {0.5f, 2.0f};
        catalogue::RangePass(app.db, app.cores.coreView, catalogue::RangeValue::kAe, catalogue::KeptRange(app.cores, catalogue::RangeValue::kAe));
      },
      PlainAe);
}

void BenchDimensionPass(benchmark::State& state) {
  static int dimensionReads = 0;
  PassAgainstLoop(
      state,
      [](state::App& app) {
        app.cores.dimensionRange = {10, 30};
        dimensionReads = catalogue::CountedDimensionPass(app.db, app.cores.coreView, 0, app.cores.dimensionRange);
      },
      PlainDimension);
  state.counters["dim_reads"] = dimensionReads;  // of 32,766 cores visited
}

void BenchNotesPass(benchmark::State& state) {
  PassAgainstLoop(state, [](state::App& app) { catalogue::NotesPass(app.db, app.cores.coreView, "*g"); }, PlainNotes);
}

void BenchWindowAreaPass(benchmark::State& state) {
  PassAgainstLoop(
      state,
      [](state::App& app) {
        app.cores.dimensionRange = {0.1f, 5};
        catalogue::WindowAreaPass(app.db, app.cores.coreView, app.cores.dimensionRange);
      },
      PlainWindowArea);
}

void BenchPartNumberPass(benchmark::State& state) {
  PassAgainstLoop(state, [](state::App& app) { catalogue::PartNumberPass(app.db, app.cores.coreView, "345"); }, PlainText<20, 28>);
}

// A select list of the materials of the first two cores.
void BenchMaterialNamePass(benchmark::State& state) {
  BenchDb& b = Db();
  std::string list;
  for (int r = 1; r <= 2; ++r) {
    const uint8_t* c = b.CoreBytes(r);
    list += {static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2]), catalogue::kSelectMark};
  }
  PassAgainstLoop(
      state,
      [&list](state::App& app) {
        app.materials.materialCodeList = list;
        catalogue::MaterialListPass(app.db, app.cores.coreView, app.materials.materialCodeList);
      },
      PlainMaterialToken);
}

void BenchAeAwPass(benchmark::State& state) {
  PassAgainstLoop(
      state,
      [](state::App& app) {
        app.cores.dimensionRange = {0.1f, 5};
        catalogue::AeAwPass(app.db, app.cores.coreView, app.cores.dimensionRange);
      },
      PlainAeAw);
}

void BenchGapPass(benchmark::State& state) {
  PassAgainstLoop(state, [](state::App& app) { catalogue::GapPass(app.db, app.cores.coreView, true); }, PlainText<24, 29>);
}

void BenchFigurePass(benchmark::State& state) {
  PassAgainstLoop(state, [](state::App& app) { catalogue::FigurePass(app.db, app.cores.coreView, 3, true); }, PlainIndexColumn4);
}

void BenchUniqueSizesPass(benchmark::State& state) {
  PassAgainstLoop(state, [](state::App& app) { catalogue::UniqueSizesPass(app.db, app.cores.coreView); }, PlainCoreField<30>);
}

void BenchLmRangePass(benchmark::State& state) {
  PassAgainstLoop(
      state,
      [](state::App& app) {
        app.cores.lmRange = {2, 8};
        catalogue::RangePass(app.db, app.cores.coreView, catalogue::RangeValue::kLm, catalogue::KeptRange(app.cores, catalogue::RangeValue::kLm));
      },
      PlainCoreField<4>);
}

void BenchVeRangePass(benchmark::State& state) {
  PassAgainstLoop(
      state,
      [](state::App& app) {
        app.cores.veRange = {1, 10};
        catalogue::RangePass(app.db, app.cores.coreView, catalogue::RangeValue::kVe, catalogue::KeptRange(app.cores, catalogue::RangeValue::kVe));
      },
      PlainCoreField<10>);
}

void BenchWeightRangePass(benchmark::State& state) {
  PassAgainstLoop(
      state,
      [](state::App& app) {
        app.cores.weightRange = {5, 50};
        catalogue::RangePass(app.db, app.cores.coreView, catalogue::RangeValue::kWeight, catalogue::KeptRange(app.cores, catalogue::RangeValue::kWeight));
      },
      PlainCoreField<12>);
}

// Al is a single, compared as it stands.
void BenchAlRangePass(benchmark::State& state) {
  PassAgainstLoop(
      state,
      [](state::App& app) {
        app.cores.alRange = {1e-6f, 5e-6f};
        catalogue::RangePass(app.db, app.cores.coreView, catalogue::RangeValue::kAl, catalogue::KeptRange(app.cores, catalogue::RangeValue::kAl));
      },
      PlainAl);
}

// The match pass alone, over every core (the form pass before it in a match
// run is an index-column pass): all eight dimensions of each, against the
// bands of core 100 at 10 %.
void BenchMatchPass(benchmark::State& state) {
  BenchDb& b = Db();
  std::array<float, 8> reference{};
  const size_t at = b.DimensionAt(100);
  for (int letter = 0; letter < 8; ++letter)
    reference[static_cast<size_t>(letter)] = db::DimensionMm(b.Int16(b.core2, at + 2 * letter));
  const catalogue::MatchBands bands = catalogue::MakeMatchBands(reference, 0.10f);
  PassAgainstLoop(state, [&bands](state::App& app) { catalogue::MatchPass(app.db, app.cores.coreView, bands); }, PlainAllDimensions);
}

// "F- Selected Cores" scans the material bytes of every selected core for the
// list of their materials.
void BenchSelectedCoreTokens(benchmark::State& state) {
  PassAgainstLoop(
      state, [](state::App& app) { benchmark::DoNotOptimize(catalogue::SelectedCoreMaterialTokens(app.db, app.cores.coreView)); },
      PlainMaterialToken);
}

// Where a record pass's time goes: the guarded record read alone, and the
// read with its decoding into the core buffer, over every core in a batch.
void BenchReadRecordLoop(benchmark::State& state) {
  BenchDb& b = Db();
  std::array<uint8_t, db::kCoreRecordSize> bytes;
  for (auto _ : state) {
    const db::ByteFile::Batch batch(b.app.db.core1);
    int64_t sum = 0;
    for (int r = 1; r <= kCores; ++r) {
      b.app.db.core1.ReadRecord(r, bytes);
      sum += bytes[6];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCores);
}

void BenchReadCoreLoop(benchmark::State& state) {
  BenchDb& b = Db();
  for (auto _ : state) {
    const db::ByteFile::Batch batch(b.app.db.core1);
    int64_t sum = 0;
    for (int r = 1; r <= kCores; ++r) {
      db::ReadCore(b.app.db, r);
      sum += b.app.db.core.effectiveArea;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCores);
}

// ---- the index-column passes against the honest baseline ------------------------

// What no index-column pass can do without: index.db opened, its column read,
// and the whole view written from it (the record where the code is kept, 0
// where it is not) in one loop over the column that the compiler vectorises.
double ColumnBaselineSeconds(const state::App& app, int column, std::vector<uint8_t>& codes,
                             std::vector<int16_t>& view) {
  const auto t0 = Clock::now();
  {
    db::ByteFile index;
    if (index.Open(db::DataPath(app.db, db::kIndex)))
      index.Read(static_cast<int64_t>(column - 1) * kCores, codes);
  }
  const uint8_t* c = codes.data();
  int16_t* v = view.data();
  for (int p = 0; p < kCores; ++p) v[p] = c[p] < 8 ? static_cast<int16_t>(p + 1) : int16_t{0};
  benchmark::ClobberMemory();
  const auto t1 = Clock::now();
  benchmark::DoNotOptimize(v);
  return Seconds(t0, t1);
}

// Times `pass` on a freshly reset selection (neither the reset nor `set` is
// timed) and the baseline on the same column right after it. "ratio" is pass
// time / baseline time.
void PassAgainstBaseline(benchmark::State& state, int column, const std::function<void(state::App&)>& set,
                         const std::function<void(state::App&)>& pass) {
  BenchDb& b = Db();
  std::vector<uint8_t> codes(kCores);
  std::vector<int16_t> view(kCores);
  double passTime = 0, baseTime = 0;
  int kept = 0;
  for (auto _ : state) {
    state::ResetCoreSelection(b.app);
    set(b.app);
    const auto t0 = Clock::now();
    pass(b.app);
    const auto t1 = Clock::now();
    kept = b.app.cores.coreView.Selected();
    benchmark::DoNotOptimize(kept);
    state.SetIterationTime(Seconds(t0, t1));
    passTime += Seconds(t0, t1);
    baseTime += ColumnBaselineSeconds(b.app, column, codes, view);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pass_us"] = passTime / n * 1e6;
  state.counters["baseline_us"] = baseTime / n * 1e6;
  state.counters["ratio"] = baseTime > 0 ? passTime / baseTime : 0;
  state.counters["kept"] = kept;
  state.SetItemsProcessed(state.iterations() * kCores);
}

void Nothing(state::App&) {}

void BenchVendorPassEveryCode(benchmark::State& state) {  // the set after a reset
  PassAgainstBaseline(state, 1, Nothing, [](state::App& a) {
    catalogue::VendorPass(a.db, a.cores.coreView, a.materials.vendorCodeSet);
  });
}
void BenchVendorPassSomeCodes(benchmark::State& state) {
  PassAgainstBaseline(
      state, 1, [](state::App& a) { a.materials.vendorCodeSet = std::string("\x03\x0B\x0E", 3); },
      [](state::App& a) { catalogue::VendorPass(a.db, a.cores.coreView, a.materials.vendorCodeSet); });
}
void BenchTypePassOneCode(benchmark::State& state) {
  PassAgainstBaseline(
      state, 2, [](state::App& a) { a.materials.typeCodeSet = std::string("\x00", 1); },
      [](state::App& a) { catalogue::TypePass(a.db, a.cores.coreView, a.materials.typeCodeSet); });
}
void BenchFormPassTwoCodes(benchmark::State& state) {
  PassAgainstBaseline(
      state, 3, [](state::App& a) { a.cores.formCodeSet = std::string("\x06\x14", 2); },
      [](state::App& a) { catalogue::FormPass(a.db, a.cores.coreView, a.cores.formCodeSet); });
}
void BenchFigurePassOneFigure(benchmark::State& state) {
  PassAgainstBaseline(state, 4, Nothing, [](state::App& a) { catalogue::FigurePass(a.db, a.cores.coreView, 3, true); });
}

BENCHMARK(BenchVendorPassEveryCode)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchVendorPassSomeCodes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchTypePassOneCode)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchFormPassTwoCodes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchFigurePassOneFigure)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchIndexColumnPass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchAeRangePass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchDimensionPass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchNotesPass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchWindowAreaPass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchPartNumberPass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchMaterialNamePass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchAeAwPass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchGapPass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchFigurePass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchUniqueSizesPass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchLmRangePass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchVeRangePass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchWeightRangePass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchAlRangePass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchMatchPass)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchSelectedCoreTokens)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchReadRecordLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchReadCoreLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
