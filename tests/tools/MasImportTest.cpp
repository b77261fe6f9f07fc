// import-mas on a small MAS folder written by each test: the makers and
// materials mapped onto the code tables, the cores skipped and why, the
// notes, the cores without effective parameters, and the lines refused.
#include "tools/MasImport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "db/CodeTables.h"
#include "tools/EffectiveParameters.h"
#include "tools/MasFixture.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// The name of a core's or material's codes in the import's own tables.
std::string CodeName(const MasImport& m, int vendor, int type, int index) {
  const db::CodeTables& t = *m.contents.codeTables;
  return t.VendorName(vendor) + ", " + t.TypeName(type) + ", " + t.MaterialName(vendor, type, index);
}

TEST_F(MasFixture, MapsMakersMaterialsShapesAndGapsByTheRules) {
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(m.lines, 9);
  ASSERT_TRUE(m.contents.codeTables.has_value());
  const db::CodeTables& codes = *m.contents.codeTables;
  std::vector<std::string> got;
  for (const db::CoreEntry& c : m.contents.cores)
    got.push_back(c.partNumber + " " +
                  CodeName(m, c.record.matVendorCode, c.record.matTypeCode, c.record.matNameIndex) + " " +
                  codes.FormName(c.record.formCode) + " " + std::to_string(c.record.figureNumber) +
                  " | " + c.notes);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "B66325G0000X127 TDK, MnZn Ferrite, N27 EE 1 | E 42/21/15",
                     "PC40EE42/21/15-Z TDK, MnZn Ferrite, PC40 EE 1 | E 42/21/15",
                     "B66325G0250X130 TDK, MnZn Ferrite, N30 EE 1 | *G gapped 0.25 mm; E 42/21/15",
                     "TX25/15/10-3F3 Ferroxcube, MnZn Ferrite, 3F3 Torroid 3 | T 25/15/10",
                     "55930A2 Magnetics, Moly-Permalloy, MP125 Torroid 3 | T 25/15/10",
                 }));
  ASSERT_EQ(m.skipped.size(), 4u);
  EXPECT_EQ(m.skipped[0].name, "c5");
  EXPECT_EQ(m.skipped[0].reason, "the material \"3C94\" of Ferroxcube is not in core_materials");
  EXPECT_EQ(m.skipped[1].reason, "the material \"N27\" of Acme is not in core_materials");
  EXPECT_EQ(m.skipped[2].reason, "the shape \"E 99\" is not in core_shapes");
  EXPECT_EQ(m.skipped[3].reason, "no Al: the shape family \"zz\" has no formula");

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

  const std::string report = MasImportReport(m, true);
  EXPECT_NE(report.find("Skipped c6: the material \"N27\" of Acme is not in core_materials\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Read 5 materials: imported 5 with "), std::string::npos) << report;
  EXPECT_EQ(report.substr(report.rfind('\n', report.size() - 2) + 1), "Imported 5 cores, skipped 4.\n");
  EXPECT_EQ(MasImportReport(m, false).find("Skipped c6"), std::string::npos);
}

// Al from the material's permeability at 25 deg C and the core's own
// effective parameters: mu0 mui Ae / le ungapped; the gap in series, spread
// by its length, where the core has one.
TEST_F(MasFixture, GivesEveryCoreAlFromItsMaterialAndItsGap) {
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(m.contents.cores.size(), 5u);
  const double mu0 = 4e-7 * 3.14159265358979;
  auto ungapped = [&](const db::CoreEntry& c, double mu) {
    // le in 0.01 cm, Ae in 0.001 cm^2: to m and m^2.
    return mu0 * mu * (c.record.effectiveArea * 1e-7) / (c.record.pathLength * 1e-4);
  };
  const auto& cores = m.contents.cores;
  EXPECT_NEAR(cores[0].record.inductanceFactor, ungapped(cores[0], 2000), 0.002 * ungapped(cores[0], 2000))
      << "N27: 2000 interpolated at 25 deg C";
  EXPECT_NEAR(cores[1].record.inductanceFactor, ungapped(cores[1], 2300), 0.002 * ungapped(cores[1], 2300));
  EXPECT_NEAR(cores[4].record.inductanceFactor, ungapped(cores[4], 125), 0.002 * ungapped(cores[4], 125));
  // N30 with a 0.25 mm centre gap and 5 um on the outer legs: the gaps, not
  // the ferrite, set it; the spread makes it a little more than the bare gap.
  const double ae = cores[2].record.effectiveArea * 1e-7, le = cores[2].record.pathLength * 1e-4;
  const double bare = mu0 * ae / (le / 4300 + 0.255e-3);
  EXPECT_GT(cores[2].record.inductanceFactor, bare);
  EXPECT_LT(cores[2].record.inductanceFactor, 1.1 * bare);
  for (const db::CoreEntry& c : cores) EXPECT_GT(c.record.inductanceFactor, 1e-11f) << c.partNumber;
}

