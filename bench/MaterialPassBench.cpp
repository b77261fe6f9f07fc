// The material passes over the largest material set at hand, the MAS
// catalogue of third_party/mas imported and written as a database, each timed
// side by side with its plain loop (bench/PlainLoop.h): material.db1 (and
// material.db3 for the notes) read whole, the field decoded, compared, and the
// whole view written. "ratio" is pass time / loop time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "PlainLoop.h"
#include "catalogue/MaterialPasses.h"
#include "catalogue/MaterialSelection.h"
#include "db/Database.h"
#include "db/Records.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "state/App.h"
#include "state/Resets.h"
#include "support/FixtureDb.h"
#include "text/Text.h"
#include "tools/MasImport.h"

namespace {

using plainloop::Loop;

// Times the material selection passes of the catalogue against hand-written loops that reach the
// same answer straight from the raw record bytes. A benchmark hands Run two callables, the pass
// working on the app's material view and the loop working on the shared Loop buffers, and Run
// passes both on with a reset of the selection and a comparison of the two views. The database is
// built once, on first use, and shared by the benchmarks. A loop has to read its files into the
// buffers before it decodes a record.
constexpr size_t kMaterialSize = db::kMaterialRecordSize;
// Where the values lie in a material record.
constexpr int kFirstSingle = 8;
// A 16-bit integer, unlike the four-byte singles that start at byte 8.
constexpr int kCurieAt = 66;
// A 16-bit position in material.db3; negative means the material has no note.
constexpr int kNotesAt = 108;

// Member order matters: app is built from fe, so fe has to come first. Destruction runs in
// reverse, so the app with its open database goes before the fixture that wrote the files.
struct MasDb {
  testsupport::FixtureDb fx;
  frontends::headless::HeadlessFrontend fe;
  state::App app{fe};
  Loop loop;
  // Stays false when the import fails or yields no materials; Run then skips the benchmark instead
  // of timing an empty database.
  bool ok = false;

