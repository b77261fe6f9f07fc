// The MAS import: the lines of the two files read as JSON, the manufacturer
// and material mapping, and each stocked core made into a record with the
// form, figure and letters of its shape family (MasShapes.cpp).
#include "tools/MasImport.h"

#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "db/CodeTables.h"
#include "tools/FigureAssembler.h"
#include "tools/MasShapes.h"
#include "tools/SourceParser.h"
#include "tools/SourceText.h"

namespace tools {

namespace {

using mas::Dimension;
using mas::Family;
using mas::Shape;

// ---------------------------------------------------------------- JSON

// Each line of the MAS files is one object, parsed by nlohmann-json. Find
// gives an object's member or nullptr; String gives a member's text, empty
// for a member missing or not a string.
using Json = nlohmann::json;

const Json* Find(const Json& v, const char* key) {
  if (!v.is_object()) return nullptr;
  const auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

std::string String(const Json& v, const char* key) {
  const Json* f = Find(v, key);
  return f && f->is_string() ? f->get<std::string>() : std::string();
}

// Each line of `text` that is not blank as its JSON object, handed to
// `take`; a line that is not one JSON object is refused as "FILE:LINE: not
// a JSON object".
template <typename Take>
void EachObjectLine(const std::string& text, const std::string& file,
                    std::vector<std::string>& errors, Take&& take) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (Trim(line).empty()) continue;
    const Json doc = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
      errors.push_back(file + ":" + std::to_string(number) + ": not a JSON object");
      continue;
    }
    take(doc);
  }
}

// ---------------------------------------------------------------- shapes

// A dimension in metres, as a number or as an object of "nominal",
// "minimum" and "maximum", in mm.
Dimension ReadDimension(const Json& v) {
  Dimension d;
  if (v.is_number()) {
    d.nominal = v.get<double>() * 1000;
    return d;
  }
  auto field = [&](const char* name, std::optional<double>& out) {
    const Json* f = Find(v, name);
    if (f && f->is_number()) out = f->get<double>() * 1000;
  };
  field("nominal", d.nominal);
  field("minimum", d.minimum);
  field("maximum", d.maximum);
  return d;
}

// The shapes of core_shapes.ndjson by name and by alias (an alias never
// hides a name).
std::map<std::string, Shape> ReadShapes(const std::string& text, const std::string& file,
                                        std::vector<std::string>& errors) {
  std::map<std::string, Shape> shapes;
  EachObjectLine(text, file, errors, [&](const Json& doc) {
    Shape s;
    s.name = String(doc, "name");
    s.family = String(doc, "family");
    s.subtype = String(doc, "familySubtype");
    if (const Json* dims = Find(doc, "dimensions"); dims && dims->is_object())
      for (const auto& [letter, value] : dims->items()) s.dims[letter] = ReadDimension(value);
    if (const Json* aliases = Find(doc, "aliases"); aliases && aliases->is_array())
      for (const Json& a : *aliases)
        if (a.is_string()) shapes.try_emplace(a.get<std::string>(), s);
    shapes[s.name] = s;
  });
  return shapes;
}

// ---------------------------------------------------------------- materials

// The vendors of the code tables a manufacturer's materials may be in, in
// the order they are tried.
std::vector<std::string> VendorsOf(const std::string& manufacturer) {
  std::string m;
  for (char c : manufacturer)
    if (std::isalnum(static_cast<unsigned char>(c))) m.push_back(static_cast<char>(std::tolower(c)));
  static const std::pair<const char*, std::vector<std::string>> kMakers[] = {
      {"tdk", {"Siemens", "TDK"}},         {"epcos", {"Siemens", "TDK"}},
      {"tdkepcos", {"Siemens", "TDK"}},    {"siemens", {"Siemens"}},
      {"ferroxcube", {"Phillips"}},        {"philips", {"Phillips"}},
      {"phillips", {"Phillips"}},          {"fairrite", {"Fair-Rite"}},
      {"magnetics", {"Magnetics"}},        {"micrometals", {"MicroMetals"}},
      {"hitachi", {"Hitachi Metals"}},     {"hitachimetals", {"Hitachi Metals"}},
      {"proterial", {"Hitachi Metals"}},   {"tokin", {"Tokin"}},
      {"nectokin", {"Tokin"}},             {"ferronics", {"Ferronics"}},
      {"arnold", {"Arnolds"}},             {"arnolds", {"Arnolds"}},
      {"thomson", {"Thomson CFS"}},        {"thomsoncsf", {"Thomson CFS"}},
      {"krystinel", {"Krystinel"}},        {"metglas", {"Allied Chemical"}},
      {"alliedchemical", {"Allied Chemical"}}, {"ferriteinternational", {"Ferrite Intl"}},
      {"sei", {"SEI"}},
  };
  for (const auto& [name, vendors] : kMakers)
    if (m == name) return vendors;
  return {};
}