// A core imported without some of its effective parameters is listed with
// the reason (a value too large for the record), what fits is stored; a
// core whose Al cannot be computed (a family without a formula, dimensions
// the formula cannot use) is skipped.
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
  const db::CoreEntry& big = m.contents.cores[5];
  ASSERT_EQ(big.partNumber, "B-200");
  EXPECT_EQ(big.record.effectiveVolume, 0) << "not given";
  EXPECT_EQ(big.record.pathLength, std::lround(ring->le * 10)) << "lm fits";
  EXPECT_EQ(big.record.effectiveArea, std::lround(ring->ae * 10)) << "Ae fits";
  EXPECT_GT(big.record.inductanceFactor, 0) << "Al from the values computed";

  const std::string report = MasImportReport(m, false);
  const std::string section =
      "Imported 1 cores without some or all of lm, Ae, Amin and Ve:\n"
      "  B-200 (big): its Ve of " + std::to_string(std::llround(ring->ve / 1000)) +
      " cm^3 does not fit the core record (0.01 to 327.67 cm^3)\n";
  EXPECT_NE(report.find(section + "Imported 6 cores, skipped 5.\n"), std::string::npos) << report;
  ASSERT_EQ(m.skipped.size(), 5u);
  EXPECT_EQ(m.skipped[4].name, "nok");
  EXPECT_EQ(m.skipped[4].reason,
            "no Al: the dimensions of EPX 0 lack a letter the formula needs or describe no core");
}

// A core whose line lacks a part, whose dimension the record cannot hold or
// whose reference code page 437 cannot write is skipped with the reason,
// after the fixture's own four.
TEST_F(MasFixture, SkipsACoreTheRecordsCannotHoldAndSaysWhy) {
  std::ofstream(dir_ / "core_shapes.ndjson", std::ios::app)
      << R"({"family": "t", "name": "T 400/300/20", "aliases": [], "dimensions": {"A": 0.4, "B": 0.3, "C": 0.02}})" "\n";
  std::ofstream(dir_ / "cores_stock.ndjson", std::ios::app)
      << R"({"name": "bare", "manufacturerInfo": {"name": "TDK", "reference": "B-1"}})" "\n"
      << StockCore("huge", "TDK", "B-400", "N27", "T 400/300/20", "")
      << StockCore("euro", "TDK", "\u20AC-1", "N27", "T 25/15/10", "");
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(m.skipped.size(), 7u);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"bare", "no manufacturerInfo or functionalDescription"},
      {"huge", "its dimension A of 400 mm does not fit the dimension record"},
      {"euro", "its reference \"\u20AC-1\" cannot be stored in code page 437"},
  };
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(m.skipped[4 + i].name, want[i].first);
    EXPECT_EQ(m.skipped[4 + i].reason, want[i].second);
  }
  EXPECT_EQ(m.lines, 12);
  EXPECT_EQ(m.contents.cores.size(), 5u) << "none of them is stored";
}

