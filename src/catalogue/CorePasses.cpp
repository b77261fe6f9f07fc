// The narrowing passes over the core view list and the match test.
//
// Every pass walks coreView once, from position 1 to coreCount, through
// ViewList::Narrow, which looks only at the entries above 0: dropped positions
// (0) stay dropped and tagged ones (below 0) are neither read nor changed, so
// tagged cores ride through every pass. A core that fails gets its entry set
// to 0 and the count goes down with it. Entries never move.
//
// What a pass reads:
//   - the code passes (vendor, type, form, figure) read one index.db column
//     once and never a core record;
//   - the other passes look at the core record each entry names, and at the
//     dimension record or core.db3 text their test needs, one at a time. They
//     decode only the fields they test, straight from the file's bytes
//     (db::BatchReader, db::CoreBytes): a pass over every core then costs a
//     few times a plain loop over the same bytes, where decoding all nineteen
//     fields of each record cost ten to twenty times;
//   - the dimension pass keeps the value it took from the last dimension
//     record it read and reads again only when a core names another one
//     (cores of one size share it).
// When a pass ends, the shared buffers hold the last core it visited (and its
// dimension record or text, for the passes that test those), as if each core
// had been read into them in turn.
//
// A pass is a read batch on the files it reads: their lengths are taken once
// when it starts, so a pass over thousands of cores makes no system call per
// core.
#include "catalogue/CorePasses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue/CoreSelection.h"
#include "catalogue/MaterialSelection.h"
#include "catalogue/StoredRange.h"
#include "db/BatchReader.h"
#include "db/ByteFile.h"
#include "db/Database.h"
#include "db/WindowArea.h"
#include "text/Text.h"

