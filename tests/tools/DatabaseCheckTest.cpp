// corvane-db check: each kind of damage a database can take is reported
// once, by file, record and field, on a small database whose every byte
// position is known; the bounds of every rule are tried one past the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "ToolTestSupport.h"
#include "db/Records.h"
#include "tools/DatabaseCheck.h"
#include "tools/SourceParser.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using namespace tooltest;

// A small database whose every byte position is known: two materials (the
// first with a linear curve, a curve on a logarithmic horizontal axis and a
// family of two curves, written last in material.db2), three cores on two
// dimension records, one figure and a help file with topics 0 to 21.
void WriteFixtureSources(const fs::path& src) {
  // Each WriteText below puts one source file into this folder, so the folder has to exist before
  // the first of them runs.
  fs::create_directories(src);
  WriteText(src / "database.txt", "dbDateText Fixture\ndbRevisionText Rev 1\n");
  // The texts fix the layout that the damage rows rely on. Curves 3, 5 and 8 of the first material
  // follow each other in material.db2. The two plain curves have three points each, and the family
  // has two curves of two points. Points are pairs with the horizontal value first, while the
  // frame lines give the vertical range first. The second material has neither notes nor curves,
  // so damage to its record leaves material.db2 and material.db3 out of play.
  WriteText(src / "materials.txt",
            "material Phillips, MnZn Ferrite, 3C8\n"
            "  initialPermeability 2700\n  saturationFluxDensity 4400\n  curieTemperature 200\n"
            "  notes Power ferrite.\n"
            "  curve 3\n    frame 3\n    vertical 0 5000\n    horizontal -50 250\n"
            "    points -40 1500 25 2700 100 3900\n"
            "  curve 5\n    frame 5\n    vertical 0 100\n    horizontal 1 100\n"
            "    points 1 100 10 90 50 40\n"
            "  curve 8\n    frame 8\n    vertical 1 10000\n    horizontal 100 10000\n"
            "    family 25000: 500 3 1000 17\n    family 100000: 500 17 1000 95\n"
            "material Magnetics, MnZn Ferrite, P\n"
            "  initialPermeability 2500\n  saturationFluxDensity 5000\n  curieTemperature 210\n");
  // C-1 and C-2 take their dimensions from S and so share the first record of core.db2, while C-3
  // states its own and gets the second. This is why the valid references are 1 and 2. C-1 alone
  // has notes, which places its 13 bytes of text between the part numbers C-1 and C-2 in core.db3.
  WriteText(src / "cores.txt",
            "shape S\n  form EE\n  figure 1\n  lm 2.96\n  Ae 0.124\n  A 12.7 +-2\n  B 6.35\n"
            "core C-1\n  like S\n  material Phillips, MnZn Ferrite, 3C8\n  notes Gapped 0.1 mm\n"
            "core C-2\n  like S\n  material Magnetics, MnZn Ferrite, P\n"
            "core C-3\n  material Phillips, MnZn Ferrite, 3C8\n  form Torroid\n  figure 1\n"
            "  A 20\n  B 10\n  C 7\n");
  // Each display gets a program of one rectangle, three bytes long, so the places of both programs
  // in FIGURES.db1 can be worked out by hand.
  WriteText(src / "figures.txt", "figure 1\ncga\n  rect 10 10\nega\n  rect 10 10\n");
  // A line holding # separates two topics. The text before the first separator is topic 0, and the
  // loop adds 21 more, which reaches topic 21, the last one the program opens.
  std::string help = "Topic 0\r\n";
  for (int t = 1; t <= 21; ++t) help += "#\r\nTopic " + std::to_string(t) + "\r\n";
  WriteText(src / "corvane.hlp", help);
}

// Writes the sources into a sibling folder named after dir with -src added, then builds the
// database into dir. Keeping the sources outside means that a copy of dir holds nothing but the
// database. The ASSERT ends this helper alone, not the test that called it, so callers still
// confirm that the result is what they expect.
void BuildFixture(const fs::path& dir) {
  WriteFixtureSources(dir.parent_path() / (dir.filename().string() + "-src"));
  std::vector<std::string> errors;
  ASSERT_TRUE(BuildDatabase(dir.parent_path() / (dir.filename().string() + "-src"), dir, errors))
      << Joined(errors);
}

// One row of the damage table. The function receives the folder of a private copy of the database
// and may change, shorten or delete files there without touching the next row's copy.
struct Damage {
  const char* what;
  std::function<void(const fs::path&)> apply;
  std::string problem;  // the one problem check must report; {FILE} is FILE's clean length
};

// Overwrites bytes in place and leaves the length of the file as it was, so that a changed value
// does not bring a length problem with it. An offset beyond the file fails the test before
// anything is written.
void Patch(const fs::path& file, size_t offset, std::initializer_list<uint8_t> bytes) {
  auto data = ReadBytes(file);
  ASSERT_LE(offset + bytes.size(), data.size());
  std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
  WriteBytes(file, data);
}

// Stores the low byte first, in two's complement. For example, 257 becomes 01 01 and -296 becomes
// D8 FE in hexadecimal.
void PatchInt16(const fs::path& file, size_t offset, int16_t v) {
  Patch(file, offset, {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)});
}

// The bound is written as offset + 4 because StoreInt32 gets a bare pointer and has no length to
// test against. PatchSingle follows the same pattern for a float.
void PatchInt32(const fs::path& file, size_t offset, int32_t v) {
  auto data = ReadBytes(file);
  ASSERT_LE(offset + 4, data.size());
  db::StoreInt32(data.data() + offset, v);
  WriteBytes(file, data);
}

