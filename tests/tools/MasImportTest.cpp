// import-mas on a small MAS folder written by each test: the makers and
// materials mapped onto the code tables, the cores skipped and why, the
// notes, the cores without effective parameters, and the lines refused.
#include "tools/MasImport.h"

#include <gtest/gtest.h>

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

// A core whose line lacks a part, whose dimension the record cannot hold or
// whose reference code page 437 cannot write is skipped with the reason,
// after the fixture's own three.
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
  ASSERT_EQ(m.skipped.size(), 6u);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"bare", "no manufacturerInfo or functionalDescription"},
      {"huge", "its dimension A of 400 mm does not fit the dimension record"},
      {"euro", "its reference \"\u20AC-1\" cannot be stored in code page 437"},
  };
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(m.skipped[3 + i].name, want[i].first);
    EXPECT_EQ(m.skipped[3 + i].reason, want[i].second);
  }
  EXPECT_EQ(m.lines, 12);
  EXPECT_EQ(m.contents.cores.size(), 6u) << "none of them is stored";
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
    ASSERT_EQ(m.contents.cores.size(), 8u);
    EXPECT_EQ(m.contents.cores[6].notes, "*G gapped 0.5 mm (2 gaps); E 42/21/15");
    EXPECT_EQ(m.contents.cores[7].notes, "T 25/15/10; coated epoxy");
    EXPECT_EQ(m.contents.dbDateText, "MAS import");
    EXPECT_EQ(m.contents.dbRevisionText, "MAS data");
  }
  std::ofstream(dir_ / "SOURCE-COMMIT") << "0123456789abcdef0123\n";
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors));
  EXPECT_EQ(m.contents.dbRevisionText, "MAS 0123456789");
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

}  // namespace
}  // namespace tools