namespace catalogue {

namespace {

// ---- decoding of the stored values (single precision) -----------------------

float LmCm(int16_t stored) { return static_cast<float>(stored) / 100.0f; }
float AeCm2(int16_t stored) { return static_cast<float>(stored) / 1000.0f; }
float VeCm3(int16_t stored) { return static_cast<float>(stored) / 100.0f; }

// Both bounds belong to the range.
bool InRange(float value, const Range& r) { return (r.min <= value) & (value <= r.max); }

// Upper-casing of single bytes by table, as text::UpperCaseChar does it.
struct UpperTable {
  std::array<char, 256> to{};
  UpperTable() {
    for (int c = 0; c < 256; ++c)
      to[static_cast<size_t>(c)] = static_cast<char>(text::UpperCaseChar(static_cast<unsigned char>(c)));
  }
  void Into(std::string_view text, std::string& out) const {
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) out[i] = to[static_cast<unsigned char>(text[i])];
  }
};

const UpperTable& Upper() {
  static const UpperTable table;
  return table;
}

// ---- the two kinds of pass ---------------------------------------------------

// What a record pass leaves in the shared buffers when it ends: the last core
// it visited, and the dimension record or the text that its test read for
// that core, as when every core was read into them one after the other.
enum class Leaves { kCore, kDimensions, kPartNumber, kNotes };

void LeaveBuffers(db::Database& db, int lastRecord, Leaves leaves) {
  if (lastRecord == 0) return;  // nothing visited: the buffers are as they were
  db::ReadCore(db, lastRecord);
  switch (leaves) {
    case Leaves::kCore: break;
    case Leaves::kDimensions: db::ReadDimensions(db); break;
    case Leaves::kPartNumber: db::ReadPartNumber(db); break;
    case Leaves::kNotes: db::ReadCoreNotes(db); break;
  }
}

// Whether the view's records rise from entry to entry (tagged or not,
// dropped entries aside), as they do until a sort.
bool Ascending(const ViewList& view) {
  int previous = 0;
  for (const int16_t e : view.Entries()) {
    const int record = e < 0 ? -e : e;
    if (record == 0) continue;
    if (record <= previous) return false;
    previous = record;
  }
  return true;
}

// A pass over the core records of the untagged selected entries: `test` gets
// each record's bytes (db::CoreBytes) and decodes only the fields it tests.
// Only core.db1 is read here; a test that needs core.db2 or core.db3 holds its
// own reader on that file.
template <typename Test>
int NarrowByRecord(db::Database& db, ViewList& view, Leaves leaves, Test&& test) {
  const int before = view.Selected();
  int last = 0;
  auto narrow = [&](auto& cores) {
    view.Narrow([&](int record) {
      last = record;
      return test(db::CoreBytes{cores.Record(record)});
    });
  };
  // A view in ascending order outside a batch (a query's one pass, or the
  // first after a reset) streams the records; otherwise the batch's copy,
  // which later passes reuse while the file is unchanged, serves.
  if (!db.core1.InBatch() && Ascending(view)) {
    db::RecordStream<db::kCoreRecordSize> cores(db.core1);
    narrow(cores);
  } else {
    db::BatchReader<db::kCoreRecordSize> cores(db.core1);
    narrow(cores);
  }
  LeaveBuffers(db, last, leaves);
  return before - view.Selected();
}

// Whether `keep` holds for every byte of `codes`, and for code 0 (the code of
// a record beyond the column): then the pass keeps every core and need not
// walk the view at all. This is the state after a reset, whose vendor, type
// and form sets hold every code of their tables. The codes kept from 0 up
// without a gap are set against the column's largest byte, a loop the
// compiler turns into vector instructions; a set with a gap below the
// column's codes walks the view as any other.
bool KeepsEveryCode(const std::array<bool, 256>& keep, const std::vector<uint8_t>& codes) {
  size_t keptBelow = 0;
  while (keptBelow < keep.size() && keep[keptBelow]) ++keptBelow;
  if (keptBelow == keep.size()) return true;
  if (keptBelow == 0) return false;
  uint8_t largest = 0;
  for (const uint8_t code : codes) largest = std::max(largest, code);
  return largest < keptBelow;
}

// The fast path of a code pass over a view still in record order (the entry
// at position p is p, -p or 0, as after a reset or any narrowing): the code
// of position p is then byte p - 1 of the column, so the kept mask is worked
// out for the whole column at once, by byte compares against the few codes
// of the set (or of its complement), loops the compiler turns into vector
// instructions, and the entries are written from it in one more such loop.
// False, with the view untouched, when the view is not in record order or the
// set and its complement both hold more than a few codes.
bool NarrowInRecordOrder(ViewList& view, const std::array<bool, 256>& keep, const std::vector<uint8_t>& codes) {
  constexpr size_t kFewCodes = 16;
  const std::span<const int16_t> entries = view.Entries();
  const size_t n = entries.size();
  if (n != codes.size()) return false;
  // In 16-bit lanes throughout, so that the test runs 16 or 32 entries a step.
  uint16_t outOfOrder = 0;
  uint16_t position = 0;
  for (size_t p = 0; p < n; ++p) {
    ++position;
    const int16_t e = entries[p];
    const uint16_t record = static_cast<uint16_t>(e < 0 ? -e : e);
    outOfOrder |= static_cast<uint16_t>((record != 0) & (record != position));
  }
  if (outOfOrder != 0) return false;
  std::vector<uint8_t> inSet, outOfSet;
  for (size_t code = 0; code < keep.size(); ++code)
    (keep[code] ? inSet : outOfSet).push_back(static_cast<uint8_t>(code));
  const bool byKept = inSet.size() <= kFewCodes;
  if (!byKept && outOfSet.size() > kFewCodes) return false;
  // mask[p]: 1 when the code of position p + 1 is kept.
  std::vector<uint8_t> mask(n, byKept ? 0 : 1);
  const uint8_t* c = codes.data();
  uint8_t* m = mask.data();
  for (const uint8_t code : byKept ? inSet : outOfSet) {
    if (byKept)
      for (size_t p = 0; p < n; ++p) m[p] |= static_cast<uint8_t>(c[p] == code);
    else
      for (size_t p = 0; p < n; ++p) m[p] &= static_cast<uint8_t>(c[p] != code);
  }
  // Tagged (negative) and dropped entries stay as they are.
  std::vector<int16_t> next(n);
  const int16_t* e = entries.data();
  int16_t* out = next.data();
  for (size_t p = 0; p < n; ++p) out[p] = ((e[p] > 0) & (m[p] == 0)) ? int16_t{0} : e[p];
  view = ViewList::FromEntries(next);
  return true;
}

// A pass over index.db column 1-4: the core is kept when `keep[code]` holds for
// the byte the column holds for it. Only that column is read (coreCount bytes
// from (column - 1) x coreCount; the bytes the file lacks read as 0), not the
// columns before it, and the file is closed before the view is walked (or
// not walked: see KeepsEveryCode).
int NarrowByColumn(const db::Database& db, ViewList& view, int column, const std::array<bool, 256>& keep) {
  const int before = view.Selected();
  std::vector<uint8_t> codes(static_cast<size_t>(std::max(db.coreCount, 0)), 0);
  {
    db::ByteFile index;
    if (!codes.empty() && index.Open(db::DataPath(db, db::kIndex)))
      index.Read(static_cast<int64_t>(column - 1) * db.coreCount, codes);
  }
  if (KeepsEveryCode(keep, codes)) return 0;
  if (NarrowInRecordOrder(view, keep, codes)) return before - view.Selected();
  const uint8_t* bytes = codes.data();
  const size_t have = codes.size();
  view.Narrow([&](int record) {
    // A record beyond the column (a short index) has code 0, as the reader
    // gives for bytes the file lacks.
    const size_t at = static_cast<size_t>(record) - 1;
    const uint8_t code = at < have ? bytes[at] : uint8_t{0};
    return keep[code];
  });
  return before - view.Selected();
}

// A code pass against a code set: the byte must occur in the set, so an
// empty set keeps nothing.
int NarrowByCodeSet(const db::Database& db, ViewList& view, int column, std::string_view codeSet) {
  std::array<bool, 256> accepted{};
  for (char ch : codeSet) accepted[static_cast<unsigned char>(ch)] = true;
  return NarrowByColumn(db, view, column, accepted);
}

// Whether a core's material token (its three material bytes and a mark)
// occurs in a token list, as a search of the list for those four bytes
// answers it. The list's four-byte windows that end in the mark (at any
// place, not only at token bounds) are collected once, as the material codes
// they hold, so the test of each core is a look-up, not a search of the list:
// the codes with a vendor byte below 32 and a type byte below 8 (all the code
// tables have) as bits by vendor, type and name, any others in a sorted list.
class TokenSet {
 public:
  TokenSet(std::string_view list, char mark) {
    for (size_t at = 0; at + 4 <= list.size(); ++at) {
      if (list[at + 3] != mark) continue;
      const auto* b = reinterpret_cast<const uint8_t*>(list.data() + at);
      if (Near(b[0], b[1]))
        near_[Slot(b[0], b[1])][b[2] >> 6] |= uint64_t{1} << (b[2] & 63);
      else
        far_.push_back(Code(b[0], b[1], b[2]));
    }
    std::sort(far_.begin(), far_.end());
  }