// Takes any float, including NaN, the infinities and -0, and encodes it with the database's own
// StoreSingle, so the value reaches the file in the form in which check will load it.
void PatchSingle(const fs::path& file, size_t offset, float v) {
  auto data = ReadBytes(file);
  ASSERT_LE(offset + 4, data.size());
  db::StoreSingle(data.data() + offset, v);
  WriteBytes(file, data);
}

// Cuts the file for a negative change and appends zero bytes for a positive one. The sum is done
// in signed long, so a negative change is a plain subtraction. A cut must not exceed the length;
// core.db1 less four records of 36 bytes comes to exactly 0.
void Resize(const fs::path& file, long change) {
  auto data = ReadBytes(file);
  data.resize(static_cast<size_t>(static_cast<long>(data.size()) + change), 0);
  WriteBytes(file, data);
}

// Where curve k (1-10) of material m (1-based) starts in material.db2.
int32_t CurveAt(const fs::path& dir, int m, int k) {
  // The ten curve offsets are 4-byte integers starting at byte 68 of a material record. For m = 1
  // and k = 3 the offset is read at byte 76. The rows call this before they patch material.db2,
  // and none of them changes the offset it reads.
  const auto b = ReadBytes(dir / "material.db1");
  return db::LoadInt32(b.data() + (m - 1) * db::kMaterialRecordSize + 68 + 4 * (k - 1));
}

// A record is 36 bytes, so record r starts at (r - 1) * kCore, and the trailer after the three
// cores starts at 3 * kCore, byte 108.
constexpr size_t kCore = db::kCoreRecordSize;

