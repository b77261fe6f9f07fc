// corvane query: option parsing, the run of the criteria on a headless App,
// and the three outputs.
//
// Parsing turns the options into a list of steps, each one criterion as the
// menus run it: set what the dialogue would have set (a code set and its
// checklist marks, a kept range, a material list) and call the same pass. A
// range's empty side keeps what the range editor would show when it opens
// (the kept range of a core criterion, the menu default of a material one,
// 0 to 999.99 for a dimension), so those sides are settled when the step
// runs, after the steps before it. The editor's refusals are usage errors:
// a value below 0 or one the editor's mask cannot show as it is parsed, a
// minimum above the maximum as the step runs.
#include "query/Query.h"

#include "query/QueryOutput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "catalogue/CoreSelection.h"
#include "catalogue/RangeCriteria.h"
#include "catalogue/CorePasses.h"
#include "cores/TagMenus.h"
#include "db/Database.h"
#include "db/Status.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "catalogue/MaterialPasses.h"
#include "catalogue/MaterialSelection.h"
#include "materials/MaterialsMenu.h"
#include "output/Formats.h"
#include "state/App.h"
#include "shell/StartUp.h"
#include "catalogue/Sorting.h"
#include "state/Resets.h"
#include "text/FormatMask.h"
#include "text/Text.h"

