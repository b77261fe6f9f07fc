// import-mas on the public MAS data, when it is there (../shared/mas beside
// the source tree; it never goes into the project). The expected values are
// the makers' published effective parameters, not numbers of the MAS files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "db/CodeTables.h"
#include "db/Records.h"
#include "figures/FigureProgram.h"
#include "tools/DatabaseBuild.h"
#include "tools/DatabaseCheck.h"
#include "tools/EffectiveParameters.h"
#include "tools/MasImport.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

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

// A line of cores_stock.ndjson.
std::string StockCore(const std::string& name, const std::string& maker, const std::string& reference,
                      const std::string& material, const std::string& shape, const std::string& gapping) {
  return R"({"name": ")" + name + R"(", "manufacturerInfo": {"name": ")" + maker +
         R"(", "reference": ")" + reference + R"("}, "functionalDescription": {"type": "twoPieceSet", "material": ")" +
         material + R"(", "shape": ")" + shape + R"(", "gapping": [)" + gapping + "]}}\n";
}

// A small folder in the MAS format, written by the test: the mapping rules
// one by one, with or without the real data.
class MasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("corvane-mas-fixture-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "core_shapes.ndjson")
        << R"({"family": "e", "name": "E 42/21/15", "aliases": ["E42"], "dimensions": {"A": {"minimum": 0.0413, "maximum": 0.043}, "B": {"minimum": 0.0208, "maximum": 0.0212}, "C": {"minimum": 0.0147, "maximum": 0.0152}, "D": {"minimum": 0.0148, "maximum": 0.0155}, "E": {"minimum": 0.0295}, "F": {"minimum": 0.0117, "maximum": 0.0122}}})"
           "\n"
        << R"({"family": "t", "name": "T 25/15/10", "aliases": [], "dimensions": {"A": 0.025, "B": {"nominal": 0.015}, "C": {"nominal": 0.010}}})"
           "\n"
        << R"({"family": "zz", "name": "Z 1", "aliases": [], "dimensions": {}})" "\n";
    const auto core = StockCore;
    const std::string gap =
        R"({"type": "subtractive", "length": 0.00025}, {"type": "residual", "length": 5e-06})";
    std::ofstream(dir_ / "cores_stock.ndjson")
        << core("c1", "TDK", "B66325G0000X127", "N27", "E 42/21/15", "")
        << core("c2", "TDK", "PC40EE42/21/15-Z", "PC40", "E42", "")
        << core("c3", "EPCOS", "B66325G0250X130", "N30", "E 42/21/15", gap)
        << core("c4", "Ferroxcube", "TX25/15/10-3F3", "3F3", "T 25/15/10", "")
        << core("c5", "Ferroxcube", "E42/21/15-3C94", "3C94", "E 42/21/15", "")
        << core("c6", "Acme", "A-1", "N27", "E 42/21/15", "")
        << core("c7", "TDK", "X-1", "N27", "E 99", "")
        << core("c8", "Magnetics", "55930A2", "MPP 125", "T 25/15/10", "")
        << core("c9", "TDK", "Z-1", "N27", "Z 1", "");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(MasFixture, MapsMakersMaterialsShapesAndGapsByTheRules) {
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(m.lines, 9);
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  std::vector<std::string> got;
  for (const db::CoreEntry& c : m.contents.cores)
    got.push_back(c.partNumber + " " + codes.VendorName(c.record.matVendorCode) + " " +
                  codes.MaterialName(c.record.matVendorCode, c.record.matTypeCode, c.record.matNameIndex) +
                  " " + codes.FormName(c.record.formCode) + " " + std::to_string(c.record.figureNumber) +
                  " | " + c.notes);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "B66325G0000X127 Siemens N27 EE 1 | E 42/21/15",
                     "PC40EE42/21/15-Z TDK PC40 EE 1 | E 42/21/15",
                     "B66325G0250X130 Siemens N30 EE 1 | *G gapped 0.25 mm; E 42/21/15",
                     "TX25/15/10-3F3 Phillips 3F3 Torroid 3 | T 25/15/10",
                     "55930A2 Magnetics 125 Torroid 3 | T 25/15/10",
                     "Z-1 Siemens N27 Misc 0 | Z 1",
                 }));
  EXPECT_EQ(m.skipped.size(), 3u);
  ASSERT_GE(m.skipped.size(), 3u);
  EXPECT_EQ(m.skipped[0].name, "c5");
  EXPECT_EQ(m.skipped[0].reason, "the material \"3C94\" of Ferroxcube is not in the code tables");
  EXPECT_EQ(m.skipped[1].reason, "the manufacturer \"Acme\" is not a vendor of the code tables");
  EXPECT_EQ(m.skipped[2].reason, "the shape \"E 99\" is not in core_shapes");

  // A range becomes its middle and half-range tolerances, a lone minimum a
  // minimum; a nominal value has no tolerance.
  const db::DimensionRecord& e = m.contents.cores[0].dimensions;
  EXPECT_EQ(e.dim[0], -4215);                 // 42.15 mm in 0.01 mm
  EXPECT_EQ(e.tolPlus[0], 20);                // 0.85 of 42.15 mm: 2.0 %
  EXPECT_EQ(e.tolMinus[0], 20);
  EXPECT_EQ(e.dim[4], 29500);                 // E 29.5 mm, a minimum
  EXPECT_EQ(e.tolPlus[4], 0);
  EXPECT_EQ(e.tolMinus[4], 255);
  const db::DimensionRecord& t = m.contents.cores[3].dimensions;
  EXPECT_EQ(t.dim[0], 25000);
  EXPECT_EQ(t.tolPlus[0] + t.tolMinus[0], 0);
  // Effective parameters from the dimensions: published T 25/15/10 and
  // E 42/21/15 values within 3 %.
  EXPECT_NEAR(m.contents.cores[3].record.pathLength, 602, 18);
  EXPECT_NEAR(m.contents.cores[3].record.effectiveArea, 489, 15);
  EXPECT_NEAR(m.contents.cores[0].record.pathLength, 970, 29);
  EXPECT_NEAR(m.contents.cores[0].record.effectiveArea, 1780, 53);
  EXPECT_EQ(m.contents.cores[5].record.pathLength, 0) << "a family without a formula";

  const std::string report = MasImportReport(m, true);
  EXPECT_NE(report.find("Skipped c6: the manufacturer \"Acme\" is not a vendor of the code tables\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.substr(report.rfind('\n', report.size() - 2) + 1), "Imported 6 cores, skipped 3.\n");
  EXPECT_EQ(MasImportReport(m, false).find("Skipped c6"), std::string::npos);
}

// The families whose letters are not those of a form's formula, in shapes
// made up for the test: lm, Ae, Amin and Ve from their own dimensions.
TEST_F(MasFixture, ComputesTheEffectiveParametersOfEachFamilyFromItsOwnLetters) {
  const struct {
    const char* shape;
    const char* json;  // the shape's family, subtype and dimensions
    std::function<std::optional<CoreConstants>()> want;
  } shapes[] = {
      // A one-piece frame of equal bars 10 x 10 round a window 20 x 10: le
      // is the window's perimeter and pi times a bar's width.
      {"UT 30", R"("family": "ut", "dimensions": {"A": 0.03, "B": 0.04, "C": 0.01, "D": 0.02, "E": 0.01, "F": 0.01})",
       [] { return FrameConstants(20, 10, {100, 10}, {100, 10}, {100, 10}, {100, 10}); }},
      // A U with legs 10 wide closed by an I as thick as its back: the
      // window what the legs leave of the width, 20, not the minimum E.
      {"UI 40/30/10", R"("family": "ui", "dimensions": {"A": 0.04, "B": 0.03, "B2": 0.01, "C": 0.01, "D": 0.02, "E": {"minimum": 0.015}, "H": 0.01})",
       [] { return FrameConstants(20, 20, {100, 10}, {100, 10}, {100, 10}, {100, 10}); }},
      // U pairs with round legs: one of diameter C beside a flat one H wide;
      // two of diameter C; one of diameter F beside a flat one; two of
      // diameter F with a hole G. Their backs are B - D thick and C deep.
      {"UR 40/25/10-1", R"("family": "ur", "familySubtype": "1", "dimensions": {"A": 0.04, "B": 0.025, "C": 0.01, "D": 0.015, "E": {"minimum": 0.015}, "H": 0.006})",
       [] { return FrameConstants(30, 24, {60, 6}, {kPi * 25, 10}, {100, 10}, {100, 10}); }},
      {"UR 40/25/10-2", R"("family": "ur", "familySubtype": "2", "dimensions": {"A": 0.04, "B": 0.025, "C": 0.01, "D": 0.015, "E": {"minimum": 0.015}, "H": 0.01})",
       [] { return FrameConstants(30, 20, {kPi * 25, 10}, {kPi * 25, 10}, {100, 10}, {100, 10}); }},
      {"UR 40/25/10-3", R"("family": "ur", "familySubtype": "3", "dimensions": {"A": 0.04, "B": 0.025, "C": 0.01, "D": 0.015, "E": {"minimum": 0.015}, "F": 0.008, "H": 0.012})",
       [] { return FrameConstants(30, 20, {120, 12}, {kPi * 16, 8}, {100, 10}, {100, 10}); }},
      {"UR 40/25/12-4", R"("family": "ur", "familySubtype": "4", "dimensions": {"A": 0.04, "B": 0.025, "C": 0.012, "D": 0.015, "E": {"minimum": 0.015}, "F": 0.01, "G": 0.004, "H": 0.01})",
       [] { return FrameConstants(30, 20, {kPi * 21, 10}, {kPi * 21, 10}, {120, 10}, {120, 10}); }},
      // MAS gives the EP-like heights and windows per half. The post's axis
      // is K behind the front face (F/2 where K is not given) and G is a
      // slot through the back.
      {"EP 12x", R"("family": "ep", "dimensions": {"A": 0.012, "B": 0.005, "C": 0.008, "D": 0.0035, "E": 0.0095, "F": 0.0035, "K": 0.0015})",
       [] { return EpConstants(12, 10, 8, 3.5, 9.5, 7, 6.5); }},
      {"EPX 9x", R"("family": "epx", "dimensions": {"A": 0.0094, "B": 0.006, "C": 0.0088, "D": 0.0025, "E": 0.0072, "F": 0.0033, "K": 0.004})",
       [] { return EpxConstants(9.4, 12, 8.8, 3.3, 7.2, 5, 4.8, 4); }},
      {"LP 26x", R"("family": "lp", "dimensions": {"A": 0.026, "B": 0.012, "C": 0.02, "D": 0.008, "E": 0.025, "F": 0.012, "G": 0.017})",
       [] { return EpConstants(26, 24, 20, 12, 25, 16, 14, 17); }},
      // A PQ half 6 high on an I 3 thick: the window the half's, 3, and
      // both plates 3 thick.
      {"PQI 21x", R"("family": "pqi", "dimensions": {"A": 0.021, "B": 0.006, "B2": 0.003, "C": 0.014, "D": 0.003, "E": 0.018, "F": 0.009, "G": 0.012})",
       [] { return RmPqConstants(21, 9, 9, 3, 18, 14, 12, 0); }},
      {"EL 20x", R"("family": "planarEL", "dimensions": {"A": 0.02, "B": 0.004, "C": 0.016, "D": 0.002, "E": 0.0167, "F": 0.005, "F2": 0.0115})",
       [] { return ElCoreConstants(20, 4, 16, 2, 16.7, 5, 11.5); }},
  };
  {
    std::ofstream shapeFile(dir_ / "core_shapes.ndjson", std::ios::app);
    std::ofstream stock(dir_ / "cores_stock.ndjson", std::ios::app);
    for (const auto& s : shapes) {
      shapeFile << R"({"name": ")" << s.shape << R"(", "aliases": [], )" << s.json << "}\n";
      stock << StockCore(s.shape, "TDK", std::string("REF ") + s.shape, "N27", s.shape, "");
    }
  }
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  for (const auto& s : shapes) {
    const auto want = s.want();
    ASSERT_TRUE(want) << s.shape;
    const db::CoreEntry* got = nullptr;
    for (const db::CoreEntry& c : m.contents.cores)
      if (c.partNumber == std::string("REF ") + s.shape) got = &c;
    ASSERT_NE(got, nullptr) << s.shape;
    // lm in 0.01 cm, areas in 0.001 cm^2, Ve in 0.01 cm^3.
    EXPECT_EQ(got->record.pathLength, std::lround(want->le * 10)) << s.shape;
    EXPECT_EQ(got->record.effectiveArea, std::lround(want->ae * 10)) << s.shape;
    EXPECT_EQ(got->record.minimumArea, std::lround(want->amin * 10)) << s.shape;
    EXPECT_EQ(got->record.effectiveVolume, std::lround(want->ve / 10)) << s.shape;
    EXPECT_GT(got->record.pathLength, 0) << s.shape;
    EXPECT_GT(got->record.effectiveArea, 0) << s.shape;
    EXPECT_GT(got->record.effectiveVolume, 0) << s.shape;
  }
  // The hand figures of the frames: le 2 x 20 + 2 x 10 + 10 pi and
  // 2 x 20 + 2 x 20 + 10 pi, every bar 100 mm^2.
  EXPECT_EQ(m.contents.cores[6].record.pathLength, 914);
  EXPECT_EQ(m.contents.cores[6].record.effectiveArea, 1000);
  EXPECT_EQ(m.contents.cores[7].record.pathLength, 1114);
  // The EP figure's G is the distance from the back face to the post's
  // axis: C - K.
  const db::CoreEntry& ep = m.contents.cores[12];
  ASSERT_EQ(ep.partNumber, "REF EP 12x");
  EXPECT_EQ(ep.dimensions.dim[6], 6500);
  for (const SkippedCore& u : m.uncomputed)
    EXPECT_EQ(u.name.find("REF "), std::string::npos) << u.name << ": " << u.reason;
}

// The titles of the bundled figures by number, read from figures.txt.
std::map<int, std::string> FigureTitles() {
  std::ifstream in(fs::path(CORVANE_SOURCE_DIR) / "data" / "figures.txt");
  std::map<int, std::string> titles;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key, title;
    int number = 0;
    if (!(words >> key >> number) || key != "figure") continue;
    std::getline(words >> std::ws, title);
    titles[number] = title;
  }
  return titles;
}

