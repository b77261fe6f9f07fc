// import-mas on shapes made up for each test: the forms, figures and letters
// each MAS shape family gives its cores, the effective parameters from its
// own dimensions, and how the notes name the shape.
#include "tools/MasImport.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "db/CodeTables.h"
#include "figures/FigureProgram.h"
#include "tools/EffectiveParameters.h"
#include "tools/MasFixture.h"
#include "tools/MasShapes.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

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
  for (const auto& s : shapes) AddShapeAndCore(s.shape, s.json);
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
  // 2 x 20 + 2 x 20 + 10 pi, every bar 100 mm^2 (after the fixture's five).
  EXPECT_EQ(m.contents.cores[5].record.pathLength, 914);
  EXPECT_EQ(m.contents.cores[5].record.effectiveArea, 1000);
  EXPECT_EQ(m.contents.cores[6].record.pathLength, 1114);
  // The EP figure's G is the distance from the back face to the post's
  // axis: C - K.
  const db::CoreEntry& ep = m.contents.cores[11];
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
  for (const auto& s : shapes) AddShapeAndCore(s.shape, s.json);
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
  // A core needs dimensions its Al can be computed from to be imported:
  // the naming is checked on the shapes' names alone.
  for (const auto& s : shapes)
    EXPECT_EQ(mas::ShapeNote(mas::FamilyOf(s.family).kind, s.shape), s.notes) << s.family;
  const std::string gap = R"({"type": "subtractive", "length": 0.0005})";
  std::ofstream(dir_ / "cores_stock.ndjson", std::ios::app)
      << StockCore("gapped", "TDK", "REF gapped", "N27", "E 42/21/15", gap);
  MasImport m;
  std::vector<std::string> errors;
  ASSERT_TRUE(ImportMas(dir_, m, errors)) << (errors.empty() ? "" : errors[0]);
  std::map<std::string, std::string> notes;
  for (const db::CoreEntry& c : m.contents.cores) notes[c.partNumber] = c.notes;
  EXPECT_EQ(notes["REF gapped"], "*G gapped 0.5 mm; E 42/21/15");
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

}  // namespace
}  // namespace tools