// Applies each row to a fresh copy of one clean database and compares the whole list of problems
// with the single one expected. A row therefore fails when its problem is missing or worded
// differently, and also when the same damage sets off a second message. A new row must keep the
// rest of the database consistent for that reason.
TEST(CheckDatabaseDir, ReportsEachViolationByRecordAndField) {
  // Codes are damaged in the core record and its index column together, so
  // that each case holds one violation.
  const std::vector<Damage> cases = {
      {"core.db1 cut by a byte", [](const fs::path& d) { Resize(d / "core.db1", -1); },
       "core.db1: length 143 is not a multiple of 36, so its records and the trailer cannot be "
       "found"},
      {"core.db2 a byte too long", [](const fs::path& d) { Resize(d / "core.db2", 1); },
       "core.db2: length 65 is not a multiple of 32"},
      {"material.db1 a byte too long", [](const fs::path& d) { Resize(d / "material.db1", 1); },
       "material.db1: length 221 is not a multiple of 110, so its records cannot be found"},
      {"index.db a byte short", [](const fs::path& d) { Resize(d / "index.db", -1); },
       "index.db: length 11 is not 4 x 3 cores = 12"},
      {"trailer mark", [](const fs::path& d) { Patch(d / "core.db1", 3 * kCore, {'X'}); },
       "core.db1: record 4: field matVendorCode: the trailer record starts with 88, not the mark T"},
      {"trailer label offset", [](const fs::path& d) { PatchInt32(d / "core.db1", 3 * kCore + 20, 65536); },
       "core.db1: record 4: field partNumberOffset: the text at 65536, 7 bytes, lies outside "
       "core.db3 ({core.db3} bytes)"},
      {"core.db1 empty", [](const fs::path& d) { Resize(d / "core.db1", -4 * long{kCore}); },
       "core.db1: holds no trailer record"},
      // Each index column disagreeing with the records on its own.
      {"index column 1", [](const fs::path& d) { Patch(d / "index.db", 0 * 3 + 0, {8}); },
       "index.db: record 1: field column 1: holds 8, the core record's matVendorCode 11"},
      {"index column 2", [](const fs::path& d) { Patch(d / "index.db", 1 * 3 + 1, {1}); },
       "index.db: record 2: field column 2: holds 1, the core record's matTypeCode 0"},
      {"index column 3", [](const fs::path& d) { Patch(d / "index.db", 2 * 3 + 1, {24}); },
       "index.db: record 2: field column 3: holds 24, the core record's formCode 6"},
      {"index column 4", [](const fs::path& d) { Patch(d / "index.db", 3 * 3 + 2, {0}); },
       "index.db: record 3: field column 4: holds 0, the core record's figureNumber 1"},
      {"vendor code",
       [](const fs::path& d) {
         // Byte 0 of a core record is matVendorCode, and byte 0 of index.db is column 1 of record
         // 1. The value 19 is the first one past the table's last code, 18.
         Patch(d / "core.db1", 0, {19});
         Patch(d / "index.db", 0, {19});
       },
       "core.db1: record 1: field matVendorCode: 19 is outside the vendor table (0-18)"},
      {"type code",
       [](const fs::path& d) {
         // The index is stored column by column with one byte for each core, so column c of record
         // r lies at (c - 1) * 3 + (r - 1). Column 2 of record 2 is therefore byte 4, written here
         // as 3 + 1.
         Patch(d / "core.db1", kCore + 1, {7});
         Patch(d / "index.db", 3 + 1, {7});
       },
       "core.db1: record 2: field matTypeCode: 7 is outside the type table (0-6)"},
      {"material name index", [](const fs::path& d) { Patch(d / "core.db1", 2, {40}); },
       "core.db1: record 1: field matNameIndex: 40 names no material of Phillips, MnZn Ferrite"},
      {"form code",
       [](const fs::path& d) {
         // The form code is byte 3 of the core record. Its index column is the third, so record 3
         // has its copy at 2 * 3 + 2, byte 8.
         Patch(d / "core.db1", 2 * kCore + 3, {30});
         Patch(d / "index.db", 2 * 3 + 2, {30});
       },
       "core.db1: record 3: field formCode: 30 is outside the form table (0-24)"},
      {"part number length", [](const fs::path& d) { Patch(d / "core.db1", kCore + 28, {0}); },
       "core.db1: record 2: field partNumberLength: 0: the core has no part number"},
      {"part number offset", [](const fs::path& d) { PatchInt32(d / "core.db1", 20, 65536); },
       "core.db1: record 1: field partNumberOffset: the text at 65536, 3 bytes, lies outside "
       "core.db3 ({core.db3} bytes)"},
      {"notes offset", [](const fs::path& d) { PatchInt32(d / "core.db1", 24, -5); },
       "core.db1: record 1: field notesOffset: the text at -5, 13 bytes, lies outside core.db3 "
       "({core.db3} bytes)"},
      {"dimension record", [](const fs::path& d) { PatchInt16(d / "core.db1", 30, 999); },
       "core.db1: record 1: field dimensionRecord: 999 is not a record of core.db2 (1-2)"},
      {"figure number",
       [](const fs::path& d) {
         // The figure number takes two bytes in the core record but one in index.db. The value 2
         // fits in both, and column 4 of record 2 is byte 3 * 3 + 1 = 10. The row after this one
         // leaves the index alone, because the low byte of 257 is 1, which is what the index
         // already holds.
         PatchInt16(d / "core.db1", kCore + 14, 2);
         Patch(d / "index.db", 3 * 3 + 1, {2});
       },
       "core.db1: record 2: field figureNumber: 2 is not in the figure directory (1-1)"},
      {"figure number above one byte",
       [](const fs::path& d) { PatchInt16(d / "core.db1", kCore + 14, 257); },
       "core.db1: record 2: field figureNumber: 257 is outside 0-255: the index keeps only its "
       "low byte"},
      {"material vendor code", [](const fs::path& d) { Patch(d / "material.db1", 110, {19}); },
       "material.db1: record 2: field vendorCode: 19 is outside the vendor table (0-18)"},
      {"material name index", [](const fs::path& d) { Patch(d / "material.db1", 2, {9}); },
       "material.db1: record 1: field nameIndex: 9 names no material of Phillips, MnZn Ferrite"},
      {"material note offset", [](const fs::path& d) { PatchInt16(d / "material.db1", 108, 30000); },
       "material.db1: record 1: field notesOffset: the note at 30000 lies outside material.db3 "
       "({material.db3} bytes)"},
      {"note length past the end",
       [](const fs::path& d) { Patch(d / "material.db3", 0, {200}); },
       "material.db1: record 1: field notesOffset: the note at 0 lies outside material.db3 "
       "({material.db3} bytes)"},
      {"curve offset past the end", [](const fs::path& d) { PatchInt32(d / "material.db1", 68 + 8, 5000); },
       "material.db1: record 1: field curveOffset 3: the curve record at 5000 does not fit in "
       "material.db2 ({material.db2} bytes)"},
      {"curve frame kind", [](const fs::path& d) { Patch(d / "material.db2", CurveAt(d, 1, 3), {2}); },
       "material.db1: record 1: field curveOffset 3: the curve at 1 has frame kind 2, which no "
       "graph draws"},
      {"curve axis the wrong way round",
       [](const fs::path& d) { PatchSingle(d / "material.db2", CurveAt(d, 1, 3) + 1, 6000); },
       "material.db1: record 1: field curveOffset 3: the curve at 1 has a vertical axis from 6000 "
       "to 5000: the lowest value must be below the highest"},
      {"logarithmic axis from 0",
       [](const fs::path& d) { PatchSingle(d / "material.db2", CurveAt(d, 1, 8) + 9, 0); },
       "material.db1: record 1: field curveOffset 8: the curve at 85 has a logarithmic horizontal "
       "axis starting at 0: it must start above 0"},
      {"no entries", [](const fs::path& d) { Patch(d / "material.db2", CurveAt(d, 1, 3) + 17, {0}); },
       "material.db1: record 1: field curveOffset 3: the curve at 1 holds no entries"},
      {"entry count past the end",
       [](const fs::path& d) { Patch(d / "material.db2", CurveAt(d, 1, 8) + 17, {9}); },
       "material.db1: record 1: field curveOffset 8: the curve at 85 runs past the end of "
       "material.db2 in entry 5 of 9"},
      {"point at 0 on a logarithmic axis",
       [](const fs::path& d) { PatchSingle(d / "material.db2", CurveAt(d, 1, 5) + 18 + 8, 0); },
       "material.db1: record 1: field curveOffset 5: the curve at 43 has entry 2 at 0 on the "
       "logarithmic horizontal axis: it must lie above 0"},
      {"not a number",
       [](const fs::path& d) {
         // The 18 bytes of the header and the first single of entry 1 are skipped, so the NaN
         // replaces the vertical value of the point (-40, 1500). NaN compares false with every
         // bound, so a check made of range comparisons alone could let it through.
         PatchSingle(d / "material.db2", CurveAt(d, 1, 3) + 18 + 4, std::numeric_limits<float>::quiet_NaN());
       },
       "material.db1: record 1: field curveOffset 3: the curve at 1 has entry 1 (-40, nan), not a "
       "finite point"},
      {"label of a curve",
       [](const fs::path& d) { PatchSingle(d / "material.db2", CurveAt(d, 1, 8) + 18 + 24, -1); },
       "material.db1: record 1: field curveOffset 8: the curve at 85 has the label -1 after entry 3: "
       "a curve's label is a frequency above 0"},
      {"curve starting below the minima",
       [](const fs::path& d) { PatchSingle(d / "material.db2", CurveAt(d, 1, 8) + 18 + 28, 50); },
       "material.db1: record 1: field curveOffset 8: the curve at 85 has entry 3 (50, 17) below the "
       "axis minima where a curve starts"},
      {"last label missing", [](const fs::path& d) { Resize(d / "material.db2", -4); },
       "material.db1: record 1: field curveOffset 8: the curve at 85 ends without the label of its "
       "last curve"},
      {"material.db2 missing", [](const fs::path& d) { fs::remove(d / "material.db2"); },
       "material.db2: missing, but 3 curve offsets of material.db1 point into it (the first: "
       "record 1, curve 3)"},
      {"material.db3 missing", [](const fs::path& d) { fs::remove(d / "material.db3"); },
       "material.db1: is present but material.db3 is not, so the program shows no materials"},
      {"core.db2 missing", [](const fs::path& d) { fs::remove(d / "core.db2"); }, "core.db2: missing"},
      {"core.db3 missing", [](const fs::path& d) { fs::remove(d / "core.db3"); }, "core.db3: missing"},
      {"figure directory", [](const fs::path& d) { PatchInt16(d / "FIGURES.db1", 2, 30000); },
       "FIGURES.db1: CGA figure 1: its directory entry (30000, 3 bytes) lies outside the figure "
       "records"},
      {"figure directories past the end", [](const fs::path& d) { PatchInt16(d / "FIGURES.db1", 0, 40); },
       "FIGURES.db1: the directories of 40 figures run past the end of the file"},
      {"figure count", [](const fs::path& d) { PatchInt16(d / "FIGURES.db1", 0, -1); },
       "FIGURES.db1: the figure count -1 is negative"},
      {"figure program cut short", [](const fs::path& d) { PatchInt16(d / "FIGURES.db1", 8, 2); },
       "FIGURES.db1: EGA figure 1: the program ends inside the instruction at byte 0"},
      // The point named is the first pixel of the line that falls outside.
      {"figure outside its area",
       [](const fs::path& d) { Patch(d / "FIGURES.db1", 10, {9, 200, 160}); },
       "FIGURES.db1: CGA figure 1: draws outside its area at (320,94), instruction at byte 0"},
      {"help topics missing",
       [](const fs::path& d) {
         // Nineteen separators after topic 0 give topics 0 to 19, two fewer than needed, so the
         // message has to use its plural form with a range. The case of one missing topic is in
         // ReportsEveryViolationNotOnlyTheFirst.
         std::string help = "Topic 0\r\n";
         for (int t = 1; t <= 19; ++t) help += "#\r\nTopic\r\n";
         WriteText(d / "corvane.hlp", help);
       },
       "corvane.hlp: holds topics 0-19; the program opens topics up to 21, so topics 20-21 are "
       "missing"},
      // Each text, note, curve and figure program moved or lengthened to end
      // one byte past its file (core.db3 34 bytes, material.db2 151,
      // material.db3 15, FIGURES.db1 16).
      {"part number one byte short", [](const fs::path& d) { PatchInt32(d / "core.db1", 20, 32); },
       "core.db1: record 1: field partNumberOffset: the text at 32, 3 bytes, lies outside core.db3 (34 bytes)"},
      {"notes one byte short", [](const fs::path& d) { PatchInt32(d / "core.db1", 24, 22); },
       "core.db1: record 1: field notesOffset: the text at 22, 13 bytes, lies outside core.db3 (34 bytes)"},
      {"date text one byte short", [](const fs::path& d) { PatchInt32(d / "core.db1", 3 * kCore + 20, 28); },
       "core.db1: record 4: field partNumberOffset: the text at 28, 7 bytes, lies outside core.db3 (34 bytes)"},
      {"revision text a byte longer", [](const fs::path& d) { Patch(d / "core.db1", 3 * kCore + 29, {6}); },
       "core.db1: record 4: field notesOffset: the text at 29, 6 bytes, lies outside core.db3 (34 bytes)"},
      {"material note a byte longer", [](const fs::path& d) { Patch(d / "material.db3", 0, {15}); },
       "material.db1: record 1: field notesOffset: the note at 0 lies outside material.db3 (15 bytes)"},
      {"curve record one byte short", [](const fs::path& d) { PatchInt32(d / "material.db1", 68 + 8, 134); },
       "material.db1: record 1: field curveOffset 3: the curve record at 134 does not fit in material.db2 "
       "(151 bytes)"},
      {"one entry more than the file holds",
       [](const fs::path& d) { Patch(d / "material.db2", CurveAt(d, 1, 8) + 17, {5}); },
       "material.db1: record 1: field curveOffset 8: the curve at 85 runs past the end of material.db2 in "
       "entry 5 of 5"},
      {"figure program a byte longer", [](const fs::path& d) { PatchInt16(d / "FIGURES.db1", 8, 4); },
       "FIGURES.db1: EGA figure 1: its directory entry (13, 4 bytes) lies outside the figure records"},
      {"figure program one byte short", [](const fs::path& d) { PatchInt16(d / "FIGURES.db1", 2, 14); },
       "FIGURES.db1: CGA figure 1: its directory entry (14, 3 bytes) lies outside the figure records"},
      {"figure program in the directory", [](const fs::path& d) { PatchInt16(d / "FIGURES.db1", 2, 9); },
       "FIGURES.db1: CGA figure 1: its directory entry (9, 3 bytes) lies outside the figure records"},
      {"one figure more than the directories hold", [](const fs::path& d) { PatchInt16(d / "FIGURES.db1", 0, 2); },
       "FIGURES.db1: the directories of 2 figures run past the end of the file"},
      // Each record reference and code one past the last it may name.
      {"dimension record one past the last", [](const fs::path& d) { PatchInt16(d / "core.db1", 30, 3); },
       "core.db1: record 1: field dimensionRecord: 3 is not a record of core.db2 (1-2)"},
      {"dimension record 0", [](const fs::path& d) { PatchInt16(d / "core.db1", kCore + 30, 0); },
       "core.db1: record 2: field dimensionRecord: 0 is not a record of core.db2 (1-2)"},
      {"material name one past the list", [](const fs::path& d) { Patch(d / "core.db1", 2, {9}); },
       "core.db1: record 1: field matNameIndex: 9 names no material of Phillips, MnZn Ferrite"},
      {"form code one past the table",
       [](const fs::path& d) {
         // The table ends at 24, so 25 tries the exact bound where the earlier row used 30. The
         // index byte is changed along with it, or the mismatch would be reported as well.
         Patch(d / "core.db1", 2 * kCore + 3, {25});
         Patch(d / "index.db", 2 * 3 + 2, {25});
       },
       "core.db1: record 3: field formCode: 25 is outside the form table (0-24)"},
      {"material type code one past the table", [](const fs::path& d) { Patch(d / "material.db1", 111, {7}); },
       "material.db1: record 2: field typeCode: 7 is outside the type table (0-6)"},
      // Texts with a control character, values their fields cannot hold.
      {"escape in a part number", [](const fs::path& d) { Patch(d / "core.db3", 1, {0x1B}); },
       "core.db1: record 1: field partNumberOffset: the text at 0, 3 bytes, holds the control character 27 at "
       "byte 1"},
      {"line feed in notes", [](const fs::path& d) { Patch(d / "core.db3", 3 + 6, {'\n'}); },
       "core.db1: record 1: field notesOffset: the text at 3, 13 bytes, holds the control character 10 at byte 6"},
      {"delete in the revision text", [](const fs::path& d) { Patch(d / "core.db3", 33, {0x7F}); },
       "core.db1: record 4: field notesOffset: the text at 29, 5 bytes, holds the control character 127 at "
       "byte 4"},
      {"bell in a material note", [](const fs::path& d) { Patch(d / "material.db3", 14, {0x07}); },
       "material.db1: record 1: field notesOffset: the note at 0 holds the control character 7 at byte 13"},
      {"not a number in material.db1",
       [](const fs::path& d) { PatchSingle(d / "material.db1", 8, std::numeric_limits<float>::quiet_NaN()); },
       "material.db1: record 1: field initialPermeability: nan is not a finite number"},
      {"infinity in material.db1",
       [](const fs::path& d) { PatchSingle(d / "material.db1", 110 + 20, std::numeric_limits<float>::infinity()); },
       "material.db1: record 2: field saturationFluxDensity: inf is not a finite number"},
      {"negative Al", [](const fs::path& d) { PatchSingle(d / "core.db1", kCore + 16, -0.5f); },
       "core.db1: record 2: field inductanceFactor: -0.5 is negative"},
      {"Al not a number",
       [](const fs::path& d) { PatchSingle(d / "core.db1", 16, std::numeric_limits<float>::quiet_NaN()); },
       "core.db1: record 1: field inductanceFactor: nan is not a finite number"},
      {"Al infinite",
       [](const fs::path& d) { PatchSingle(d / "core.db1", 16, -std::numeric_limits<float>::infinity()); },
       "core.db1: record 1: field inductanceFactor: -inf is not a finite number"},
      {"negative lm", [](const fs::path& d) { PatchInt16(d / "core.db1", 4, -296); },
       "core.db1: record 1: field pathLength: -296 is negative"},
      {"negative Ae", [](const fs::path& d) { PatchInt16(d / "core.db1", 2 * kCore + 6, -1); },
       "core.db1: record 3: field effectiveArea: -1 is negative"},
      {"negative Amin", [](const fs::path& d) { PatchInt16(d / "core.db1", 2 * kCore + 8, -350); },
       "core.db1: record 3: field minimumArea: -350 is negative"},
      {"negative Ve", [](const fs::path& d) { PatchInt16(d / "core.db1", 2 * kCore + 10, -32768); },
       "core.db1: record 3: field effectiveVolume: -32768 is negative"},
  };
  // The database is built once and copied for each row, so all rows start from identical bytes and
  // the clean copy stays available for the file lengths.
  TempDir tmp;
  BuildFixture(tmp / "clean");
  // The clean database must give no problem at all, since anything reported here would also turn
  // up in every row and make each comparison fail for the wrong reason.
  ASSERT_EQ(CheckDatabaseDir(tmp / "clean"), std::vector<std::string>{});
  // The curve positions are spelled out in the expected messages, so they are pinned here first.
  // The leading byte of material.db2 puts curve 3 at 1. Its 18-byte header and three points of 8
  // bytes end at 43, where curve 5 starts, and the same size again leads to 85 for curve 8.
  ASSERT_EQ(CurveAt(tmp / "clean", 1, 3), 1);
  ASSERT_EQ(CurveAt(tmp / "clean", 1, 5), 43);
  ASSERT_EQ(CurveAt(tmp / "clean", 1, 8), 85);
  // The family holds twelve singles: eight for its four points, two for the separator pair between
  // the curves and one label for each curve. With the header that is 66 bytes, which ends the file
  // at 151. The rows that cut the last label or raise the entry count need this record to be at
  // the very end.
  ASSERT_EQ(ReadBytes(tmp / "clean" / "material.db2").size(), 85u + 18 + 12 * 4)
      << "the family curve is the last record of material.db2";
  // The sizes the one-byte-short rows are written for.
  ASSERT_EQ(ReadBytes(tmp / "clean" / "core.db3").size(), 34u);
  // The note is stored as a length byte followed by its 14 characters. Raising that byte to 15
  // therefore asks for 16 bytes, one more than the file has.
  ASSERT_EQ(ReadBytes(tmp / "clean" / "material.db3").size(), 15u);
  // The layout is the figure count 1, the CGA entry (offset 10, length 3), the EGA entry (offset
  // 13, length 3) and then the two programs. Program bytes may start at 10, so offset 9 falls in
  // the directory. Two figures would need 2 + 2 * 2 * 4 = 18 bytes of count and directories, more
  // than the 16 present.
  ASSERT_EQ(ReadBytes(tmp / "clean" / "FIGURES.db1"),
            (std::vector<uint8_t>{1, 0, 10, 0, 3, 0, 13, 0, 3, 0, 15, 10, 10, 15, 10, 10}));

  // The counter gives each row its own folder. The name of a row could not serve, because
  // "material name index" appears twice in the table.
  int n = 0;
  for (const Damage& c : cases) {
    const fs::path dir = tmp / ("damaged" + std::to_string(++n));
    // Copying a directory without options creates the target and copies the files directly inside
    // it, which is enough because the database has no subfolders.
    fs::copy(tmp / "clean", dir);
    c.apply(dir);
    std::string expected = c.problem;
    // Fills in the lengths that a row leaves open, so {core.db3} becomes 34. The length comes from
    // the clean copy, which is right for the rows using a mark because they patch bytes without
    // resizing the named file. Just the first occurrence of each mark is replaced.
    for (const char* name : {"core.db3", "material.db2", "material.db3"}) {
      const std::string mark = std::string("{") + name + "}";
      const size_t at = expected.find(mark);
      if (at != std::string::npos)
        expected.replace(at, mark.size(), std::to_string(fs::file_size(tmp / "clean" / name)));
    }
    // EXPECT lets the remaining rows run after a failure, and the name of the row in the message
    // tells which damage went wrong.
    EXPECT_EQ(CheckDatabaseDir(dir), std::vector<std::string>{expected}) << c.what;
  }
}

