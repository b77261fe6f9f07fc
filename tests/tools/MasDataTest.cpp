// import-mas on the public MAS data, when it is there (../shared/mas beside
// the source tree; it never goes into the project). The expected values are
// the makers' published effective parameters, not numbers of the MAS files.
#include "tools/MasImport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "db/CodeTables.h"
#include "db/Records.h"
#include "tools/DatabaseBuild.h"
#include "tools/DatabaseCheck.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

fs::path MasDir() { return fs::path(CORVANE_SOURCE_DIR) / ".." / "shared" / "mas"; }

#define SKIP_WITHOUT_MAS()                                                                 \
  if (!fs::is_regular_file(MasDir() / "cores_stock.ndjson"))                               \
  GTEST_SKIP() << "no MAS data in " << MasDir().string()                                   \
               << " (it is test input beside the project, never part of it)"

std::vector<std::string> StockLines() {
  std::ifstream in(MasDir() / "cores_stock.ndjson");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Stock lines of one maker and material, found by their text alone.
int CountStock(const std::string& maker, const std::string& material) {
  int n = 0;
  for (const std::string& l : StockLines())
    if (l.find("\"manufacturerInfo\": {\"name\": \"" + maker + "\"") != std::string::npos &&
        l.find("\"material\": \"" + material + "\"") != std::string::npos)
      ++n;
  return n;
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

int CountImported(int vendor, int type, const std::string& name) {
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  int n = 0;
  for (const db::CoreEntry& c : Imported().contents.cores)
    n += c.record.matVendorCode == vendor && c.record.matTypeCode == type &&
         codes.MaterialName(vendor, type, c.record.matNameIndex) == name;
  return n;
}

TEST(ImportMas, CountsEveryStockedCoreAsImportedOrSkipped) {
  SKIP_WITHOUT_MAS();
  const MasImport& m = Imported();
  EXPECT_EQ(m.lines, static_cast<int>(StockLines().size()));
  EXPECT_EQ(m.contents.cores.size() + m.skipped.size(), StockLines().size());
  EXPECT_GT(m.contents.cores.size(), 100u);
  EXPECT_GT(m.skipped.size(), 0u) << "the data holds makers' materials the code tables lack";
  for (const SkippedCore& s : m.skipped) {
    EXPECT_FALSE(s.name.empty());
    EXPECT_TRUE(s.reason.rfind("the material \"", 0) == 0 || s.reason.rfind("the manufacturer \"", 0) == 0 ||
                s.reason.rfind("the shape", 0) == 0)
        << s.name << ": " << s.reason;
  }
  const std::string report = MasImportReport(m, false);
  const std::string last = "Imported " + std::to_string(m.contents.cores.size()) + " cores, skipped " +
                           std::to_string(m.skipped.size()) + ".\n";
  ASSERT_GE(report.size(), last.size());
  EXPECT_EQ(report.substr(report.size() - last.size()), last);
  EXPECT_EQ(MasImportReport(m, true).find("Skipped " + m.skipped[0].name + ": " + m.skipped[0].reason),
            MasImportReport(m, true).find("Skipped ")) << "the first skipped core is listed first";
}

// Each vendor gets every stocked core of the makers that map onto it whose
// material its lists name (the first of the maker's vendors that does) and
// whose shape core_shapes gives; counted from the lines at test time, so a
// maker or material dropped as a whole shows.
TEST(ImportMas, ImportsForEachVendorEveryCoreOfAKnownMaterialAndShape) {
  SKIP_WITHOUT_MAS();
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  auto vendorCode = [&](const std::string& name) {
    for (int v = 0; v < db::kVendorCount; ++v)
      if (codes.VendorName(v) == name) return v;
    ADD_FAILURE() << "no vendor " << name;
    return -1;
  };
  // The makers onto vendors as data/README.md lists them, by the letters
  // and digits of the maker's name.
  const std::map<std::string, std::vector<std::string>> makers = {
      {"tdk", {"Siemens", "TDK"}},       {"epcos", {"Siemens", "TDK"}},
      {"ferroxcube", {"Phillips"}},      {"philips", {"Phillips"}},
      {"fairrite", {"Fair-Rite"}},       {"magnetics", {"Magnetics"}},
      {"micrometals", {"MicroMetals"}},  {"hitachi", {"Hitachi Metals"}},
      {"tokin", {"Tokin"}},              {"ferronics", {"Ferronics"}},
      {"arnold", {"Arnolds"}},           {"thomson", {"Thomson CFS"}},
      {"krystinel", {"Krystinel"}},      {"metglas", {"Allied Chemical"}},
  };
  auto key = [](const std::string& maker) {
    std::string k;
    for (char c : maker)
      if (std::isalnum(static_cast<unsigned char>(c)))
        k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return k;
  };
  std::set<std::string> shapes;
  {
    std::ifstream in(MasDir() / "core_shapes.ndjson");
    for (std::string line; std::getline(in, line);) {
      const auto doc = nlohmann::json::parse(line, nullptr, false);
      if (doc.is_discarded() || !doc.is_object()) continue;
      shapes.insert(doc.value("name", ""));
      if (doc.contains("aliases") && doc["aliases"].is_array())
        for (const auto& a : doc["aliases"])
          if (a.is_string()) shapes.insert(a.get<std::string>());
    }
  }
  std::map<int, int> expected;  // by vendor code
  int stocked = 0;
  for (const std::string& line : StockLines()) {
    const auto doc = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(!doc.is_discarded() && doc.is_object()) << line;
    ++stocked;
    auto object = [&](const char* name) {
      const auto it = doc.find(name);
      return it != doc.end() && it->is_object() ? *it : nlohmann::json::object();
    };
    const auto maker = makers.find(key(object("manufacturerInfo").value("name", "")));
    if (maker == makers.end()) continue;
    const nlohmann::json function = object("functionalDescription");
    std::string material = function.value("material", "");
    if (material.rfind("MPP ", 0) == 0) material = material.substr(4);
    if (!shapes.count(function.value("shape", ""))) continue;
    for (const std::string& vendor : maker->second) {
      const int v = vendorCode(vendor);
      bool listed = false;
      for (int type = 0; type < db::kTypeCount && !listed; ++type)
        listed = db::WordNumber(codes.MaterialNames(v, type), material).has_value();
      if (listed) {
        ++expected[v];
        break;
      }
    }
  }
  std::map<int, int> imported;
  for (const db::CoreEntry& c : Imported().contents.cores) ++imported[c.record.matVendorCode];
  EXPECT_EQ(imported, expected);
  int total = 0;
  for (const auto& [vendor, n] : expected) total += n;
  EXPECT_GT(total, 0);
  EXPECT_EQ(Imported().skipped.size(), static_cast<size_t>(stocked - total));
}

// Vendors and types by code: 3 Fair-Rite, 8 Magnetics, 11 Phillips, 14
// Siemens; 0 MnZn, 1 NiZn, 3 Moly-Permalloy.
TEST(ImportMas, MapsMakersAndMaterialsOntoTheCodeTables) {
  SKIP_WITHOUT_MAS();
  const struct {
    const char* maker;
    const char* material;
    int vendor, type;
    const char* name;
  } maps[] = {
      {"TDK", "N27", 14, 0, "N27"},         {"TDK", "N30", 14, 0, "N30"},
      {"TDK", "N48", 14, 0, "N48"},         {"Ferroxcube", "3F3", 11, 0, "3F3"},
      {"Fair-Rite", "77", 3, 0, "77"},      {"Fair-Rite", "43", 3, 1, "43"},
      {"Magnetics", "MPP 125", 8, 3, "125"},
  };
  for (const auto& m : maps) {
    const int stocked = CountStock(m.maker, m.material);
    EXPECT_GT(stocked, 0) << m.maker << " " << m.material;
    EXPECT_EQ(CountImported(m.vendor, m.type, m.name), stocked) << m.maker << " " << m.material;
  }
  // A material no list names: every core of it is skipped, with its name.
  int n87 = 0;
  for (const SkippedCore& s : Imported().skipped)
    n87 += s.reason == "the material \"N87\" of TDK is not in the code tables";
  EXPECT_EQ(n87, CountStock("TDK", "N87"));
  EXPECT_GT(n87, 0);
}

// The first core of a vendor whose notes name the shape, gapped or not.
const db::CoreEntry* FindCore(const std::string& shape, int vendor, bool gapped) {
  for (const db::CoreEntry& c : Imported().contents.cores) {
    const std::string n = c.notes + ";";
    const size_t at = n.find(shape + ";");
    if (c.record.matVendorCode == vendor && at != std::string::npos &&
        (at == 0 || n[at - 1] == ' ') && (n.find("*G") != std::string::npos) == gapped)
      return &c;
  }
  return nullptr;
}

double Mm(int16_t stored) { return db::DimensionMm(stored); }

TEST(ImportMas, GivesKnownCoresTheirFormDimensionsAndEffectiveParameters) {
  SKIP_WITHOUT_MAS();
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  const struct {
    const char* shape;
    int vendor;
    const char* form;
    int figure;
    double a;        // mm, the first dimension
    double le, ae;   // published, mm and mm^2
  } known[] = {
      {"E 42/21/15", 14, "EE", 1, 42, 97, 178},
      {"ETD 34/17/11", 14, "ETD", 5, 34.2, 78.6, 97.1},
      {"P 26/16", 14, "POT", 2, 25.5, 37.5, 94},
      {"T 25.3/14.8/10", 14, "Torroid", 3, 25.3, 60.07, 51.26},
      {"EP 13", 14, "EP", 8, 12.5, 24.2, 19.5},
  };
  for (const auto& k : known) {
    const db::CoreEntry* c = FindCore(k.shape, k.vendor, false);
    ASSERT_NE(c, nullptr) << k.shape;
    EXPECT_FALSE(c->partNumber.empty());
    EXPECT_EQ(codes.FormName(c->record.formCode), k.form) << k.shape;
    EXPECT_EQ(c->record.figureNumber, k.figure) << k.shape;
    EXPECT_NEAR(Mm(c->dimensions.dim[0]), k.a, 0.6) << k.shape;
    EXPECT_NEAR(c->record.pathLength / 10.0, k.le, 0.03 * k.le) << k.shape;
    EXPECT_NEAR(c->record.effectiveArea / 10.0, k.ae, 0.03 * k.ae) << k.shape;
  }
  // A gapped E 42/21/15 says so as the gap selection reads it.
  const db::CoreEntry* gapped = FindCore("E 42/21/15", 14, true);
  ASSERT_NE(gapped, nullptr);
  EXPECT_EQ(gapped->notes.rfind("*G gapped ", 0), 0u) << gapped->notes;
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
  SKIP_WITHOUT_MAS();
  const fs::path dir = fs::temp_directory_path() / ("corvane-mas-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::vector<std::string> errors;
  ASSERT_TRUE(InstallDatabase(Imported().contents, {}, dir, errors)) << errors[0];
  EXPECT_EQ(CheckDatabaseDir(dir), std::vector<std::string>{});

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
    EXPECT_NE(out.find("Skipped " + Imported().skipped[0].name + ": "), std::string::npos);
    const std::string last = "Imported " + std::to_string(Imported().contents.cores.size()) +
                             " cores, skipped " + std::to_string(Imported().skipped.size()) + ".\n";
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), last.size())), last);
    EXPECT_EQ(RunCommand(tool.string() + " check " + (dir / "cli").string()).find("no problems") ==
                  std::string::npos,
              false);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tools
