// The material narrowing passes and the range criteria.
#include "catalogue/MaterialPasses.h"

#include <array>
#include <span>

#include "catalogue/MaterialSelection.h"
#include "catalogue/MaterialValues.h"
#include "db/BatchReader.h"
#include "db/ByteFile.h"
#include "db/Database.h"
#include "text/Text.h"

namespace catalogue {

namespace {

constexpr const char* kNoUnits = "     ";

// One pass: `keep(bytes)` decides on each selected material from its record's
// bytes where they lie in one read batch of material.db1 (db::MaterialBytes),
// decoding only the fields it tests. The material buffer is then left holding
// the last material tested, as when each was read into it in turn.
template <typename Keep>
int NarrowMaterials(db::Database& db, ViewList& view, Keep&& keep) {
  const int before = view.Selected();
  int last = 0;
  {
    db::BatchReader<db::kMaterialRecordSize> records(db.material1);
    view.Narrow([&](int record) {
      last = record;
      return keep(db::MaterialBytes{records.Record(record)});
    });
  }
  if (last != 0) db::ReadMaterial(db, last);
  return before - view.Selected();
}

// Which of the record's singles a range criterion tests; -1 for none (the
// Curie temperature is an integer, the frequency range two singles, the
// hysteresis constant not stored).
int SingleOf(MaterialValue value) {
  switch (value) {
    case MaterialValue::kInitialPermeability: return 0;
    case MaterialValue::kMaximumPermeability: return 2;
    case MaterialValue::kSaturationFluxDensity: return 3;
    case MaterialValue::kCoerciveForce: return 5;
    case MaterialValue::kResidualFluxDensity: return 6;
    case MaterialValue::kLossFactor: return 9;
    case MaterialValue::kDisaccommodationFactor: return 11;
    case MaterialValue::kCurieTemperature:
    case MaterialValue::kHysteresisConstant:
    case MaterialValue::kFrequencyRange: break;
  }
  return -1;
}
constexpr int kFrequencyMinSingle = 7;
constexpr int kFrequencyMaxSingle = 8;

std::array<char, 4> TokenOf(db::MaterialBytes m, char mark) {
  return {static_cast<char>(m.vendorCode()), static_cast<char>(m.typeCode()), static_cast<char>(m.nameIndex()),
          mark};
}

bool CodeIn(std::string_view codeSet, uint8_t code) {
  return codeSet.find(static_cast<char>(code)) != std::string_view::npos;
}

}  // namespace

const std::array<MaterialRange, 10>& MaterialRanges() {
  static const std::array<MaterialRange, 10> ranges = {{
      {5, "Initial Permeability", 0, 10000, ",#####", kNoUnits, MaterialValue::kInitialPermeability},
      {6, "Maximum Permeability", 0, 10000, ",#####", kNoUnits, MaterialValue::kMaximumPermeability},
      {7, "Saturation Flux Density", 0, 10000, ",#####", "Gauss", MaterialValue::kSaturationFluxDensity},
      {8, "Residual Flux Density", 0, 10000, ",#####", "Gauss", MaterialValue::kResidualFluxDensity},
      {9, "Coercive Force", 0, 2, ",#####", kNoUnits, MaterialValue::kCoerciveForce},
      {10, "Loss Factor", 0, 999, ",### ", kNoUnits, MaterialValue::kLossFactor},
      {11, "Disaccommodation Factor", 0, 999, ",### ", kNoUnits, MaterialValue::kDisaccommodationFactor},
      {12, "Hysteresis Constant", 0, 9.99f, ",#.##", kNoUnits, MaterialValue::kHysteresisConstant},
      {13, "Curie Temperature", 0, 900, ",###  ", "deg-C", MaterialValue::kCurieTemperature},
      {14, "Frequency Range      ", 0, 900000000, ",##########,. ", "Hz  ", MaterialValue::kFrequencyRange},
  }};
  return ranges;
}

const MaterialRange* MaterialRangeOfEntry(int menuEntry) {
  for (const MaterialRange& r : MaterialRanges())
    if (r.menuEntry == menuEntry) return &r;
  return nullptr;
}

int MaterialNamePass(db::Database& db, ViewList& view, std::string_view typed) {
  const std::string wanted = text::UpperCase(typed);
  db::MaterialRecord codes;  // only the three codes the name is made of
  std::string name;
  return NarrowMaterials(db, view, [&](db::MaterialBytes m) {
    codes.vendorCode = m.vendorCode();
    codes.typeCode = m.typeCode();
    codes.nameIndex = m.nameIndex();
    name = db::MaterialDisplayName(db, codes);
    text::UpperCaseInPlace(name);
    return name.find(wanted) != std::string::npos;
  });
}

int MaterialVendorPass(db::Database& db, ViewList& view, std::string_view set) {
  return NarrowMaterials(db, view, [&](db::MaterialBytes m) { return CodeIn(set, m.vendorCode()); });
}

int MaterialTypePass(db::Database& db, ViewList& view, std::string_view set) {
  return NarrowMaterials(db, view, [&](db::MaterialBytes m) { return CodeIn(set, m.typeCode()); });
}

int MaterialCodeListPass(db::Database& db, ViewList& view, std::string_view list) {
  const bool selectList = list.find(kSelectMark) != std::string_view::npos;
  return NarrowMaterials(db, view, [&](db::MaterialBytes m) {
    if (selectList) return TokenOccurs(list, TokenOf(m, kSelectMark));
    return !TokenOccurs(list, TokenOf(m, kExcludeMark));
  });
}

int MaterialRangePass(db::Database& db, ViewList& view, MaterialValue value, const Range& range) {
  if (value == MaterialValue::kHysteresisConstant) return 0;  // the record holds no such value
  if (value == MaterialValue::kFrequencyRange) {
    return NarrowMaterials(db, view, [&](db::MaterialBytes m) {
      // Both comparisons made, without a branch between them.
      return (static_cast<int>(m.single(kFrequencyMinSingle) >= range.min) &
              static_cast<int>(m.single(kFrequencyMaxSingle) <= range.max)) != 0;
    });
  }
  if (value == MaterialValue::kCurieTemperature) {
    return NarrowMaterials(db, view, [&](db::MaterialBytes m) {
      const float v = static_cast<float>(m.curieTemperature());
      return (range.min <= v) & (v <= range.max);
    });
  }
  const int single = SingleOf(value);
  return NarrowMaterials(db, view, [&](db::MaterialBytes m) {
    const float v = m.single(single);
    return (range.min <= v) & (v <= range.max);
  });
}

// material.db3 is read once, as one batch, and each note is taken where it
// lies in that copy: the note db::ReadMaterialNotes reads at the same offset
// (a note is at most its length byte and 255 bytes, so the copy cuts it where
// the file does). Each is upper-cased into one buffer kept for the pass.
int MaterialNotesPass(db::Database& db, ViewList& view, std::string_view typed) {
  const std::string wanted = text::UpperCase(typed);
  db::ByteFile notes;
  notes.Open(db::DataPath(db, db::kMaterial3));  // unreadable: every note reads empty
  const db::ByteFile::Batch batch(notes);
  const std::span<const uint8_t> file = notes.BatchBytes();
  std::string upper;
  return NarrowMaterials(db, view, [&](db::MaterialBytes m) {
    const int16_t at = m.notesOffset();
    if (at < 0) return false;
    upper.assign(db::MaterialNoteAt(file, at));
    text::UpperCaseInPlace(upper);
    return upper.find(wanted) != std::string::npos;
  });
}

int MaterialTokenPass(db::Database& db, ViewList& view, std::string_view tokens) {
  return NarrowMaterials(db, view, [&](db::MaterialBytes m) { return TokenOccurs(tokens, TokenOf(m, kSelectMark)); });
}

// Only the three material bytes of each core are read, where they lie in
// core.db1 (one read batch for the scan); the core buffer is left holding the
// last core scanned, as when each was read into it in turn.
//
// Whether a token is in the list already is what a search of the list for its
// four bytes answers. While no code byte in the list is a mark byte, only a
// whole token can match, so for the codes the tables use (vendor below 32,
// type below 8) a bit per token added answers it; any other code, or a list
// holding a mark byte in a code, takes the search.
std::string SelectedCoreMaterialTokens(db::Database& db, const ViewList& view) {
  constexpr int kVendors = 32, kTypes = 8;
  std::array<std::array<uint64_t, 4>, kVendors * kTypes> added{};  // by vendor and type, a bit per name
  bool wholeTokensOnly = true;
  std::string tokens;
  int last = 0;
  {
    db::BatchReader<db::kCoreRecordSize> cores(db.core1);
    for (int p = 1; p <= view.Size(); ++p) {
      const int entry = view.Entry(p);
      if (entry <= 0) continue;  // dropped, or tagged
      last = entry;
      const db::CoreBytes c{cores.Record(entry)};
      const uint8_t vendor = c.matVendorCode(), type = c.matTypeCode(), name = c.matNameIndex();
      const std::array<char, 4> token = {static_cast<char>(vendor), static_cast<char>(type), static_cast<char>(name),
                                         kSelectMark};
      const bool near = vendor < kVendors && type < kTypes;
      uint64_t& bits = added[static_cast<size_t>(near ? vendor * kTypes + type : 0)][name >> 6];
      const uint64_t bit = uint64_t{1} << (name & 63);
      const bool listed = near && wholeTokensOnly ? (bits & bit) != 0 : TokenOccurs(tokens, token);
      if (listed) continue;
      tokens.append(token.data(), token.size());
      if (near) bits |= bit;
      for (size_t k = 0; k < 3; ++k)
        if (token[k] == kSelectMark) wholeTokensOnly = false;
    }
  }
  if (last != 0) db::ReadCore(db, last);
  return tokens;
}

}  // namespace catalogue