// EFD, planar E, ER and UI cores get the figures drawn for them, and their
// letters mean what those figures show; shapes made up for the test.
TEST_F(MasFixture, GivesEfdPlanarErAndUiCoresTheFiguresMadeForThem) {
  const struct {
    const char* shape;
    const char* json;  // the shape's family and dimensions
    const char* form;
    const char* figure;              // the start of its title
    std::array<double, 8> letters;   // mm, 0 for none
    int minimumLetter;               // a letter MAS gives as a minimum, -1 for none
  } shapes[] = {
      // The flat centre leg's thickness F2 is the figure's G.
      {"EFD 20x", R"("family": "efd", "dimensions": {"A": 0.02, "B": 0.01, "C": 0.007, "D": 0.008, "E": 0.015, "F": 0.009, "F2": 0.004})",
       "EE", "EFD core half", {20, 10, 7, 8, 15, 9, 4, 0}, -1},
      {"E 20x", R"("family": "planarE", "dimensions": {"A": 0.02, "B": 0.005, "C": 0.015, "D": 0.003, "E": 0.016, "F": 0.005})",
       "EE", "planar E core", {20, 5, 15, 3, 16, 5, 0, 0}, -1},
      // MAS gives the depth as C and the round leg as F; the figure the
      // other way round.
      {"ER 30x", R"("family": "er", "dimensions": {"A": 0.03, "B": 0.015, "C": 0.012, "D": 0.011, "E": 0.022, "F": 0.01})",
       "Misc", "EER core half", {30, 15, 10, 11, 22, 12, 0, 0}, -1},
      // B of U and I together, F the legs' width H.
      {"UI 90x", R"("family": "ui", "dimensions": {"A": 0.09, "B": 0.07, "B2": 0.025, "C": 0.03, "D": 0.045, "E": {"minimum": 0.035}, "H": 0.025})",
       "CI/UI", "UI core set", {90, 95, 30, 45, 35, 25, 0, 0}, 4},
      // Without H the legs are what the window leaves of the width.
      {"UI 120x", R"("family": "ui", "dimensions": {"A": 0.12, "B": 0.09, "B2": 0.03, "C": 0.02, "D": 0.06, "E": {"minimum": 0.07}})",
       "CI/UI", "UI core set", {120, 120, 20, 60, 70, 25, 0, 0}, 4},
  };
  {
    std::ofstream shapeFile(dir_ / "core_shapes.ndjson", std::ios::app);
    std::ofstream stock(dir_ / "cores_stock.ndjson", std::ios::app);
    for (const auto& s : shapes) {
      shapeFile << R"({"name": ")" << s.shape << R"(", "aliases": [], )" << s.json << "}\n";
      stock << StockCore(s.shape, "TDK", std::string("REF ") + s.shape, "N27", s.shape, "");
    }
  }
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  const std::map<int, std::string> titles = FigureTitles();
  for (const auto& s : shapes) {
    const db::CoreEntry* got = nullptr;
    for (const db::CoreEntry& c : m.contents.cores)
      if (c.partNumber == std::string("REF ") + s.shape) got = &c;
    ASSERT_NE(got, nullptr) << s.shape;
    EXPECT_EQ(codes.FormName(got->record.formCode), s.form) << s.shape;
    const auto title = titles.find(got->record.figureNumber);
    ASSERT_NE(title, titles.end()) << s.shape << ": figure " << got->record.figureNumber;
    EXPECT_EQ(title->second.rfind(s.figure, 0), 0u) << s.shape << ": figure " << title->first << " "
                                                    << title->second;
    for (int k = 0; k < 8; ++k) {
      const double mm = got->dimensions.dim[k] == 0 ? 0 : db::DimensionMm(got->dimensions.dim[k]);
      EXPECT_NEAR(mm, s.letters[k], 1e-9) << s.shape << " " << static_cast<char>('A' + k);
      EXPECT_EQ(got->dimensions.tolMinus[k] == 255, k == s.minimumLetter)
          << s.shape << " " << static_cast<char>('A' + k);
    }
    EXPECT_GT(got->record.pathLength, 0) << s.shape;
    EXPECT_GT(got->record.effectiveArea, 0) << s.shape;
  }
}