  bool Holds(db::CoreBytes core) const {
    const uint8_t vendor = core.matVendorCode(), type = core.matTypeCode(), name = core.matNameIndex();
    if (Near(vendor, type)) return (near_[Slot(vendor, type)][name >> 6] >> (name & 63)) & 1;
    return std::binary_search(far_.begin(), far_.end(), Code(vendor, type, name));
  }

 private:
  static constexpr int kNearVendors = 32, kNearTypes = 8;
  static bool Near(uint8_t vendor, uint8_t type) { return vendor < kNearVendors && type < kNearTypes; }
  static size_t Slot(uint8_t vendor, uint8_t type) { return static_cast<size_t>(vendor * kNearTypes + type); }
  static uint32_t Code(uint8_t vendor, uint8_t type, uint8_t name) {
    return static_cast<uint32_t>(vendor) << 16 | static_cast<uint32_t>(type) << 8 | name;
  }
  std::array<std::array<uint64_t, 4>, kNearVendors * kNearTypes> near_{};  // 256 names a slot
  std::vector<uint32_t> far_;
};

// A range pass over a scaled 16-bit field: `field(core)` gives the stored
// value, `decode` its scale. The range is turned into stored values once.
template <typename Field>
int NarrowByStoredRange(db::Database& db, ViewList& view, const Range range, StoredRange::Decoder decode,
                        Field&& field) {
  const StoredRange stored(range, decode);
  return NarrowByRecord(db, view, Leaves::kCore,
                 [stored, field](db::CoreBytes core) { return stored.Holds(field(core)); });
}

}  // namespace

