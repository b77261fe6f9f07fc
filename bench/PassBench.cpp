// The record passes over a full-size database (32,766 cores), each timed side
// by side with its plain loop (bench/PlainLoop.h): the files the pass needs
// read whole, the field decoded, compared, and the whole view written.
// "ratio" is pass time / loop time. The index-column passes have their own
// baseline in bench/SearchBench.cpp.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "PlainLoop.h"
#include "catalogue/CorePasses.h"
#include "catalogue/CoreSelection.h"
#include "catalogue/MaterialPasses.h"
#include "catalogue/MaterialSelection.h"
#include "db/Database.h"
#include "db/Records.h"
#include "db/WindowArea.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "state/App.h"
#include "state/Resets.h"
#include "support/FixtureDb.h"
#include "support/GeneratedDb.h"
#include "text/Text.h"

namespace {

using plainloop::Loop;

// Times the core selection passes of the catalogue against plain loops that decode the same fields
// from the raw files and must arrive at the same selection. Most benchmarks give Run a pass and a
// loop; Run adds the reset to a full selection and the comparison of the two views. The loops
// share one set of buffers, with cores in a, dimensions in b and texts in c, so a loop must call
// the reader that fills the buffers it uses before it decodes anything. The token benchmark at the
// end compares two strings instead of views.
constexpr int kCores = 32766;
constexpr size_t kCoreSize = db::kCoreRecordSize;
constexpr size_t kDimSize = db::kDimensionRecordSize;

// The app refers to fe and so is declared after it; on destruction the app goes first, before the
// fixture whose files it has open.
struct PassDb {
  testsupport::FixtureDb fx;
  frontends::headless::HeadlessFrontend fe;
  state::App app{fe};
  Loop loop;