// The notes name the shape once: the family's kind is left out where the
// name starts with it, and a word where the two meet is said once.
TEST_F(MasFixture, NamesTheShapeInTheNotesWithoutRepeatingItsKind) {
  const struct {
    const char* family;
    const char* shape;
    const char* notes;
  } shapes[] = {
      {"ur", "UR 50/30/20", "UR 50/30/20"},
      {"eq", "EQ 30", "EQ 30"},
      {"efd", "EFD 22/11/7", "EFD 22/11/7"},
      {"c", "C 9", "C 9"},
      {"planarER", "ER 12/3/7", "planar ER 12/3/7"},
      {"planarE", "E 25/6/18", "planar E 25/6/18"},
      {"planarEL", "EL 14/3", "planar EL 14/3"},
      // A name that does not start with the kind keeps it, and a kind is
      // a whole word of the name.
      {"efd", "Q 1", "EFD Q 1"},
      {"ur", "URX 5", "UR URX 5"},
  };
  {
    std::ofstream shapeFile(dir_ / "core_shapes.ndjson", std::ios::app);
    std::ofstream stock(dir_ / "cores_stock.ndjson", std::ios::app);
    for (const auto& s : shapes) {
      shapeFile << R"({"name": ")" << s.shape << R"(", "family": ")" << s.family
                << R"(", "aliases": [], "dimensions": {}})" "\n";
      stock << StockCore(s.shape, "TDK", std::string("REF ") + s.shape, "N27", s.shape, "");
    }
    const std::string gap = R"({"type": "subtractive", "length": 0.0005})";
    stock << StockCore("gapped", "TDK", "REF gapped", "N27", "UR 50/30/20", gap);
  }
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  std::map<std::string, std::string> notes;
  for (const db::CoreEntry& c : m.contents.cores) notes[c.partNumber] = c.notes;
  for (const auto& s : shapes) EXPECT_EQ(notes[std::string("REF ") + s.shape], s.notes) << s.family;
  EXPECT_EQ(notes["REF gapped"], "*G gapped 0.5 mm; UR 50/30/20");
}

