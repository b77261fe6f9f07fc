// import-mas on the MAS catalogue the project carries in third_party/mas.
// The expected values are read from the MAS lines at test time, or are the
// makers' published figures (effective parameters, Al values in part
// numbers); none is a copy of a MAS table.
#include "tools/MasImport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "db/CodeTables.h"
#include "db/Curves.h"
#include "db/Records.h"
#include "tools/DatabaseBuild.h"
#include "tools/DatabaseCheck.h"
#include "tools/SourceText.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path MasDir() { return fs::path(CORVANE_SOURCE_DIR) / "third_party" / "mas"; }

std::vector<json> Lines(const char* file) {
  std::ifstream in(MasDir() / file);
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(json::parse(line));
  return lines;
}

const std::vector<json>& Stock() {
  static const std::vector<json> lines = Lines("cores_stock.ndjson");
  return lines;
}
const std::vector<json>& Materials() {
  static const std::vector<json> lines = Lines("core_materials.ndjson");
  return lines;
}

const MasImport& Imported() {
  static MasImport import;
  static bool done = false;
  if (!done) {
    std::vector<std::string> errors;
    EXPECT_TRUE(ImportMas(MasDir(), import, errors)) << (errors.empty() ? "" : errors[0]);
    done = true;
  }
  return import;
}

const db::CodeTables& Codes() { return *Imported().contents.codeTables; }

std::string Maker(const json& line) { return line["manufacturerInfo"].value("name", ""); }

// The imported material of a maker's MAS name: its notes open with the
// full name and end with the maker.
const db::MaterialEntry* FindMaterial(const std::string& makerUtf8, const std::string& nameUtf8) {
  std::string name, maker;  // as the notes hold them, in code page 437
  TextToCp437(nameUtf8, name);
  TextToCp437(makerUtf8, maker);
  for (const db::MaterialEntry& m : Imported().contents.materials)
    if (m.notes.rfind(name + ": ", 0) == 0 && m.notes.size() > maker.size() &&
        m.notes.substr(m.notes.size() - maker.size()) == maker)
      return &m;
  return nullptr;
}

const json* FindLine(const std::string& maker, const std::string& name) {
  for (const json& m : Materials())
    if (Maker(m) == maker && m.value("name", "") == name) return &m;
  return nullptr;
}

const db::CurveRecord* Curve(const db::MaterialEntry& m, int number) {
  for (const auto& [n, c] : m.curves)
    if (n == number) return &c;
  return nullptr;
}

TEST(ImportMas, ImportsNearlyEveryStockedCoreAndSaysWhyOfTheRest) {
  const MasImport& m = Imported();
  EXPECT_EQ(m.lines, static_cast<int>(Stock().size()));
  EXPECT_EQ(m.contents.cores.size() + m.skipped.size(), Stock().size());
  EXPECT_GE(m.contents.cores.size(), 1550u);
  EXPECT_EQ(m.materialLines, static_cast<int>(Materials().size()));
  EXPECT_EQ(m.contents.materials.size(), Materials().size()) << "every material is stored";
  for (const SkippedCore& s : m.skipped) EXPECT_FALSE(s.reason.empty()) << s.name;
  const std::string report = MasImportReport(m, false);
  const std::string last = "Imported " + std::to_string(m.contents.cores.size()) + " cores, skipped " +
                           std::to_string(m.skipped.size()) + ".\n";
  ASSERT_GE(report.size(), last.size());
  EXPECT_EQ(report.substr(report.size() - last.size()), last);
}