// The material name as the code tables spell it: the Magnetics powders are
// named "MPP 125" in MAS and "125" in the Moly-Permalloy list.
std::string TableMaterialName(const std::string& material) {
  if (material.rfind("MPP ", 0) == 0) return material.substr(4);
  return material;
}

// The material code of a manufacturer's material, tried in each vendor's
// list of each type; "" or why the core cannot be stored.
std::string FindMasMaterial(const db::CodeTables& codes, const std::string& manufacturer,
                            const std::string& material, db::CoreRecord& r) {
  const std::vector<std::string> vendors = VendorsOf(manufacturer);
  if (vendors.empty())
    return "the manufacturer \"" + manufacturer + "\" is not a vendor of the code tables";
  for (const std::string& v : vendors)
    for (int t = 0; t < db::kTypeCount; ++t)
      if (FindMaterialCode(codes, v + ", " + codes.TypeName(t) + ", " + TableMaterialName(material),
                           r.matVendorCode, r.matTypeCode, r.matNameIndex)
              .empty())
        return {};
  return "the material \"" + material + "\" of " + manufacturer + " is not in the code tables";
}

// ---------------------------------------------------------------- cores

// What every stocked core is looked up in.
struct ImportTables {
  db::CodeTables codes;
  std::map<std::string, int> figures;  // figure numbers by the start of their titles
  std::map<std::string, Shape> shapes;  // by name and by alias
};

// A core made from a stock line, before it is counted.
struct ImportedCore {
  db::CoreEntry entry;
  std::string reference;   // the manufacturer's reference, or the MAS name
  std::string uncomputed;  // why lm, Ae, Amin or Ve are not all stored; "" when they are
};

// A value in plain digits: three significant figures, whole from 100 up.
std::string Figures(double v) {
  std::ostringstream s;
  if (std::fabs(v) >= 100) {
    s << std::llround(v);
  } else {
    s.precision(3);
    s << v;
  }
  return s.str();
}

// lm, Ae, Amin and Ve from the dimensions, into the record: "" or, for a
// shape without them or a value the record cannot hold, the reason.
std::string StoreEffectiveParameters(const Family& family, const Shape& shape,
                                     const std::array<double, 8>& mm, db::CoreRecord& r) {
  if (!family.constants && !family.formula)
    return "the shape family \"" + shape.family + "\" has no formula";
  const std::optional<CoreConstants> k =
      family.constants ? family.constants(shape) : ConstantsForForm(family.formula, mm);
  if (!k)
    return "the dimensions of " + shape.name + " lack a letter the formula needs or describe no core";
  // From mm to the stored units (lm 0.01 cm, areas 0.001 cm^2, Ve 0.01 cm^3)
  // and to the unit the report gives.
  std::string uncomputed;
  auto store = [&](const char* field, double v, double perUnit, double perShown, const char* unit,
                   const char* range, int16_t& to) {
    const double stored = std::round(v * perUnit);
    if (stored >= 1 && stored <= 32767) {
      to = static_cast<int16_t>(stored);
      return;
    }
    uncomputed += std::string(uncomputed.empty() ? "its " : "; its ") + field + " of " +
                  Figures(v * perShown) + " " + unit + " does not fit the core record (" + range +
                  ")";
  };
  store("lm", k->le, 10, 0.1, "cm", "0.01 to 327.67 cm", r.pathLength);
  store("Ae", k->ae, 10, 0.01, "cm^2", "0.001 to 32.767 cm^2", r.effectiveArea);
  store("Amin", k->amin, 10, 0.01, "cm^2", "0.001 to 32.767 cm^2", r.minimumArea);
  store("Ve", k->ve, 0.1, 0.001, "cm^3", "0.01 to 327.67 cm^3", r.effectiveVolume);
  return uncomputed;
}

// The notes of a core: the shape, the gap in the "*G" form the gap selection
// looks for, and a toroid's coating.
std::string CoreNotes(const Family& family, const Shape& shape, const Json& function) {
  std::string notes = mas::ShapeNote(family.kind, shape.name);
  double gap = 0;
  int gaps = 0;
  if (const Json* gapping = Find(function, "gapping"); gapping && gapping->is_array())
    for (const Json& g : *gapping) {
      const std::string kind = String(g, "type");
      const Json* length = Find(g, "length");
      if (kind == "residual" || !length || !length->is_number()) continue;
      if (gaps++ == 0) gap = length->get<double>() * 1000;
    }
  if (gaps > 0)
    notes = "*G gapped " + mas::MmText(gap) + " mm" +
            (gaps > 1 ? " (" + std::to_string(gaps) + " gaps)" : "") + "; " + notes;
  if (String(function, "type") == "toroidal" && Find(function, "coating"))
    notes += "; coated " + String(function, "coating");
  return notes;
}