// ---- public interface ----------------------------------------------------------

const Range& KeptRange(const CoreSelection& c, RangeValue value) {
  switch (value) {
    case RangeValue::kLm: return c.lmRange;
    case RangeValue::kAe: return c.aeRange;
    case RangeValue::kVe: return c.veRange;
    case RangeValue::kAl: return c.alRange;
    case RangeValue::kWeight: return c.weightRange;
  }
  return c.lmRange;
}

Range& KeptRange(CoreSelection& c, RangeValue value) {
  return const_cast<Range&>(KeptRange(static_cast<const CoreSelection&>(c), value));
}

int PartNumberPass(db::Database& db, ViewList& view, std::string_view typed) {
  // Part numbers are searched as stored: one kept in lower case is never found.
  const std::string wanted = text::UpperCase(typed);
  db::BatchReader<1> texts(db.core3);
  return NarrowByRecord(db, view, Leaves::kPartNumber, [&](db::CoreBytes core) {
    const std::string_view pn = texts.Text(core.partNumberOffset(), core.partNumberLength());
    return pn.find(wanted) != std::string_view::npos;
  });
}

int VendorPass(const db::Database& db, ViewList& view, std::string_view vendorCodes) {
  return NarrowByCodeSet(db, view, 1, vendorCodes);
}

int TypePass(const db::Database& db, ViewList& view, std::string_view typeCodes) {
  return NarrowByCodeSet(db, view, 2, typeCodes);
}

int FormPass(const db::Database& db, ViewList& view, std::string_view formCodes) {
  return NarrowByCodeSet(db, view, 3, formCodes);
}

// A list with a select mark anywhere is a select list: the core's material
// must be on it. Otherwise (an exclude list, or none) the core's material
// must not be on it with the exclude mark.
int MaterialListPass(db::Database& db, ViewList& view, std::string_view materialCodeList) {
  const bool selectList = materialCodeList.find(kSelectMark) != std::string_view::npos;
  const TokenSet listed(materialCodeList, selectList ? kSelectMark : kExcludeMark);
  return NarrowByRecord(db, view, Leaves::kCore,
                        [&](db::CoreBytes core) { return listed.Holds(core) == selectList; });
}

int DimensionPass(db::Database& db, ViewList& view, int letter, Range range) {
  const int before = view.Selected();
  CountedDimensionPass(db, view, letter, range);
  return before - view.Selected();
}