// Each core carries the codes of the material its stock line names, and an
// Al from that material's permeability.
TEST(ImportMas, GivesEveryCoreItsMaterialsCodesAndAnAl) {
  std::map<std::pair<std::string, std::string>, int> stocked;  // (maker, material)
  std::set<std::string> skippedNames;
  for (const SkippedCore& s : Imported().skipped) skippedNames.insert(s.name);
  for (const json& line : Stock())
    if (!skippedNames.count(line.value("name", "")))
      ++stocked[{Maker(line), line["functionalDescription"].value("material", "")}];
  std::map<std::pair<int, int>, std::pair<std::string, std::string>> byCodes;  // (vendor, type*256+index)
  for (const auto& [key, n] : stocked) {
    const db::MaterialEntry* m = FindMaterial(key.first, key.second);
    ASSERT_NE(m, nullptr) << key.first << " " << key.second;
    byCodes[{m->record.vendorCode, m->record.typeCode * 256 + m->record.nameIndex}] = key;
  }
  std::map<std::pair<std::string, std::string>, int> imported;
  for (const db::CoreEntry& c : Imported().contents.cores) {
    const auto it = byCodes.find({c.record.matVendorCode, c.record.matTypeCode * 256 + c.record.matNameIndex});
    ASSERT_NE(it, byCodes.end()) << c.partNumber;
    ++imported[it->second];
    EXPECT_GE(c.record.inductanceFactor, 1e-11f) << c.partNumber;
    EXPECT_LE(c.record.inductanceFactor, 1e-3f) << c.partNumber;
  }
  EXPECT_EQ(imported, stocked);
}

// The tables: a vendor for each maker, the kinds on the type slots, and a
// one-word name for each material, unique within its vendor.
TEST(ImportMas, MakesCodeTablesOfTheMakersKindsAndMaterials) {
  const db::CodeTables& t = Codes();
  std::set<std::string> makers;
  for (const json& m : Materials()) makers.insert(Maker(m));
  int vendors = 0;
  for (int v = 0; v < db::kVendorCount; ++v) {
    const std::string& name = t.VendorName(v);
    if (name.empty()) continue;
    ++vendors;
    EXPECT_LE(name.size(), 11u) << name;
    if (v > 0) {
      EXPECT_LT(t.VendorName(v - 1), name) << "in alphabetical order";
    }
  }
  EXPECT_EQ(vendors, static_cast<int>(makers.size()));
  EXPECT_EQ(t.TypeName(0), "MnZn Ferrite");
  EXPECT_EQ(t.TypeName(4), "Amorphous");
  db::CodeTables builtIn;
  db::LoadCodeTables(builtIn);
  EXPECT_EQ(t.formNames, builtIn.formNames);
  // Every material's name in its list, one word, unique in its vendor.
  std::map<int, std::set<std::string>> names;
  size_t longer = 0;
  for (const db::MaterialEntry& m : Imported().contents.materials) {
    const db::MaterialRecord& r = m.record;
    const std::string name = t.MaterialName(r.vendorCode, r.typeCode, r.nameIndex);
    ASSERT_FALSE(name.empty()) << m.notes;
    EXPECT_EQ(name.find(' '), std::string::npos);
    EXPECT_TRUE(names[r.vendorCode].insert(name).second) << name << " twice in " << t.VendorName(r.vendorCode);
    longer += name.size() > 5;
  }
  EXPECT_LT(longer, 30u) << "names longer than 5 only where the maker's own name is";
  const struct {
    const char* maker;
    const char* mas;
    const char* name;
    const char* type;
  } known[] = {
      {"TDK", "N87", "N87", "MnZn Ferrite"},          {"Ferroxcube", "3C94", "3C94", "MnZn Ferrite"},
      {"TDK", "PC95", "PC95", "MnZn Ferrite"},        {"Fair-Rite", "77", "77", "MnZn Ferrite"},
      {"Micrometals", "Mix 26", "-26", "Powdered-Iron"}, {"Magnetics", "MPP 125", "MP125", "Moly-Permalloy"},
      {"Magnetics", "Kool Mµ 60", "KM60", "Alloy Powder"}, {"Magnetics", "Kool Mµ Hƒ 125", "KH125", "Alloy Powder"},
      {"Micrometals", "HF 160", "HF160", "Alloy Powder"},  {"Proterial", "Finemet", "Finemet", "Nanocrystal"},
  };
  for (const auto& k : known) {
    const db::MaterialEntry* m = FindMaterial(k.maker, k.mas);
    ASSERT_NE(m, nullptr) << k.mas;
    EXPECT_EQ(t.MaterialName(m->record.vendorCode, m->record.typeCode, m->record.nameIndex), k.name);
    EXPECT_EQ(t.TypeName(m->record.typeCode), k.type) << k.mas;
    std::string maker;
    TextToCp437(k.maker, maker);
    EXPECT_EQ(t.VendorName(m->record.vendorCode), maker);
  }
}

