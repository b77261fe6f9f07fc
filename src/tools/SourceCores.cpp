// cores.txt: "shape NAME" blocks give what the cores of one geometry share,
// "core PART-NUMBER" blocks are the catalogue entries, each "like" at most
// one shape and free to override any field of it. Dimensions are in mm with
// their tolerances in percent; lm, Ae and Ve left out are computed from the
// dimensions where the form has a formula.
#include <array>
#include <cmath>
#include <map>

#include "pc/Cp437.h"
#include "tools/EffectiveParameters.h"
#include "tools/SourceBlocks.h"
#include "tools/SourceParser.h"

namespace tools {

namespace {

// A core (or a shape) while its lines are applied.
struct CoreDraft {
  db::CoreEntry entry;
  std::set<std::string> given;  // lower-case field names set so far
  int figureLine = 0;           // where the figure number came from
};

// "+-T", "±T", "+T -T", "max", "max -T", "min", "min +T" after a dimension.
bool ParseDimensionTolerance(const std::vector<std::string_view>& words, uint8_t& plus,
                             uint8_t& minus, std::string& problem) {
  plus = minus = 0;
  auto tol = [&](std::string_view w, char sign, uint8_t& out) {
    if (w.size() < 2 || w[0] != sign) return false;
    problem = ToleranceToStored(w.substr(1), out);
    return problem.empty();
  };
  const size_t n = words.size();
  if (n == 0) return true;
  const std::string first = Lower(words[0]);
  if (first == "max" || first == "min") {
    (first == "max" ? plus : minus) = 255;
    if (n == 1) return true;
    if (n == 2 && tol(words[1], first == "max" ? '-' : '+', first == "max" ? minus : plus))
      return true;
  } else if (n == 1 && (words[0].substr(0, 2) == "+-" || words[0].substr(0, 2) == "\xC2\xB1")) {
    // "+-" and "±" (two bytes in UTF-8) alike.
    problem = ToleranceToStored(words[0].substr(2), plus);
    minus = plus;
    return problem.empty();
  } else if (n == 2 && tol(words[0], '+', plus) && tol(words[1], '-', minus)) {
    return true;
  }
  if (problem.empty())
    problem = "tolerance not understood; write +-2, +2 -1.5, max, max -2, min or min +2";
  return false;
}

// "+-T", "+T -T" or "min" after Al; whole percent.
bool ParseAlTolerance(std::string_view value, uint8_t& plus, uint8_t& minus,
                      std::string& problem) {
  const std::vector<std::string_view> words = SplitWords(value);
  auto percent = [&](std::string_view w, uint8_t& out) {
    if (!w.empty() && w.back() == '%') w.remove_suffix(1);
    // Whole percent of at most two digits: the detail screen shows the Al
    // tolerance in two-digit fields.
    const auto d = ParseDecimal(w);
    const auto v = d && !d->negative ? d->Scaled(0) : std::nullopt;
    const auto exact = d && !d->negative ? d->Scaled(2) : std::nullopt;
    if (!v || *v > 99 || !exact || *exact != *v * 100) {
      problem = Quoted(w) + " is not a whole percentage in 0..99";
      return false;
    }
    out = static_cast<uint8_t>(*v);
    return true;
  };
  plus = minus = 0;
  if (words.size() == 1 && EqualsIgnoringCase(words[0], "min")) {
    minus = 255;
    return true;
  }
  bool ok = false;
  if (words.size() == 1 && words[0].substr(0, 2) == "+-") {
    ok = percent(words[0].substr(2), plus);
    minus = plus;
  } else if (words.size() == 2 && words[0].size() > 1 && words[0][0] == '+' &&
             words[1].size() > 1 && words[1][0] == '-') {
    ok = percent(words[0].substr(1), plus) && percent(words[1].substr(1), minus);
  } else {
    problem = "write +-25, +30 -20 or min";
    return false;
  }
  if (ok && plus == 0 && minus != 0) {
    problem = "a minus tolerance with a plus tolerance of 0 is not shown; give both";
    return false;
  }
  return ok;
}

// The form code of a form name; "" or what is wrong, naming the forms.
// The source is UTF-8, the tables code page 437.
std::string FindForm(const db::CodeTables& codes, std::string_view name, uint8_t& formCode) {
  bool found = false;
  std::string names;
  const std::string stored = pc::cp437::FromUtf8(name);
  for (int f = 0; f < db::kFormCount; ++f) {
    if (f) names += ", ";
    names += pc::cp437::ToUtf8(codes.FormName(f));
    if (!found && EqualsIgnoringCase(codes.FormName(f), stored)) {
      formCode = static_cast<uint8_t>(f);
      found = true;
    }
  }
  return found ? std::string() : Quoted(name) + " is not a form (known: " + names + ")";
}

// The value of a dimension letter A-H (`k` 0-7): mm and a tolerance.
std::string ApplyDimension(db::DimensionRecord& dims, int k, std::string_view value) {
  std::vector<std::string_view> words = SplitWords(value);
  if (words.empty()) return "the dimension in mm is missing";
  std::string problem = DimensionToStored(words[0], dims.dim[k]);
  words.erase(words.begin());
  if (problem.empty()) ParseDimensionTolerance(words, dims.tolPlus[k], dims.tolMinus[k], problem);
  return problem;
}

// Al in H per turn^2: 0 (not given), or between 1E-11 and 1E-3 H.
std::string ApplyInductanceFactor(std::string_view value, float& out) {
  const auto v = ParseSingle(value);
  if (!v || *v < 0)
    return Quoted(value) + " is not an inductance factor in H per turn^2 (e.g. 2.5E-6)";
  if (*v > 0 && *v < 1e-11f)
    return Quoted(value) + " H is below 1E-11 H and would show as not given";
  if (*v > 1e-3f)
    return Quoted(value) + " H is far too large; Al is given in H, so 2500 nH is 2.5E-6";
  out = *v;
  return {};
}

void ApplyCoreField(CoreDraft& d, const SourceLine& line, const db::CodeTables& codes,
                    ErrorList& errors) {
  const std::string key = Lower(line.key);
  db::CoreRecord& r = d.entry.record;
  std::string problem;
  if (key == "material") {
    problem = FindMaterialCode(codes, line.value, r.matVendorCode, r.matTypeCode, r.matNameIndex);
  } else if (key == "form") {
    problem = FindForm(codes, line.value, r.formCode);
  } else if (key == "lm") {
    problem = ScaledToStored(line.value, 2, "cm", r.pathLength);
  } else if (key == "ae") {
    problem = ScaledToStored(line.value, 3, "cm^2", r.effectiveArea);
  } else if (key == "amin") {
    problem = ScaledToStored(line.value, 3, "cm^2", r.minimumArea);
  } else if (key == "ve") {
    problem = ScaledToStored(line.value, 2, "cm^3", r.effectiveVolume);
  } else if (key == "weight") {
    problem = WeightToStored(line.value, r.weight);
  } else if (key == "figure") {
    const auto v = ParseWhole(line.value, 0, 255);
    if (!v)
      problem = Quoted(line.value) + " is not a figure number 0..255";
    else
      r.figureNumber = static_cast<int16_t>(*v);
    d.figureLine = line.number;
  } else if (key == "al") {
    problem = ApplyInductanceFactor(line.value, r.inductanceFactor);
  } else if (key == "altol") {
    ParseAlTolerance(line.value, r.alTolerancePlus, r.alToleranceMinus, problem);
  } else if (key == "bobbin") {
    const auto v = ParseWhole(line.value, 0, kMaxInt16);
    if (!v)
      problem = Quoted(line.value) + " is not a bobbin number 0..32767";
    else
      r.bobbinNumber = static_cast<int16_t>(*v);
  } else if (key == "notes") {
    TextField(line, line.value, errors, d.entry.notes);
  } else if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'h') {
    problem = ApplyDimension(d.entry.dimensions, key[0] - 'a', line.value);
  } else {
    problem = "unknown field of a core";
  }
  if (!problem.empty()) errors.Add(line.number, line.key, problem);
  d.given.insert(key);
}

// The nominal value of a dimension: the middle of its tolerance band, as
// a data sheet's "35.0 -1.6" is 34.2; the value itself when the band is
// open on one side (a lone "min" or "max").
double NominalMm(const db::DimensionRecord& dims, int k) {
  if (dims.dim[k] == 0) return 0;
  const double mm = db::DimensionMm(dims.dim[k]);
  // Tolerances in 0.1 %; 255 marks the value as the bound on that side.
  const int above = dims.tolPlus[k] == 255 ? 0 : dims.tolPlus[k];
  const int below = dims.tolMinus[k] == 255 ? 0 : dims.tolMinus[k];
  return mm * (1 + (above - below) / 2000.0);
}

// A core (or its shape) that gives none of lm, Ae and Ve has them computed
// from its nominal dimensions, when its form has a formula and the
// dimensions it needs; Amin too, when not given. Nothing is filled in
// otherwise.
void ComputeEffectiveParameters(CoreDraft& d, const db::CodeTables& codes, int line,
                                ErrorList& errors) {
  if (d.given.count("lm") || d.given.count("ae") || d.given.count("ve")) return;
  db::CoreRecord& r = d.entry.record;
  std::array<double, 8> mm{};
  for (int k = 0; k < 8; ++k) mm[k] = NominalMm(d.entry.dimensions, k);
  const auto k = ConstantsForForm(codes.FormName(r.formCode), mm);
  if (!k) return;
  // mm to the stored units: lm 0.01 cm, areas 0.001 cm^2, Ve 0.01 cm^3.
  auto store = [&](const char* field, double value, int16_t& out) {
    const double rounded = std::round(value);
    if (rounded < 1 || rounded > kMaxInt16) {
      errors.Add(line, field,
                 "computed from the dimensions as " + ScaledText(static_cast<long long>(rounded), 0) +
                     " stored units, which does not fit; give lm, Ae and Ve");
      return;
    }
    out = static_cast<int16_t>(rounded);
  };
  store("lm", k->le * 10, r.pathLength);
  store("Ae", k->ae * 10, r.effectiveArea);
  store("Ve", k->ve / 10, r.effectiveVolume);
  if (!d.given.count("amin")) store("Amin", k->amin * 10, r.minimumArea);
}

// Applies the fields of one block in order; "like" is handled by the caller.
void ApplyCoreBlock(CoreDraft& d, const Block& block, const db::CodeTables& codes,
                    ErrorList& errors) {
  std::set<std::string> seen;
  for (const SourceLine& line : block.fields) {
    const std::string key = Lower(line.key);
    if (key == "like") continue;
    if (!FirstTime(seen, line, errors)) continue;
    ApplyCoreField(d, line, codes, errors);
  }
}

// The shapes of a file by their lower-case names, each with its fields
// applied.
std::map<std::string, CoreDraft> ReadShapes(const std::vector<Block>& blocks,
                                            const db::CodeTables& codes, ErrorList& errors) {
  std::map<std::string, CoreDraft> shapes;
  for (const Block& block : blocks) {
    if (Lower(block.header.key) != "shape") continue;
    const std::string name = Lower(block.header.value);
    if (name.empty()) {
      errors.Add(block.header.number, block.header.key, "shape name missing");
      continue;
    }
    if (shapes.count(name)) {
      errors.Add(block.header.number, block.header.key,
                 "shape " + Quoted(block.header.value) + " is given twice");
      continue;
    }
    CoreDraft d;
    for (const SourceLine& line : block.fields)
      if (Lower(line.key) == "like")
        errors.Add(line.number, line.key, "a shape cannot be like another shape");
    ApplyCoreBlock(d, block, codes, errors);
    shapes.emplace(name, std::move(d));
  }
  return shapes;
}

// A core block: its shape's fields, then its own, then what is computed
// from them.
CoreDraft ReadCore(const Block& block, const std::map<std::string, CoreDraft>& shapes,
                   const db::CodeTables& codes, ErrorList& errors) {
  CoreDraft d;
  bool liked = false;
  for (const SourceLine& line : block.fields) {
    if (Lower(line.key) != "like") continue;
    if (liked) {
      errors.Add(line.number, line.key, "given twice");
      continue;
    }
    liked = true;
    const auto it = shapes.find(Lower(line.value));
    if (it == shapes.end())
      errors.Add(line.number, line.key, "no shape named " + Quoted(line.value));
    else
      d = it->second;
  }
  ApplyCoreBlock(d, block, codes, errors);
  ComputeEffectiveParameters(d, codes, block.header.number, errors);
  TextField(block.header, block.header.value, errors, d.entry.partNumber);
  return d;
}

}  // namespace

bool ParseCoreSource(std::string_view text, const std::string& file, const db::CodeTables& codes,
                     int figureCount, std::vector<db::CoreEntry>& out,
                     std::vector<std::string>& errors) {
  ErrorList list(errors, file);
  const std::vector<Block> blocks = SplitBlocks(text, {"core", "shape"}, "core or shape", list);
  // Shapes first, so a core may use a shape given further down.
  const std::map<std::string, CoreDraft> shapes = ReadShapes(blocks, codes, list);
  out.clear();
  for (const Block& block : blocks) {
    if (Lower(block.header.key) != "core") continue;
    CoreDraft d = ReadCore(block, shapes, codes, list);
    for (const char* name : {"material", "form"})
      if (!d.given.count(name)) list.Add(block.header.number, name, "missing");
    const int figure = d.entry.record.figureNumber;
    if (figure > figureCount)
      list.Add(d.figureLine, "figure",
               "figure " + std::to_string(figure) + " does not exist (there are " +
                   std::to_string(figureCount) + ")");
    out.push_back(std::move(d.entry));
  }
  return list.count() == 0;
}

}  // namespace tools