// Every single of a material record is a value build refuses below 0: each
// one negative is reported under its own name, and -0 passes as 0.
TEST(CheckDatabaseDir, RefusesEachNegativeValueOfAMaterialByName) {
  // The order is that of the record: name k belongs to the single at byte 8 + 4 * k. For instance,
  // saturationFluxDensity is k = 3 and lies at byte 20. Reordering the list would pair a patched
  // value with another field's name.
  const char* const kSingles[] = {"initialPermeability", "initialPermeabilityFreq", "maximumPermeability",
                                  "saturationFluxDensity", "saturationFieldStrength", "coerciveForce",
                                  "residualFluxDensity", "frequencyMin", "frequencyMax", "relativeLossFactor",
                                  "lossFactorFreq", "disaccommodationFactor", "volumeResistivity",
                                  "specificGravity"};
  TempDir tmp;
  BuildFixture(tmp / "clean");
  // Every field starts from a new copy, so a negative left by one pass cannot add its problem to
  // the next.
  for (size_t k = 0; k < std::size(kSingles); ++k) {
    const fs::path dir = tmp / ("negative" + std::to_string(k));
    fs::copy(tmp / "clean", dir);
    // The 110 steps over the first material to record 2. With k = 13 the value goes to byte 170 of
    // the file, the last of the fourteen singles.
    PatchSingle(dir / "material.db1", 110 + 8 + 4 * k, -2.5f);
    EXPECT_EQ(CheckDatabaseDir(dir),
              std::vector<std::string>{std::string("material.db1: record 2: field ") + kSingles[k] +
                                       ": -2.5 is negative"});
    // This overwrites the negative just tested, so the same copy serves for both halves. A float
    // -0 has its sign bit set but compares equal to 0, so a test of the sign bit would refuse it
    // where a comparison with 0 does not.
    PatchSingle(dir / "material.db1", 110 + 8 + 4 * k, -0.0f);
    // The core's inductanceFactor, at byte 16 of its record, has a sign rule too, so its -0 is
    // tried in the same run and must pass as well.
    PatchSingle(dir / "core.db1", 16, -0.0f);
    EXPECT_EQ(CheckDatabaseDir(dir), std::vector<std::string>{}) << kSingles[k] << " -0";
  }
}