// ---------------------------------------------------------------- pinned

// The points of a BH list at 25 deg C (MAS: T, A/m).
const json* At25(const json& material, const char* key) {
  if (!material.contains(key)) return nullptr;
  for (const json& p : material[key])
    if (std::fabs(p.value("temperature", 0.0) - 25) < 0.5) return &p;
  return nullptr;
}

// y at x, linear between the sorted points.
double Between(std::vector<std::pair<double, double>> s, double x) {
  std::sort(s.begin(), s.end());
  for (size_t i = 1; i < s.size(); ++i)
    if (x <= s[i].first)
      return s[i - 1].second + (s[i].second - s[i - 1].second) * (x - s[i - 1].first) / (s[i].first - s[i - 1].first);
  return s.back().second;
}

// N87, 3C94, N97, 77 and 3C90 in the record's units, each value from its
// MAS line: permeability interpolated at 25 deg C, flux densities in gauss,
// fields in oersted, resistivity in ohm-cm, the range of the Steinmetz fits.
TEST(ImportMas, ShowsTheMasValuesOfFiveMaterialsInTheRecordsUnits) {
  const std::pair<const char*, const char*> pinned[] = {
      {"TDK", "N87"}, {"Ferroxcube", "3C94"}, {"TDK", "N97"}, {"Fair-Rite", "77"}, {"Ferroxcube", "3C90"}};
  constexpr double kOe = 0.0125663706;  // per A/m
  for (const auto& [maker, name] : pinned) {
    SCOPED_TRACE(name);
    const json* line = FindLine(maker, name);
    const db::MaterialEntry* e = FindMaterial(maker, name);
    ASSERT_TRUE(line && e);
    const db::MaterialRecord& r = e->record;
    std::vector<std::pair<double, double>> mu;
    for (const json& p : (*line)["permeability"]["initial"]) mu.emplace_back(p["temperature"], p["value"]);
    EXPECT_NEAR(r.initialPermeability, Between(mu, 25), 0.01);
    const json* sat = At25(*line, "saturation");
    ASSERT_TRUE(sat);
    EXPECT_NEAR(r.saturationFluxDensity, (*sat)["magneticFluxDensity"].get<double>() * 1e4, 0.01);
    EXPECT_NEAR(r.saturationFieldStrength, (*sat)["magneticField"].get<double>() * kOe, 1e-4);
    EXPECT_NEAR(r.residualFluxDensity, (*At25(*line, "remanence"))["magneticFluxDensity"].get<double>() * 1e4, 0.01);
    EXPECT_NEAR(r.coerciveForce, (*At25(*line, "coerciveForce"))["magneticField"].get<double>() * kOe, 1e-4);
    EXPECT_EQ(r.curieTemperature, (*line)["curieTemperature"].get<int>());
    EXPECT_NEAR(r.specificGravity, (*line)["density"].get<double>() / 1000, 1e-5);
    std::vector<std::pair<double, double>> rho;
    for (const json& p : (*line)["resistivity"]) rho.emplace_back(p.value("temperature", 25.0), p["value"]);
    EXPECT_NEAR(r.volumeResistivity, 100 * Between(rho, 25), 1e-3);
    double lo = 1e300, hi = 0;
    for (const json& method : (*line)["volumetricLosses"]["default"])
      if (method.value("method", "") == "steinmetz")
        for (const json& range : method["ranges"]) {
          lo = std::min(lo, range["minimumFrequency"].get<double>());
          hi = std::max(hi, range["maximumFrequency"].get<double>());
        }
    EXPECT_EQ(r.frequencyMin, static_cast<float>(lo));
    EXPECT_EQ(r.frequencyMax, static_cast<float>(hi));
    EXPECT_EQ(r.relativeLossFactor, 0) << "MAS gives no loss factor for it";
    EXPECT_EQ(r.maximumPermeability, 0) << "not given";
    EXPECT_EQ(e->notes, std::string(name) + ": MnZn ferrite; " + maker);
    for (int n : {1, 3, 6, 8, 10}) EXPECT_NE(Curve(*e, n), nullptr) << "curve " << n;
  }
}