// One stock line as a core: "" with the core in `core`, or why it cannot be
// stored.
std::string MakeCore(const Json& doc, const ImportTables& t, ImportedCore& core) {
  const Json* maker = Find(doc, "manufacturerInfo");
  const Json* function = Find(doc, "functionalDescription");
  if (!maker || !function) return "no manufacturerInfo or functionalDescription";
  db::CoreEntry& e = core.entry;
  db::CoreRecord& r = e.record;
  const std::string manufacturer = String(*maker, "name");
  std::string why = FindMasMaterial(t.codes, manufacturer, String(*function, "material"), r);
  if (!why.empty()) return why;
  const std::string shapeName = String(*function, "shape");
  const auto shapeIt = t.shapes.find(shapeName);
  if (shapeIt == t.shapes.end()) return "the shape \"" + shapeName + "\" is not in core_shapes";
  const Shape& shape = shapeIt->second;
  const Family& family = mas::FamilyOf(shape.family);
  for (int f = 0; f < db::kFormCount; ++f)
    if (t.codes.FormName(f) == family.form) r.formCode = static_cast<uint8_t>(f);
  if (const auto fig = t.figures.find(family.figureTitle);
      *family.figureTitle && fig != t.figures.end())
    r.figureNumber = static_cast<int16_t>(fig->second);

  std::array<double, 8> mm{};
  why = mas::StoreLetters(family.letters(shape), e.dimensions, mm);
  if (!why.empty()) return why;
  core.uncomputed = StoreEffectiveParameters(family, shape, mm, r);

  // Part number: the manufacturer's reference.
  core.reference = String(*maker, "reference");
  if (core.reference.empty()) core.reference = String(doc, "name");
  if (!TextToCp437(core.reference, e.partNumber).empty() || e.partNumber.size() > 255)
    return "its reference \"" + core.reference + "\" cannot be stored in code page 437";
  if (!TextToCp437(CoreNotes(family, shape, *function), e.notes).empty()) e.notes.clear();
  if (e.notes.size() > 255) e.notes.resize(255);
  return {};
}

// Counts a stock line as an imported core or a skipped one.
void ImportCore(const Json& doc, const ImportTables& t, MasImport& out) {
  ++out.lines;
  const std::string name = String(doc, "name");
  ImportedCore core;
  const std::string why = MakeCore(doc, t, core);
  if (!why.empty()) {
    out.skipped.push_back({name, why});
    return;
  }
  if (!core.uncomputed.empty())
    out.uncomputed.push_back({core.reference + " (" + name + ")", core.uncomputed});
  out.contents.cores.push_back(std::move(core.entry));
}

}  // namespace

bool ImportMas(const std::filesystem::path& masDir, MasImport& out,
               std::vector<std::string>& errors) {
  out = {};
  const size_t before = errors.size();
  const std::filesystem::path shapeFile = masDir / "core_shapes.ndjson";
  const std::filesystem::path coreFile = masDir / "cores_stock.ndjson";
  const auto shapeText = ReadWholeFile(shapeFile);
  const auto coreText = ReadWholeFile(coreFile);
  if (!shapeText) errors.push_back(shapeFile.string() + ": cannot be read");
  if (!coreText) errors.push_back(coreFile.string() + ": cannot be read");
  if (errors.size() != before) return false;

  ImportTables tables;
  db::LoadCodeTables(tables.codes);
  if (!AssembleFigures(BundledFigureSource(), "figures.txt", out.contents.figures, errors))
    return false;
  tables.figures = mas::FigureNumbersByTitle(BundledFigureSource());
  tables.shapes = ReadShapes(*shapeText, shapeFile.string(), errors);
  EachObjectLine(*coreText, coreFile.string(), errors,
                 [&](const Json& doc) { ImportCore(doc, tables, out); });

  out.contents.dbDateText = "MAS import";
  std::string revision = "MAS data";
  if (const auto commit = ReadWholeFile(masDir / "SOURCE-COMMIT"); commit && commit->size() >= 10)
    revision = "MAS " + commit->substr(0, 10);
  out.contents.dbRevisionText = revision;
  return errors.size() == before;
}

std::string MasImportReport(const MasImport& import, bool listSkipped) {
  std::map<std::string, int> reasons;
  for (const SkippedCore& s : import.skipped) ++reasons[s.reason];
  std::ostringstream out;
  out << "Read " << import.lines << " stocked cores.\n";
  for (const auto& [reason, count] : reasons) out << "  skipped " << count << ": " << reason << "\n";
  if (listSkipped)
    for (const SkippedCore& s : import.skipped) out << "Skipped " << s.name << ": " << s.reason << "\n";
  if (!import.uncomputed.empty())
    out << "Imported " << import.uncomputed.size()
        << " cores without some or all of lm, Ae, Amin and Ve:\n";
  for (const SkippedCore& s : import.uncomputed)
    out << "  " << s.name << ": " << s.reason << "\n";
  out << "Imported " << import.contents.cores.size() << " cores, skipped " << import.skipped.size()
      << ".\n";
  return out.str();
}

}  // namespace tools