  PassDb() {
    fx.contents = testsupport::GenerateContents(kCores, 1234);
    fx.Write();
    fx.Open(app.db);
    state::ResetCoreSelection(app);
    loop.dir = fx.Dir();
  }
};

// The full-size database is generated and written on the first call, not when the benchmarks are
// registered.
PassDb& Db() {
  static PassDb db;
  return db;
}

catalogue::ViewList& View() { return Db().app.cores.coreView; }

// ---- what the plain loops read ------------------------------------------------------

const uint8_t* CoreAt(const Loop& l, int r) { return l.a.data() + static_cast<size_t>(r - 1) * kCoreSize; }

// The readers differ in the files they load so that a loop is charged for no more reading than its
// own field needs.
void ReadCores(Loop& l) { l.Read(l.a, db::kCore1); }
void ReadCoresAndDimensions(Loop& l) {
  ReadCores(l);
  l.Read(l.b, db::kCore2);
}
void ReadCoresAndTexts(Loop& l) {
  ReadCores(l);
  l.Read(l.c, db::kCore3);
}

// The 32 bytes of the dimension record a core names; zeros when the file has
// no such record.
const uint8_t* DimensionsOf(const Loop& l, const uint8_t* core) {
  // Static, because the function hands out a pointer to it that must outlive the call.
  static constexpr std::array<uint8_t, kDimSize> kNone{};
  const int d = db::LoadInt16(core + db::core_field::kDimensionRecord);
  // Tests the end of the record, not its start, so a record cut short by the end of the file
  // counts as absent. In a file of 100 records, 100 is accepted and 101 gets the zeros.
  if (d < 1 || static_cast<size_t>(d) * kDimSize > l.b.size) return kNone.data();
  return l.b.data() + static_cast<size_t>(d - 1) * kDimSize;
}

// The length is a single byte of the core record, so a text has at most 255 characters, and a
// negative offset means no text. The result points into the text buffer and holds just until that
// is read again.
std::string_view TextOf(const Loop& l, const uint8_t* core, int offsetAt, int lengthAt) {
  const int32_t offset = db::LoadInt32(core + offsetAt);
  if (offset < 0) return {};
  return l.c.Text(static_cast<size_t>(offset), core[lengthAt]);
}

// Both ends are inside the range. A NaN fails both comparisons and is left out.
bool In(float v, catalogue::Range r) { return r.min <= v && v <= r.max; }

// The sign picks the scale and is not part of the value: 12700 gives 12.7 and -2540 gives 25.4.
// Positive values reach 32.767 in thousandths, negative ones 327.68 in hundredths, so large sizes
// fit 16 bits at a coarser step.
float Mm(int16_t s) { return s < 0 ? static_cast<float>(s) / -100.0f : static_cast<float>(s) / 1000.0f; }
// The same use of the sign with other scales: 1500 gives 15 and -1500 gives 150.
float Grams(int16_t s) { return s < 0 ? static_cast<float>(s) / -10.0f : static_cast<float>(s) / 100.0f; }

// ---- the harness for a core pass ------------------------------------------------------

void Run(benchmark::State& state, const std::function<void()>& pass, const std::function<void(Loop&)>& loop) {
  PassDb& b = Db();
  plainloop::PassAgainstLoop(
      state, [&b] { state::ResetCoreSelection(b.app); }, pass, loop, b.loop,
      [&b] { return plainloop::SameView(b.app.cores.coreView, b.loop); }, [] { return View().Selected(); });
}

// A range pass over a 16-bit field of the core record, decoded by `scale`.
template <int kAt>
void ScaledRange(benchmark::State& state, catalogue::RangeValue value, catalogue::Range range, float (*scale)(int16_t)) {
  // The field offset is a template argument and so fixed at compile time, while the decoder comes
  // in as a function pointer. The offset, the decoder and the RangeValue must describe the same
  // field, or pass and loop select different cores.
  Run(
      state, [=] { catalogue::RangePass(Db().app.db, View(), value, range); },
      [=](Loop& l) {
        ReadCores(l);
        plainloop::WriteView(l, kCores, [&](int r) { return In(scale(db::LoadInt16(CoreAt(l, r) + kAt)), range); });
      });
}

// These three fields have one fixed scale, without the sign rule of Mm and Grams. A stored 250 is
// 2.5 here, so the range 2 to 8 used below takes stored values 200 to 800.
float Lm(int16_t s) { return static_cast<float>(s) / 100.0f; }
float Ae(int16_t s) { return static_cast<float>(s) / 1000.0f; }
float Ve(int16_t s) { return static_cast<float>(s) / 100.0f; }

void BenchPlainLm(benchmark::State& s) {
  ScaledRange<db::core_field::kPathLength>(s, catalogue::RangeValue::kLm, {2, 8}, Lm);
}
void BenchPlainAe(benchmark::State& s) {
  ScaledRange<db::core_field::kEffectiveArea>(s, catalogue::RangeValue::kAe, {0.5f, 2.0f}, Ae);
}
void BenchPlainVe(benchmark::State& s) {
  ScaledRange<db::core_field::kEffectiveVolume>(s, catalogue::RangeValue::kVe, {1, 10}, Ve);
}
void BenchPlainWeight(benchmark::State& s) {
  // Through Grams the range 5 to 50 covers two stretches of stored values: 500 to 5000, and -50 to
  // -500.
  ScaledRange<db::core_field::kWeight>(s, catalogue::RangeValue::kWeight, {5, 50}, Grams);
}

void BenchPlainAl(benchmark::State& state) {
  const catalogue::Range range{1e-6f, 5e-6f};
  Run(
      state, [=] { catalogue::RangePass(Db().app.db, View(), catalogue::RangeValue::kAl, range); },
      [=](Loop& l) {
        ReadCores(l);
        plainloop::WriteView(l, kCores, [&](int r) {
          // Stored as a four-byte single, so it needs no scaling and does not go through
          // ScaledRange.
          return In(db::LoadSingle(CoreAt(l, r) + db::core_field::kInductanceFactor), range);
        });
      });
}

void BenchPlainDimension(benchmark::State& state) {
  const catalogue::Range range{10, 30};
  Run(
      state, [=] { catalogue::DimensionPass(Db().app.db, View(), 0, range); },
      [=](Loop& l) {
        ReadCoresAndDimensions(l);
        // Dimension 0 is the first 16-bit value of the record. A core without a dimension record
        // decodes to 0 from the zeros and so falls outside 10 to 30.
        plainloop::WriteView(l, kCores, [&](int r) { return In(Mm(db::LoadInt16(DimensionsOf(l, CoreAt(l, r)))), range); });
      });
}

void BenchPlainWindowArea(benchmark::State& state) {
  const catalogue::Range range{0.1f, 5};
  Run(
      state, [=] { catalogue::WindowAreaPass(Db().app.db, View(), range); },
      [=](Loop& l) {
        ReadCoresAndDimensions(l);
        plainloop::WriteView(l, kCores, [&](int r) {
          const uint8_t* c = CoreAt(l, r);
          // The area is worked out from the figure number in the core record and the sizes in the
          // dimension record, so both files are needed for one comparison.
          return In(db::WindowArea(db::LoadInt16(c + db::core_field::kFigureNumber), DimensionsOf(l, c)), range);
        });
      });
}

void BenchPlainAeAw(benchmark::State& state) {
  const catalogue::Range range{0.1f, 5};
  Run(
      state, [=] { catalogue::AeAwPass(Db().app.db, View(), range); },
      [=](Loop& l) {
        ReadCoresAndDimensions(l);
        plainloop::WriteView(l, kCores, [&](int r) {
          const uint8_t* c = CoreAt(l, r);
          const float aw = db::WindowArea(db::LoadInt16(c + db::core_field::kFigureNumber), DimensionsOf(l, c));
          // The stored area is multiplied first and scaled afterwards: 500 with a window of 2
          // gives 1000 / 1000 = 1. Scaling first could round the float differently and move a core
          // that lies right at an end of the range.
          return In(static_cast<float>(db::LoadInt16(c + db::core_field::kEffectiveArea)) * aw / 1000.0f, range);
        });
      });
}

// Against the bands of core 100 at 10 %.
void BenchPlainMatch(benchmark::State& state) {
  PassDb& b = Db();
  ReadCoresAndDimensions(b.loop);
  std::array<float, 8> reference{};
  const uint8_t* d100 = DimensionsOf(b.loop, CoreAt(b.loop, 100));
  // The eight sizes are decoded into floats here, before the loop reads the files again, because
  // d100 points into a buffer that the next read replaces.
  for (int i = 0; i < 8; ++i) reference[static_cast<size_t>(i)] = Mm(db::LoadInt16(d100 + 2 * i));
  const catalogue::MatchBands bands = catalogue::MakeMatchBands(reference, 0.10f);
  // The bands are made once, outside the timed work. Capturing them by reference is enough, since
  // they live until Run returns.
  Run(
      state, [&bands] { catalogue::MatchPass(Db().app.db, View(), bands); },
      [&bands](Loop& l) {
        ReadCoresAndDimensions(l);
        plainloop::WriteView(l, kCores, [&](int r) {
          const uint8_t* d = DimensionsOf(l, CoreAt(l, r));
          std::array<float, 8> mm;
          // All eight sizes are decoded before the test, even when the first would already rule
          // the core out.
          for (int i = 0; i < 8; ++i) mm[static_cast<size_t>(i)] = Mm(db::LoadInt16(d + 2 * i));
          return catalogue::MatchTest(bands, mm);
        });
      });
}

void BenchPlainPartNumber(benchmark::State& state) {
  Run(
      state, [] { catalogue::PartNumberPass(Db().app.db, View(), "345"); },
      [](Loop& l) {
        ReadCoresAndTexts(l);
        plainloop::WriteView(l, kCores, [&](int r) {
          const std::string_view pn =
              TextOf(l, CoreAt(l, r), db::core_field::kPartNumberOffset, db::core_field::kPartNumberLength);
          // The wanted text is digits alone, so case does not matter and the part number is
          // searched where it lies, without a copy.
          return pn.find("345") != std::string_view::npos;
        });
      });
}

// The notes upper-cased, byte by byte, into one buffer, and searched.
void NotesLoop(Loop& l, const std::string& wanted) {
  ReadCoresAndTexts(l);
  std::string upper;
  plainloop::WriteView(l, kCores, [&](int r) {
    const std::string_view notes = TextOf(l, CoreAt(l, r), db::core_field::kNotesOffset, db::core_field::kNotesLength);
    upper.resize(notes.size());
    for (size_t i = 0; i < notes.size(); ++i)
      upper[i] = static_cast<char>(text::UpperCaseChar(static_cast<unsigned char>(notes[i])));
    return upper.find(wanted) != std::string::npos;
  });
}

void BenchPlainNotes(benchmark::State& state) {
  // The pass gets the lower-case text and the loop the upper-case one: the pass must do its own
  // case folding to select the same cores.
  Run(state, [] { catalogue::NotesPass(Db().app.db, View(), "*g"); }, [](Loop& l) { NotesLoop(l, "*G"); });
}

// A word most notes do not hold.
void BenchPlainNotesRare(benchmark::State& state) {
  Run(state, [] { catalogue::NotesPass(Db().app.db, View(), "gap"); }, [](Loop& l) { NotesLoop(l, "GAP"); });
}

void BenchPlainGap(benchmark::State& state) {
  Run(
      state, [] { catalogue::GapPass(Db().app.db, View(), true); },
      [](Loop& l) {
        ReadCoresAndTexts(l);
        plainloop::WriteView(l, kCores, [&](int r) {
          const std::string_view n = TextOf(l, CoreAt(l, r), db::core_field::kNotesOffset, db::core_field::kNotesLength);
          // The star has no case, so two searches in the original bytes cover both spellings and
          // no upper-cased copy is needed.
          return n.find("*G") != std::string_view::npos || n.find("*g") != std::string_view::npos;
        });
      });
}

void BenchPlainUniqueSizes(benchmark::State& state) {
  Run(
      state, [] { catalogue::UniqueSizesPass(Db().app.db, View()); },
      [](Loop& l) {
        ReadCores(l);
        // Needed beside last: without it a first core whose dimension record number is 0 would
        // equal the starting value and be dropped. Both variables start afresh for each run of the
        // loop.
        bool any = false;
        int16_t last = 0;
        plainloop::WriteView(l, kCores, [&](int r) {
          const int16_t size = db::LoadInt16(CoreAt(l, r) + db::core_field::kDimensionRecord);
          // A core is compared with the last one kept, so just neighbours with the same size
          // collapse. Sizes 5, 5, 7, 5 keep cores 1, 3 and 4. This relies on the cores being
          // visited in record order.
          if (any && size == last) return false;
          any = true;
          last = size;
          return true;
        });
      });
}

// The tokens of the materials of cores 1 and 2.
std::string TwoMaterials(char mark) {
  PassDb& b = Db();
  ReadCores(b.loop);
  std::string list;
  for (int r = 1; r <= 2; ++r) {
    const uint8_t* c = CoreAt(b.loop, r);
    list += {static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2]), mark};
  }
  return list;
}

