// The materials menu: its screen, the refusals, the sixteen criteria with
// the range table's defaults and bounds, and how criteria combine.
#include "materials/MaterialsMenu.h"

#include <gtest/gtest.h>

#include "catalogue/MaterialPasses.h"
#include "MaterialFixture.h"
#include "state/Resets.h"
#include "text/FormatMask.h"
#include "ui/Furniture.h"

namespace {

using materials_test::kBg;
using materials_test::kFg;
using materials_test::kHl;
using materials_test::MaterialFixture;
using materials_test::Tdk;
using testsupport::CoreBuilder;
using testsupport::MaterialBuilder;

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The keys that pick a range criterion, store `min` and `max` and search.
std::vector<std::string> RangeKeys(const std::string& hotKey, const std::string& min, const std::string& max) {
  return {hotKey, "Enter", "\"" + min + "\"", "Enter", "Down", "Enter", "\"" + max + "\"", "Enter", "F10"};
}

TEST(MaterialsMenu, DrawsTitleLegendStatusBoxAndTheSelectByMenu) {
  MaterialFixture f(15);
  f.Open();
  f.SelectOnly({1, 2, 3, 4, 5, 6, 7});
  f.Menu({});
  EXPECT_EQ(f.h.Text(2, 4, 22), "Corvane Core Catalogue");
  EXPECT_EQ(f.h.Text(2, 63, 14), "Materials Menu");
  EXPECT_EQ(f.h.Row(25), "F1-HELP F2-GRAPHS F3-BROWSE F4-DETAIL F7-Print/File F8-SORT F9-RESET  F10-EXIT  ");
  EXPECT_EQ(f.h.Cell(25, 1).fg, kHl);
  // Status box: frame over rows 4-7, columns 56-79.
  EXPECT_EQ(f.h.Text(4, 56, 1), "\xDA");
  EXPECT_EQ(f.h.Text(7, 79, 1), "\xD9");
  EXPECT_EQ(f.h.Text(5, 57, 22), "Total Materials    15 ");
  EXPECT_EQ(f.h.Text(6, 57, 22), "Selected for view   7 ");
  EXPECT_EQ(f.h.Cell(5, 76).fg, kFg);
  // The menu: 16 entries from row 5, the title centred on the top border.
  EXPECT_EQ(f.h.Text(4, 1, 28), "\xDA" + std::string(8, '\xC4') + "Select by" + std::string(9, '\xC4') + "\xBF");
  EXPECT_EQ(f.h.Text(5, 2, 26), "0- Name                   ");  // highlighted: entry 1 at the start
  EXPECT_EQ(f.h.Cell(5, 2).bg, kFg);
  EXPECT_EQ(f.h.Text(11, 2, 26), "6- Saturation Flux Density");
  EXPECT_EQ(f.h.Text(14, 2, 19), "9- loss factor     ");
  EXPECT_EQ(f.h.Text(16, 2, 22), "B- Hysteresis Constant");
  EXPECT_EQ(f.h.Text(20, 2, 17), "F- Selected Cores");
  EXPECT_EQ(f.h.Text(21, 1, 1), "\xC0");
}

TEST(MaterialsMenu, CountsOfFourAndFiveDigitsStayInsideTheStatusBox) {
  const struct {
    int count;
    int left;           // the box's left frame
    const char* total;  // from the column after it to 78
  } cases[] = {{999, 56, "Total Materials   999 "},
               {1234, 56, "Total Materials   1234"},
               {12345, 55, "Total Materials   12345"}};
  for (const auto& c : cases) {
    MaterialFixture f(1);
    state::App& app = f.Open();
    app.db.materialCount = c.count;  // the count the file length gives; records beyond read as zeros
    app.materials.materialView.Reset(c.count);
    f.Menu({});
    const int width = 78 - c.left;
    EXPECT_EQ(f.h.Text(5, c.left + 1, width), c.total) << c.count;
    for (int row : {5, 6}) {
      EXPECT_EQ(f.h.Text(row, c.left, 1), "\xB3") << c.count;
      EXPECT_EQ(f.h.Text(row, 79, 1), "\xB3") << c.count;
    }
    EXPECT_EQ(f.h.Text(4, c.left, 1), "\xDA") << c.count;
    EXPECT_EQ(f.h.Text(7, 79, 1), "\xD9") << c.count;
  }
}

// A database of 12,000 materials: the label keeps its blank before a
// five-digit selected count, and a smaller selection leaves no digit behind.
TEST(MaterialsMenu, TwelveThousandMaterialsKeepTheLabelsApartFromTheirCounts) {
  MaterialFixture f;
  for (int r = 0; r < 12000; ++r) f.Add(Tdk(r % 26).Mu(100.0f + static_cast<float>(r)));
  f.Open();
  f.Menu({});
  EXPECT_EQ(f.h.Text(5, 56, 23), "Total Materials   12000");
  EXPECT_EQ(f.h.Text(6, 56, 23), "Selected for view 12000");
  EXPECT_EQ(f.h.Text(6, 55, 1), "\xB3");
  EXPECT_EQ(f.h.Text(6, 79, 1), "\xB3");
  // "4- Initial Permeability" up to 150: the 51 materials of 100 to 150.
  f.Menu(RangeKeys("4", "0", "150"));
  EXPECT_EQ(f.App().materials.materialView.Selected(), 51);
  EXPECT_EQ(f.h.Text(6, 55, 25), "\xB3Selected for view   51 \xB3");
}

TEST(MaterialsMenu, WithoutMaterialsShowsTheNotFoundBoxAndReturnsOnAKey) {
  MaterialFixture f;
  f.h.fx.AddCore(CoreBuilder("P1").Material(15, 0, 1));
  f.Open();
  EXPECT_FALSE(f.Menu({}));
  EXPECT_EQ(f.h.Text(10, 29, 1), "\xDA");
  EXPECT_EQ(f.h.Text(13, 59, 1), "\xD9");
  EXPECT_EQ(f.h.Text(11, 30, 23), "File Mats.db1 Not Found");
  EXPECT_EQ(f.h.Text(12, 30, 22), "Any Key to Continue...");
  MaterialFixture g;
  g.h.fx.AddCore(CoreBuilder("P1").Material(15, 0, 1));
  g.Open();
  EXPECT_TRUE(g.Menu({"Space"}));
}

TEST(MaterialsMenu, EscapeAndF10ReturnAtOnceWithTheSelectionAsItWas) {
  for (const char* key : {"Esc", "F10"}) {
    MaterialFixture f(3);
    f.Open();
    f.SelectOnly({1, 3});
    EXPECT_TRUE(f.Menu({key, "F3"})) << key;
    EXPECT_EQ(f.h.fe.KeysLeft(), 1u) << key;  // the key after it was not read
    EXPECT_EQ(f.h.Buzzes(), 0) << key;
    EXPECT_EQ(f.SelectedRecords(), (std::vector<int>{1, 3})) << key;
  }
}

TEST(MaterialsMenu, BrowseAndDetailAreRefusedWithNothingSelected) {
  for (const char* key : {"F3", "F4"}) {
    MaterialFixture f(3);
    f.Open();
    f.SelectOnly({});
    f.Menu({key});
    EXPECT_EQ(f.h.Buzzes(), 1) << key;
    EXPECT_EQ(f.h.Text(2, 63, 14), "Materials Menu") << key;
  }
}

TEST(MaterialsMenu, F3OpensTheBrowseAndF4TheDetailOfTheFirstSelectedMaterial) {
  MaterialFixture f(5);
  f.Open();
  f.SelectOnly({3, 4});
  f.Menu({"F3"});
  EXPECT_EQ(f.h.Text(4, 19, 5), "H5B2 ");  // material 3 on the first row
  MaterialFixture g(5);
  g.Open();
  g.SelectOnly({3, 4});
  g.Menu({"F4"});
  EXPECT_EQ(g.h.Text(1, 1, 37), "TDK, MnZn Ferrite, material H5B2     ");
  EXPECT_EQ(g.App().materials.currentMaterial, 3);
}

TEST(MaterialsMenu, LeavingTheListScreensComesBackToAFreshMenu) {
  MaterialFixture f(5);
  f.Open();
  f.Menu({"F3", "F3", "D", "Esc"});  // drop the first material in the browse
  EXPECT_EQ(f.h.Text(6, 57, 21), "Selected for view   4");
  EXPECT_EQ(f.h.Text(2, 63, 14), "Materials Menu");
}

// ---- the range table ----------------------------------------------------------

TEST(MaterialsMenuRanges, EachRangeCriterionOpensWithItsDefaultsMaskAndUnits) {
  const struct {
    const char* hotKey;
    const char* title;
    const char* min;  // as the mask shows it
    const char* max;
    const char* units;
  } cases[] = {
      {"4", "Initial Permeability", "     0", "10,000", "     "},
      {"5", "Maximum Permeability", "     0", "10,000", "     "},
      {"6", "Saturation Flux Density", "     0", "10,000", "Gauss"},
      {"7", "Residual Flux Density", "     0", "10,000", "Gauss"},
      {"8", "Coercive Force", "     0", "     2", "     "},
      {"9", "Loss Factor", "   0 ", " 999 ", "     "},
      {"A", "Disaccommodation Factor", "   0 ", " 999 ", "     "},
      {"B", "Hysteresis Constant", " 0.00", " 9.99", "     "},
      {"C", "Curie Temperature", "   0  ", " 900  ", "deg-C"},
      {"D", "Frequency Range      ", "           0. ", " 900,000,000. ", "Hz  "},
  };
  for (const auto& c : cases) {
    MaterialFixture f(2);
    f.Open();
    // Open it once, change a value and leave with Escape: the next time it
    // opens with the defaults again.
    f.Menu({c.hotKey, "Enter", "\"1\"", "Enter", "Esc", c.hotKey});
    const std::string title = c.title;
    EXPECT_EQ(f.h.Text(17, 34, static_cast<int>(title.size())), title) << c.title;
    EXPECT_EQ(f.h.Text(18, 34, 7 + static_cast<int>(std::string(c.min).size())), std::string("  min: ") + c.min) << c.title;
    EXPECT_EQ(f.h.Text(19, 41, static_cast<int>(std::string(c.max).size())), c.max) << c.title;
    EXPECT_EQ(f.h.Text(20, 34, 7 + static_cast<int>(std::string(c.units).size())), std::string("units: ") + c.units) << c.title;
    EXPECT_EQ(f.Selected(), 2) << c.title;
  }
}

TEST(MaterialsMenuRanges, TheTableNamesEveryRangeEntryOnce) {
  int entry = 5;
  for (const catalogue::MaterialRange& r : catalogue::MaterialRanges()) {
    EXPECT_EQ(r.menuEntry, entry);
    EXPECT_EQ(catalogue::MaterialRangeOfEntry(entry), &r);
    ++entry;
  }
  for (int other : {1, 2, 3, 4, 15, 16}) EXPECT_EQ(catalogue::MaterialRangeOfEntry(other), nullptr);
}

// Each criterion on four materials whose field holds the values given: the
// bounds belong to the range, and a field of 0 fails a minimum above 0.
TEST(MaterialsMenuRanges, BoundsAreInclusiveAndTestTheFieldOfTheCriterion) {
  using Setter = void (*)(db::MaterialRecord&, float);
  const struct {
    const char* hotKey;
    Setter set;
    float values[4];
    const char* min;
    const char* max;
    std::vector<int> kept;  // records
  } cases[] = {
      {"4", [](db::MaterialRecord& m, float v) { m.initialPermeability = v; }, {1999, 2000, 3000, 3001}, "2000", "3000", {2, 3}},
      {"5", [](db::MaterialRecord& m, float v) { m.maximumPermeability = v; }, {0, 4000, 6000, 6001}, "4000", "6000", {2, 3}},
      {"6", [](db::MaterialRecord& m, float v) { m.saturationFluxDensity = v; }, {3900, 4000, 4500, 5000}, "4000", "4500", {2, 3}},
      {"7", [](db::MaterialRecord& m, float v) { m.residualFluxDensity = v; }, {0, 1000, 1200, 1500}, "1", "1200", {2, 3}},
      {"8", [](db::MaterialRecord& m, float v) { m.coerciveForce = v; }, {0.09f, 0.1f, 0.2f, 0.25f}, ".1", ".2", {2, 3}},
      {"9", [](db::MaterialRecord& m, float v) { m.relativeLossFactor = v; }, {0, 5, 15, 250}, "5", "15", {2, 3}},
      {"A", [](db::MaterialRecord& m, float v) { m.disaccommodationFactor = v; }, {0, 2, 3, 4}, "2", "3", {2, 3}},
      {"C", [](db::MaterialRecord& m, float v) { m.curieTemperature = static_cast<int16_t>(v); }, {199, 200, 230, 231}, "200", "230", {2, 3}},
  };
  for (const auto& c : cases) {
    MaterialFixture f;
    for (float v : c.values) {
      MaterialBuilder b = Tdk(0).Mu(500).Bsat(5000).Curie(100);
      c.set(b.entry.record, v);
      f.Add(b);
    }
    f.Open();
    f.Menu(RangeKeys(c.hotKey, c.min, c.max));
    EXPECT_EQ(f.SelectedRecords(), c.kept) << c.hotKey;
    EXPECT_EQ(f.h.Text(6, 57, 21), "Selected for view   2") << c.hotKey;
  }
}

TEST(MaterialsMenuRanges, FrequencyRangeKeepsOnlyMaterialsWhoseWholeRangeLiesInside) {
  MaterialFixture f;
  f.Add(Tdk(0).Frequency(1e3f, 1e8f));   // 1 kHz to 100 MHz: reaches past the maximum
  f.Add(Tdk(1).Frequency(1e4f, 1e6f));   // both ends on the bounds
  f.Add(Tdk(2).Frequency(2e4f, 5e5f));   // inside
  f.Add(Tdk(3).Frequency(5e3f, 5e5f));   // starts below the minimum
  f.Add(Tdk(4));                         // no range given: 0 to 0
  f.Open();
  f.Menu(RangeKeys("D", "10000", "1000000"));
  EXPECT_EQ(f.SelectedRecords(), (std::vector<int>{2, 3}));

  MaterialFixture g;
  g.Add(Tdk(0).Frequency(1e3f, 1e8f));
  g.Add(Tdk(1).Frequency(1e4f, 1e6f));
  g.Open();
  g.Menu(RangeKeys("D", "0", "1000000"));
  EXPECT_EQ(g.SelectedRecords(), (std::vector<int>{2}));  // 1 kHz to 100 MHz dropped by 0 to 1 MHz
}

// A material outside every default range: a pass with the defaults would
// drop it, so it shows whether a pass ran.
MaterialBuilder OutsideEveryDefault() {
  MaterialBuilder b = Tdk(5).Mu(15000).MuMax(20000).Bsat(12000).Curie(950).Frequency(10, 1e9f);
  b.entry.record.residualFluxDensity = 11000;
  b.entry.record.coerciveForce = 3;
  b.entry.record.relativeLossFactor = 1500;
  b.entry.record.disaccommodationFactor = 1000;
  return b;
}

TEST(MaterialsMenuRanges, LeavingARangeWithF10WithoutAChangeOrWithEscapeRunsNoPass) {
  for (const char* hotKey : {"4", "5", "6", "7", "8", "9", "A", "B", "C", "D"}) {
    for (const std::vector<std::string>& tail :
         {std::vector<std::string>{"F10"}, {"Down", "Up", "F10"}, {"Enter", "\"1\"", "Enter", "Esc"}}) {
      MaterialFixture f;
      f.Add(OutsideEveryDefault());
      f.Add(Tdk(1).Mu(2000).Bsat(4000).Curie(200));
      f.Open();
      f.Menu(Join({hotKey}, tail));
      EXPECT_EQ(f.Selected(), 2) << hotKey << " then " << tail.front();
      EXPECT_EQ(f.h.Text(6, 57, 21), "Selected for view   2") << hotKey;
    }
  }
}

TEST(MaterialsMenuRanges, HysteresisConstantTakesItsRangeAndLeavesTheSelectionAlone) {
  MaterialFixture f;
  f.Add(OutsideEveryDefault());
  f.Add(Tdk(1).Mu(2000));
  f.Add(Tdk(2).Mu(3000));
  f.Open();
  f.SelectOnly({1, 3});
  f.Menu(RangeKeys("B", "5", "6"));
  EXPECT_EQ(f.SelectedRecords(), (std::vector<int>{1, 3}));
  EXPECT_EQ(f.h.Text(6, 57, 21), "Selected for view   2");
  EXPECT_EQ(f.h.Text(2, 63, 14), "Materials Menu");  // the menu is back
}

TEST(MaterialsMenu, TwoCriteriaInARowActAsAnAnd) {
  MaterialFixture f;
  f.Add(Tdk(0).Mu(2500).Curie(220));  // both
  f.Add(Tdk(1).Mu(2500).Curie(150));  // permeability only
  f.Add(Tdk(2).Mu(5000).Curie(250));  // Curie temperature only
  f.Add(Tdk(3).Mu(2000).Curie(200));  // both, on the lower bounds
  f.Open();
  f.Menu(Join(RangeKeys("4", "2000", "3000"), RangeKeys("C", "200", "900")));
  EXPECT_EQ(f.SelectedRecords(), (std::vector<int>{1, 4}));
  EXPECT_EQ(f.h.Text(6, 57, 21), "Selected for view   2");
}

TEST(MaterialsMenu, F9RestoresTheSelectionAfterAnyCriteria) {
  MaterialFixture f;
  for (int k = 0; k < 6; ++k) f.Add(Tdk(k).Mu(1000.0f * static_cast<float>(k + 1)).Curie(150 + 20 * k));
  f.Open();
  f.Menu(Join(Join(RangeKeys("4", "2000", "5000"), RangeKeys("C", "200", "900")), {"0", "\"h5e\"", "Enter"}));
  ASSERT_EQ(f.Selected(), 0);
  f.Menu({"F9"});
  EXPECT_EQ(f.Selected(), 6);
  EXPECT_EQ(f.h.Text(6, 57, 21), "Selected for view   6");
  EXPECT_EQ(f.SelectedRecords(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// Everything the reset puts back, each moved away from its reset value first
// by the keys a user would press: a sort, the browse in layout 3 with its bar
// on row 6 and an X there, a vendor and a type criterion. Then F9 in the
// menu, and the reset called by itself (the menu sets currentMaterial to 1
// before every key, so only the direct call shows that the reset does it).
TEST(MaterialsMenu, F9PutsBackEveryPartOfTheSelectionAndTheBrowse) {
  struct Field {
    const char* name;
    bool (*atReset)(const state::App&);
  };
  static const Field fields[] = {
      {"materialView", [](const state::App& a) {
         catalogue::ViewList fresh;
         fresh.Reset(7);
         return a.materials.materialView == fresh;
       }},
      {"vendorChosen", [](const state::App& a) {
         for (bool chosen : a.materials.vendorChosen)
           if (!chosen) return false;
         return true;
       }},
      {"vendorCodeSet", [](const state::App& a) {
         std::string all;
         for (int v = 0; v < 19; ++v) all.push_back(static_cast<char>(v));
         return a.materials.vendorCodeSet == all;
       }},
      {"typeCodeSet", [](const state::App& a) { return a.materials.typeCodeSet.empty(); }},
      {"materialCodeList", [](const state::App& a) { return a.materials.materialCodeList.empty(); }},
      {"currentMaterial", [](const state::App& a) { return a.materials.currentMaterial == 1; }},
      {"browseLayout", [](const state::App& a) { return a.materialList.browseLayout == 1; }},
      {"browseCursorMode", [](const state::App& a) { return !a.materialList.browseCursorMode; }},
      {"browseCursorRow", [](const state::App& a) { return a.materialList.browseCursorRow == 4; }},
  };
  std::vector<std::string> setUp = {"S", "Down", "Down", "F10",            // sort by initial permeability
                                    "F3", "3", "F3", "Down", "Down", "X", "Esc",  // layout 3, bar on row 6, X
                                    "1"};
  setUp.insert(setUp.end(), 15, "Down");  // the vendor checklist's bar to TDK
  setUp = Join(setUp, {"F7", "Enter", "2", "F7", "Enter", "F10"});  // TDK only; MnZn ferrite only

  for (const bool byKey : {true, false}) {
    const char* how = byKey ? "F9" : "ResetMaterialSelection";
    MaterialFixture f;
    // Records 1-6: TDK H5A to H5E with falling permeability; record 7 a
    // Phillips 3C8 below them all. The sort turns the order round.
    for (int k = 0; k < 6; ++k) f.Add(Tdk(k).Mu(6000.0f - 1000.0f * static_cast<float>(k)));
    f.Add(MaterialBuilder(11, 0, 3).Mu(500));
    f.AddCore(CoreBuilder("A").Material(15, 0, 4));  // H5D, under the bar at the X
    f.AddCore(CoreBuilder("B").Material(11, 0, 3));
    state::App& app = f.Open();
    EXPECT_TRUE(f.Menu(setUp)) << how;
    const auto entries = app.materials.materialView.Entries();
    ASSERT_EQ(std::vector<int16_t>(entries.begin(), entries.end()), (std::vector<int16_t>{0, 6, 5, 4, 3, 2, 1})) << how;
    ASSERT_EQ(app.materials.materialCodeList, std::string("\x0F\x00\x04\xFA", 4)) << how;  // H5D from the X
    ASSERT_EQ(app.cores.coreView.Selected(), 1) << how;
    ASSERT_EQ(app.materials.vendorCodeSet, "\x0F") << how;
    ASSERT_EQ(app.materials.typeCodeSet, std::string(1, '\0')) << how;
    const std::array<bool, 8> typeMarks = app.materials.typeChosen;
    if (!byKey) app.materials.currentMaterial = 3;  // as the detail screen leaves it
    for (const Field& field : fields) {
      if (byKey && std::string(field.name) == "currentMaterial") continue;  // the menu's own 1
      ASSERT_FALSE(field.atReset(app)) << how << ": the keys left " << field.name << " as the reset makes it";
    }

    if (byKey) EXPECT_TRUE(f.Menu({"F9", "F10"}));
    else state::ResetMaterialSelection(app);
    for (const Field& field : fields) EXPECT_TRUE(field.atReset(app)) << how << ": " << field.name;
    EXPECT_EQ(app.materials.typeChosen, typeMarks) << how << ": the type marks are left as they were";
    EXPECT_EQ(app.cores.coreView.Selected(), 1) << how << ": the cores are not the reset's";

    // The browse opens in layout 1, without a bar, on the records in order.
    f.Menu({"F3"});
    EXPECT_EQ(f.h.Text(2, 1, 30), "  Vendor     Type  Mat    u.i ") << how;
    EXPECT_EQ(materials_test::Trim(f.h.Text(4, 19, 5)), "H5A") << how;
    EXPECT_EQ(f.h.Cell(4, 19).fg, kHl) << how;
    EXPECT_EQ(f.h.Cell(4, 19).bg, kBg) << how;
    EXPECT_EQ(materials_test::Trim(f.h.Text(9, 19, 5)), "H5E") << how;
    EXPECT_EQ(materials_test::Trim(f.h.Text(10, 19, 5)), "3C8") << how;
  }
}

// ---- the other criteria ---------------------------------------------------------

TEST(MaterialsMenu, NameSearchFindsTheTypedTextInAnyCase) {
  const std::vector<int> names = {0, 2, 3, 4, 7, 8};  // 3B7 3C6A 3C8 3D3 3C85 3F3
  for (const char* typed : {"3c", "3C"}) {
    MaterialFixture f;
    for (int k : names) f.Add(MaterialBuilder(11, 0, k));
    f.Add(Tdk(0));  // H5A
    f.Open();
    f.Menu({"0", std::string("\"") + typed + "\"", "Enter"});
    EXPECT_EQ(f.SelectedRecords(), (std::vector<int>{2, 3, 5})) << typed;
  }
}

TEST(MaterialsMenu, EmptyNameOrNotesTextBuzzesAndRunsNoPass) {
  for (const char* hotKey : {"0", "E"}) {
    MaterialFixture f(3);
    f.Open();
    f.Menu({hotKey, "Enter"});
    EXPECT_EQ(f.Selected(), 3) << hotKey;
    EXPECT_EQ(f.h.Buzzes(), 1) << hotKey;
  }
}

TEST(MaterialsMenu, TheTextEntriesAskInABoxUnderTheMenu) {
  const struct {
    const char* hotKey;
    const char* prompt;
  } cases[] = {{"0", "pn: "}, {"E", "String: "}};
  for (const auto& c : cases) {
    MaterialFixture f(3);
    f.Open();
    f.Menu({c.hotKey, "a"});  // stops while the entry waits
    EXPECT_EQ(f.h.Text(22, 20, 1), "\xDA");
    EXPECT_EQ(f.h.Text(24, 61, 1), "\xD9");
    EXPECT_EQ(f.h.Text(23, 21, static_cast<int>(std::string(c.prompt).size()) + 1), std::string(c.prompt) + "a");
    EXPECT_EQ(f.h.Cell(23, 21).fg, kHl);
  }
}

TEST(MaterialsMenu, NotesSearchKeepsMaterialsWhoseNoteHoldsTheTextInAnyCase) {
  MaterialFixture f;
  f.Add(Tdk(0).Notes("Power Ferrite for transformers"));
  f.Add(Tdk(1).Notes("ferrite for filters"));
  f.Add(Tdk(2).Notes("iron powder"));
  f.Add(Tdk(3));                 // no note at all
  f.Add(Tdk(4).Notes(""));       // an empty note
  f.Open();
  f.Menu({"E", "\"FeRRite\"", "Enter"});
  EXPECT_EQ(f.SelectedRecords(), (std::vector<int>{1, 2}));
}

TEST(MaterialsMenu, VendorAndTypeChecklistsKeepTheMarkedCodes) {
  // Vendor 11 (Phillips) only: down to it, F7 marks it alone.
  std::vector<std::string> vendorKeys = {"1"};
  vendorKeys.insert(vendorKeys.end(), 11, "Down");
  MaterialFixture v;
  v.Add(MaterialBuilder(11, 0, 3));  // Phillips ferrite
  v.Add(Tdk(0));                     // TDK ferrite
  v.Add(MaterialBuilder(10, 2, 0));  // MicroMetals powdered iron
  v.Open();
  v.Menu(Join(vendorKeys, {"F7", "Enter"}));
  EXPECT_EQ(v.SelectedRecords(), (std::vector<int>{1}));
  EXPECT_EQ(v.App().materials.vendorCodeSet, std::string(1, '\x0B'));

  MaterialFixture t;
  t.Add(MaterialBuilder(11, 0, 3));
  t.Add(Tdk(0));
  t.Add(MaterialBuilder(10, 2, 0));
  t.Open();
  t.Menu({"2", "Down", "Down", "F7", "Enter"});  // Powdered-Iron only
  EXPECT_EQ(t.SelectedRecords(), (std::vector<int>{3}));

  MaterialFixture cancel;
  cancel.Add(Tdk(0));
  cancel.Open();
  cancel.Menu({"2", "Esc"});  // no type is marked, but nothing was chosen
  EXPECT_EQ(cancel.Selected(), 1);
}

TEST(MaterialsMenu, MaterialCodeListSelectsOrExcludesAndOnlyAfterAnAddition) {
  const struct {
    std::vector<std::string> editorKeys;
    std::vector<int> kept;
  } cases[] = {
      {{"F3", "\"3c8\"", "Enter", "Enter"}, {1}},                                // SELECT 3C8
      {{"F4", "\"3c8\"", "Enter", "Enter"}, {2, 3}},                             // EXCLUDE 3C8
      {{"F3", "\"3c8\"", "Enter", "F5", "\"3f3\"", "Enter", "Enter"}, {1, 2}},   // SELECT two
      {{"Enter"}, {1, 2, 3}},                                                    // nothing added
  };
  for (const auto& c : cases) {
    MaterialFixture f;
    f.Add(MaterialBuilder(11, 0, 3));  // 3C8
    f.Add(MaterialBuilder(11, 0, 8));  // 3F3
    f.Add(Tdk(22));                    // PC40
    f.Open();
    std::vector<std::string> keys = {"3"};
    keys.insert(keys.end(), 11, "Down");  // the editor's bar to Phillips
    f.Menu(Join(keys, c.editorKeys));
    EXPECT_EQ(f.SelectedRecords(), c.kept) << c.editorKeys.front();
  }
}

TEST(MaterialsMenu, SelectedCoresKeepsTheMaterialsOfTheSelectedUntaggedCores) {
  MaterialFixture f;
  f.Add(MaterialBuilder(11, 0, 3));  // 3C8: a selected core
  f.Add(MaterialBuilder(11, 0, 8));  // 3F3: only a tagged core
  f.Add(Tdk(22));                    // PC40: only a dropped core
  f.Add(Tdk(21));                    // PC30: two selected cores
  f.Add(Tdk(0));                     // H5A: no core
  f.AddCore(CoreBuilder("A").Material(11, 0, 3));
  f.AddCore(CoreBuilder("B").Material(11, 0, 8));
  f.AddCore(CoreBuilder("C").Material(15, 0, 22));
  f.AddCore(CoreBuilder("D").Material(15, 0, 21));
  f.AddCore(CoreBuilder("E").Material(15, 0, 21));
  state::App& app = f.Open();
  app.cores.coreView.Tag(2);
  app.cores.coreView.Drop(3);
  app.materials.materialCodeList = "junk";
  f.Menu({"F"});
  EXPECT_EQ(f.SelectedRecords(), (std::vector<int>{1, 4}));
  EXPECT_EQ(app.materials.materialCodeList, "");
  EXPECT_EQ(app.materials.currentMaterial, 1);
  EXPECT_EQ(app.cores.coreView.Selected(), 4);  // the cores are not changed
}

// The criterion's two boxes, as it leaves them (the menu then draws itself
// afresh over them).
TEST(MaterialsMenu, SelectedCoresShowsItsTwoScanningBoxes) {
  MaterialFixture f;
  f.Add(Tdk(21));
  f.AddCore(CoreBuilder("D").Material(15, 0, 21));
  state::App& app = f.Open();
  ui::SetNormal(app);
  EXPECT_TRUE(f.h.Run([](state::App& a) { materials::SelectedCoresCriterion(a); }));
  // "Scanning Cores": corner (12, 33), 1 row of 14 columns; blinking, in the highlight colour.
  EXPECT_EQ(f.h.Text(12, 33, 16), "\xDA" + std::string(14, '\xC4') + "\xBF");
  EXPECT_EQ(f.h.Text(13, 33, 16), "\xB3" "Scanning Cores" "\xB3");
  for (int col = 34; col <= 47; ++col) {
    EXPECT_EQ(f.h.Cell(13, col).fg, kHl) << col;
    EXPECT_EQ(f.h.Cell(13, col).bg, kBg) << col;
    EXPECT_TRUE(f.h.Cell(13, col).blink) << col;
  }
  // "Scanning Materials": corner (14, 30), 1 row of 18 columns, its top edge
  // over the first box's bottom one; steady, in the highlight colour.
  EXPECT_EQ(f.h.Text(14, 30, 20), "\xDA" + std::string(18, '\xC4') + "\xBF");
  EXPECT_EQ(f.h.Text(15, 30, 20), "\xB3" "Scanning Materials" "\xB3");
  EXPECT_EQ(f.h.Text(16, 30, 20), "\xC0" + std::string(18, '\xC4') + "\xD9");
  for (int col = 31; col <= 48; ++col) {
    EXPECT_EQ(f.h.Cell(15, col).fg, kHl) << col;
    EXPECT_FALSE(f.h.Cell(15, col).blink) << col;
  }
  EXPECT_FALSE(app.machine.text.Blinking());  // nothing printed after it blinks
  EXPECT_EQ(f.SelectedRecords(), (std::vector<int>{1}));
}

TEST(MaterialsMenu, SelectedCoresTokensNameEachMaterialOnce) {
  MaterialFixture f;
  f.Add(Tdk(21));
  f.AddCore(CoreBuilder("D").Material(15, 0, 21));
  f.AddCore(CoreBuilder("E").Material(11, 0, 3));
  f.AddCore(CoreBuilder("F").Material(15, 0, 21));
  state::App& app = f.Open();
  EXPECT_EQ(catalogue::SelectedCoreMaterialTokens(app.db, app.cores.coreView), std::string("\x0F\x00\x15\xFA\x0B\x00\x03\xFA", 8));
}

TEST(MaterialsMenu, ACriterionAfterASortTestsTheRecordEachPositionShows) {
  MaterialFixture f;
  f.Add(Tdk(0).Mu(2000));
  f.Add(Tdk(1).Mu(5000));
  f.Add(Tdk(2).Mu(2500));
  state::App& app = f.Open();
  app.materials.materialView = catalogue::ViewList::FromEntries({3, 1, 2});  // as a sort leaves it
  f.Menu(RangeKeys("4", "2000", "3000"));
  EXPECT_EQ(f.SelectedRecords(), (std::vector<int>{3, 1}));
  EXPECT_EQ(app.materials.materialView.Entry(3), 0);
}

TEST(MaterialsMenu, AcceptedChoicesClickAndOtherKeysOnlyRedraw) {
  MaterialFixture f(3);
  f.Open();
  f.Menu({"Q", "F5", "Left"});
  EXPECT_EQ(f.h.Buzzes(), 0);
  EXPECT_EQ(f.Selected(), 3);
  EXPECT_EQ(f.h.Text(2, 63, 14), "Materials Menu");
  MaterialFixture g(3);
  g.Open();
  g.Menu({"0"});
  EXPECT_EQ(g.h.Clicks(), 1);
}

TEST(MaterialsMenu, F7OpensTheOutputMenuForTheSelectedMaterials) {
  MaterialFixture f(3);
  f.Open();
  f.Menu({"F7"});
  EXPECT_EQ(f.h.Text(8, 29, 23), "1 - Print BROWSE format");
  EXPECT_EQ(f.App().output.outputScope, state::OutputScope::kSelectedMaterials);
  MaterialFixture g(3);
  g.Open();
  g.Menu({"F7", "Esc"});  // the output menu refuses Escape with a buzz and returns
  EXPECT_EQ(g.h.Buzzes(), 1);
  EXPECT_EQ(g.h.Text(2, 63, 14), "Materials Menu");
}

TEST(MaterialsMenu, F8AndSOpenTheSortKeyMenuAndEscapeSortsNothing) {
  for (const char* key : {"F8", "S"}) {
    MaterialFixture f(3);
    f.Open();
    f.Menu({key});
    EXPECT_NE(f.h.Row(4).find("Sort by"), std::string::npos) << key;
    MaterialFixture g(3);
    g.Open();
    g.Menu({key, "Esc"});
    EXPECT_EQ(g.h.Text(2, 63, 14), "Materials Menu") << key;
    const auto entries = g.App().materials.materialView.Entries();
    EXPECT_EQ(std::vector<int16_t>(entries.begin(), entries.end()), (std::vector<int16_t>{1, 2, 3})) << key;
  }
}

TEST(MaterialsMenu, F2SoundsTheGraphRefusalAndTheMenuComesBack) {
  MaterialFixture f(3);
  f.Open();
  f.Menu({"F2"});
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_EQ(f.h.Text(2, 63, 14), "Materials Menu");
}

TEST(MaterialsMenu, HelpShowsTopicThree) {
  MaterialFixture f(3);
  f.Open();
  f.Menu({"F1"});
  EXPECT_EQ(f.h.Text(1, 1, 12), "Help topic 3");
}

TEST(MaterialsMenu, TheMenuOpensOnTheLastChosenEntry) {
  MaterialFixture f(3);
  f.Open();
  f.Menu({"C", "Esc"});
  EXPECT_EQ(f.App().materials.materialMenuPick, 13);
  EXPECT_EQ(f.h.Cell(17, 2).bg, kFg);  // "C- Curie Temperature" highlighted
  EXPECT_EQ(f.h.Cell(5, 2).bg, kBg);
}

}  // namespace
