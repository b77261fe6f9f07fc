// The graph chooser and the graph screen: the menu's marks, the refusals,
// the Tab order over the curves a material has, the material keys and their
// wrapping, the ways out and the display modes they leave, and F2 of the
// material screens.
#include "graphs/GraphChooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GraphFixture.h"
#include "materials/MaterialList.h"
#include "materials/MaterialsMenu.h"
#include "output/OutputTestSupport.h"

namespace {

using graphs_test::Curve;
using graphs_test::GraphFixture;
using graphs_test::kVgaBack;
using graphs_test::kVgaGrid;
using graphs_test::Tdk;

// One curve of each of three frames, told apart by their titles.
db::CurveRecord LossFactor() { return Curve(1, 1, 1000, 1000, 1e7f, {{1e4f, 4}, {1e6f, 600}}); }
db::CurveRecord Permeability() { return Curve(6, 100, 10000, 1e4f, 1e8f, {{1e4f, 2000}, {1e7f, 150}}); }
db::CurveRecord CoreLoss() { return Curve(8, 0.01f, 10000, 10, 10000, {{500, 3}, {2000, 95}}); }

// The title of the frame on the graph screen.
std::string FrameTitle(GraphFixture& f) {
  if (f.h.Text(2, 28, 26) == "Relative Loss vs Frequency") return "1";
  if (f.h.Text(3, 28, 25) == "Permeability vs Frequency") return "6";
  if (f.h.Text(3, 29, 25) == "Core Loss vs Flux Density") return "8";
  return "?";
}

// Material 1 has curves 1, 6 and 8; materials 2 and 3 have curve 6 only.
struct ThreeCurves : GraphFixture {
  explicit ThreeCurves(int displayMode = 2, int materials = 3) {
    Add(Tdk(0).Curve(1, LossFactor()).Curve(6, Permeability()).Curve(8, CoreLoss()));
    for (int k = 1; k < materials; ++k) Add(Tdk(k).Curve(6, Permeability()));
    Open(displayMode);
  }
};

TEST(GraphChooser, TheMenuStarsTheCurvesTheMaterialHas) {
  ThreeCurves f;
  f.Chooser({});
  ASSERT_TRUE(f.OnChooser());
  const char* labels[] = {"1-rel loss factor vs freq",    "2-rel loss factor vs temp", "3-initial perm vs temp",
                          "4-perm vs ac flux density",    "5-perm vs dc bias",         "6-permeability vs frequency",
                          "7-static magetization curves", "8-loss vs flux density",    "9-loss vs temp",
                          "A-Flux Density vs temp"};
  for (int k = 1; k <= 10; ++k) {
    const std::string mark = k == 1 || k == 6 || k == 8 ? "*" : " ";
    const std::string entry = mark + labels[k - 1];
    EXPECT_EQ(f.h.Text(7 + k, 25, static_cast<int>(entry.size())), entry) << k;
  }
  // The top border, columns 24-54, with the title from column 34.
  EXPECT_EQ(f.h.Text(7, 24, 31), "\xDA" + std::string(9, '\xC4') + "Show Graph" + std::string(10, '\xC4') + "\xBF");
  EXPECT_EQ(f.h.Cell(9, 25).fg, 0);  // black on light grey
  EXPECT_EQ(f.h.Cell(9, 25).bg, 7);
  EXPECT_EQ(f.h.Row(25).substr(0, 41), "starred graph.  F1 for HELP.  F10 to exit");
  const std::string hint = "Pg-up, Pg-dn; for new materials.  Point-n-shoot or type number to display ";
  EXPECT_EQ(f.h.Row(24).substr(0, hint.size()), hint);
}

TEST(GraphChooser, TheTitleIsCentredWithHalvesToTheEvenColumn) {
  // 31 characters: (80 - 31) / 2 = 24.5 starts at 24; 32 at 24; 33 (23.5) at 24.
  const struct {
    int name;  // TDK MnZn name: 0 "H5A", 2 "H5B2", 24 "HF60" ... see the tables
    int length;
  } cases[] = {{0, 31}, {2, 32}};
  for (const auto& c : cases) {
    GraphFixture f;
    f.Add(Tdk(c.name).Curve(6, Permeability()));
    f.Open(1);
    f.Chooser({});
    EXPECT_EQ(f.h.Text(1, 1, 23), std::string(23, ' ')) << c.length;
    EXPECT_EQ(f.h.Text(1, 24, 3), "TDK") << c.length;
    EXPECT_EQ(f.h.Text(1, 24 + c.length, 71 - 24 - c.length), std::string(static_cast<size_t>(47 - c.length), ' '));
  }
}

TEST(GraphChooser, ChoosingACurveTheMaterialLacksBuzzesAndStays) {
  ThreeCurves f;
  EXPECT_FALSE(f.Chooser({"2"}));
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_TRUE(f.OnChooser());
  EXPECT_EQ(f.App().graphs.graphPick, 2);
  EXPECT_EQ(f.h.Cell(9, 25).bg, 0);  // the bar on entry 2
}

TEST(GraphChooser, TabAndTheArrowsGoRoundTheCurvesTheMaterialHas) {
  const struct {
    std::vector<std::string> keys;
    int pick;
  } cases[] = {
      {{"8", "Tab"}, 1},         {{"8", "Shift-Tab"}, 6},         {{"8", "Right"}, 1}, {{"8", "Left"}, 6},
      {{"1", "Tab"}, 6},         {{"6", "Tab"}, 8},               {{"1", "Shift-Tab"}, 8},
      {{"6", "Tab", "Tab"}, 1},  {{"1", "Left", "Left", "Left"}, 1},
  };
  for (const auto& c : cases) {
    ThreeCurves f;
    f.Chooser(c.keys);
    std::string keys;
    for (const std::string& k : c.keys) keys += k + " ";
    EXPECT_EQ(f.App().graphs.graphPick, c.pick) << keys;
    EXPECT_TRUE(f.OnGraphScreen()) << keys;
    EXPECT_EQ(FrameTitle(f), std::to_string(c.pick)) << keys;
  }
}

TEST(GraphChooser, ACurveAloneStaysOnTab) {
  ThreeCurves f;
  f.App().materials.currentMaterial = 2;
  f.Chooser({"6", "Tab"});
  EXPECT_EQ(f.App().graphs.graphPick, 6);
  EXPECT_TRUE(f.OnGraphScreen());
}

TEST(GraphChooser, TheTextOnlyDisplayRefusesTheChooser) {
  ThreeCurves f(0);
  ui::PrintAt(f.App(), 1, 1, "what was there");
  EXPECT_TRUE(f.Chooser({"Enter"}));
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_EQ(f.h.Text(1, 1, 14), "what was there");
  EXPECT_EQ(f.h.fe.KeysLeft(), 1u);  // no key was read
  EXPECT_FALSE(f.App().machine.InGraphics());
}

TEST(GraphChooser, PgDnAndPgUpWrapOverTheSelectedMaterials) {
  const struct {
    std::vector<int> selected;  // positions that stay selected
    int from;
    std::vector<std::string> keys;
    int shown;  // the record whose title the chooser shows
  } cases[] = {
      {{1, 2, 3}, 1, {"PgDn"}, 2},          {{1, 2, 3}, 3, {"PgDn"}, 1},
      {{1, 2, 3}, 1, {"PgUp"}, 3},          {{1, 3}, 1, {"PgDn"}, 3},
      {{2}, 2, {"PgDn"}, 2},                {{2}, 2, {"PgUp", "PgUp"}, 2},
      // From the graph screen: Down and PgDn, Up and PgUp.
      {{1, 2, 3}, 1, {"6", "Down"}, 2},     {{1, 2, 3}, 1, {"6", "PgDn"}, 2},
      {{1, 2, 3}, 1, {"6", "Up"}, 3},       {{1, 2, 3}, 2, {"6", "PgUp"}, 1},
      // A dropped position starts at the next selected one, wrapping.
      {{2, 3}, 1, {}, 2},                   {{1, 2}, 3, {}, 1},
  };
  const char* names[] = {"H5A", "H5B", "H5B2"};
  for (const auto& c : cases) {
    ThreeCurves f;
    catalogue::ViewList& view = f.App().materials.materialView;
    for (int p = 1; p <= 3; ++p)
      if (std::find(c.selected.begin(), c.selected.end(), p) == c.selected.end()) view.Drop(p);
    f.App().materials.currentMaterial = c.from;
    f.Chooser(c.keys);
    const std::string name = names[c.shown - 1];
    EXPECT_TRUE(f.OnChooser()) << c.from;
    EXPECT_EQ(f.h.Text(1, 24 + 28, static_cast<int>(name.size()) + 1), name + " ") << c.from << " " << c.keys.size();
    EXPECT_EQ(f.App().materials.currentMaterial, c.from);  // the chooser's own position moved
  }
}

TEST(GraphChooser, NothingSelectedRefuses) {
  ThreeCurves f;
  for (int p = 1; p <= 3; ++p) f.App().materials.materialView.Drop(p);
  EXPECT_TRUE(f.Chooser({"Enter"}));
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_EQ(f.h.fe.KeysLeft(), 1u);
}

TEST(GraphChooser, TheGraphScreenOfTheSixteenColourDisplay) {
  ThreeCurves f(2);
  f.Chooser({"8"});
  ASSERT_TRUE(f.OnGraphScreen());
  EXPECT_EQ(f.App().machine.Mode(), pc::VideoMode::Graphics640x350);
  EXPECT_EQ(f.h.Text(1, 24, 31), "TDK, MnZn Ferrite, material H5A");
  EXPECT_EQ(f.h.Cell(1, 24).fg, kVgaGrid);
  EXPECT_EQ(f.h.Cell(1, 24).bg, kVgaBack);
  EXPECT_EQ(f.Pixel(639, 349), kVgaBack);  // cleared in the background colour
  EXPECT_EQ(f.Pixel(170, 258), kVgaGrid);  // the frame's lower-left corner
  EXPECT_EQ(f.h.Text(11, 4, 9), "Core Loss");
  EXPECT_EQ(f.h.Text(22, 38, 5), "Gauss");
  EXPECT_FALSE(f.App().machine.text.CursorVisible());
}

TEST(GraphChooser, TheGraphScreenOfTheTwoColourDisplay) {
  ThreeCurves f(1);
  f.Chooser({"6"});
  ASSERT_TRUE(f.OnGraphScreen());
  EXPECT_EQ(f.App().machine.Mode(), pc::VideoMode::Graphics640x200);
  EXPECT_EQ(f.Pixel(170, 147), 1);  // the frame's lower-left corner
  EXPECT_EQ(f.Pixel(169, 147), 0);
  EXPECT_EQ(f.h.Text(9, 5, 12), "Permeability");
}

TEST(GraphChooser, AnUnknownFrameKindShowsOnlyTheTitleAndTheKeyLine) {
  for (int kind : {0, 2, 12, 255}) {
    GraphFixture f;
    f.Add(Tdk(0).Curve(9, Curve(kind, 1, 100, 1, 100, {{10, 10}, {50, 50}})));
    f.Open(2);
    f.Chooser({"9"});
    ASSERT_TRUE(f.OnGraphScreen()) << kind;
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(f.h.Row(row), std::string(80, ' ')) << kind << " row " << row;
    bool empty = true;
    for (int y = 14; y < 24 * 14; ++y)
      for (int x = 0; x < 640; ++x) empty = empty && f.Pixel(x, y) == kVgaBack;
    EXPECT_TRUE(empty) << kind;
  }
  // Any key goes on as from any graph.
  GraphFixture f;
  f.Add(Tdk(0).Curve(9, Curve(2, 1, 100, 1, 100, {{10, 10}, {50, 50}})));
  f.Open(2);
  f.Chooser({"9", "X"});
  EXPECT_TRUE(f.OnChooser());
}

TEST(GraphChooser, TheGraphScreenKeysLeaveOrGoBackToTheChooser) {
  const struct {
    std::vector<std::string> keys;
    bool left;  // the chooser returned
  } cases[] = {
      {{"8", "Esc"}, true}, {{"8", "F10"}, true}, {{"8", "P"}, true}, {{"8", "p"}, true},
      {{"8", "X"}, false},  {{"8", "Enter"}, false}, {{"8", "F1"}, false},
  };
  for (const auto& c : cases) {
    ThreeCurves f(2);
    testsupport::FixtureDb scratch;  // "P" prints into a file there
    f.App().output.printers.dest[0] = (scratch.Dir() / "lpt1.prn").string();
    EXPECT_EQ(f.Chooser(c.keys), c.left) << c.keys[1];
    EXPECT_FALSE(f.App().machine.InGraphics()) << c.keys[1];
    if (c.left) {
      EXPECT_EQ(f.App().machine.text.Foreground(), f.App().look.fgColor) << c.keys[1];
      EXPECT_EQ(f.App().machine.text.Background(), f.App().look.bgColor) << c.keys[1];
    } else {
      EXPECT_TRUE(f.OnChooser()) << c.keys[1];
      EXPECT_EQ(f.h.Text(1, 52, 3), "H5A") << c.keys[1];  // the same material
    }
  }
}

TEST(GraphChooser, PPrintsTheGraphOnTheScreenAndLeaves) {
  for (const bool graphicsPrint : {true, false}) {
    ThreeCurves f(2);
    testsupport::FixtureDb scratch;
    const std::filesystem::path printer = scratch.Dir() / "lpt1.prn";
    f.App().output.fileBase = scratch.Dir();
    f.App().output.printers.dest[0] = printer.string();
    f.App().config.graphicsPrint = graphicsPrint;
    EXPECT_TRUE(f.Chooser({"8", "P"}));
    EXPECT_EQ(f.App().output.outputScope, state::OutputScope::kGraph);
    EXPECT_FALSE(f.App().machine.InGraphics());
    EXPECT_FALSE(f.App().output.graphicsPixels) << "the copy's source went with the graph";
    const std::string bytes = output_test::ReadFile(printer);
    if (graphicsPrint) {
      // The screen copy: ESC/P bit-image rows of the 640 x 350 screen.
      EXPECT_NE(bytes.find("\x1BL"), std::string::npos);
    } else {
      EXPECT_EQ(bytes, "") << "no graphics in printouts: nothing to print";
    }
  }
}

TEST(GraphChooser, TheMenuKeysLeaveOrShowHelp) {
  for (const char* key : {"Esc", "F10", "F3", "Tab"}) {
    ThreeCurves f;
    EXPECT_TRUE(f.Chooser({key})) << key;
    EXPECT_FALSE(f.App().machine.InGraphics());
  }
  ThreeCurves help;
  help.Chooser({"F1"});
  EXPECT_EQ(help.h.Text(1, 1, 13), "Help topic 10");
  help.Chooser({"Space"});
  EXPECT_TRUE(help.OnChooser());
}

TEST(GraphChooser, TheChosenCurveIsKeptForTheNextTime) {
  ThreeCurves f;
  EXPECT_TRUE(f.Chooser({"6", "Esc"}));
  f.Chooser({});
  EXPECT_EQ(f.App().graphs.graphPick, 6);
  EXPECT_EQ(f.h.Cell(13, 25).bg, 0);  // the bar on entry 6
  f.Chooser({"Enter"});
  EXPECT_EQ(FrameTitle(f), "6");
}

TEST(GraphChooser, AMissingCurveFileBuzzesBackToTheMenu) {
  ThreeCurves f;
  f.h.fx.Remove(db::kMaterial2);
  f.Chooser({"6"});
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_TRUE(f.OnChooser());
}

// ---- F2 of the material screens --------------------------------------------------

TEST(GraphChooser, MaterialsMenuF2OpensOnTheFirstSelectedMaterial) {
  ThreeCurves f(1);
  f.App().materials.materialView.Drop(1);
  f.h.Keys({"F2"});
  f.h.Run([](state::App& app) { materials::MaterialsMenu(app); });
  EXPECT_TRUE(f.OnChooser());
  EXPECT_EQ(f.h.Text(1, 52, 3), "H5B");
  // Leaving the graph screen brings the menu back, in the text mode.
  ThreeCurves g(1);
  g.h.Keys({"F2", "6", "Esc"});
  g.h.Run([](state::App& app) { materials::MaterialsMenu(app); });
  EXPECT_EQ(g.h.Text(2, 63, 14), "Materials Menu");
  EXPECT_FALSE(g.App().machine.InGraphics());
}

TEST(GraphChooser, BrowseAndDetailOpenTheChooserOnTheirMaterial) {
  const struct {
    materials::MaterialListScreen first;
    std::vector<std::string> keys;
    const char* name;
  } cases[] = {
      {materials::MaterialListScreen::kDetail, {"Down", "F2"}, "H5B"},
      {materials::MaterialListScreen::kBrowse, {"F3", "Down", "Down", "F2"}, "H5B2"},
      {materials::MaterialListScreen::kBrowse, {"F2"}, "H5A"},
  };
  for (const auto& c : cases) {
    ThreeCurves f(2);
    f.h.Keys(c.keys);
    const materials::MaterialListScreen first = c.first;
    f.h.Run([first](state::App& app) { materials::RunMaterialList(app, first); });
    EXPECT_TRUE(f.OnChooser()) << c.name;
    EXPECT_EQ(f.h.Text(1, 52, 4), std::string(c.name) + (c.name[3] == '\0' ? " " : "")) << c.name;
  }
  // Back in the detail screen, entered afresh on the same material.
  ThreeCurves d(2);
  d.h.Keys({"Down", "F2", "6", "Esc"});
  d.h.Run([](state::App& app) { materials::RunMaterialList(app, materials::MaterialListScreen::kDetail); });
  EXPECT_FALSE(d.App().machine.InGraphics());
  EXPECT_EQ(d.h.Text(3, 1, 20), "Initial permeability");
  EXPECT_EQ(d.h.Text(1, 29, 3), "H5B");
}

// The detail of a material record the view does not hold (a core's material,
// dropped or sorted away): the chooser shows that record, and its material
// keys go on through the view from where the record stands, as the detail
// screen's do.
TEST(GraphChooser, TheDetailOfARecordOutsideTheViewOpensTheChooserOnThatRecord) {
  const struct {
    std::vector<int16_t> view;  // record 1 (H5A, curves 1, 6 and 8) is not in it
    std::vector<std::string> keys;
    const char* name;  // the material then shown
    bool graph;        // on the graph screen, of curve 8
  } cases[] = {
      {{0, 3, 2}, {"F2"}, "H5A ", false},
      {{0, 3, 2}, {"F2", "8"}, "H5A ", true},           // H5B2 and H5B have no curve 8
      {{0, 3, 2}, {"F2", "8", "X"}, "H5A ", false},      // back to the chooser of the same record
      {{0, 3, 2}, {"F2", "PgDn"}, "H5B2", false},       // position 2, the first at or after 1
      {{0, 3, 2}, {"F2", "PgUp"}, "H5B ", false},       // wrapping to position 3
      {{0, 3, 2}, {"F2", "8", "Down"}, "H5B2", false},
      {{0, 3, 2}, {"F2", "8", "Up"}, "H5B ", false},
      {{0, 3, 2}, {"F2", "PgDn", "PgUp"}, "H5B ", false},  // once left, the view alone
      {{0, 0, 0}, {"F2"}, "H5A ", false},               // nothing selected: the record all the same
      {{0, 0, 0}, {"F2", "PgDn"}, "H5A ", false},
      {{0, 0, 0}, {"F2", "8", "Up"}, "H5A ", false},
  };
  for (const auto& c : cases) {
    ThreeCurves f(2);
    std::string keys;
    for (const std::string& k : c.keys) keys += k + " ";
    f.App().materials.materialView = catalogue::ViewList::FromEntries(c.view);
    f.h.Keys(c.keys);
    f.h.Run([](state::App& app) { materials::ShowMaterialRecord(app, 1); });
    EXPECT_EQ(f.h.Buzzes(), 0) << keys;
    EXPECT_EQ(f.h.Text(1, 52, 4), c.name) << keys;
    if (c.graph) {
      EXPECT_TRUE(f.OnGraphScreen()) << keys;
      EXPECT_EQ(FrameTitle(f), "8") << keys;
    } else {
      EXPECT_TRUE(f.OnChooser()) << keys;
    }
    EXPECT_EQ(f.App().materials.currentMaterial, 1) << keys;
  }
  // Leaving the chooser, the detail screen is entered afresh on the record.
  ThreeCurves d(2);
  d.App().materials.materialView = catalogue::ViewList::FromEntries({0, 3, 2});
  d.h.Keys({"F2", "PgDn", "Esc"});
  d.h.Run([](state::App& app) { materials::ShowMaterialRecord(app, 1); });
  EXPECT_FALSE(d.App().machine.InGraphics());
  EXPECT_EQ(d.h.Text(3, 1, 20), "Initial permeability");
  EXPECT_EQ(d.h.Text(1, 29, 4), "H5A ");
  EXPECT_EQ(d.h.Text(19, 7, 1), "*");  // its curve marks, not those of the chooser's last material
  EXPECT_EQ(d.h.Text(21, 42, 1), "*");
}

TEST(GraphChooser, TheDetailScreenRestingPastTheLastMaterialOpensOnTheFirst) {
  ThreeCurves f(2);
  f.h.Keys({"End", "D", "F2"});  // dropping the last leaves the screen past the end
  f.h.Run([](state::App& app) { materials::RunMaterialList(app, materials::MaterialListScreen::kDetail); });
  EXPECT_TRUE(f.OnChooser());
  EXPECT_EQ(f.h.Text(1, 52, 4), "H5A ");
}

}  // namespace