// The notes count the gaps other than the residual one and name the first;
// a toroid's coating follows the shape. The revision text is the data's
// commit where the folder names one.
TEST_F(MasFixture, NotesEveryGapAndACoatingAndTakesTheRevisionFromTheCommit) {
  std::ofstream(dir_ / "cores_stock.ndjson", std::ios::app)
      << StockCore("g2", "TDK", "G-2", "N27", "E 42/21/15",
                   R"({"type": "subtractive", "length": 0.0005}, {"type": "residual", "length": 1e-05}, {"type": "additive", "length": 0.0001})")
      << R"({"name": "ct", "manufacturerInfo": {"name": "Ferroxcube", "reference": "TC-1"}, "functionalDescription": {"type": "toroidal", "material": "3F3", "shape": "T 25/15/10", "coating": "epoxy", "gapping": []}})" "\n";
  {
    MasImport m;
    std::vector<std::string> errors;
    ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(m.contents.cores.size(), 7u);
    EXPECT_EQ(m.contents.cores[5].notes, "*G gapped 0.5 mm (2 gaps); E 42/21/15");
    EXPECT_EQ(m.contents.cores[6].notes, "T 25/15/10; coated epoxy");
    EXPECT_EQ(m.contents.dbDateText, "MAS import");
    EXPECT_EQ(m.contents.dbRevisionText, "MAS data");
  }
  // The copy in third_party names its commits in NOTICE; SOURCE-COMMIT,
  // where there is one, comes first.
  std::ofstream(dir_ / "NOTICE") << "core_materials.ndjson from commit " << std::string(40, 'b') << "\n"
                                 << "cores_stock.ndjson from commit fedcba9876" << std::string(30, 'a') << "\n";
  {
    MasImport m;
    std::vector<std::string> errors;
    ASSERT_TRUE(ImportMas(dir_, m, errors));
    EXPECT_EQ(m.contents.dbRevisionText, "MAS fedcba9876");
  }
  std::ofstream(dir_ / "SOURCE-COMMIT") << "0123456789abcdef0123\n";
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors));
  EXPECT_EQ(m.contents.dbRevisionText, "MAS 0123456789");
}

// Where to buy a core: each distributor line after what the notes hold,
// while the notes stay within 255 bytes; a line that does not fit is left
// out whole.
TEST_F(MasFixture, NotesWhereToBuyTheCoreAsFarAsTheLinesFit) {
  auto line = [](const std::string& name, const std::string& ref) {
    return R"({"name": ")" + name + R"(", "reference": ")" + ref +
           R"(", "quantity": 74, "updatedAt": "03/02/2025", "cost": 42.5})";
  };
  const std::string longRef(120, 'R');
  std::ofstream(dir_ / "cores_stock.ndjson", std::ios::app)
      << R"({"name": "d1", "manufacturerInfo": {"name": "TDK", "reference": "D-1"}, "distributorsInfo": [)"
      << line("Digi-Key", "495-1-ND") << ", " << line("Mouser", longRef) << ", " << line("Shop", longRef)
      << R"(], "functionalDescription": {"type": "twoPieceSet", "material": "N27", "shape": "E 42/21/15", "gapping": []}})"
      << "\n";
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(m.contents.cores.size(), 6u);
  const std::string& notes = m.contents.cores[5].notes;
  const std::string first = "E 42/21/15; Digi-Key 495-1-ND at 42.50, 74 on hand 03/02/2025";
  const std::string second = "; Mouser " + longRef + " at 42.50, 74 on hand 03/02/2025";
  EXPECT_EQ(notes, first + second);
  EXPECT_LE(notes.size(), 255u);
  EXPECT_GT(first.size() + second.size() + second.size(), 255u) << "the third line must not fit";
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