// Cores of one size share a dimension record, and the view is mostly in
// record order, so the answer for the record in hand serves every core that
// names the same record after it.
int CountedDimensionPass(db::Database& db, ViewList& view, int letter, Range range) {
  const StoredRange stored(range, db::DimensionMm);
  // A letter outside A-H names no dimension: it reads as absent (0 mm).
  const bool letterGiven = letter >= 0 && letter < 8;
  const bool absentKept = InRange(0.0f, range);
  db::BatchReader<db::kDimensionRecordSize> dimensions(db.core2);
  int reads = 0;
  bool haveRecord = false;
  int16_t recordInHand = 0;
  bool kept = false;
  NarrowByRecord(db, view, Leaves::kDimensions, [&](db::CoreBytes core) {
    const int16_t record = core.dimensionRecord();
    // The first core always reads: another screen may have replaced the
    // buffer since the last pass.
    if (!haveRecord || record != recordInHand) {
      const uint8_t* d = dimensions.Record(record);
      kept = letterGiven ? stored.Holds(db::StoredDimension(d, letter)) : absentKept;
      recordInHand = record;
      haveRecord = true;
      ++reads;
    }
    return kept;
  });
  return reads;
}

int NotesPass(db::Database& db, ViewList& view, std::string_view typed) {
  const std::string wanted = text::UpperCase(typed);
  const UpperTable& upper = Upper();
  db::BatchReader<1> texts(db.core3);
  std::string notes;  // reused, so the pass does not allocate per core
  return NarrowByRecord(db, view, Leaves::kNotes, [&](db::CoreBytes core) {
    upper.Into(texts.Text(core.notesOffset(), core.notesLength()), notes);
    return notes.find(wanted) != std::string::npos;
  });
}

int RangePass(db::Database& db, ViewList& view, RangeValue value, Range range) {
  switch (value) {
    case RangeValue::kLm:
      return NarrowByStoredRange(db, view, range, LmCm, [](db::CoreBytes c) { return c.pathLength(); });
    case RangeValue::kAe:
      return NarrowByStoredRange(db, view, range, AeCm2, [](db::CoreBytes c) { return c.effectiveArea(); });
    case RangeValue::kVe:
      return NarrowByStoredRange(db, view, range, VeCm3, [](db::CoreBytes c) { return c.effectiveVolume(); });
    case RangeValue::kWeight:
      return NarrowByStoredRange(db, view, range, db::WeightGrams, [](db::CoreBytes c) { return c.weight(); });
    case RangeValue::kAl:
      return NarrowByRecord(db, view, Leaves::kCore,
                            [&](db::CoreBytes c) { return InRange(c.inductanceFactor(), range); });
  }
  return 0;
}

int WindowAreaPass(db::Database& db, ViewList& view, Range range) {
  db::BatchReader<db::kDimensionRecordSize> dimensions(db.core2);
  return NarrowByRecord(db, view, Leaves::kDimensions, [&](db::CoreBytes core) {
    const uint8_t* d = dimensions.Record(core.dimensionRecord());
    return InRange(db::WindowArea(core.figureNumber(), d), range);
  });
}

int AeAwPass(db::Database& db, ViewList& view, Range range) {
  db::BatchReader<db::kDimensionRecordSize> dimensions(db.core2);
  return NarrowByRecord(db, view, Leaves::kDimensions, [&](db::CoreBytes core) {
    const uint8_t* d = dimensions.Record(core.dimensionRecord());
    const float product =
        static_cast<float>(core.effectiveArea()) * db::WindowArea(core.figureNumber(), d) / 1000.0f;
    return InRange(product, range);
  });
}

// Upper-casing changes only letters, and only "g" becomes "G", so the
// upper-cased notes contain "*G" exactly when the notes hold "*G" or "*g".
int GapPass(db::Database& db, ViewList& view, bool keepGapped) {
  db::BatchReader<1> texts(db.core3);
  return NarrowByRecord(db, view, Leaves::kNotes, [&](db::CoreBytes core) {
    const std::string_view notes = texts.Text(core.notesOffset(), core.notesLength());
    bool gapped = false;
    for (size_t at = notes.find('*'); at != std::string_view::npos && !gapped;
         at = notes.find('*', at + 1))
      gapped = at + 1 < notes.size() && (notes[at + 1] == 'G' || notes[at + 1] == 'g');
    return gapped == keepGapped;
  });
}

