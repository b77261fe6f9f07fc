// The criteria: each option as the dialogue of its menu entry sets the
// selection, then the same pass.
#include "query/QueryCriteria.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "catalogue/CorePasses.h"
#include "catalogue/MaterialPasses.h"
#include "catalogue/RangeCriteria.h"
#include "db/Database.h"
#include "query/QueryRun.h"
#include "query/QueryValues.h"
#include "text/Text.h"

namespace query {

namespace {

using catalogue::CoreSelection;

// A step that cannot be refused as it runs.
template <typename Run>
Step Always(Run run) {
  return [run](Session& s, const Plan&) -> std::optional<std::string> {
    run(s);
    return std::nullopt;
  };
}

// The view lists the passes narrow.
catalogue::ViewList& ViewOf(catalogue::CoreSelection& c) { return c.coreView; }
catalogue::ViewList& ViewOf(catalogue::MaterialSelection& m) { return m.materialView; }

using TextPass = int (*)(db::Database&, catalogue::ViewList&, std::string_view);

// A text criterion on the core or the material view: the screens refuse
// empty text.
template <typename Selection>
Handler TextStep(Selection Session::*selection, TextPass pass) {
  return [=](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
    if (value.empty()) return Bad(option, value, "the text is empty");
    plan.steps.push_back(Always([=](Session& s) { pass(s.db, ViewOf(s.*selection), value); }));
    return std::nullopt;
  };
}

// A criterion without a value.
Handler FlagStep(std::function<void(Session&)> pass) {
  return [pass](Plan& plan, const std::string&, const std::string&) -> std::optional<std::string> {
    plan.steps.push_back(Always(pass));
    return std::nullopt;
  };
}

// A core range criterion on `range` (a kept range, or the dimension range
// set to `reset` first when the criterion opens on fixed values) with the
// values in the editor's `look`, then `pass`.
Handler CoreRangeStep(catalogue::Range CoreSelection::*range, std::optional<catalogue::Range> reset,
                      const catalogue::RangeEditorLook& look, std::function<void(Session&)> pass) {
  return [=, mask = look.mask](Plan& plan, const std::string& option,
                               const std::string& value) -> std::optional<std::string> {
    RangeSides sides;
    if (auto e = ParseRange(option, value, mask, sides)) return e;
    plan.steps.push_back([=](Session& s, const Plan&) -> std::optional<std::string> {
      catalogue::Range& kept = s.cores.*range;
      if (reset) kept = *reset;
      if (auto e = ApplySides(option, value, sides, kept)) return e;
      pass(s);
      return std::nullopt;
    });
    return std::nullopt;
  };
}

Handler CoreValueRange(catalogue::Range CoreSelection::*range, catalogue::RangeValue v) {
  return CoreRangeStep(range, std::nullopt, catalogue::ValueRangeLook(v), [v](Session& s) {
    catalogue::RangePass(s.db, s.cores.coreView, v, catalogue::KeptRange(s.cores, v));
  });
}

Handler DimensionRange(int letter) {
  return CoreRangeStep(&CoreSelection::dimensionRange, catalogue::Range{0, 999.99f}, catalogue::kDimensionLook,
                       [letter](Session& s) {
                         s.cores.dimensionPick = letter + 1;
                         catalogue::DimensionPass(s.db, s.cores.coreView, letter, s.cores.dimensionRange);
                       });
}

// Names are looked up when the step runs, in the code tables of the
// database the query opened (its codes.db, or the built-in tables), since
// only then are they known; an empty name is refused as it is parsed.
std::optional<std::string> EmptyName(const std::string& option, const std::string& value) {
  for (const std::string& name : SplitList(value))
    if (name.empty()) return Bad(option, value, "an empty name in the list");
  return std::nullopt;
}

// A checklist criterion: the names given, marked as the checklist would mark
// them; `apply` stores the marks and the code set where the screen keeps
// them and runs the pass.
template <size_t kMarks>
using ApplyChecklist = void (*)(Session&, const std::array<bool, kMarks>&, const std::string& codeSet);

template <size_t kMarks, size_t kNames>
Handler ChecklistStep(const std::array<std::string, kNames> db::CodeTables::*names, ApplyChecklist<kMarks> apply) {
  return [=](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
    if (auto e = EmptyName(option, value)) return e;
    plan.steps.push_back([=](Session& s, const Plan&) -> std::optional<std::string> {
      std::array<bool, kMarks> marks{};
      std::string set;
      if (auto e = ParseNames(option, value, std::span<const std::string>(s.db.codes.*names), marks, set)) return e;
      apply(s, marks, set);
      return std::nullopt;
    });
    return std::nullopt;
  };
}

// A SELECT list of the named materials, each added as the list editor adds a
// typed name: upper-cased, under every vendor that has it, with the first
// material type whose name list holds it (matched without regard to case).
std::optional<std::string> MaterialList(Plan& plan, const std::string& option, const std::string& value) {
  if (auto e = EmptyName(option, value)) return e;
  plan.steps.push_back([option, value](Session& s, const Plan&) -> std::optional<std::string> {
    const db::CodeTables& tables = s.db.codes;
    std::string list, names;
    for (std::string name : SplitList(value)) {
      text::UpperCaseInPlace(name);
      bool found = false;
      for (int v = 0; v < db::kVendorCount; ++v) {
        for (int t = 0; t < db::kTypeCount; ++t) {
          const std::optional<int> k = db::WordNumber(tables.MaterialNames(v, t), name, text::UpperCaseChar);
          if (!k) continue;
          list += {static_cast<char>(v), static_cast<char>(t), static_cast<char>(*k), catalogue::kSelectMark};
          found = true;
          break;
        }
      }
      if (!found) return Bad(option, value, "no material is named " + name);
      if (!names.empty()) names += ",";
      names += name;
    }
    s.materials.materialCodeList = list;
    s.materials.materialListNames = names;
    catalogue::MaterialListPass(s.db, s.cores.coreView, list);
    return std::nullopt;
  });
  return std::nullopt;
}

// "By Figure", "1 - Select Figure": a number from 1 to the figures in
// FIGURES.db1, rounded to a whole figure.
std::optional<std::string> Figure(Plan& plan, const std::string& option, const std::string& value) {
  const std::optional<float> n = Number(value);
  if (!n) return Bad(option, value, "not a number");
  plan.needsFigures = true;
  plan.steps.push_back([option, value, n](Session& s, const Plan&) -> std::optional<std::string> {
    if (*n < 1 || *n > static_cast<float>(s.db.figureCount))
      return Bad(option, value, "the figures run from 1 to " + std::to_string(s.db.figureCount));
    catalogue::FigurePass(s.db, s.cores.coreView, static_cast<int>(std::lround(*n)), true);
    return std::nullopt;
  });
  return std::nullopt;
}

// The core whose part number is `pn` (any letter case), or 0.
int CoreByPartNumber(db::Database& d, std::string_view pn) {
  for (int r = 1; r <= d.coreCount; ++r) {
    db::ReadCore(d, r);
    db::ReadPartNumber(d);
    if (SameIgnoringCase(Trim(d.coreText), Trim(pn))) return r;
  }
  return 0;
}

// "M- Match a Core" against a record, given by its number or its part
// number: from the whole database again, whatever came before.
std::optional<std::string> Match(Plan& plan, const std::string& option, const std::string& value) {
  if (Trim(value).empty()) return Bad(option, value, "not a record number or a part number");
  const std::optional<float> n = Number(value);
  const bool byNumber = n.has_value();
  if (byNumber && *n != std::floor(*n)) return Bad(option, value, "not a record number");
  // Held inside int's range: a number past every record is refused as the
  // step runs, with the range of the records.
  const int number = byNumber ? static_cast<int>(std::fmax(-1.0f, std::fmin(*n, 1e9f))) : 0;
  plan.steps.push_back([option, value, number, byNumber](Session& s, const Plan& p) -> std::optional<std::string> {
    int record = number;
    if (!byNumber) {
      record = CoreByPartNumber(s.db, value);
      if (record == 0) return Bad(option, value, "no core has that part number");
    }
    if (record < 1 || record > s.db.coreCount)
      return Bad(option, value, "the records run from 1 to " + std::to_string(s.db.coreCount));
    MatchAgainst(s, record, p.tolerance, p.sameType);
    return std::nullopt;
  });
  return std::nullopt;
}

// --al: the range, and its minimum kept for the note on a query that finds
// nothing (Al is in henries per turn squared, so 2000 is far above any).
Handler AlRange() {
  const Handler range = CoreValueRange(&CoreSelection::alRange, catalogue::RangeValue::kAl);
  return [range](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
    if (auto e = range(plan, option, value)) return e;
    plan.alMinimum = Number(value.substr(0, value.find(':')));
    return std::nullopt;
  };
}

// The match dialogue takes 1 to 20 percent, fractions allowed.
std::optional<std::string> Tolerance(Plan& plan, const std::string& option, const std::string& value) {
  const std::optional<float> n = Number(value);
  if (!n || *n < 1 || *n > 20) return Bad(option, value, "a percentage from 1 to 20");
  plan.tolerance = *n / 100.0f;
  return std::nullopt;
}

// A material range criterion: the editor opens on the menu's defaults.
Handler MaterialRangeStep(catalogue::MaterialValue v) {
  return [v](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
    const catalogue::MaterialRange* table = nullptr;
    for (const catalogue::MaterialRange& r : catalogue::MaterialRanges())
      if (r.value == v) table = &r;
    RangeSides sides;
    if (auto e = ParseRange(option, value, table->mask, sides)) return e;
    catalogue::Range range{table->min, table->max};
    if (auto e = ApplySides(option, value, sides, range)) return e;
    plan.steps.push_back(
        Always([v, range](Session& s) { catalogue::MaterialRangePass(s.db, s.materials.materialView, v, range); }));
    return std::nullopt;
  };
}

}  // namespace

std::vector<OptionRule> CoreOptions() {
  using catalogue::RangeValue;
  std::vector<OptionRule> o = {
      {"--pn", true, TextStep(&Session::cores, catalogue::PartNumberPass)},
      {"--notes", true, TextStep(&Session::cores, catalogue::NotesPass)},
      {"--vendor", true,
       ChecklistStep<20>(&db::CodeTables::vendorNames, [](Session& s, const std::array<bool, 20>& marks,
                                                          const std::string& set) {
         s.materials.vendorChosen = marks;
         s.materials.vendorCodeSet = set;
         catalogue::VendorPass(s.db, s.cores.coreView, set);
       })},
      {"--type", true,
       ChecklistStep<8>(&db::CodeTables::typeNames, [](Session& s, const std::array<bool, 8>& marks,
                                                       const std::string& set) {
         s.materials.typeChosen = marks;
         s.materials.typeCodeSet = set;
         catalogue::TypePass(s.db, s.cores.coreView, set);
       })},
      {"--form", true,
       ChecklistStep<26>(&db::CodeTables::formNames, [](Session& s, const std::array<bool, 26>& marks,
                                                        const std::string& set) {
         s.cores.formChosen = marks;
         s.cores.formCodeSet = set;
         catalogue::FormPass(s.db, s.cores.coreView, set);
       })},
      {"--material", true, MaterialList},
      {"--lm", true, CoreValueRange(&CoreSelection::lmRange, RangeValue::kLm)},
      {"--ae", true, CoreValueRange(&CoreSelection::aeRange, RangeValue::kAe)},
      {"--ve", true, CoreValueRange(&CoreSelection::veRange, RangeValue::kVe)},
      {"--al", true, AlRange()},
      {"--weight", true, CoreValueRange(&CoreSelection::weightRange, RangeValue::kWeight)},
      {"--window-area", true,
       CoreRangeStep(&CoreSelection::dimensionRange, std::nullopt, catalogue::kWindowAreaLook,
                     [](Session& s) { catalogue::WindowAreaPass(s.db, s.cores.coreView, s.cores.dimensionRange); })},
      {"--ae-aw", true,
       CoreRangeStep(&CoreSelection::dimensionRange, std::nullopt, catalogue::kAeAwLook,
                     [](Session& s) { catalogue::AeAwPass(s.db, s.cores.coreView, s.cores.dimensionRange); })},
      {"--gapped", false, FlagStep([](Session& s) { catalogue::GapPass(s.db, s.cores.coreView, true); })},
      {"--ungapped", false, FlagStep([](Session& s) { catalogue::GapPass(s.db, s.cores.coreView, false); })},
      {"--figure", true, Figure},
      {"--match", true, Match},
      {"--tolerance", true, Tolerance},
      {"--same-type", false,
       [](Plan& plan, const std::string&, const std::string&) -> std::optional<std::string> {
         plan.sameType = true;
         return std::nullopt;
       }},
  };
  for (int letter = 0; letter < 8; ++letter) {
    static const char* const kNames[] = {"--dim-a", "--dim-b", "--dim-c", "--dim-d",
                                         "--dim-e", "--dim-f", "--dim-g", "--dim-h"};
    o.push_back({kNames[letter], true, DimensionRange(letter)});
  }
  return o;
}

std::vector<OptionRule> MaterialOptions() {
  using catalogue::MaterialValue;
  return {
      {"--name", true, TextStep(&Session::materials, catalogue::MaterialNamePass)},
      {"--notes", true, TextStep(&Session::materials, catalogue::MaterialNotesPass)},
      {"--vendor", true,
       ChecklistStep<20>(&db::CodeTables::vendorNames, [](Session& s, const std::array<bool, 20>& marks,
                                                          const std::string& set) {
         s.materials.vendorChosen = marks;
         s.materials.vendorCodeSet = set;
         catalogue::MaterialVendorPass(s.db, s.materials.materialView, set);
       })},
      {"--type", true,
       ChecklistStep<8>(&db::CodeTables::typeNames, [](Session& s, const std::array<bool, 8>& marks,
                                                       const std::string& set) {
         s.materials.typeChosen = marks;
         s.materials.typeCodeSet = set;
         catalogue::MaterialTypePass(s.db, s.materials.materialView, set);
       })},
      {"--mu-i", true, MaterialRangeStep(MaterialValue::kInitialPermeability)},
      {"--mu-max", true, MaterialRangeStep(MaterialValue::kMaximumPermeability)},
      {"--bsat", true, MaterialRangeStep(MaterialValue::kSaturationFluxDensity)},
      {"--br", true, MaterialRangeStep(MaterialValue::kResidualFluxDensity)},
      {"--hc", true, MaterialRangeStep(MaterialValue::kCoerciveForce)},
      {"--loss-factor", true, MaterialRangeStep(MaterialValue::kLossFactor)},
      {"--df", true, MaterialRangeStep(MaterialValue::kDisaccommodationFactor)},
      {"--curie", true, MaterialRangeStep(MaterialValue::kCurieTemperature)},
      {"--freq", true, MaterialRangeStep(MaterialValue::kFrequencyRange)},
      {"--from-cores", false, FlagStep(MaterialsOfSelectedCores)},
  };
}

}  // namespace query
