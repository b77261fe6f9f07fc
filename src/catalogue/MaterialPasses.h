// The narrowing passes of the materials menu and the table of its range
// criteria.
//
// A pass walks materialView once, from position 1 to materialCount, through
// ViewList::Narrow: each position whose entry is not 0 has the record its
// entry names read from material.db1 and tested; a material that fails gets
// its entry set to 0, and the count goes down with it. Dropped positions are
// never read, so a second criterion reads only the survivors of the first,
// and a pass after a sort tests the record each position shows. Nothing but
// ResetMaterialSelection brings a dropped material back.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "catalogue/Range.h"
#include "catalogue/ViewList.h"

namespace db { struct Database; }

namespace catalogue {

// The property a range criterion tests.
enum class MaterialValue {
  kInitialPermeability,
  kMaximumPermeability,
  kSaturationFluxDensity,
  kResidualFluxDensity,
  kCoerciveForce,
  kLossFactor,
  kDisaccommodationFactor,
  kHysteresisConstant,  // not stored: its criterion leaves the selection alone
  kCurieTemperature,
  kFrequencyRange,      // both frequency limits inside the range
};

// One range criterion of the "Select by" menu: what the range editor is
// opened with (every time: the last values are not kept) and what it tests.
struct MaterialRange {
  int menuEntry;       // 5-14: "4- Initial Permeability" to "D- Frequency Range"
  const char* title;
  float min;
  float max;
  const char* mask;
  const char* units;
  MaterialValue value;
};

// The ten range criteria in menu order.
const std::array<MaterialRange, 10>& MaterialRanges();
// The range criterion of a menu entry (1-16), or nullptr.
const MaterialRange* MaterialRangeOfEntry(int menuEntry);

// ---- the passes --------------------------------------------------------
//
// Each narrows `view` (the material view list) and answers how many entries
// it dropped; the material buffer of `db` is left holding the last material
// tested.

// The typed text, upper-cased, occurs in the upper-cased MaterialDisplayName.
int MaterialNamePass(db::Database& db, ViewList& view, std::string_view typed);
// The vendor code byte occurs in `vendorCodes` / the type code in `typeCodes`.
int MaterialVendorPass(db::Database& db, ViewList& view, std::string_view vendorCodes);
int MaterialTypePass(db::Database& db, ViewList& view, std::string_view typeCodes);
// Against a material code list (MaterialSelection::materialCodeList): with
// a select mark anywhere in it (a SELECT list) the material's select token
// must occur; otherwise (an EXCLUDE list, or an empty one) its exclude token
// must not.
int MaterialCodeListPass(db::Database& db, ViewList& view, std::string_view materialCodeList);
// min <= value <= max for the single-precision field (the Curie temperature
// widened from its integer). For kFrequencyRange: frequencyMin >= min and
// frequencyMax <= max. kHysteresisConstant runs no pass at all.
int MaterialRangePass(db::Database& db, ViewList& view, MaterialValue value, const Range& range);
// The note exists (notesOffset not negative) and, upper-cased, contains the
// upper-cased typed text. material.db3 is opened once for the pass.
int MaterialNotesPass(db::Database& db, ViewList& view, std::string_view typed);
// The material's select token occurs in `tokens`.
int MaterialTokenPass(db::Database& db, ViewList& view, std::string_view tokens);

// The select tokens of the materials of the selected, untagged cores of
// `coreView`, each once, in view order: what "F- Selected Cores" keeps. The
// core buffer is left holding the last core read.
std::string SelectedCoreMaterialTokens(db::Database& db, const ViewList& coreView);

}  // namespace catalogue