// An RM and a PQ core, their letters and effective parameters worked out
// by hand from the NDJSON: RM 8 (legs G 9.5 wide, no centre hole) and
// PQ 26/25 in the letters of the core record (A; B and D of the pair, twice
// MAS's half heights; C the post, MAS F; F the plate's depth, MAS J for the
// RM, C for the PQ; G the legs). The PQ's A is a nominal with uneven limits:
// 27.3 mm, +0.7 -0.5.
TEST_F(MasFixture, GivesRmAndPqCoresTheirLettersAndEffectiveParameters) {
  AddShapeAndCore("RM 8", R"("family": "rm", "dimensions": {"A": {"minimum": 0.0223, "maximum": 0.0232}, )"
                          R"("B": {"minimum": 0.0080, "maximum": 0.0082}, "C": {"minimum": 0.0108, "maximum": 0.0112}, )"
                          R"("D": {"minimum": 0.0055, "maximum": 0.00575}, "E": {"minimum": 0.0170, "maximum": 0.0176}, )"
                          R"("F": {"minimum": 0.00825, "maximum": 0.00855}, "G": {"minimum": 0.0095}, )"
                          R"("J": {"minimum": 0.0189, "maximum": 0.0197}})");
  AddShapeAndCore("PQ 26/25", R"("family": "pq", "dimensions": {"A": {"nominal": 0.0273, "minimum": 0.0268, )"
                              R"("maximum": 0.0280}, "B": {"nominal": 0.0124}, "C": {"nominal": 0.019}, )"
                              R"("D": {"minimum": 0.0080, "maximum": 0.0081}, "E": {"minimum": 0.0220, "maximum": 0.0230}, )"
                              R"("F": {"minimum": 0.0118, "maximum": 0.0122}, "G": {"minimum": 0.0150, "maximum": 0.0160}})");
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(m.contents.cores.size(), 7u);
  EXPECT_TRUE(m.uncomputed.empty()) << m.uncomputed[0].name << ": " << m.uncomputed[0].reason;
  const struct {
    const char* part;
    const char* form;
    std::array<int16_t, 8> dim;  // 0.001 mm
    std::array<uint8_t, 8> plus, minus;  // 0.1 %
    std::array<double, 7> mm;  // A to G for the formula
    double le, ae, ve, amin;   // the catalogues': mm, mm^2, mm^3
  } cases[] = {
      {"REF RM 8", "RM", {22750, 16200, 8400, 11250, 17300, 19300, 9500, 0},
       {20, 12, 18, 22, 17, 21, 0, 0}, {20, 12, 18, 22, 17, 21, 255, 0},
       {22.75, 16.2, 8.4, 11.25, 17.3, 19.3, 9.5}, 38.4, 63.0, 2440, 55.4},
      {"REF PQ 26/25", "PQ", {27300, 24800, 12000, 16100, 22500, 19000, 15500, 0},
       {26, 0, 17, 6, 22, 0, 32, 0}, {18, 0, 17, 6, 22, 0, 32, 0},
       {27.3, 24.8, 12.0, 16.1, 22.5, 19.0, 15.5}, 54.3, 120, 6530, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const db::CoreEntry& core = m.contents.cores[5 + i];
    ASSERT_EQ(core.partNumber, c.part);
    EXPECT_EQ(m.contents.codeTables->FormName(core.record.formCode), c.form) << c.part;
    EXPECT_EQ(core.dimensions.dim, c.dim) << c.part;
    EXPECT_EQ(core.dimensions.tolPlus, c.plus) << c.part;
    EXPECT_EQ(core.dimensions.tolMinus, c.minus) << c.part;
    const auto k = RmPqConstants(c.mm[0], c.mm[1], c.mm[2], c.mm[3], c.mm[4], c.mm[5], c.mm[6], 0);
    ASSERT_TRUE(k) << c.part;
    // The stored units: lm 0.1 mm, Ae and Amin 0.1 mm^2, Ve 10 mm^3.
    EXPECT_EQ(core.record.pathLength, std::lround(k->le * 10)) << c.part;
    EXPECT_EQ(core.record.effectiveArea, std::lround(k->ae * 10)) << c.part;
    EXPECT_EQ(core.record.minimumArea, std::lround(k->amin * 10)) << c.part;
    EXPECT_EQ(core.record.effectiveVolume, std::lround(k->ve / 10)) << c.part;
    EXPECT_NEAR(core.record.pathLength, c.le * 10, 0.03 * c.le * 10) << c.part;
    EXPECT_NEAR(core.record.effectiveArea, c.ae * 10, 0.03 * c.ae * 10) << c.part;
    EXPECT_NEAR(core.record.effectiveVolume, c.ve / 10, 0.03 * c.ve / 10) << c.part;
    if (c.amin > 0) {
      EXPECT_NEAR(core.record.minimumArea, c.amin * 10, 5) << c.part;
    }
  }
}

// Names in the report come from the NDJSON: a control byte in a core's
// name, its shape or a maker's name is shown as \xHH, never sent as it is.
TEST_F(MasFixture, ShowsTheNamesOfTheReportEscaped) {
  std::ofstream(dir_ / "cores_stock.ndjson", std::ios::app)
      << StockCore("t\\u001b]0;x\\u0007", "TDK", "X-2", "N27", "E\\u009b99", "");
  std::ofstream(dir_ / "core_materials.ndjson", std::ios::app)
      << MaterialLine("Bad\\u001bMaker", "B1", "ferrite", "MnZn", R"("permeability": {})");
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(m.skipped.size(), 5u);
  EXPECT_EQ(m.skipped[4].name, "t\x1B]0;x\x07") << "the import keeps the name as it is";
  const std::string report = MasImportReport(m, true);
  EXPECT_NE(report.find("Skipped t\\x1B]0;x\\x07: the shape \"E\\xC2\\x9B99\" is not in core_shapes\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("  skipped 1: the shape \"E\\xC2\\x9B99\" is not in core_shapes\n"), std::string::npos)
      << report;
  for (const char c : report)
    EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)) << int{c};
  EXPECT_EQ(report.find("\xC2\x9B"), std::string::npos);
}

}  // namespace
}  // namespace tools