// The control characters are those build refuses: below 0x20 and 0x7F. The
// code page's other bytes are its characters and pass.
TEST(CheckDatabaseDir, RefusesTheControlCharactersBuildRefuses) {
  // The values sit on both sides of each limit: 0x1F against 0x20, and 0x7F between 0x7E and 0x80.
  // The bytes from 0x80 up also catch a comparison made on signed characters, where they would be
  // negative and count as below 0x20.
  const struct {
    uint8_t byte;
    bool refused;
  } cases[] = {{0x00, true}, {0x1F, true}, {0x20, false}, {0x7E, false},
               {0x7F, true}, {0x80, false}, {0x9B, false}, {0xFF, false}};
  TempDir tmp;
  BuildFixture(tmp / "clean");
  int n = 0;
  for (const auto& c : cases) {
    const fs::path dir = tmp / ("byte" + std::to_string(++n));
    fs::copy(tmp / "clean", dir);
    // The first part number takes 3 bytes of core.db3 and the notes of C-1 take 13, so C-2 starts
    // at 16. Its length is kept in the core record, so even a 0 byte here is part of the text and
    // does not end it.
    Patch(dir / "core.db3", 16 + 2, {c.byte});  // the last byte of C-2's part number
    const std::vector<std::string> problems = CheckDatabaseDir(dir);
    // The message gives the byte in decimal, so 0x1F is expected as 31, and its place counted from
    // 0 within the text, so the third byte is byte 2.
    if (c.refused)
      EXPECT_EQ(problems, std::vector<std::string>{"core.db1: record 2: field partNumberOffset: the text at 16, "
                                                   "3 bytes, holds the control character " +
                                                   std::to_string(c.byte) + " at byte 2"});
    else
      EXPECT_EQ(problems, std::vector<std::string>{}) << int{c.byte};
  }
}

