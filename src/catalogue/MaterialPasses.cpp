// The material narrowing passes and the range criteria.
#include "catalogue/MaterialPasses.h"

#include "catalogue/MaterialSelection.h"
#include "catalogue/MaterialValues.h"
#include "db/BatchReader.h"
#include "db/ByteFile.h"
#include "db/Database.h"
#include "text/Text.h"

namespace catalogue {

namespace {

constexpr const char* kNoUnits = "     ";

// One pass: `keep(record)` decides on each selected material with its
// record in the material buffer. material.db1 is read as one batch.
template <typename Keep>
int NarrowMaterials(db::Database& db, ViewList& view, Keep&& keep) {
  const int before = view.Selected();
  const db::ByteFile::Batch batch(db.material1);
  view.Narrow([&](int record) {
    db::ReadMaterial(db, record);
    return keep(db.material);
  });
  return before - view.Selected();
}

float ValueOf(const db::MaterialRecord& m, MaterialValue value) {
  switch (value) {
    case MaterialValue::kInitialPermeability: return m.initialPermeability;
    case MaterialValue::kMaximumPermeability: return m.maximumPermeability;
    case MaterialValue::kSaturationFluxDensity: return m.saturationFluxDensity;
    case MaterialValue::kResidualFluxDensity: return m.residualFluxDensity;
    case MaterialValue::kCoerciveForce: return m.coerciveForce;
    case MaterialValue::kLossFactor: return m.relativeLossFactor;
    case MaterialValue::kDisaccommodationFactor: return m.disaccommodationFactor;
    case MaterialValue::kCurieTemperature: return static_cast<float>(m.curieTemperature);
    case MaterialValue::kHysteresisConstant:
    case MaterialValue::kFrequencyRange: break;
  }
  return 0.0f;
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
  return NarrowMaterials(db, view, [&](const db::MaterialRecord& m) {
    return text::UpperCase(db::MaterialDisplayName(db, m)).find(wanted) != std::string::npos;
  });
}

int MaterialVendorPass(db::Database& db, ViewList& view, std::string_view set) {
  return NarrowMaterials(db, view, [&](const db::MaterialRecord& m) { return CodeIn(set, m.vendorCode); });
}

int MaterialTypePass(db::Database& db, ViewList& view, std::string_view set) {
  return NarrowMaterials(db, view, [&](const db::MaterialRecord& m) { return CodeIn(set, m.typeCode); });
}

int MaterialCodeListPass(db::Database& db, ViewList& view, std::string_view list) {
  const bool selectList = list.find(kSelectMark) != std::string_view::npos;
  return NarrowMaterials(db, view, [&](const db::MaterialRecord& m) {
    if (selectList) return TokenOccurs(list, MaterialToken(m, kSelectMark));
    return !TokenOccurs(list, MaterialToken(m, kExcludeMark));
  });
}

int MaterialRangePass(db::Database& db, ViewList& view, MaterialValue value, const Range& range) {
  if (value == MaterialValue::kHysteresisConstant) return 0;  // the record holds no such value
  if (value == MaterialValue::kFrequencyRange) {
    return NarrowMaterials(db, view, [&](const db::MaterialRecord& m) {
      return (m.frequencyMin >= range.min) & (m.frequencyMax <= range.max);
    });
  }
  return NarrowMaterials(db, view, [&](const db::MaterialRecord& m) {
    const float v = ValueOf(m, value);
    return (range.min <= v) & (v <= range.max);
  });
}

int MaterialNotesPass(db::Database& db, ViewList& view, std::string_view typed) {
  const std::string wanted = text::UpperCase(typed);
  db::ByteFile notes;
  notes.Open(db::DataPath(db, db::kMaterial3));  // unreadable: every note reads empty
  return NarrowMaterials(db, view, [&](const db::MaterialRecord& m) {
    if (m.notesOffset < 0) return false;
    return text::UpperCase(db::ReadMaterialNotes(notes, m.notesOffset)).find(wanted) != std::string::npos;
  });
}

int MaterialTokenPass(db::Database& db, ViewList& view, std::string_view tokens) {
  return NarrowMaterials(db, view, [&](const db::MaterialRecord& m) {
    return TokenOccurs(tokens, MaterialToken(m, kSelectMark));
  });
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