// ---------------------------------------------------------------- curves

// Every point of a record as the graph reads it, each inside the frame.
void ExpectInsideItsFrame(const db::CurveRecord& c, const std::string& what) {
  const std::vector<uint8_t> bytes = db::EncodeCurve(c);
  db::CurveCursor in(bytes);
  const db::CurveHeader& h = in.Header();
  int points = 0, labels = 0;
  while (const auto s = in.Next()) {
    if (s->kind == db::CurveStep::Kind::kLabel || s->kind == db::CurveStep::Kind::kLastLabel) ++labels;
    if (s->kind != db::CurveStep::Kind::kPoint) continue;
    ++points;
    EXPECT_TRUE(s->x >= h.horizontalMin && s->x <= h.horizontalMax * 1.0001f) << what << " x " << s->x;
    EXPECT_TRUE(s->y >= h.verticalMin && s->y <= h.verticalMax * 1.0001f) << what << " y " << s->y;
  }
  EXPECT_FALSE(in.PastEnd()) << what;
  EXPECT_EQ(points, c.entryCount) << what;
  EXPECT_GE(points, 2) << what;
  if (labels > 0) {
    EXPECT_GE(labels, 2) << what << ": a family labels every curve";
  }
}

bool HasMethod(const json& m, const char* method) {
  if (!m.contains("volumetricLosses")) return false;
  for (const auto& [variant, list] : m["volumetricLosses"].items())
    for (const json& x : list)
      if (x.is_object() && x.value("method", "") == method) return true;
  return false;
}

TEST(ImportMas, DrawsEachCurveTheDataGivesInsideItsFrame) {
  std::map<int, int> counts;
  // Every material is stored, in the order of its lines.
  ASSERT_EQ(Imported().contents.materials.size(), Materials().size());
  for (size_t i = 0; i < Materials().size(); ++i) {
    const json& line = Materials()[i];
    const std::string what = Maker(line) + " " + line.value("name", "");
    const db::MaterialEntry* e = &Imported().contents.materials[i];
    for (const auto& [n, c] : e->curves) {
      ++counts[n];
      ExpectInsideItsFrame(c, what + " curve " + std::to_string(n));
    }
    const bool complex = line["permeability"].contains("complex");
    if (complex) {
      EXPECT_TRUE(Curve(*e, 6) && Curve(*e, 1)) << what;
    }
    if (HasMethod(line, "steinmetz")) {
      ASSERT_NE(Curve(*e, 8), nullptr) << what;
      EXPECT_EQ(Curve(*e, 8)->frameKind, 8);
    }
    if (line.value("material", "") == "powder") {
      EXPECT_NE(Curve(*e, 5), nullptr) << what;
    }
    // Curve 3 follows the points where they give two temperatures or more.
    std::set<double> temperatures;
    if (line["permeability"]["initial"].is_array())
      for (const json& p : line["permeability"]["initial"])
        if (p.contains("temperature")) temperatures.insert(p["temperature"].get<double>());
    if (temperatures.size() >= 2) {
      EXPECT_NE(Curve(*e, 3), nullptr) << what;
    }
  }
  EXPECT_GE(counts[3], 250);
  EXPECT_GE(counts[8], 200);
  EXPECT_GE(counts[4], 80);
  EXPECT_GE(counts[10], 100);
}

// ---------------------------------------------------------------- cores

// The core of a reference (TDK's references carry the material after a
// blank: "B65843A0160B087 (N87)").
const db::CoreEntry* FindCore(const std::string& partNumber) {
  for (const db::CoreEntry& c : Imported().contents.cores)
    if (c.partNumber == partNumber || c.partNumber.rfind(partNumber + " (", 0) == 0) return &c;
  return nullptr;
}