// A problem that quotes a text of the database shows its control bytes
// escaped, never as they are.
TEST(CheckDatabaseDir, ShowsAQuotedTextEscaped) {
  TempDir tmp;
  BuildFixture(tmp / "db");
  // C-1 and C-2 both renamed C\x1B1, and C-2 made a Phillips core: one
  // part number of one vendor for two different cores.
  Patch(tmp / "db" / "core.db3", 0, {'C', 0x1B, '1'});
  // The number is written over C-2 with the same three bytes, so the lengths and offsets in
  // core.db1 still hold and the two cores now differ in their other values alone.
  Patch(tmp / "db" / "core.db3", 16, {'C', 0x1B, '1'});
  // Vendor code 11 is the one the first core carries for Phillips. Part numbers are compared
  // within one vendor, so without this change the two equal numbers would not conflict. Byte 1 of
  // index.db is column 1 of record 2 and has to follow.
  Patch(tmp / "db" / "core.db1", kCore, {11});
  Patch(tmp / "db" / "index.db", 1, {11});
  const std::vector<std::string> problems = CheckDatabaseDir(tmp / "db");
  // All problems are searched for the raw escape byte, not just the one about the duplicate,
  // because the same damage may be reported in several ways.
  for (const std::string& p : problems)
    EXPECT_EQ(p.find('\x1B'), std::string::npos) << p;
  // The expected text holds four printable characters, a backslash, x, 1 and B, in place of the
  // single byte. It is searched for in the list, not compared with the whole of it, because the
  // control characters in both part numbers are problems of their own.
  EXPECT_NE(std::find(problems.begin(), problems.end(),
                      "core.db1: record 2: field partNumberOffset: the part number C\\x1B1 of Phillips is also "
                      "record 1's, with other values (material)"),
            problems.end())
      << Joined(problems);
}

