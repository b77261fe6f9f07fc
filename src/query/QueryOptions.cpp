// The command line: the option tables of the two modes, the sort keys, the
// output options, and the walk over the arguments.
#include "query/QueryOptions.h"

#include <algorithm>
#include <vector>

#include "output/Sink.h"
#include "query/QueryCriteria.h"
#include "query/QueryFields.h"
#include "query/QueryValues.h"

namespace query {

namespace {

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
  plan.sortFields.clear();
  bool screenKeys = true;  // every key one of the sort screens': sorted as they sort
  for (const std::string& key : SplitList(value)) {
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const SortKeyName& k) { return SameIgnoringCase(k.name, key); });
    const std::optional<std::string> field = FieldName(cores, key);
    if (it == names.end() && !field) return Bad(option, value, "no such sort key or field: " + key);
    if (it == names.end()) screenKeys = false;
    if (it != names.end()) plan.sortChoices.push_back(it->entry);
    plan.sortFields.push_back(field ? *field : key == "ae-aw" ? "ae_aw" : key);
  }
  if (!screenKeys) {
    plan.sortChoices.clear();
    if (plan.sortFields.size() > 4) return Bad(option, value, "at most four keys");
    return std::nullopt;
  }
  plan.sortFields.clear();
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

}  // namespace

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
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string arg = args[i], value;
    if (optionsEnded) return "'" + arg + "': the query takes no arguments but its options (see --help)";
    if (arg == "--") {  // the end of the options
      optionsEnded = true;
      continue;
    }
    if (arg == "-h") arg = "--help";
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
    // The arguments are UTF-8, the catalogue's texts code page 437; a
    // directory is a file name and stays as it is.
    if (arg == "--data") {
      if (auto e = rule->handle(plan, arg, value)) return e;
      continue;
    }
    const std::optional<std::string> text = CatalogueText(value);
    if (!text) return Bad(arg, value, "not UTF-8 text of characters the catalogue has (code page 437)");
    if (auto e = rule->handle(plan, arg, *text)) return output::Cp437TextToUtf8(*e);
  }
  return std::nullopt;
}

}  // namespace query