int FigurePass(const db::Database& db, ViewList& view, int figure, bool keepFigure) {
  std::array<bool, 256> keep;
  for (int code = 0; code < 256; ++code) keep[static_cast<size_t>(code)] = (code == figure) == keepFigure;
  return NarrowByColumn(db, view, 4, keep);
}

// Compares with the core kept last, which is the same as comparing with the
// core visited last: a dropped core has the kept one's size.
int UniqueSizesPass(db::Database& db, ViewList& view) {
  bool keptOne = false;
  int16_t lastKept = 0;
  return NarrowByRecord(db, view, Leaves::kCore, [&](db::CoreBytes core) {
    const int16_t size = core.dimensionRecord();
    if (keptOne && size == lastKept) return false;
    keptOne = true;
    lastKept = size;
    return true;
  });
}

int TokenPass(db::Database& db, ViewList& view, std::string_view tokens) {
  const TokenSet listed(tokens, kSelectMark);
  return NarrowByRecord(db, view, Leaves::kCore, [&](db::CoreBytes core) { return listed.Holds(core); });
}

// ---- matching ------------------------------------------------------------------

// Every dimension of every core is compared, so the dimension record is read
// for each. The test is MatchTest's on the stored values: for each letter,
// "absent" (below 0.0001 mm) and the band are turned into the runs of stored
// values that decode into them, so no dimension is decoded.
int MatchPass(db::Database& db, ViewList& view, const MatchBands& bands) {
  const float below = std::nextafter(0.0001f, -std::numeric_limits<float>::infinity());
  const StoredRange absent(Range{-std::numeric_limits<float>::infinity(), below}, db::DimensionMm);
  std::vector<StoredRange> agreeing;
  agreeing.reserve(8);
  for (size_t i = 0; i < 8; ++i) agreeing.emplace_back(Range{bands.lower[i], bands.upper[i]}, db::DimensionMm);
  db::BatchReader<db::kDimensionRecordSize> dimensions(db.core2);
  return NarrowByRecord(db, view, Leaves::kDimensions, [&](db::CoreBytes core) {
    const uint8_t* d = dimensions.Record(core.dimensionRecord());
    bool all = true;
    for (int i = 0; i < 8; ++i) {
      const int16_t s = db::StoredDimension(d, i);
      all &= static_cast<int>(absent.Holds(s)) | static_cast<int>(agreeing[static_cast<size_t>(i)].Holds(s));
    }
    return all;
  });
}

MatchBands MakeMatchBands(const std::array<float, 8>& referenceMm, float tolerance) {
  MatchBands bands;
  const float up = tolerance + 1.0f;
  const float down = 1.0f - tolerance;
  for (size_t i = 0; i < referenceMm.size(); ++i) {
    bands.upper[i] = up * referenceMm[i];
    bands.lower[i] = down * referenceMm[i];
  }
  return bands;
}

bool MatchTest(const MatchBands& bands, const std::array<float, 8>& candidateMm) {
  int agreeing = 0;
  for (size_t i = 0; i < candidateMm.size(); ++i) {
    const float c = candidateMm[i];
    // A candidate without the dimension agrees, whatever the reference has.
    if (c < 0.0001f || (bands.lower[i] <= c && c <= bands.upper[i])) ++agreeing;
  }
  return agreeing == 8;
}

// Starts from the whole database, not from the selection in hand: the
// alternates of a core are wherever they are.
void RunMatch(db::Database& db, CoreSelection& cores, MaterialSelection& materials, const MatchBands& bands,
              bool matchType, uint8_t formCode, uint8_t typeCode) {
  ResetCoreSelection(cores, materials, db.coreCount);
  cores.formCodeSet.assign(1, static_cast<char>(formCode));
  if (matchType) {
    materials.typeCodeSet.assign(1, static_cast<char>(typeCode));
    TypePass(db, cores.coreView, materials.typeCodeSet);
  }
  FormPass(db, cores.coreView, cores.formCodeSet);
  MatchPass(db, cores.coreView, bands);
}

}  // namespace catalogue
