// The material detail screen: its fixed layout, the values and the blanks
// that replace them, the curve marks, stepping, dropping and the keys that
// hand over or leave.
#include "materials/MaterialDetail.h"

#include <gtest/gtest.h>

#include "MaterialFixture.h"

namespace {

using materials_test::kBg;
using materials_test::kFg;
using materials_test::kHl;
using materials_test::MaterialFixture;
using materials_test::Tdk;
using testsupport::MaterialBuilder;

db::CurveRecord SomeCurve() {
  db::CurveRecord c;
  c.frameKind = 1;
  c.verticalMin = 1;
  c.verticalMax = 100;
  c.horizontalMin = 1;
  c.horizontalMax = 100;
  c.entryCount = 1;
  c.body = {10, 10};
  return c;
}

// Every value given, and a note.
MaterialBuilder FullMaterial() {
  MaterialBuilder b = MaterialBuilder(8, 0, 6).Mu(5000, 10000).MuMax(6500).Bsat(4300, 15).Curie(145)
                          .Frequency(1000, 500000).Notes("High permeability ferrite");
  db::MaterialRecord& m = b.entry.record;
  m.residualFluxDensity = 1000;
  m.coerciveForce = 0.15f;
  m.relativeLossFactor = 15;
  m.lossFactorFreq = 100000;
  m.lossFactorTemp = 25;
  m.disaccommodationFactor = 3;
  m.volumeResistivity = 100;
  m.specificGravity = 4.8f;
  for (int k = 1; k <= 10; ++k) b.Curve(k, SomeCurve());
  return b;
}

// Only what is always shown; the rest at the values that mean "not given".
MaterialBuilder BareMaterial() {
  MaterialBuilder b = MaterialBuilder(10, 2, 2).Mu(75).Bsat(13800).Curie(750).Frequency(0.001f, 0);
  b.entry.record.coerciveForce = 0.01f;
  b.entry.record.relativeLossFactor = 0.01f;
  return b;
}

struct Cells {
  int row;
  int col;
  const char* full;  // what the full material shows here
  const char* bare;  // what the bare one shows
};

const Cells kValues[] = {
    {1, 1, "Magnetics, MnZn Ferrite, material J                                    ",
     "MicroMetals, Powdered-Iron, material 26                                "},
    {3, 23, "  5000", "    75"},   {3, 41, "1.000E+04", "         "},
    {4, 23, "  6500", "      "},   {5, 23, "  4300", " 13800"},     {5, 41, "  15", "    "},
    {6, 23, "  1000", "      "},   {7, 23, "  0.15", "      "},
    {9, 23, "  15.0", "      "},   {9, 44, "1.000E+05", "         "}, {9, 59, " 25", "   "},
    {10, 24, "  3.0", "     "},    {13, 22, "1.0E+02", "       "},   {14, 24, " 4.80", "     "},
    {15, 26, "145", "750"},        {16, 28, "1.0 kHz", "       "},   {16, 40, "500 kHz", "       "},
    {17, 8, "High permeability ferrite                                             ",
     "                                                                      "},
    {19, 7, "*", " "}, {20, 7, "*", " "}, {21, 7, "*", " "}, {22, 7, "*", " "}, {23, 7, "*", " "},
    {19, 42, "*", " "}, {20, 42, "*", " "}, {21, 42, "*", " "}, {22, 42, "*", " "}, {23, 42, "*", " "},
};

TEST(MaterialDetail, PrintsTheFixedLabelsAndTheLegend) {
  const struct {
    int row;
    int col;
    const char* text;
  } labels[] = {
      {3, 1, "Initial permeability"}, {3, 37, "@"}, {3, 51, "Hz"}, {4, 1, "Maximum permeability"},
      {5, 1, "Saturation Flux Dens"}, {5, 30, "Gauss"}, {5, 37, "@"}, {5, 46, "Oersteds"},
      {6, 1, "Residual Flux density"}, {6, 30, "Gauss"}, {7, 1, "Coercive Force"}, {7, 30, "Oersteds max"},
      {9, 1, "Relative loss factor"}, {9, 30, "times 1E-6 @"}, {9, 54, "Hz  @"}, {9, 65, "deg-C"},
      {10, 1, "Disaccommodation factor"}, {10, 30, "times 1E-6"}, {11, 1, "Hysteresis material"},
      {12, 1, "    constant"}, {13, 1, "Volume Resistivity"}, {13, 30, "Ohm-cm"}, {14, 1, "Specific Gravity"},
      {15, 1, "Curie temp"}, {15, 30, "deg-C min"}, {16, 1, "Effective Frequency Range "}, {16, 37, "To"},
      {17, 1, "Notes:"},
      {19, 6, "( )1-rel loss factor vs freq"}, {19, 41, "( )6-permeability vs frequency"},
      {20, 6, "( )2-rel loss factor vs temp"}, {20, 41, "( )7-static magetization curves"},
      {21, 6, "( )3-initial perm vs temp"}, {21, 41, "( )8-loss vs flux density"},
      {22, 6, "( )4-perm vs ac flux dens"}, {22, 41, "( )9-loss vs temp"},
      {23, 6, "( )5-perm vs dc bias"}, {23, 41, "( )A-Flux Density vs temp"},
  };
  MaterialFixture f;
  f.Add(BareMaterial());
  f.Open();
  f.Detail(1, {});
  for (const auto& l : labels) {
    EXPECT_EQ(f.h.Text(l.row, l.col, static_cast<int>(std::string(l.text).size())), l.text) << l.text;
    EXPECT_EQ(f.h.Cell(l.row, l.col).fg, kFg) << l.text;
  }
  EXPECT_EQ(f.h.Row(25), "F1-HELP F2-Graphs F3-BROWSE F5-DROP MAT F7-Print/File  X         F10-Exit       ");
  EXPECT_EQ(f.h.Cell(25, 1).fg, kHl);
  EXPECT_EQ(f.h.Text(11, 20, 60), std::string(60, ' '));  // no hysteresis value
  EXPECT_EQ(f.h.Text(12, 13, 60), std::string(60, ' '));
}

TEST(MaterialDetail, ShowsEveryValueInTheHighlightColourOrBlanksWhenNotGiven) {
  MaterialFixture f;
  f.Add(FullMaterial());
  f.Add(BareMaterial());
  f.Open();
  f.Detail(1, {});
  for (const Cells& c : kValues) {
    EXPECT_EQ(f.h.Text(c.row, c.col, static_cast<int>(std::string(c.full).size())), c.full) << c.row << "," << c.col;
    EXPECT_EQ(f.h.Cell(c.row, c.col).fg, kHl) << c.row << "," << c.col;
  }
  MaterialFixture g;
  g.Add(BareMaterial());
  g.Open();
  g.Detail(1, {});
  for (const Cells& c : kValues)
    EXPECT_EQ(g.h.Text(c.row, c.col, static_cast<int>(std::string(c.bare).size())), c.bare) << c.row << "," << c.col;
}

// Stepping rewrites only the values: each absent value must overwrite what
// the material before left in its columns.
TEST(MaterialDetail, SteppingLeavesNothingOfTheMaterialBefore) {
  for (const char* key : {"Down", "PgDn", "Enter"}) {
    MaterialFixture f;
    f.Add(FullMaterial());
    f.Add(BareMaterial());
    f.Open();
    f.Detail(1, {key});
    EXPECT_EQ(f.App().materials.currentMaterial, 2) << key;
    for (const Cells& c : kValues)
      EXPECT_EQ(f.h.Text(c.row, c.col, static_cast<int>(std::string(c.bare).size())), c.bare)
          << key << " " << c.row << "," << c.col;
  }
}

TEST(MaterialDetail, MarksOnlyTheCurvesThatExist) {
  MaterialFixture f;
  f.Add(Tdk(0).Curve(1, SomeCurve()).Curve(6, SomeCurve()));
  f.Open();
  f.Detail(1, {});
  for (int row = 19; row <= 23; ++row) {
    EXPECT_EQ(f.h.Text(row, 6, 3), row == 19 ? "(*)" : "( )") << row;
    EXPECT_EQ(f.h.Text(row, 41, 3), row == 19 ? "(*)" : "( )") << row;
  }
}

TEST(MaterialDetail, ANoteIsCutToSeventyColumns) {
  MaterialFixture f;
  f.Add(Tdk(0).Notes(std::string(75, 'n')));
  f.Open();
  f.Detail(1, {});
  std::string note(71, 'n');
  note.back() = ' ';  // built in place: GCC 12 warns wrongly about 70 + 1 characters joined at -O3
  EXPECT_EQ(f.h.Text(17, 8, 71), note);
}

// With materials at positions 2, 5 and 9 of ten selected.
TEST(MaterialDetail, StepsThroughTheSelectionAndBuzzesAtBothEnds) {
  const struct {
    int from;
    std::vector<std::string> keys;
    int shown;
    int buzzes;
  } cases[] = {
      {5, {"Home"}, 2, 0},         {2, {"End"}, 9, 0},          {9, {"Down"}, 9, 1},
      {9, {"PgDn"}, 9, 1},         {2, {"Up"}, 2, 1},           {2, {"PgUp"}, 2, 1},
      {2, {"Down"}, 5, 0},         {5, {"Down"}, 9, 0},         {9, {"Up"}, 5, 0},
      {1, {}, 2, 0},               // a dropped position shows the next selected one
      {6, {"Up"}, 5, 0},
  };
  for (const auto& c : cases) {
    MaterialFixture f(10);
    f.Open();
    f.SelectOnly({2, 5, 9});
    f.Detail(c.from, c.keys);
    const std::string what = std::to_string(c.from) + (c.keys.empty() ? "" : " " + c.keys.back());
    EXPECT_EQ(f.App().materials.currentMaterial, c.shown) << what;
    EXPECT_EQ(f.h.Text(3, 23, 6), text::FormatMask("######", 100 * c.shown)) << what;
    EXPECT_EQ(f.h.Buzzes(), c.buzzes) << what;
  }
}

TEST(MaterialDetail, DroppingTheMiddleOfThreeShowsTheThirdAndTheMenuCountsOneLess) {
  for (const char* key : {"D", "F5"}) {
    MaterialFixture f(3);
    f.Open();
    f.Menu({"F4", "Down", key});
    EXPECT_EQ(f.App().materials.currentMaterial, 3) << key;
    EXPECT_EQ(f.h.Text(3, 23, 6), "   300") << key;
    EXPECT_EQ(f.Selected(), 2) << key;
    f.Menu({"Esc"});
    EXPECT_EQ(f.h.Text(6, 57, 21), "Selected for view   2") << key;
  }
}

TEST(MaterialDetail, DroppingTheLastBuzzesKeepsItsValuesAndRestsUntilUpHomeOrEnd) {
  MaterialFixture f(3);
  f.Open();
  f.Detail(3, {"D"});
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_EQ(f.h.Text(3, 23, 6), "   300");  // the dropped material's values stay
  EXPECT_EQ(f.App().materials.currentMaterial, 4);
  EXPECT_EQ(f.Selected(), 2);

  MaterialFixture g(3);
  g.Open();
  g.Detail(3, {"D", "D", "F5", "F7", "Down"});  // nothing left to drop, print or step to
  EXPECT_EQ(g.Selected(), 2);
  EXPECT_EQ(g.h.Buzzes(), 5);
  EXPECT_EQ(g.h.Text(3, 23, 6), "   300");

  const struct {
    const char* key;
    int shown;
  } back[] = {{"Up", 2}, {"Home", 1}, {"End", 2}};
  for (const auto& c : back) {
    MaterialFixture k(3);
    k.Open();
    k.Detail(3, {"D", c.key});
    EXPECT_EQ(k.App().materials.currentMaterial, c.shown) << c.key;
    EXPECT_EQ(k.h.Text(3, 23, 6), text::FormatMask("######", 100 * c.shown)) << c.key;
    EXPECT_EQ(k.h.Buzzes(), 1) << c.key;
  }
}

TEST(MaterialDetail, DroppingEveryMaterialLeavesAScreenThatOnlyBuzzes) {
  MaterialFixture f(2);
  f.AddCore(testsupport::CoreBuilder("K1").Material(15, 0, 7));
  f.Open();
  f.Detail(1, {"D", "D", "Home", "End", "Up", "X"});
  EXPECT_EQ(f.Selected(), 0);
  EXPECT_EQ(f.h.Buzzes(), 5);  // the second drop, then each of the four keys
  // No cross-reference was made for the material still on the screen.
  EXPECT_EQ(f.App().cores.coreView.Selected(), 1);
  EXPECT_EQ(f.App().materials.materialCodeList, "");
}

TEST(MaterialDetail, F3HandsOverToTheBrowseWhichReturnsToTheDetailsCaller) {
  MaterialFixture f(25);
  f.Open();
  EXPECT_FALSE(f.Detail(4, {"Down", "F3"}));
  EXPECT_EQ(f.h.Text(2, 3, 6), "Vendor");
  EXPECT_EQ(f.h.Text(4, 25, 6), "   500");  // the browse starts at the detail's material
  MaterialFixture g(25);
  g.Open();
  EXPECT_TRUE(g.Detail(4, {"F3", "Esc"}));
}

TEST(MaterialDetail, HelpGraphsAndOutputEnterTheScreenAfresh) {
  MaterialFixture f(5);
  f.Open();
  f.Detail(2, {"F1"});
  EXPECT_EQ(f.h.Text(1, 1, 12), "Help topic 4");
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{"F1", "Space"}, {"F2"}, {"F7"}}) {
    MaterialFixture g(5);
    g.Open();
    g.Detail(2, keys);
    EXPECT_EQ(g.h.Text(3, 1, 20), "Initial permeability") << keys.front();
    EXPECT_EQ(g.h.Text(3, 23, 6), "   200") << keys.front();
    EXPECT_EQ(g.h.Buzzes(), keys.front() == "F2" ? 1 : 0) << keys.front();
  }
}