// The core's token searched for in the list.
void TokenLoop(Loop& l, const std::string& list, char mark, bool keepListed) {
  ReadCores(l);
  plainloop::WriteView(l, kCores, [&](int r) {
    const uint8_t* c = CoreAt(l, r);
    const char token[4] = {static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2]), mark};
    // The search is linear over the list and looks at any byte position, not just at token starts.
    // Comparing the outcome with keepListed lets one loop serve both select and exclude lists.
    return (list.find(std::string_view(token, 4)) != std::string::npos) == keepListed;
  });
}

void BenchPlainCoreMaterialSelectList(benchmark::State& state) {
  const std::string list = TwoMaterials(catalogue::kSelectMark);
  // The list is a local captured by reference; it outlives the callables because Run finishes
  // before the function returns.
  Run(
      state, [&list] { catalogue::MaterialListPass(Db().app.db, View(), list); },
      [&list](Loop& l) { TokenLoop(l, list, catalogue::kSelectMark, true); });
}

void BenchPlainCoreMaterialExcludeList(benchmark::State& state) {
  const std::string list = TwoMaterials(catalogue::kExcludeMark);
  // Nothing but the mark in the tokens differs from the select benchmark on the pass side; the
  // loop needs keepListed false to say the same.
  Run(
      state, [&list] { catalogue::MaterialListPass(Db().app.db, View(), list); },
      [&list](Loop& l) { TokenLoop(l, list, catalogue::kExcludeMark, false); });
}