// A core imported without some of its effective parameters is listed with
// the reason: a family without a formula, dimensions the formula cannot
// use, a value too large for the record. What fits is stored.
TEST_F(MasFixture, ListsTheCoresWithoutEffectiveParametersAndWhy) {
  std::ofstream(dir_ / "core_shapes.ndjson", std::ios::app)
      << R"({"family": "t", "name": "T 200/100/50", "aliases": [], "dimensions": {"A": 0.2, "B": 0.1, "C": 0.05}})" "\n"
      << R"({"family": "epx", "name": "EPX 0", "aliases": [], "dimensions": {"A": 0.0094, "B": 0.006, "C": 0.0088, "D": 0.0025, "E": 0.0072, "F": 0.0033}})" "\n";
  std::ofstream(dir_ / "cores_stock.ndjson", std::ios::app)
      << StockCore("big", "TDK", "B-200", "N27", "T 200/100/50", "")
      << StockCore("nok", "TDK", "X-0", "N27", "EPX 0", "");
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  const auto ring = ToroidConstants(200, 100, 50);
  ASSERT_TRUE(ring);
  ASSERT_GT(ring->ve, 327670) << "the ring must be too large for the record";
  const db::CoreEntry& big = m.contents.cores[6];
  ASSERT_EQ(big.partNumber, "B-200");
  EXPECT_EQ(big.record.effectiveVolume, 0) << "not given";
  EXPECT_EQ(big.record.pathLength, std::lround(ring->le * 10)) << "lm fits";
  EXPECT_EQ(big.record.effectiveArea, std::lround(ring->ae * 10)) << "Ae fits";

  const std::string report = MasImportReport(m, false);
  const std::string section =
      "Imported 3 cores without some or all of lm, Ae, Amin and Ve:\n"
      "  Z-1 (c9): the shape family \"zz\" has no formula\n"
      "  B-200 (big): its Ve of " + std::to_string(std::llround(ring->ve / 1000)) +
      " cm^3 does not fit the core record (0.01 to 327.67 cm^3)\n"
      "  X-0 (nok): the dimensions of EPX 0 lack a letter the formula needs or describe no core\n";
  EXPECT_NE(report.find(section + "Imported 8 cores, skipped 3.\n"), std::string::npos) << report;
}