// Damages four unrelated places at once and expects four problems, which shows that check carries
// on after a finding, both within core.db1 and from one file to the next.
TEST(CheckDatabaseDir, ReportsEveryViolationNotOnlyTheFirst) {
  TempDir tmp;
  BuildFixture(tmp / "db");
  // Twenty separators give topics 0 to 20. Exactly one topic is then missing, which tries the
  // singular wording of the message.
  WriteText(tmp / "db" / "corvane.hlp", "Topic 0\r\n" + [] {
    std::string topics;
    for (int t = 1; t <= 20; ++t) topics += "#\r\nTopic\r\n";
    return topics;
  }());
  // Byte 2 of a core record is matNameIndex. The index columns hold the vendor, type, form and
  // figure, so index.db needs no matching change here.
  Patch(tmp / "db" / "core.db1", 2 * kCore + 2, {40});
  PatchInt16(tmp / "db" / "core.db1", 30, 999);
  // Curve 3 starts at byte 1 with its frame kind, so its lowest vertical value is the single at
  // byte 2.
  PatchSingle(tmp / "db" / "material.db2", 2, 6000);  // curve 3's lowest vertical value
  // The comparison covers the order too. Problems come by file and then by record, whatever the
  // order of the damage: the help file was changed first and is reported last, and record 1 comes
  // before record 3 although it was patched after it.
  EXPECT_EQ(CheckDatabaseDir(tmp / "db"),
            (std::vector<std::string>{
                "core.db1: record 1: field dimensionRecord: 999 is not a record of core.db2 (1-2)",
                "core.db1: record 3: field matNameIndex: 40 names no material of Phillips, MnZn "
                "Ferrite",
                "material.db1: record 1: field curveOffset 3: the curve at 1 has a vertical axis "
                "from 6000 to 5000: the lowest value must be below the highest",
                "corvane.hlp: holds topics 0-20; the program opens topics up to 21, so topic 21 "
                "is missing"}));
}

TEST(CheckDatabaseDir, TakesAFamilyWithALegendRowForEachCurve) {
  // Seventeen curves fill the legend rows 8 to 24; an eighteenth does not fit.
  for (int curves : {17, 18}) {
    // A new folder for each pass keeps the material appended for 17 curves out of the sources used
    // for 18.
    TempDir tmp;
    WriteFixtureSources(tmp / "src");
    // The new material goes after the two of the fixture, so it becomes record 3 of material.db1,
    // the number expected in the message below.
    std::string family = "material Magnetics, MnZn Ferrite, F\n  initialPermeability 3000\n"
                         "  saturationFluxDensity 4900\n  curieTemperature 210\n  curve 8\n"
                         "    frame 8\n    vertical 1 10000\n    horizontal 100 10000\n";
    // Each curve gets its own label and two points inside the axes. For k = 2 the line reads
    // family 2000: 500 2 1000 8. The number of curves is then the one thing that can be refused.
    for (int k = 1; k <= curves; ++k)
      family += "    family " + std::to_string(k * 1000) + ": 500 " + std::to_string(k) + " 1000 " +
                std::to_string(4 * k) + "\n";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before ParseSourceFolder reads it.
    std::ofstream(tmp / "src" / "materials.txt", std::ios::app) << family;
    db::DatabaseContents contents;
    std::vector<std::string> errors;
    // Parsing and writing must succeed for both counts, so the eighteenth curve does reach the
    // database and it is check that has to report it.
    ASSERT_TRUE(ParseSourceFolder(tmp / "src", contents, errors)) << Joined(errors);
    ASSERT_EQ(db::WriteDatabase(contents, tmp / "db"), "");
    const std::vector<std::string> problems = CheckDatabaseDir(tmp / "db");
    if (curves == 17) {
      EXPECT_EQ(problems, std::vector<std::string>{});
    } else {
      // The size is asserted before problems[0] is read, since indexing an empty vector would be
      // undefined behaviour.
      ASSERT_EQ(problems.size(), 1u);
      // Searching backwards from position 0 can match at the start alone, so this tests for a
      // prefix. The message is cut before the curve's offset, which leaves the test independent of
      // where the record lands.
      EXPECT_EQ(problems[0].rfind("material.db1: record 3: field curveOffset 8: the curve at ", 0), 0u);
      EXPECT_NE(problems[0].find("holds more than 17 curves"), std::string::npos) << problems[0];
    }
  }
}