// Gapped cores whose part numbers carry the maker's Al in nH: the gap
// model within 15 % of it.
TEST(ImportMas, GivesGappedCoresNearlyTheAlTheirMakersPublish) {
  const std::pair<const char*, double> cores[] = {
      {"B65843A0160B087", 160},       {"RM6S/I-3C90-A250", 250},      {"RM14/I-3F3-A250", 250},
      {"ER23/3.6/13-3F46-A400-S", 400}, {"B65811J0250J041", 250},     {"B66335Q0250K187", 250},
      {"B65981Q0250K097", 250},       {"B65531D0250A048", 250},       {"B65701D2000K048", 2000},
  };
  for (const auto& [pn, nh] : cores) {
    const db::CoreEntry* c = FindCore(pn);
    ASSERT_NE(c, nullptr) << pn;
    EXPECT_NEAR(c->record.inductanceFactor * 1e9, nh, 0.15 * nh) << pn;
    EXPECT_EQ(c->notes.rfind("*G gapped ", 0), 0u) << pn;
  }
}

TEST(ImportMas, GivesKnownCoresTheirFormDimensionsAndEffectiveParameters) {
  const struct {
    const char* part;
    const char* form;
    int figure;
    double a;        // mm, the first dimension
    double le, ae;   // published, mm and mm^2
  } known[] = {
      {"B66325G0000X127 (N27)", "EE", 1, 42, 97, 178},
      {"B66361G0000X127 (N27)", "ETD", 5, 34.2, 78.6, 97.1},
      {"B65671D0000R048 (N48)", "POT", 2, 25.5, 37.5, 94},
      {"B64290A0618X830", "Torroid", 3, 25.3, 60.07, 51.26},
      {"B65843A0000R030 (N30)", "EP", 8, 12.5, 24.2, 19.5},
  };
  for (const auto& k : known) {
    const db::CoreEntry* c = FindCore(k.part);
    ASSERT_NE(c, nullptr) << k.part;
    EXPECT_EQ(Codes().FormName(c->record.formCode), k.form) << k.part;
    EXPECT_EQ(c->record.figureNumber, k.figure) << k.part;
    EXPECT_NEAR(db::DimensionMm(c->dimensions.dim[0]), k.a, 0.6) << k.part;
    EXPECT_NEAR(c->record.pathLength / 10.0, k.le, 0.03 * k.le) << k.part;
    EXPECT_NEAR(c->record.effectiveArea / 10.0, k.ae, 0.03 * k.ae) << k.part;
    EXPECT_TRUE(c->notes.find("; Digi-Key ") != std::string::npos ||
                c->notes.find("; Mouser ") != std::string::npos)
        << c->notes;
  }
}

std::string RunCommand(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST(ImportMas, WritesADatabaseThatPassesCheckAndOpensInTheProgram) {
  const fs::path dir = fs::temp_directory_path() / ("corvane-mas-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::vector<std::string> errors;
  ASSERT_TRUE(InstallDatabase(Imported().contents, fs::path(CORVANE_SOURCE_DIR) / "data" / "corvane.hlp", dir, errors))
      << errors[0];
  EXPECT_TRUE(fs::is_regular_file(dir / "corvane.hlp"));

  const fs::path program = fs::path(CORVANE_BINARY_DIR) / "corvane";
  if (fs::exists(program)) {
    // Past the start-up screen, the core selection menu counts them all.
    const std::string screens = RunCommand("printf 'Enter F3 Dump' | " + program.string() + " --data " +
                                           dir.string() + " --ui=headless --script -");
    const std::string total = std::to_string(Imported().contents.cores.size());
    EXPECT_NE(screens.find("Total:" + std::string(5 - total.size(), ' ') + total), std::string::npos)
        << screens;
    EXPECT_NE(screens.find("MAS import"), std::string::npos) << screens;
  }
  const fs::path tool = fs::path(CORVANE_BINARY_DIR) / "corvane-db";
  if (fs::exists(tool)) {
    const std::string out = RunCommand(tool.string() + " import-mas " + MasDir().string() + " " +
                                       (dir / "cli").string() + " --list-skipped");
    for (const SkippedCore& s : Imported().skipped)
      EXPECT_NE(out.find("Skipped " + s.name + ": " + s.reason), std::string::npos) << out;
    const std::string last = "Imported " + std::to_string(Imported().contents.cores.size()) +
                             " cores, skipped " + std::to_string(Imported().skipped.size()) + ".\n";
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), last.size())), last);
    EXPECT_TRUE(fs::is_regular_file(dir / "cli" / "material.db2"));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tools