TEST_F(MasFixture, GivesAnEfdCoreTheEfdFigureWithItsCentreLegsThicknessAsG) {
  std::ofstream(dir_ / "core_shapes.ndjson", std::ios::app)
      << R"({"family": "efd", "name": "EFD 20/10/7", "aliases": [], "dimensions": {"A": 0.02, "B": 0.005, "C": 0.00665, "D": 0.00385, "E": 0.0154, "F": 0.0089, "F2": 0.0036}})"
         "\n";
  std::ofstream(dir_ / "cores_stock.ndjson", std::ios::app)
      << R"({"name": "c10", "manufacturerInfo": {"name": "Ferroxcube", "reference": "EFD20/10/7-3F3"}, "functionalDescription": {"type": "twoPieceSet", "material": "3F3", "shape": "EFD 20/10/7", "gapping": []}})"
         "\n";
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  const db::CoreEntry* efd = nullptr;
  for (const db::CoreEntry& c : m.contents.cores)
    if (c.partNumber == "EFD20/10/7-3F3") efd = &c;
  ASSERT_NE(efd, nullptr);
  // Figure 11 is the EFD core half of figures.txt, the one with a G.
  ASSERT_GE(m.contents.figures.size(), 11u);
  EXPECT_EQ(efd->record.figureNumber, 11);
  EXPECT_NE(figures::FigureLabels(m.contents.figures[10].ega).find('G'), std::string::npos);
  EXPECT_EQ(efd->dimensions.dim[6], 3600);  // G: F2, 3.6 mm
}