TEST(CheckDatabaseDir, AcceptsADatabaseOfTheTrailerAlone) {
  TempDir tmp;
  std::vector<std::string> errors;
  // With no contents and no help text given, what is installed still has to be a valid database.
  // An empty core.db1 would not do, because check reports a file that holds no trailer record.
  ASSERT_TRUE(InstallDatabase({}, {}, tmp / "empty", errors)) << Joined(errors);
  EXPECT_EQ(CheckDatabaseDir(tmp / "empty"), std::vector<std::string>{});
  // One record of 36 bytes is the trailer, with no core before it.
  EXPECT_EQ(ReadBytes(tmp / "empty" / "core.db1").size(), size_t{db::kCoreRecordSize});
}

// core.db1 of one core repeated to `records` records, the trailer included,
// with index.db to match: a database as long as the format may get.
void RepeatTheCore(testsupport::FixtureDb& fx, int records) {
  // Both files are read before either is replaced. The fixture has to hold exactly one core and
  // the trailer, 72 bytes, with one index byte for each of the four columns, or the slices below
  // would copy the wrong record.
  const std::vector<uint8_t> one = fx.ReadRaw("core.db1"), index = fx.ReadRaw("index.db");
  ASSERT_EQ(one.size(), 2 * kCore);
  ASSERT_EQ(index.size(), 4u);
  std::vector<uint8_t> cores, columns;
  // Counting from 1 gives records - 1 copies of the core, which leaves the last place for the
  // trailer. The copies share one part number, which is no conflict because all their other values
  // agree.
  for (int r = 1; r < records; ++r) cores.insert(cores.end(), one.begin(), one.begin() + kCore);
  cores.insert(cores.end(), one.begin() + kCore, one.end());
  // Each column is repeated as a block, because the index is stored by column. For records = 3 the
  // bytes a b c d become a a b b c c d d. Repeating the four bytes as a group would mix the
  // columns.
  for (uint8_t column : index) columns.insert(columns.end(), static_cast<size_t>(records - 1), column);
  fx.WriteRaw("core.db1", cores);
  fx.WriteRaw("index.db", columns);
}

// The program refuses a core.db1 of more records than a view entry can name
// as damaged; check draws the line at the same number.
TEST(CheckDatabaseDir, RefusesTheCoreFilesTheProgramRefuses) {
  // The limit counts the trailer: 32767 records are 32766 cores and still pass, and one record
  // more is refused.
  for (const int records : {kMaxCoreRecords, kMaxCoreRecords + 1}) {
    // A new harness for each length gives the program a fresh start and its own database folder.
    testsupport::AppHarness h;
    testsupport::WriteSimpleDatabase(h.fx, 1);
    RepeatTheCore(h.fx, records);
    // Check and the program are run on the same files, so their verdicts can be compared directly.
    const std::vector<std::string> problems = CheckDatabaseDir(h.fx.Dir());
    const bool started = h.StartUp();
    if (records <= kMaxCoreRecords) {
      EXPECT_EQ(problems, std::vector<std::string>{});
      EXPECT_TRUE(started) << h.Row(1);
      // The program's count leaves out the trailer, so it is one less than the number of records
      // in the file.
      EXPECT_EQ(h.App().db.coreCount, records - 1);
    } else {
      EXPECT_EQ(problems, std::vector<std::string>{
                              "core.db1: holds 32768 records (32767 cores and the trailer); the "
                              "program takes at most 32767 and refuses the file as damaged"});
      EXPECT_FALSE(started);
      // The refusal is also read from the screen: columns 1 to 27 of the first row hold exactly
      // the 27 characters of this message, so the start failed over this file and not for some
      // other reason.
      EXPECT_EQ(h.Text(1, 1, 27), "File Core.db1 Found Damaged");
    }
  }
}

TEST(CheckDatabaseDir, FindsFilesWhoseNamesDifferOnlyInCase) {
  TempDir tmp;
  BuildSample(tmp / "db");
  // One name is turned to lower case with an upper-case extension and the other to upper case
  // throughout. If either file were looked up by exact spelling on a file system that tells case
  // apart, it would count as missing and the list of problems would not be empty.
  fs::rename(tmp / "db" / "FIGURES.db1", tmp / "db" / "figures.DB1");
  fs::rename(tmp / "db" / "core.db1", tmp / "db" / "CORE.DB1");
  EXPECT_EQ(CheckDatabaseDir(tmp / "db"), std::vector<std::string>{});
}

}  // namespace
}  // namespace tools
