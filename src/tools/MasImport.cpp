// The MAS import: the materials with their code tables and curves, and
// each stocked core made into a record with the codes of its material, the
// form, figure and letters of its shape family (MasShapes.cpp), its Al and
// its notes.
#include "tools/MasImport.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "tools/DatabaseCheck.h"
#include "tools/FigureAssembler.h"
#include "tools/MasCurves.h"
#include "tools/MasGaps.h"
#include "tools/MasJson.h"
#include "tools/MasMaterials.h"
#include "tools/MasNames.h"
#include "tools/MasShapes.h"
#include "tools/SourceParser.h"
#include "tools/SourceText.h"

namespace tools {

namespace {

using mas::Dimension;
using mas::Family;
using mas::Shape;

using mas::Find;
using mas::Json;
using mas::String;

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
  for (const Json& doc : mas::ObjectLines(text, file, errors)) {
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
  }
  return shapes;
}

// ---------------------------------------------------------------- cores

// What every stocked core is looked up in.
struct ImportTables {
  db::CodeTables codes;
  std::map<std::pair<std::string, std::string>, mas::MaterialCode> materials;  // by maker, name
  std::map<std::pair<std::string, std::string>, double> permeability;           // mui by maker, name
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

// The effective parameters of a core: none, with the reason in `why`, for a
// family without a formula or dimensions the formula cannot use.
std::optional<CoreConstants> Constants(const Family& family, const Shape& shape,
                                       const std::array<double, 8>& mm, std::string& why) {
  if (!family.constants && !family.formula) {
    why = "the shape family \"" + shape.family + "\" has no formula";
    return std::nullopt;
  }
  std::optional<CoreConstants> k =
      family.constants ? family.constants(shape) : ConstantsForForm(family.formula, mm);
  if (!k) why = "the dimensions of " + shape.name + " lack a letter the formula needs or describe no core";
  return k;
}

// lm, Ae, Amin and Ve into the record: "" or, for a value the record cannot
// hold, the reason.
std::string StoreEffectiveParameters(const CoreConstants& k, db::CoreRecord& r) {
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
  store("lm", k.le, 10, 0.1, "cm", "0.01 to 327.67 cm", r.pathLength);
  store("Ae", k.ae, 10, 0.01, "cm^2", "0.001 to 32.767 cm^2", r.effectiveArea);
  store("Amin", k.amin, 10, 0.01, "cm^2", "0.001 to 32.767 cm^2", r.minimumArea);
  store("Ve", k.ve, 0.1, 0.001, "cm^3", "0.01 to 327.67 cm^3", r.effectiveVolume);
  return uncomputed;
}

// The gap lengths of a gapping list in mm, in its order; the residual gaps
// count where they are not the only ones.
std::vector<double> GapLengths(const Json& function) {
  std::vector<double> all;
  if (const Json* gapping = mas::Array(function, "gapping"))
    for (const Json& g : *gapping)
      if (const auto length = mas::Number(g, "length"); length && *length >= 0)
        all.push_back(*length * 1000);
  return all;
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

// Where to buy a core: each distributor line as "NAME REFERENCE at PRICE,
// N on hand DATE", the parts MAS gives.
std::vector<std::string> DistributorLines(const Json& doc) {
  std::vector<std::string> lines;
  const Json* list = mas::Array(doc, "distributorsInfo");
  if (!list) return lines;
  for (const Json& d : *list) {
    std::string line = String(d, "name");
    if (const std::string ref = String(d, "reference"); !ref.empty()) line += " " + ref;
    if (const auto cost = mas::Number(d, "cost")) {
      char price[32];
      std::snprintf(price, sizeof price, "%.2f", *cost);
      line += std::string(" at ") + price;
    }
    if (const auto n = mas::Number(d, "quantity"))
      line += std::string(line.find(" at ") != std::string::npos ? "," : "") + " " +
              std::to_string(std::llround(*n)) + " on hand";
    if (const std::string date = String(d, "updatedAt"); !date.empty()) line += " " + date;
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// The notes in code page 437, the distributor lines added while they fit
// the 255 bytes; "" when the notes themselves cannot be written.
std::string NotesWithDistributors(const std::string& notes, const std::vector<std::string>& lines) {
  std::string out;
  if (!TextToCp437(notes, out).empty()) return {};
  if (out.size() > 255) out.resize(255);
  for (const std::string& line : lines) {
    std::string more;
    if (!TextToCp437(line, more).empty()) continue;
    if (out.size() + 2 + more.size() > 255) break;
    out += "; " + more;
  }
  return out;
}

// The material codes and Al of a core: "" or why it cannot be stored.
std::string MaterialOf(const ImportTables& t, const std::string& maker, const std::string& material,
                       db::CoreRecord& r, double& mu) {
  const auto code = t.materials.find({maker, material});
  if (code == t.materials.end())
    return "the material \"" + material + "\" of " + maker + " is not in core_materials";
  r.matVendorCode = code->second.vendor;
  r.matTypeCode = code->second.type;
  r.matNameIndex = code->second.nameIndex;
  mu = t.permeability.at({maker, material});
  if (!(mu > 0)) return "the material \"" + material + "\" of " + maker + " has no initial permeability";
  return {};
}

// One stock line as a core: "" with the core in `core`, or why it cannot be
// stored.
std::string MakeCore(const Json& doc, const ImportTables& t, ImportedCore& core) {
  const Json* maker = Find(doc, "manufacturerInfo");
  const Json* function = Find(doc, "functionalDescription");
  if (!maker || !function) return "no manufacturerInfo or functionalDescription";
  db::CoreEntry& e = core.entry;
  db::CoreRecord& r = e.record;
  double mu = 0;
  std::string why = MaterialOf(t, String(*maker, "name"), String(*function, "material"), r, mu);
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
  const std::optional<CoreConstants> k = Constants(family, shape, mm, why);
  if (!k) return "no Al: " + why;
  core.uncomputed = StoreEffectiveParameters(*k, r);
  const double al = mas::InductanceFactor(
      mu, k->le, k->ae, mas::SplitGaps(GapLengths(*function), mas::ColumnsOf(shape.family)));
  if (!(al >= 1e-11 && al <= 1e-3)) return "its Al of " + Figures(al * 1e9) + " nH cannot be stored";
  r.inductanceFactor = static_cast<float>(al);

  // Part number: the manufacturer's reference.
  core.reference = String(*maker, "reference");
  if (core.reference.empty()) core.reference = String(doc, "name");
  if (!TextToCp437(core.reference, e.partNumber).empty() || e.partNumber.size() > 255)
    return "its reference \"" + core.reference + "\" cannot be stored in code page 437";
  e.notes = NotesWithDistributors(CoreNotes(family, shape, *function), DistributorLines(doc));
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

// ---------------------------------------------------------------- materials

// Every material with its codes, record and curves into the contents; the
// codes and permeabilities into the tables the cores are looked up in.
void ImportMaterials(const std::vector<Json>& lines, ImportTables& t, MasImport& out) {
  std::vector<mas::MaterialId> ids;
  for (const Json& m : lines) ids.push_back(mas::IdOf(m));
  mas::MasCodeTables codes = mas::MakeCodeTables(ids);
  out.skippedMaterials = codes.refused;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!codes.byIndex[i]) continue;
    db::MaterialEntry entry = mas::MakeMaterialEntry(lines[i], *codes.byIndex[i]);
    mas::AddMasCurves(lines[i], entry);
    t.permeability.try_emplace({ids[i].maker, ids[i].name}, entry.record.initialPermeability);
    out.contents.materials.push_back(std::move(entry));
  }
  t.materials = codes.codes;
  t.codes = codes.tables;
  out.contents.codeTables = std::move(codes.tables);
  out.materialLines = static_cast<int>(lines.size());
}

// The revision text: "MAS" and the start of the commit of the stock, from
// SOURCE-COMMIT or from the NOTICE line that names cores_stock.ndjson.
std::string RevisionText(const std::filesystem::path& masDir) {
  auto hex = [](const std::string& text) -> std::string {
    for (size_t i = 0; i + 40 <= text.size(); ++i) {
      size_t n = 0;
      while (n < 40 && std::isxdigit(static_cast<unsigned char>(text[i + n]))) ++n;
      if (n == 40) return text.substr(i, 10);
    }
    return {};
  };
  if (const auto commit = ReadWholeFile(masDir / "SOURCE-COMMIT"); commit && commit->size() >= 10)
    return "MAS " + commit->substr(0, 10);
  if (const auto notice = ReadWholeFile(masDir / "NOTICE")) {
    std::istringstream in(*notice);
    for (std::string line; std::getline(in, line);)
      if (line.find("cores_stock.ndjson") != std::string::npos && !hex(line).empty())
        return "MAS " + hex(line);
  }
  return "MAS data";
}

}  // namespace

bool ImportMas(const std::filesystem::path& masDir, MasImport& out,
               std::vector<std::string>& errors) {
  out = {};
  const size_t before = errors.size();
  const std::filesystem::path materialFile = masDir / "core_materials.ndjson";
  const std::filesystem::path shapeFile = masDir / "core_shapes.ndjson";
  const std::filesystem::path coreFile = masDir / "cores_stock.ndjson";
  const auto materialText = ReadWholeFile(materialFile);
  const auto shapeText = ReadWholeFile(shapeFile);
  const auto coreText = ReadWholeFile(coreFile);
  if (!materialText) errors.push_back(materialFile.string() + ": cannot be read");
  if (!shapeText) errors.push_back(shapeFile.string() + ": cannot be read");
  if (!coreText) errors.push_back(coreFile.string() + ": cannot be read");
  if (errors.size() != before) return false;

  ImportTables tables;
  ImportMaterials(mas::ObjectLines(*materialText, materialFile.string(), errors), tables, out);
  if (!AssembleFigures(BundledFigureSource(), "figures.txt", out.contents.figures, errors))
    return false;
  tables.figures = mas::FigureNumbersByTitle(BundledFigureSource());
  tables.shapes = ReadShapes(*shapeText, shapeFile.string(), errors);
  for (const Json& doc : mas::ObjectLines(*coreText, coreFile.string(), errors))
    ImportCore(doc, tables, out);

  out.contents.dbDateText = "MAS import";
  out.contents.dbRevisionText = RevisionText(masDir);
  return errors.size() == before;
}

std::string MasImportReport(const MasImport& import, bool listSkipped) {
  std::ostringstream out;
  size_t curves = 0;
  for (const db::MaterialEntry& m : import.contents.materials) curves += m.curves.size();
  out << "Read " << import.materialLines << " materials: imported " << import.contents.materials.size()
      << " with " << curves << " curves.\n";
  // The names and reasons quote the NDJSON: shown escaped (ShownText).
  for (const std::string& s : import.skippedMaterials) out << "  skipped material " << ShownText(s) << "\n";
  std::map<std::string, int> reasons;
  for (const SkippedCore& s : import.skipped) ++reasons[s.reason];
  out << "Read " << import.lines << " stocked cores.\n";
  for (const auto& [reason, count] : reasons) out << "  skipped " << count << ": " << ShownText(reason) << "\n";
  if (listSkipped)
    for (const SkippedCore& s : import.skipped)
      out << "Skipped " << ShownText(s.name) << ": " << ShownText(s.reason) << "\n";
  if (!import.uncomputed.empty())
    out << "Imported " << import.uncomputed.size()
        << " cores without some or all of lm, Ae, Amin and Ve:\n";
  for (const SkippedCore& s : import.uncomputed)
    out << "  " << ShownText(s.name) << ": " << ShownText(s.reason) << "\n";
  out << "Imported " << import.contents.cores.size() << " cores, skipped " << import.skipped.size()
      << ".\n";
  return out.str();
}

}  // namespace tools