// Every screen the detail opens draws over it; when it returns, the detail
// is entered afresh: cell for cell the screen as first entered.
TEST(MaterialDetail, AfterEachScreenItOpensTheDetailIsWholeAgain) {
  const struct {
    std::vector<std::string> keys;
    int displayMode;  // the chooser opens on a graphics display only
  } cases[] = {
      {{"F1", "Space"}, 0},  // the help viewer
      {{"F2", "Esc"}, 2},    // the graph chooser
      {{"F7", "Esc"}, 0},    // the output menu's boxes (Escape is refused there, and leaves)
      {{"X"}, 0},            // the cross-reference's box
  };
  for (const auto& c : cases) {
    MaterialFixture fresh(5);
    fresh.Open().config.displayMode = c.displayMode;
    fresh.Detail(2, {});
    MaterialFixture f(5);
    f.Open().config.displayMode = c.displayMode;
    f.Detail(2, c.keys);
    ASSERT_FALSE(f.App().machine.InGraphics()) << c.keys.front();
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(f.h.Cell(row, col), fresh.h.Cell(row, col))
            << c.keys.front() << " at " << row << "," << col << ": " << f.h.Row(row);
  }
}

TEST(MaterialDetail, EscapeAndF10LeaveAndOtherKeysDoNothing) {
  for (const char* key : {"Esc", "F10"}) {
    MaterialFixture f(3);
    f.Open();
    EXPECT_TRUE(f.Detail(1, {key})) << key;
  }
  MaterialFixture g(3);
  g.Open();
  EXPECT_FALSE(g.Detail(2, {"Q", "Tab", "F6", "Left"}));
  EXPECT_EQ(g.h.Buzzes(), 0);
  EXPECT_EQ(g.App().materials.currentMaterial, 2);
}

}  // namespace