  MasDb() {
    tools::MasImport import;
    std::vector<std::string> errors;
    if (!tools::ImportMas(std::filesystem::path(CORVANE_SOURCE_DIR) / "third_party" / "mas", import, errors)) return;
    fx.contents = std::move(import.contents);
    fx.Write();
    fx.Open(app.db);
    // Comes after Open, since the selection is reset for the database the app now holds.
    state::ResetMaterialSelection(app);
    loop.dir = fx.Dir();
    ok = app.db.materialCount > 0;
  }
};

// Built on the first call, so the import costs nothing until a benchmark of this set runs, and
// later calls reuse it.
MasDb& Db() {
  static MasDb db;
  return db;
}

catalogue::ViewList& View() { return Db().app.materials.materialView; }
int Count() { return Db().app.db.materialCount; }

// Record numbers start at 1, so record 1 lies at byte 0 and record 3 at twice the record size.
// Nothing is checked here: r must lie in 1 to Count(), and the buffer must already have been
// filled by ReadMaterials.
const uint8_t* MaterialAt(const Loop& l, int r) { return l.a.data() + static_cast<size_t>(r - 1) * kMaterialSize; }
void ReadMaterials(Loop& l) { l.Read(l.a, db::kMaterial1); }

// The lambdas handed on fetch the view afresh through the app, so they see what the pass has just
// left there. The last one gives the number of materials selected.
void Run(benchmark::State& state, const std::function<void()>& pass, const std::function<void(Loop&)>& loop) {
  MasDb& b = Db();
  if (!b.ok) {
    state.SkipWithError("the MAS catalogue could not be imported");
    return;
  }
  plainloop::PassAgainstLoop(
      state, [&b] { state::ResetMaterialSelection(b.app); }, pass, loop, b.loop,
      [&b] { return plainloop::SameView(b.app.materials.materialView, b.loop); }, [] { return View().Selected(); });
}

// ---- the passes -----------------------------------------------------------------

// The single at `index` of the record's singles (0 = initial permeability).
void SingleRange(benchmark::State& state, catalogue::MaterialValue value, int index, catalogue::Range range) {
  // The value names the field for the pass and the index names it for the loop; the two must mean
  // the same field or the views will differ. Index 3 reads the four bytes from 8 + 4 * 3 = 20.
  // Both ends of the range count as inside, and a NaN fails.
  Run(
      state, [=] { catalogue::MaterialRangePass(Db().app.db, View(), value, range); },
      [=](Loop& l) {
        ReadMaterials(l);
        plainloop::WriteView(l, Count(), [&](int r) {
          const float v = db::LoadSingle(MaterialAt(l, r) + kFirstSingle + 4 * index);
          return range.min <= v && v <= range.max;
        });
      });
}

using MV = catalogue::MaterialValue;
void BenchPlainMaterialMu(benchmark::State& s) { SingleRange(s, MV::kInitialPermeability, 0, {1000, 5000}); }
void BenchPlainMaterialMuMax(benchmark::State& s) { SingleRange(s, MV::kMaximumPermeability, 2, {1000, 10000}); }
void BenchPlainMaterialBsat(benchmark::State& s) { SingleRange(s, MV::kSaturationFluxDensity, 3, {3000, 5000}); }
void BenchPlainMaterialHc(benchmark::State& s) { SingleRange(s, MV::kCoerciveForce, 5, {0, 0.2f}); }
void BenchPlainMaterialBr(benchmark::State& s) { SingleRange(s, MV::kResidualFluxDensity, 6, {500, 2000}); }
void BenchPlainMaterialLoss(benchmark::State& s) { SingleRange(s, MV::kLossFactor, 9, {0, 10}); }
void BenchPlainMaterialDf(benchmark::State& s) { SingleRange(s, MV::kDisaccommodationFactor, 11, {0, 5}); }

void BenchPlainMaterialCurie(benchmark::State& state) {
  const catalogue::Range range{150, 250};
  Run(
      state, [=] { catalogue::MaterialRangePass(Db().app.db, View(), MV::kCurieTemperature, range); },
      [=](Loop& l) {
        ReadMaterials(l);
        plainloop::WriteView(l, Count(), [&](int r) {
          // Each 16-bit value fits a float exactly, so the comparison with 150 and 250 loses
          // nothing.
          const float v = static_cast<float>(db::LoadInt16(MaterialAt(l, r) + kCurieAt));
          return range.min <= v && v <= range.max;
        });
      });
}

void BenchPlainMaterialFrequency(benchmark::State& state) {
  const catalogue::Range range{0, 2e6f};
  Run(
      state, [=] { catalogue::MaterialRangePass(Db().app.db, View(), MV::kFrequencyRange, range); },
      [=](Loop& l) {
        ReadMaterials(l);
        plainloop::WriteView(l, Count(), [&](int r) {
          const uint8_t* m = MaterialAt(l, r);
          // The material's whole span must lie within the range; overlapping it is not enough.
          // With singles 7 and 8 holding 1000 and 3e6, the first test passes but 3e6 exceeds 2e6,
          // so the material is left out.
          return db::LoadSingle(m + kFirstSingle + 4 * 7) >= range.min &&
                 db::LoadSingle(m + kFirstSingle + 4 * 8) <= range.max;
        });
      });
}

// The code byte at `at` (0 vendor, 1 type) in the set.
void CodeSet(benchmark::State& state, int at, std::string set) {
  // The set is captured by value, so both callables own a copy of it. Its bytes are raw codes, not
  // digits, and a record is kept when its code byte occurs anywhere in the set.
  Run(
      state,
      [=] {
        if (at == 0)
          catalogue::MaterialVendorPass(Db().app.db, View(), set);
        else
          catalogue::MaterialTypePass(Db().app.db, View(), set);
      },
      [=](Loop& l) {
        ReadMaterials(l);
        plainloop::WriteView(l, Count(), [&](int r) {
          return set.find(static_cast<char>(MaterialAt(l, r)[at])) != std::string::npos;
        });
      });
}

void BenchPlainMaterialVendor(benchmark::State& s) { CodeSet(s, 0, std::string("\x01\x03\x05", 3)); }
// The explicit length is needed because the first code is zero; without it the string would end
// there and the set would be empty.
void BenchPlainMaterialType(benchmark::State& s) { CodeSet(s, 1, std::string("\x00\x02", 2)); }

// The name of the material from the code tables, upper-cased, searched.
void BenchPlainMaterialName(benchmark::State& state) {
  // The pass is given lower case while the loop looks for upper case in an upper-cased name, so
  // the pass has to ignore case for the two to agree.
  Run(
      state, [] { catalogue::MaterialNamePass(Db().app.db, View(), "3c"); },
      [](Loop& l) {
        ReadMaterials(l);
        const db::CodeTables& codes = Db().app.db.codes;
        std::string name;
        plainloop::WriteView(l, Count(), [&](int r) {
          const uint8_t* m = MaterialAt(l, r);
          // The name is not in the record: its first three bytes together are the key into the
          // code tables.
          name = codes.MaterialName(m[0], m[1], m[2]);
          text::UpperCaseInPlace(name);
          return name.find("3C") != std::string::npos;
        });
      });
}

// The tokens of the first three materials.
std::string ThreeMaterials(char mark) {
  // Called before Run, so building the list stays outside the timed work. It borrows the shared
  // loop buffer, which the next read fills again.
  MasDb& b = Db();
  ReadMaterials(b.loop);
  std::string list;
  // Stops early when the database holds fewer than three materials. Three of them give a list of
  // 12 bytes, four to a token.
  for (int r = 1; r <= 3 && r <= Count(); ++r) {
    const uint8_t* m = MaterialAt(b.loop, r);
    list += {static_cast<char>(m[0]), static_cast<char>(m[1]), static_cast<char>(m[2]), mark};
  }
  return list;
}

void TokenLoop(Loop& l, const std::string& list, char mark, bool keepListed) {
  ReadMaterials(l);
  plainloop::WriteView(l, Count(), [&](int r) {
    const uint8_t* m = MaterialAt(l, r);
    const char token[4] = {static_cast<char>(m[0]), static_cast<char>(m[1]), static_cast<char>(m[2]), mark};
    // The length of 4 is given because a code byte may be zero. With keepListed true the listed
    // materials stay; with false the result is turned round and they drop out.
    return (list.find(std::string_view(token, 4)) != std::string::npos) == keepListed;
  });
}

void BenchPlainMaterialSelectList(benchmark::State& state) {
  const std::string list = ThreeMaterials(catalogue::kSelectMark);
  Run(
      state, [list] { catalogue::MaterialCodeListPass(Db().app.db, View(), list); },
      [list](Loop& l) { TokenLoop(l, list, catalogue::kSelectMark, true); });
}

void BenchPlainMaterialExcludeList(benchmark::State& state) {
  const std::string list = ThreeMaterials(catalogue::kExcludeMark);
  // The same pass as for the select list: the mark inside the tokens is all that tells it to
  // exclude, while the loop is told through keepListed.
  Run(
      state, [list] { catalogue::MaterialCodeListPass(Db().app.db, View(), list); },
      [list](Loop& l) { TokenLoop(l, list, catalogue::kExcludeMark, false); });
}

void BenchPlainMaterialTokens(benchmark::State& state) {
  const std::string list = ThreeMaterials(catalogue::kSelectMark);
  // A different pass from the select list's, held against the same loop because it should leave
  // the same view.
  Run(
      state, [list] { catalogue::MaterialTokenPass(Db().app.db, View(), list); },
      [list](Loop& l) { TokenLoop(l, list, catalogue::kSelectMark, true); });
}

// material.db3 read whole as well: the note is its length byte and the bytes
// after it, upper-cased and searched.
void BenchPlainMaterialNotes(benchmark::State& state) {
  Run(
      state, [] { catalogue::MaterialNotesPass(Db().app.db, View(), "mhz"); },
      [](Loop& l) {
        ReadMaterials(l);
        l.Read(l.b, db::kMaterial3);
        std::string note;
        plainloop::WriteView(l, Count(), [&](int r) {
          const int16_t at = db::LoadInt16(MaterialAt(l, r) + kNotesAt);
          if (at < 0) return false;
          const size_t offset = static_cast<size_t>(at);
          // With a position of 40 and a length byte of 12, the note is bytes 41 to 52. A position
          // past the end of the file gives an empty note, which cannot match. The copy lets the
          // note be upper-cased without touching the file's bytes.
          note.assign(offset < l.b.size ? l.b.Text(offset + 1, l.b.data()[offset]) : std::string_view());
          text::UpperCaseInPlace(note);
          return note.find("MHZ") != std::string::npos;
        });
      });
}

// With manual time the library reports the time handed to it, not the length of the whole
// iteration, so a pass and its loop can share one iteration.
#define PLAIN_BENCH(name) BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMicrosecond)
PLAIN_BENCH(BenchPlainMaterialMu);
PLAIN_BENCH(BenchPlainMaterialMuMax);
PLAIN_BENCH(BenchPlainMaterialBsat);
PLAIN_BENCH(BenchPlainMaterialHc);
PLAIN_BENCH(BenchPlainMaterialBr);
PLAIN_BENCH(BenchPlainMaterialLoss);
PLAIN_BENCH(BenchPlainMaterialDf);
PLAIN_BENCH(BenchPlainMaterialCurie);
PLAIN_BENCH(BenchPlainMaterialFrequency);
PLAIN_BENCH(BenchPlainMaterialVendor);
PLAIN_BENCH(BenchPlainMaterialType);
PLAIN_BENCH(BenchPlainMaterialName);
PLAIN_BENCH(BenchPlainMaterialSelectList);
PLAIN_BENCH(BenchPlainMaterialExcludeList);
PLAIN_BENCH(BenchPlainMaterialTokens);
PLAIN_BENCH(BenchPlainMaterialNotes);

}  // namespace
