// The narrowing passes over the core view list. A pass never adds a core and
// never moves an entry: it only drops entries. Tagged entries are neither
// read nor changed, so a tagged core survives every pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/Range.h"
#include "catalogue/ViewList.h"

namespace db { struct Database; }

namespace catalogue {

struct CoreSelection;
struct MaterialSelection;

// The passes of the selection criteria. Each narrows `view` (the core view
// list) by what it is given, reading the files of `db`, and answers how many
// entries it dropped. None draws anything or touches a screen's state; the
// screen that runs one shows its "Searching..." box and sets its browse
// back. A pass that reads core records leaves the last core it visited in
// db's shared buffers, as if each core had been read in turn.
int PartNumberPass(db::Database& db, ViewList& view, std::string_view typed);  // upper-cased
int VendorPass(const db::Database& db, ViewList& view, std::string_view vendorCodes);  // index column 1
int TypePass(const db::Database& db, ViewList& view, std::string_view typeCodes);  // column 2
int FormPass(const db::Database& db, ViewList& view, std::string_view formCodes);  // column 3
// The core's material token against a material code list (see
// MaterialSelection::materialCodeList): a select list keeps the listed
// materials, an exclude list (or none) drops them.
int MaterialListPass(db::Database& db, ViewList& view, std::string_view materialCodeList);
// Letter 0-7 (A-H) against `range` in mm.
int DimensionPass(db::Database& db, ViewList& view, int letter, Range range);
// DimensionPass, answering how many dimension records it read instead: one
// for the first core and one more each time a core names another record
// than the core visited before it.
int CountedDimensionPass(db::Database& db, ViewList& view, int letter, Range range);
int NotesPass(db::Database& db, ViewList& view, std::string_view typed);
enum class RangeValue { kLm, kAe, kVe, kAl, kWeight };
int RangePass(db::Database& db, ViewList& view, RangeValue value, Range range);
// The selection's kept range of a value.
const Range& KeptRange(const CoreSelection& c, RangeValue value);
Range& KeptRange(CoreSelection& c, RangeValue value);
int WindowAreaPass(db::Database& db, ViewList& view, Range range);  // WindowArea, cm^2
int AeAwPass(db::Database& db, ViewList& view, Range range);  // effectiveArea x WindowArea / 1000
int GapPass(db::Database& db, ViewList& view, bool keepGapped);  // notes containing "*G"
int FigurePass(const db::Database& db, ViewList& view, int figure, bool keepFigure);  // column 4
int UniqueSizesPass(db::Database& db, ViewList& view);
// Keeps the cores whose material token occurs in `tokens`.
int TokenPass(db::Database& db, ViewList& view, std::string_view tokens);

// The match bands of a reference core: for each letter, lower = (1 - t) x d
// and upper = (1 + t) x d, in mm.
struct MatchBands {
  std::array<float, 8> lower{};
  std::array<float, 8> upper{};
};
MatchBands MakeMatchBands(const std::array<float, 8>& referenceMm, float tolerance);
// True when every candidate dimension is absent (below 0.0001 mm) or within
// its band.
bool MatchTest(const MatchBands& bands, const std::array<float, 8>& candidateMm);
// The match pass alone: keeps the selected cores whose eight dimensions pass
// MatchTest.
int MatchPass(db::Database& db, ViewList& view, const MatchBands& bands);
// The full match run: the core selection reset (tags kept), then the form
// pass with only the reference's form, with `matchType` the type pass with
// only its type, and the match pass. The code sets are left holding the
// reference's form and type.
void RunMatch(db::Database& db, CoreSelection& cores, MaterialSelection& materials, const MatchBands& bands,
              bool matchType, uint8_t formCode, uint8_t typeCode);

}  // namespace catalogue