namespace query {
using catalogue::AeAwPass;
using catalogue::DimensionPass;
using catalogue::FigurePass;
using catalogue::FormPass;
using catalogue::GapPass;
using catalogue::MaterialNamePass;
using catalogue::MaterialNotesPass;
using catalogue::MaterialRangePass;
using catalogue::MaterialTypePass;
using catalogue::MaterialVendorPass;
using catalogue::NotesPass;
using catalogue::PartNumberPass;
using catalogue::RangePass;
using catalogue::ResetCoreSelection;
using catalogue::ResetMaterialSelection;
using catalogue::VendorPass;
using catalogue::WindowAreaPass;

namespace {

// ---- the plan: what the options ask for ------------------------------------------

enum class Mode { kCores, kMaterials };
enum class Format { kCsv, kJsonl };

struct Plan;

// One criterion; answers an error message (a usage error found only when the
// step runs), or nothing.
using Step = std::function<std::optional<std::string>(state::App&, const Plan&)>;

struct Plan {
  Mode mode = Mode::kCores;
  std::vector<Step> steps;  // in the order given
  std::vector<int> sortChoices;  // key-menu entries, in key order
  Format format = Format::kCsv;
  bool count = false;
  std::string data = ".";
  float tolerance = 0.10f;  // --tolerance, as the match dialogue's fraction
  bool sameType = false;    // --same-type
  bool needsFigures = false;  // --figure checks against FIGURES.db1
  bool help = false;          // --help among the options: the usage, nothing run
};

// A usage error: the option and the value it was given, and what is wrong.
std::string Bad(std::string_view option, std::string_view value, std::string_view what) {
  return std::string(option) + " '" + std::string(value) + "': " + std::string(what);
}

// ---- values ------------------------------------------------------------------------

std::string Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (text::UpperCaseChar(static_cast<unsigned char>(a[i])) != text::UpperCaseChar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::vector<std::string> SplitList(std::string_view value) {
  std::vector<std::string> items;
  for (;;) {
    const size_t comma = value.find(',');
    items.push_back(Trim(value.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return items;
}

// A finite number, the whole text of `s`.
std::optional<float> Number(std::string_view s) {
  const std::string text = Trim(s);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v) || errno == ERANGE) return std::nullopt;
  return v;
}

// "MIN:MAX" with either side (not both) left empty.
struct RangeSides {
  std::optional<float> min, max;
};

// The largest value `mask` shows, written as the options take numbers.
std::string LargestShown(std::string_view mask) {
  std::string shown;
  for (char c : text::FormatMask(mask, text::LargestThatFits(mask)))
    if (c != ' ' && c != ',') shown.push_back(c);
  if (!shown.empty() && shown.back() == '.') shown.pop_back();
  return shown;
}

// The sides of a range for an editor whose values are drawn in `mask`.
std::optional<std::string> ParseRange(std::string_view option, std::string_view value, std::string_view mask,
                                      RangeSides& out) {
  const size_t colon = value.find(':');
  if (colon == std::string_view::npos || value.find(':', colon + 1) != std::string_view::npos)
    return Bad(option, value, "not a range MIN:MAX");
  const std::string_view lo = value.substr(0, colon), hi = value.substr(colon + 1);
  if (!Trim(lo).empty()) {
    out.min = Number(lo);
    if (!out.min) return Bad(option, value, "the minimum is not a number");
  }
  if (!Trim(hi).empty()) {
    out.max = Number(hi);
    if (!out.max) return Bad(option, value, "the maximum is not a number");
  }
  if (!out.min && !out.max) return Bad(option, value, "give MIN, MAX or both");
  // The range editor takes no value below 0, nor one its mask cannot show.
  if ((out.min && *out.min < 0) || (out.max && *out.max < 0))
    return Bad(option, value, "a bound below 0");
  for (const auto& [side, name, text] : {std::tuple{out.min, "minimum", lo}, std::tuple{out.max, "maximum", hi}})
    if (side && !text::FitsMask(mask, *side))
      return Bad(option, value,
                 std::string("the ") + name + " " + Trim(text) + " does not fit the range editor's mask \"" +
                     std::string(mask) + "\"; the largest value the screens take shows as " + LargestShown(mask));
  return std::nullopt;
}

// The range the editor would end with: what it showed, with the sides given
// replaced; refused like the editor refuses an inverted range.
std::optional<std::string> ApplySides(std::string_view option, std::string_view value, const RangeSides& sides,
                                      catalogue::Range& range) {
  catalogue::Range r = range;
  if (sides.min) r.min = *sides.min;
  if (sides.max) r.max = *sides.max;
  if (r.min > r.max)
    return Bad(option, value,
               "the minimum " + output::CsvNumber(r.min) + " is above the maximum " + output::CsvNumber(r.max));
  range = r;
  return std::nullopt;
}

// The names of a checklist's table, comma-separated as the screens show
// them (any letter case): the chosen marks and the code set the checklist
// would give, one byte per chosen entry in ascending order.
template <size_t kMarks>
std::optional<std::string> ParseNames(std::string_view option, std::string_view value,
                                      std::span<const std::string> table, std::array<bool, kMarks>& marks,
                                      std::string& codeSet) {
  marks.fill(false);
  for (const std::string& name : SplitList(value)) {
    if (name.empty()) return Bad(option, value, "an empty name in the list");
    size_t k = 0;
    while (k < table.size() && !SameIgnoringCase(table[k], name)) ++k;
    if (k == table.size()) return Bad(option, value, "no such name: " + name);
    marks[k] = true;
  }
  codeSet.clear();
  for (size_t k = 0; k < table.size(); ++k)
    if (marks[k]) codeSet.push_back(static_cast<char>(k));
  return std::nullopt;
}

// ---- the criteria ------------------------------------------------------------------

using Handler = std::function<std::optional<std::string>(Plan&, const std::string& option, const std::string& value)>;

struct OptionRule {
  const char* name;
  bool takesValue;
  Handler handle;
};

// A text criterion: the screens refuse empty text.
Handler TextStep(std::function<void(state::App&, std::string_view)> pass) {
  return [pass](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
    if (value.empty()) return Bad(option, value, "the text is empty");
    plan.steps.push_back([pass, value](state::App& app, const Plan&) -> std::optional<std::string> {
      pass(app, value);
      return std::nullopt;
    });
    return std::nullopt;
  };
}

// A core range criterion on `range` (a kept range, or the dimension range
// set to `reset` first when the criterion opens on fixed values) with the
// values in the editor's `look`, then `pass`.
Handler CoreRangeStep(catalogue::Range catalogue::CoreSelection::*range, std::optional<catalogue::Range> reset,
                      const catalogue::RangeEditorLook& look, std::function<void(state::App&)> pass) {
  return [=, mask = look.mask](Plan& plan, const std::string& option,
                               const std::string& value) -> std::optional<std::string> {
    RangeSides sides;
    if (auto e = ParseRange(option, value, mask, sides)) return e;
    plan.steps.push_back([=](state::App& app, const Plan&) -> std::optional<std::string> {
      catalogue::Range& kept = app.cores.*range;
      if (reset) kept = *reset;
      if (auto e = ApplySides(option, value, sides, kept)) return e;
      pass(app);
      return std::nullopt;
    });
    return std::nullopt;
  };
}

Handler CoreValueRange(catalogue::Range catalogue::CoreSelection::*range, catalogue::RangeValue v) {
  return CoreRangeStep(range, std::nullopt, catalogue::ValueRangeLook(v),
                       [v](state::App& app) { catalogue::RangePass(app.db, app.cores.coreView, v, catalogue::KeptRange(app.cores, v)); });
}

Handler DimensionRange(int letter) {
  return CoreRangeStep(&catalogue::CoreSelection::dimensionRange, catalogue::Range{0, 999.99f}, catalogue::kDimensionLook,
                       [letter](state::App& app) {
                         app.cores.dimensionPick = letter + 1;
                         catalogue::DimensionPass(app.db, app.cores.coreView, letter, app.cores.dimensionRange);
                       });
}

// The code tables, for the names the list options take.
const db::CodeTables& Tables() {
  static const db::CodeTables tables = [] {
    db::CodeTables t;
    db::LoadCodeTables(t);
    return t;
  }();
  return tables;
}

// A checklist criterion: the names given, marked as the checklist would mark
// them; `apply` stores the marks and the code set where the screen keeps
// them and runs the pass.
template <size_t kMarks>
using ApplyChecklist = void (*)(state::App&, const std::array<bool, kMarks>&, const std::string& codeSet);

template <size_t kMarks, size_t kNames>
Handler ChecklistStep(const std::array<std::string, kNames> db::CodeTables::*names, ApplyChecklist<kMarks> apply) {
  return [=](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
    std::array<bool, kMarks> marks{};
    std::string set;
    if (auto e = ParseNames(option, value, std::span<const std::string>(Tables().*names), marks, set)) return e;
    plan.steps.push_back([=](state::App& app, const Plan&) -> std::optional<std::string> {
      apply(app, marks, set);
      return std::nullopt;
    });
    return std::nullopt;
  };
}

std::vector<OptionRule> CoreOptions() {
  using catalogue::CoreSelection;
  using catalogue::RangeValue;
  std::vector<OptionRule> o = {
      {"--pn", true, TextStep([](state::App& app, std::string_view t) { catalogue::PartNumberPass(app.db, app.cores.coreView, t); })},
      {"--notes", true, TextStep([](state::App& app, std::string_view t) { catalogue::NotesPass(app.db, app.cores.coreView, t); })},
      {"--vendor", true,
       ChecklistStep<20>(&db::CodeTables::vendorNames, [](state::App& app, const std::array<bool, 20>& marks,
                                                          const std::string& set) {
         app.materials.vendorChosen = marks;
         app.materials.vendorCodeSet = set;
         catalogue::VendorPass(app.db, app.cores.coreView, set);
       })},
      {"--type", true,
       ChecklistStep<8>(&db::CodeTables::typeNames, [](state::App& app, const std::array<bool, 8>& marks,
                                                       const std::string& set) {
         app.materials.typeChosen = marks;
         app.materials.typeCodeSet = set;
         catalogue::TypePass(app.db, app.cores.coreView, set);
       })},
      {"--form", true,
       ChecklistStep<26>(&db::CodeTables::formNames, [](state::App& app, const std::array<bool, 26>& marks,
                                                        const std::string& set) {
         app.cores.formChosen = marks;
         app.cores.formCodeSet = set;
         catalogue::FormPass(app.db, app.cores.coreView, set);
       })},
      // A SELECT list of the named materials, each added as the list editor
      // adds a typed name: upper-cased, under every vendor that has it, with
      // the first material type whose name list holds it.
      {"--material", true,
       [](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
         const db::CodeTables& tables = Tables();
         std::string list, names;
         for (std::string name : SplitList(value)) {
           if (name.empty()) return Bad(option, value, "an empty name in the list");
           text::UpperCaseInPlace(name);
           bool found = false;
           for (int v = 0; v < db::kVendorCount; ++v) {
             for (int t = 0; t < db::kTypeCount; ++t) {
               const std::optional<int> k = db::WordNumber(tables.MaterialNames(v, t), name);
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
         plan.steps.push_back([list, names](state::App& app, const Plan&) -> std::optional<std::string> {
           app.materials.materialCodeList = list;
           app.materials.materialListNames = names;
           catalogue::MaterialListPass(app.db, app.cores.coreView, list);
           return std::nullopt;
         });
         return std::nullopt;
       }},
      {"--lm", true, CoreValueRange(&CoreSelection::lmRange, RangeValue::kLm)},
      {"--ae", true, CoreValueRange(&CoreSelection::aeRange, RangeValue::kAe)},
      {"--ve", true, CoreValueRange(&CoreSelection::veRange, RangeValue::kVe)},
      {"--al", true, CoreValueRange(&CoreSelection::alRange, RangeValue::kAl)},
      {"--weight", true, CoreValueRange(&CoreSelection::weightRange, RangeValue::kWeight)},
      {"--window-area", true,
       CoreRangeStep(&CoreSelection::dimensionRange, std::nullopt, catalogue::kWindowAreaLook,
                     [](state::App& app) { catalogue::WindowAreaPass(app.db, app.cores.coreView, app.cores.dimensionRange); })},
      {"--ae-aw", true,
       CoreRangeStep(&CoreSelection::dimensionRange, std::nullopt, catalogue::kAeAwLook,
                     [](state::App& app) { catalogue::AeAwPass(app.db, app.cores.coreView, app.cores.dimensionRange); })},
      {"--gapped", false,
       [](Plan& plan, const std::string&, const std::string&) -> std::optional<std::string> {
         plan.steps.push_back([](state::App& app, const Plan&) -> std::optional<std::string> {
           catalogue::GapPass(app.db, app.cores.coreView, true);
           return std::nullopt;
         });
         return std::nullopt;
       }},
      {"--ungapped", false,
       [](Plan& plan, const std::string&, const std::string&) -> std::optional<std::string> {
         plan.steps.push_back([](state::App& app, const Plan&) -> std::optional<std::string> {
           catalogue::GapPass(app.db, app.cores.coreView, false);
           return std::nullopt;
         });
         return std::nullopt;
       }},
      // "By Figure", "1 - Select Figure": a number from 1 to the figures in
      // FIGURES.db1, rounded to a whole figure.
      {"--figure", true,
       [](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
         const std::optional<float> n = Number(value);
         if (!n) return Bad(option, value, "not a number");
         plan.needsFigures = true;
         plan.steps.push_back([option, value, n](state::App& app, const Plan&) -> std::optional<std::string> {
           if (*n < 1 || *n > static_cast<float>(app.db.figureCount))
             return Bad(option, value, "the figures run from 1 to " + std::to_string(app.db.figureCount));
           catalogue::FigurePass(app.db, app.cores.coreView, static_cast<int>(std::lround(*n)), true);
           return std::nullopt;
         });
         return std::nullopt;
       }},
      // "M- Match a Core" against a record: from the whole database again,
      // whatever came before.
      {"--match", true,
       [](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
         const std::optional<float> n = Number(value);
         if (!n || *n != std::floor(*n)) return Bad(option, value, "not a record number");
         const int record = static_cast<int>(*n);
         plan.steps.push_back([option, value, record](state::App& app, const Plan& p) -> std::optional<std::string> {
           if (record < 1 || record > app.db.coreCount)
             return Bad(option, value, "the records run from 1 to " + std::to_string(app.db.coreCount));
           cores::MatchAgainst(app, record, p.tolerance, p.sameType);
           return std::nullopt;
         });
         return std::nullopt;
       }},
      // The match dialogue takes 1 to 20 percent, fractions allowed.
      {"--tolerance", true,
       [](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
         const std::optional<float> n = Number(value);
         if (!n || *n < 1 || *n > 20) return Bad(option, value, "a percentage from 1 to 20");
         plan.tolerance = *n / 100.0f;
         return std::nullopt;
       }},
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
    plan.steps.push_back([v, range](state::App& app, const Plan&) -> std::optional<std::string> {
      catalogue::MaterialRangePass(app.db, app.materials.materialView, v, range);
      return std::nullopt;
    });
    return std::nullopt;
  };
}

std::vector<OptionRule> MaterialOptions() {
  using catalogue::MaterialValue;
  return {
      {"--name", true, TextStep([](state::App& app, std::string_view t) { catalogue::MaterialNamePass(app.db, app.materials.materialView, t); })},
      {"--notes", true, TextStep([](state::App& app, std::string_view t) { catalogue::MaterialNotesPass(app.db, app.materials.materialView, t); })},
      {"--vendor", true,
       ChecklistStep<20>(&db::CodeTables::vendorNames, [](state::App& app, const std::array<bool, 20>& marks,
                                                          const std::string& set) {
         app.materials.vendorChosen = marks;
         app.materials.vendorCodeSet = set;
         catalogue::MaterialVendorPass(app.db, app.materials.materialView, set);
       })},
      {"--type", true,
       ChecklistStep<8>(&db::CodeTables::typeNames, [](state::App& app, const std::array<bool, 8>& marks,
                                                       const std::string& set) {
         app.materials.typeChosen = marks;
         app.materials.typeCodeSet = set;
         catalogue::MaterialTypePass(app.db, app.materials.materialView, set);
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
      {"--from-cores", false,
       [](Plan& plan, const std::string&, const std::string&) -> std::optional<std::string> {
         plan.steps.push_back([](state::App& app, const Plan&) -> std::optional<std::string> {
           materials::SelectedCoresCriterion(app);
           return std::nullopt;
         });
         return std::nullopt;
       }},
  };
}

// The sort keys by name: the key-menu entries of the sort screens.
struct SortKeyName {
  const char* name;
  int entry;
};
constexpr SortKeyName kCoreSortKeys[] = {
    {"pn", 1},  {"vendor", 2}, {"type", 3},  {"material", 4}, {"form", 5},   {"lm", 6},      {"ae", 7},
    {"al", 8},  {"weight", 9}, {"a", 10},    {"b", 11},       {"c", 12},     {"d", 13},      {"e", 14},
    {"f", 15},  {"g", 16},     {"h", 17},    {"figure", 18},  {"aw", 19},    {"ae-aw", 20}};
constexpr SortKeyName kMaterialSortKeys[] = {
    {"vendor", 1}, {"type", 2}, {"mu-i", 3}, {"mu-max", 4}, {"bsat", 5}, {"br", 6},
    {"hc", 7},     {"loss-factor", 8}, {"df", 9}, {"curie", 11}};

std::optional<std::string> ParseSort(Plan& plan, const std::string& option, const std::string& value) {
  const bool cores = plan.mode == Mode::kCores;
  const std::span<const SortKeyName> names = cores ? std::span<const SortKeyName>(kCoreSortKeys)
                                                   : std::span<const SortKeyName>(kMaterialSortKeys);
  const size_t most = cores ? 4 : 2;
  plan.sortChoices.clear();
  for (const std::string& key : SplitList(value)) {
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const SortKeyName& k) { return SameIgnoringCase(k.name, key); });
    if (it == names.end()) return Bad(option, value, "no such sort key: " + key);
    plan.sortChoices.push_back(it->entry);
  }
  if (plan.sortChoices.size() > most)
    return Bad(option, value, cores ? "at most four keys" : "at most two keys");
  // The material menus always sort on two keys: ended on the first menu, the
  // second is its preset, the vendor.
  if (!cores && plan.sortChoices.size() == 1) plan.sortChoices.push_back(1);
  return std::nullopt;
}

std::vector<OptionRule> CommonOptions() {
  return {
      {"--sort", true, ParseSort},
      {"--format", true,
       [](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
         if (value == "csv")
           plan.format = Format::kCsv;
         else if (value == "jsonl")
           plan.format = Format::kJsonl;
         else
           return Bad(option, value, "csv or jsonl");
         return std::nullopt;
       }},
      {"--count", false,
       [](Plan& plan, const std::string&, const std::string&) -> std::optional<std::string> {
         plan.count = true;
         return std::nullopt;
       }},
      {"--data", true,
       [](Plan& plan, const std::string& option, const std::string& value) -> std::optional<std::string> {
         if (value.empty()) return Bad(option, value, "no directory");
         plan.data = value;
         return std::nullopt;
       }},
      {"--help", false,
       [](Plan& plan, const std::string&, const std::string&) -> std::optional<std::string> {
         plan.help = true;
         return std::nullopt;
       }},
  };
}

// Parses `args` (the mode first). In a materials query, the options before
// --from-cores are core criteria: the cores whose materials it keeps.
std::optional<std::string> Parse(std::span<const std::string> args, Plan& plan) {
  if (args.empty()) return std::string("cores or materials expected (see --help)");
  if (args[0] == "cores")
    plan.mode = Mode::kCores;
  else if (args[0] == "materials")
    plan.mode = Mode::kMaterials;
  else
    return "'" + args[0] + "': cores or materials expected (see --help)";

  // Arguments before this one are core criteria (none in a query without
  // --from-cores).
  size_t fromCores = 0;
  if (plan.mode == Mode::kMaterials)
    for (size_t i = 1; i < args.size(); ++i)
      if (args[i] == "--from-cores") fromCores = i;

  const std::vector<OptionRule> common = CommonOptions();
  const std::vector<OptionRule> coreOptions = CoreOptions();
  const std::vector<OptionRule> materialOptions = MaterialOptions();
  for (size_t i = 1; i < args.size(); ++i) {
    std::string arg = args[i], value;
    bool valueGiven = false;
    const size_t eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      valueGiven = true;
    }
    const bool coreSide = plan.mode == Mode::kCores || i < fromCores;
    const OptionRule* rule = nullptr;
    for (const auto* table : {&common, coreSide ? &coreOptions : &materialOptions})
      for (const OptionRule& o : *table)
        if (!rule && arg == o.name) rule = &o;
    if (!rule) {
      if (arg.rfind("--", 0) != 0) return "'" + arg + "': not an option (see --help)";
      return arg + ": no such option for " + (coreSide ? "cores" : "materials") + " (see --help)";
    }
    if (rule->takesValue && !valueGiven) {
      if (i + 1 >= args.size()) return arg + ": a value is missing";
      // The next option, not a value: this one was left without its value.
      // (A value that starts with "--" is given as OPTION=VALUE.)
      if (args[i + 1].rfind("--", 0) == 0)
        return arg + ": a value is missing before " + args[i + 1] + " (a value starting with -- is given as " + arg +
               "=VALUE)";
      value = args[++i];
    } else if (!rule->takesValue && valueGiven) {
      return Bad(arg, value, "takes no value");
    }
    if (auto e = rule->handle(plan, arg, value)) return e;
  }
  return std::nullopt;
}

// ---- the database --------------------------------------------------------------------

// Opens what the query reads, with the checks start-up makes, and resets
// both selections as start-up leaves them. Nothing is drawn; the figure
// directory and material.db1 are opened only when the query needs them.
std::optional<std::string> OpenDatabase(state::App& app, const Plan& plan) {
  db::Database& d = app.db;
  d.dir = plan.data;
  const std::string where = "--data '" + plan.data + "': ";
  for (const char* name : {db::kCore1, db::kCore2, db::kCore3, db::kIndex})
    if (db::FileExists(d.dir, name) != db::kFileFound) return where + name + " not found";
  if (!d.core1.Open(db::DataPath(d, db::kCore1)) || d.core1.Size() % db::kCoreRecordSize != 0 ||
      d.core1.Size() / db::kCoreRecordSize > 32767)
    return where + "core.db1 is damaged";
  if (!d.core2.Open(db::DataPath(d, db::kCore2)) || d.core2.Size() % db::kDimensionRecordSize != 0)
    return where + "core.db2 is damaged";
  d.coreCount = static_cast<int>(d.core1.Size() / db::kCoreRecordSize) - 1;
  db::ReadCore(d, d.coreCount + 1);
  if (d.coreCount < 0 || d.core.matVendorCode != 'T') return where + "core.db1 does not match the expected format";
  d.core3.Open(db::DataPath(d, db::kCore3));
  db::LoadCodeTables(d.codes);

  // The material files as start-up checks them: without material.db1 or
  // material.db3 the materials menu is refused, so a materials query is too.
  if (plan.mode == Mode::kMaterials) {
    for (const char* name : {db::kMaterial1, db::kMaterial3})
      if (db::FileExists(d.dir, name) != db::kFileFound)
        return where + "Material Files Not Found (" + name + " is missing)";
    if (!d.material1.Open(db::DataPath(d, db::kMaterial1)))
      return where + "Material Files Not Found (material.db1 cannot be read)";
    d.materialCount = static_cast<int>(std::min<uint64_t>(
        static_cast<uint64_t>(std::llround(static_cast<double>(d.material1.Size()) / db::kMaterialRecordSize)), 32767));
  }
  if (plan.needsFigures) db::LoadFigureDirectory(d, 0);

  shell::ApplySwitches(app, "");
  app.cores.coreView.Reset(0);
  state::ResetMaterialSelection(app);
  state::ResetCoreSelection(app);
  return std::nullopt;
}

}  // namespace

const char* QueryUsage() {
  return "Usage: corvane query cores [OPTION]...\n"
         "       corvane query materials [OPTION]...\n"
         "Answers the criteria of the selection screens without a terminal. Each\n"
         "criterion narrows the selection in the order given, as the menu criterion\n"
         "of that name does; the records found are printed in view order.\n"
         "\n"
         "Ranges are MIN:MAX in the units of the screens; an empty side keeps what\n"
         "the range editor would show (the kept range of a core criterion, the\n"
         "menu default of a material one, 0 to 999.99 for a dimension), and a value\n"
         "the editor's mask cannot show is refused (Ae, \"##.##\", takes 99.99 at\n"
         "most; a weight, \"###.#\", 999.9). Lists are names as the screens show\n"
         "them, comma-separated, in any letter case.\n"
         "A value follows its option as the next argument or after '=' (--pn=E42);\n"
         "a value that starts with -- is given after '=' (--notes=--).\n"
         "\n"
         "Core criteria:\n"
         "  --pn TEXT              part number contains TEXT (upper-cased)\n"
         "  --notes TEXT           notes contain TEXT (both upper-cased)\n"
         "  --vendor NAMES         vendors, e.g. Phillips,TDK\n"
         "  --type NAMES           material types, e.g. 'MnZn Ferrite'\n"
         "  --form NAMES           form factors, e.g. EE,ETD\n"
         "  --material NAMES       material names, e.g. 3F3,N27; each name is taken\n"
         "                         under every vendor whose list holds it (26 is\n"
         "                         Arnolds, Magnetics and MicroMetals 26)\n"
         "  --lm MIN:MAX           magnetic path length, cm\n"
         "  --ae MIN:MAX           effective area, cm^2\n"
         "  --ve MIN:MAX           volume, cm^3\n"
         "  --al MIN:MAX           inductance factor, H / (1 turn)^2\n"
         "  --weight MIN:MAX       weight, grams\n"
         "  --dim-a MIN:MAX        dimension A, mm; likewise\n"
         "  --dim-b, --dim-c, --dim-d, --dim-e, --dim-f, --dim-g, --dim-h MIN:MAX\n"
         "                         dimensions B to H, mm\n"
         "  --window-area MIN:MAX  window area, cm^2\n"
         "  --ae-aw MIN:MAX        Ae*Aw product, cm^4\n"
         "  --gapped, --ungapped   notes with or without \"*G\"\n"
         "  --figure N             outline figure N\n"
         "  --match RECORD         \"M- Match a Core\" against core record RECORD,\n"
         "                         from the whole database again\n"
         "  --tolerance PCT        the match tolerance, 1 to 20 percent (default 10)\n"
         "  --same-type            matches must have the reference's material type\n"
         "\n"
         "Material criteria:\n"
         "  --name TEXT            material name contains TEXT\n"
         "  --vendor NAMES, --type NAMES, --notes TEXT   as for cores\n"
         "  --mu-i, --mu-max, --bsat, --br, --hc, --loss-factor, --df, --curie MIN:MAX\n"
         "  --freq MIN:MAX         both frequency limits inside the range, Hz\n"
         "  --from-cores           the materials of the cores selected by the core\n"
         "                         criteria given before it (\"F- Selected Cores\")\n"
         "\n"
         "Sorting and output:\n"
         "  --sort KEYS            up to four core keys of pn, vendor, type, material,\n"
         "                         form, lm, ae, al, weight, a to h, figure, aw, ae-aw;\n"
         "                         up to two material keys of vendor, type, mu-i, mu-max,\n"
         "                         bsat, br, hc, loss-factor, df, curie (one key sorts\n"
         "                         then by vendor, as the material sort screen does)\n"
         "  --format csv           a header, then the comma-delimited lines of the file\n"
         "                         output (the default)\n"
         "  --format jsonl         one JSON object a line: \"record\" and every field\n"
         "  --count                the number of records found only\n"
         "  --data DIR             the database directory (default: the current one)\n"
         "  --help                 show this help\n"
         "\n"
         "Exit status: 0 something found, 1 nothing found, 2 a usage error (or a\n"
         "database or an output that cannot be used).\n";
}

int RunQuery(std::span<const std::string> args, output::Sink& out, std::string& err) {
  const std::string prefix = "corvane query: ";
  // --help counts where an option stands: in place of the mode, or as an
  // option parsed as such. A value that reads "--help" ("--pn --help",
  // "--pn=--help") is a value, missing or given, like any other.
  Plan plan;
  const bool help = !args.empty() && args[0] == "--help";
  if (!help) {
    if (auto e = Parse(args, plan)) {
      err = prefix + *e + "\n";
      return 2;
    }
  }
  if (help || plan.help) {
    out.Write(QueryUsage());
    return out.Close() ? 0 : 1;
  }

  frontends::headless::HeadlessFrontend fe;  // no keys: nothing ever waits
  auto app = std::make_unique<state::App>(fe);
  if (auto e = OpenDatabase(*app, plan)) {
    err = prefix + *e + "\n";
    return 2;
  }
  for (const Step& step : plan.steps) {
    if (auto e = step(*app, plan)) {
      err = prefix + *e + "\n";
      return 2;
    }
  }
  const bool cores = plan.mode == Mode::kCores;
  if (!plan.sortChoices.empty()) {
    if (cores)
      catalogue::SortCoreView(app->db, app->cores.coreView, plan.sortChoices);
    else
      catalogue::SortMaterialView(app->db, app->materials.materialView, plan.sortChoices);
  }

  const catalogue::ViewList& view = cores ? app->cores.coreView : app->materials.materialView;
  std::vector<int> records;
  records.reserve(static_cast<size_t>(view.Selected()));
  for (int16_t e : view.Entries())
    if (e != 0) records.push_back(std::abs(e));

  BlockSink block(out);  // the formats write a line at a time
  if (plan.count)
    block.Write(std::to_string(records.size()) + "\n");
  else
    WriteRecords(*app, cores ? RecordKind::kCores : RecordKind::kMaterials,
                 plan.format == Format::kJsonl ? OutputForm::kJsonl : OutputForm::kCsv, records, block);
  if (!block.Close()) {
    err = prefix + "writing the output failed: " + block.Error() + "\n";
    return 2;
  }
  return records.empty() ? 1 : 0;
}

}  // namespace query