TEST_F(MasFixture, RefusesALineThatIsNotJson) {
  std::ofstream(dir_ / "cores_stock.ndjson", std::ios::app) << "{\"name\": \"broken\"\n";
  MasImport m;
  std::vector<std::string> errors;
  EXPECT_FALSE(ImportMas(dir_, m, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], (dir_ / "cores_stock.ndjson").string() + ":10: not a JSON object");
}

// Each line must be one JSON object: a value of another kind, a second
// value after the first, a number past a double and a stray comma are each
// refused on their own line, a blank line is passed over, and the cores
// after them are still read.
TEST_F(MasFixture, RefusesEachLineThatIsNotOneJsonObject) {
  const std::vector<std::string> refused = {
      R"([{"name": "c10"}])",
      R"("c10")",
      "42",
      "null",
      R"({"name": "c10"} {"name": "c11"})",
      R"({"name": "c10", "functionalDescription": {"gapping": [{"length": 1e999}]}})",
      R"({"name": "c10",})",
  };
  {
    std::ofstream stock(dir_ / "cores_stock.ndjson", std::ios::app);
    for (const std::string& line : refused) stock << line << "\n";
    stock << " \t\r\n" << StockCore("c12", "TDK", "B66325G0000X127", "N27", "E 42/21/15", "");
  }
  MasImport m;
  std::vector<std::string> errors;
  EXPECT_FALSE(ImportMas(dir_, m, errors));
  std::vector<std::string> expected;
  for (size_t i = 0; i < refused.size(); ++i)
    expected.push_back((dir_ / "cores_stock.ndjson").string() + ":" + std::to_string(10 + i) +
                       ": not a JSON object");
  EXPECT_EQ(errors, expected);
  EXPECT_EQ(m.lines, 10);  // the fixture's nine and c12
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
