// materials.txt: one block a material, "material VENDOR, TYPE, NAME", with
// its values, its notes and its curves ("curve N" and the curve's lines
// under it, up to the next "curve" or the next material).
#include <array>
#include <map>

#include "pc/Cp437.h"
#include "tools/SourceBlocks.h"
#include "tools/SourceCurves.h"
#include "tools/SourceParser.h"

namespace tools {

namespace {

constexpr MaterialSingleField kMaterialSingles[] = {
    {"initialPermeability", &db::MaterialRecord::initialPermeability},
    {"initialPermeabilityFreq", &db::MaterialRecord::initialPermeabilityFreq},
    {"maximumPermeability", &db::MaterialRecord::maximumPermeability},
    {"saturationFluxDensity", &db::MaterialRecord::saturationFluxDensity},
    {"saturationFieldStrength", &db::MaterialRecord::saturationFieldStrength},
    {"coerciveForce", &db::MaterialRecord::coerciveForce},
    {"residualFluxDensity", &db::MaterialRecord::residualFluxDensity},
    {"frequencyMin", &db::MaterialRecord::frequencyMin},
    {"frequencyMax", &db::MaterialRecord::frequencyMax},
    {"relativeLossFactor", &db::MaterialRecord::relativeLossFactor},
    {"lossFactorFreq", &db::MaterialRecord::lossFactorFreq},
    {"disaccommodationFactor", &db::MaterialRecord::disaccommodationFactor},
    {"volumeResistivity", &db::MaterialRecord::volumeResistivity},
    {"specificGravity", &db::MaterialRecord::specificGravity},
};

struct WholeField {
  const char* name;
  int16_t db::MaterialRecord::*member;
};

constexpr WholeField kMaterialWholes[] = {
    {"lossFactorTemp", &db::MaterialRecord::lossFactorTemp},
    {"curieTemperature", &db::MaterialRecord::curieTemperature},
};

// Fields every material must give: the screens always show them.
constexpr const char* kRequiredMaterialFields[] = {"initialPermeability", "saturationFluxDensity",
                                                   "curieTemperature"};

// The blank-separated words of a code-table list (a trailing blank leaves an
// empty last word, which names nothing).
std::vector<std::string> ListWords(const std::string& list) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t blank = list.find(' ', start);
    if (blank == std::string::npos) {
      if (start < list.size()) words.push_back(list.substr(start));
      break;
    }
    words.push_back(list.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

// The index of `name` among `count` names of a code table, matched without
// regard to case; -1 with the names joined in `known` when none matches.
template <typename NameOf>
int FindName(std::string_view name, int count, NameOf nameOf, std::string& known) {
  for (int i = 0; i < count; ++i)
    if (EqualsIgnoringCase(nameOf(i), name)) return i;
  for (int i = 0; i < count; ++i) known += (i ? ", " : "") + nameOf(i);
  return -1;
}

// A "curve N" line: starts the curve the lines after it belong to.
void StartCurve(const SourceLine& line, ErrorList& errors, std::vector<CurveDraft>& curves) {
  const auto number = ParseWhole(line.value, 1, db::kCurveCount);
  if (!number) {
    errors.Add(line.number, line.key, Quoted(line.value) + " is not a curve number 1-10");
    curves.push_back({});  // keep its lines away from the previous curve
    curves.back().line = line.number;
    return;
  }
  for (const CurveDraft& c : curves)
    if (c.number == *number)
      errors.Add(line.number, line.key, "curve " + std::to_string(*number) + " is given twice");
  curves.push_back({});
  curves.back().line = line.number;
  curves.back().number = static_cast<int>(*number);
}

// A field of the material itself (`key` its name in lower case): the notes,
// a value of the record, or an unknown field.
void ApplyMaterialField(const SourceLine& line, const std::string& key, ErrorList& errors,
                        db::MaterialEntry& out) {
  if (key == "notes") {
    if (TextField(line, line.value, errors, out.notes)) out.hasNotes = true;
    return;
  }
  for (const MaterialSingleField& f : kMaterialSingles) {
    if (key != Lower(f.name)) continue;
    const auto v = ParseSingle(line.value);
    if (!v)
      errors.Add(line.number, line.key, Quoted(line.value) + " is not a number");
    else if (*v < 0)
      errors.Add(line.number, line.key, "must not be negative");
    else
      out.record.*f.member = *v;
    return;
  }
  for (const WholeField& f : kMaterialWholes) {
    if (key != Lower(f.name)) continue;
    const auto d = ParseDecimal(line.value);
    const auto v = d ? d->Scaled(0) : std::nullopt;
    const auto thousandths = d ? d->Scaled(3) : std::nullopt;
    if (!v || !thousandths || *thousandths != *v * 1000)
      errors.Add(line.number, line.key, Quoted(line.value) + " is not a whole number of degrees");
    else if (*v < -kMaxInt16 || *v > kMaxInt16)
      errors.Add(line.number, line.key, Quoted(line.value) + " is out of range");
    else
      out.record.*f.member = static_cast<int16_t>(*v);
    return;
  }
  errors.Add(line.number, line.key, "unknown field of a material");
}

bool ParseMaterialBlock(const Block& block, const db::CodeTables& codes, ErrorList& errors,
                        db::MaterialEntry& out) {
  const size_t before = errors.count();
  out = {};
  const std::string problem = FindMaterialCode(codes, block.header.value, out.record.vendorCode,
                                               out.record.typeCode, out.record.nameIndex);
  if (!problem.empty()) errors.Add(block.header.number, block.header.key, problem);
  std::set<std::string> seen;
  std::vector<CurveDraft> curves;
  for (const SourceLine& line : block.fields) {
    const std::string key = Lower(line.key);
    if (key == "curve") {
      StartCurve(line, errors, curves);
    } else if (IsCurveField(key)) {
      if (curves.empty())
        errors.Add(line.number, line.key, "belongs to a curve; start it with \"curve N\"");
      else
        CurveFieldLine(curves.back(), line, errors);
    } else if (FirstTime(seen, line, errors)) {
      ApplyMaterialField(line, key, errors, out);
    }
  }
  for (const char* name : kRequiredMaterialFields)
    if (!seen.count(Lower(name))) errors.Add(block.header.number, name, "missing");
  for (const CurveDraft& c : curves) {
    if (c.number == 0 || c.bad) continue;
    db::CurveRecord record;
    if (FinishCurve(c, errors, record)) out.curves.push_back({c.number, std::move(record)});
  }
  return errors.count() == before;
}

}  // namespace

std::span<const MaterialSingleField> MaterialSingleFields() { return kMaterialSingles; }

// The source is UTF-8, the tables code page 437: the text is compared as the
// tables store it and the names are shown as the source writes them.
std::string FindMaterialCode(const db::CodeTables& codes, std::string_view utf8, uint8_t& vendor,
                             uint8_t& type, uint8_t& nameIndex) {
  const std::string stored = pc::cp437::FromUtf8(utf8);
  const std::string_view text = stored;
  auto shown = [](std::string_view cp437) { return Quoted(pc::cp437::ToUtf8(cp437)); };
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(Trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 3)
    return "write the material as VENDOR, TYPE, NAME (for example Phillips, MnZn Ferrite, 3C8)";
  std::string names;
  const int v = FindName(parts[0], db::kVendorCount,
                         [&](int i) { return codes.VendorName(i); }, names);
  if (v < 0) return shown(parts[0]) + " is not a vendor (known: " + pc::cp437::ToUtf8(names) + ")";
  const int t = FindName(parts[1], db::kTypeCount, [&](int i) { return codes.TypeName(i); }, names);
  if (t < 0) return shown(parts[1]) + " is not a material type (known: " + pc::cp437::ToUtf8(names) + ")";
  const std::string& list = codes.MaterialNames(v, t);
  const std::vector<std::string> words = ListWords(list);
  for (size_t k = 0; k < words.size() && k < 256; ++k) {
    if (words[k].empty() || !EqualsIgnoringCase(words[k], parts[2])) continue;
    // The program finds names by word number, so take the number it uses.
    if (db::NthWord(static_cast<int>(k), list) != words[k]) continue;
    vendor = static_cast<uint8_t>(v);
    type = static_cast<uint8_t>(t);
    nameIndex = static_cast<uint8_t>(k);
    return {};
  }
  std::string known = Trim(list).empty() ? std::string("none") : std::string(Trim(list));
  return shown(parts[2]) + " is not a material of " + pc::cp437::ToUtf8(codes.VendorName(v)) + ", " +
         pc::cp437::ToUtf8(codes.TypeName(t)) + " (known: " + pc::cp437::ToUtf8(known) + ")";
}

bool ParseMaterialSource(std::string_view text, const std::string& file,
                         const db::CodeTables& codes, std::vector<db::MaterialEntry>& out,
                         std::vector<std::string>& errors) {
  ErrorList list(errors, file);
  std::map<std::array<uint8_t, 3>, int> defined;  // material code -> header line
  out.clear();
  for (const Block& block : SplitBlocks(text, {"material"}, "material", list)) {
    db::MaterialEntry entry;
    if (!ParseMaterialBlock(block, codes, list, entry)) continue;
    const std::array<uint8_t, 3> code = {entry.record.vendorCode, entry.record.typeCode,
                                         entry.record.nameIndex};
    const auto [it, fresh] = defined.emplace(code, block.header.number);
    if (!fresh) {
      list.Add(block.header.number, block.header.key,
               "this material is already given at line " + std::to_string(it->second));
      continue;
    }
    out.push_back(std::move(entry));
  }
  return list.count() == 0;
}

}  // namespace tools