void BenchPlainToken(benchmark::State& state) {
  const std::string list = TwoMaterials(catalogue::kSelectMark);
  // TokenPass is measured against the loop of the select list, so both passes have the same
  // baseline.
  Run(
      state, [&list] { catalogue::TokenPass(Db().app.db, View(), list); },
      [&list](Loop& l) { TokenLoop(l, list, catalogue::kSelectMark, true); });
}

// "F- Selected Cores": the token of each selected core's material, each once.
void BenchPlainSelectedCoreTokens(benchmark::State& state) {
  PassDb& b = Db();
  std::string byPass, byLoop;
  // Called directly because the result is a string of tokens and the view stays as it is. The loop
  // goes through all cores without asking the view, which is right just because the reset selects
  // every one.
  plainloop::PassAgainstLoop(
      state, [&b] { state::ResetCoreSelection(b.app); },
      [&] { byPass = catalogue::SelectedCoreMaterialTokens(b.app.db, View()); },
      [&](Loop& l) {
        ReadCores(l);
        // The string outlives a single run; without clearing it, tokens from the previous run
        // would still be found and the loop would append nothing.
        byLoop.clear();
        for (int r = 1; r <= kCores; ++r) {
          const uint8_t* c = CoreAt(l, r);
          const char token[4] = {static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2]),
                                 catalogue::kSelectMark};
          // A token is added when first met, so the list is in order of first appearance. The
          // comparison below is byte for byte, so the pass must produce that same order.
          if (byLoop.find(std::string_view(token, 4)) == std::string::npos) byLoop.append(token, 4);
        }
      },
      b.loop, [&] { return byPass == byLoop; }, [&] { return static_cast<int>(byPass.size() / 4); });
}

#define PLAIN_BENCH(name) BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMicrosecond)
PLAIN_BENCH(BenchPlainLm);
PLAIN_BENCH(BenchPlainAe);
PLAIN_BENCH(BenchPlainVe);
PLAIN_BENCH(BenchPlainWeight);
PLAIN_BENCH(BenchPlainAl);
PLAIN_BENCH(BenchPlainDimension);
PLAIN_BENCH(BenchPlainWindowArea);
PLAIN_BENCH(BenchPlainAeAw);
PLAIN_BENCH(BenchPlainMatch);
PLAIN_BENCH(BenchPlainPartNumber);
PLAIN_BENCH(BenchPlainNotes);
PLAIN_BENCH(BenchPlainNotesRare);
PLAIN_BENCH(BenchPlainGap);
PLAIN_BENCH(BenchPlainUniqueSizes);
PLAIN_BENCH(BenchPlainCoreMaterialSelectList);
PLAIN_BENCH(BenchPlainCoreMaterialExcludeList);
PLAIN_BENCH(BenchPlainToken);
PLAIN_BENCH(BenchPlainSelectedCoreTokens);

}  // namespace
