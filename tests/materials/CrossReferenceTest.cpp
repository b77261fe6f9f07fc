// The cross-references between materials and cores, both ways, on a fixture
// where two cores share a material: X in the material screens narrows the
// cores to those made of the material; X in the core screens shows the
// detail of each material record with the core's material code.
#include <gtest/gtest.h>
#include <sstream>
#include <fstream>

#include "corelist/CoreList.h"
#include "MaterialFixture.h"
#include "shell/MainMenu.h"

namespace {

using materials_test::MaterialFixture;
using materials_test::Tdk;
using testsupport::CoreBuilder;
using testsupport::MaterialBuilder;

std::string Token(int vendor, int type, int index) {
  return {static_cast<char>(vendor), static_cast<char>(type), static_cast<char>(index), '\xFA'};
}

std::vector<int> SelectedCores(state::App& app) {
  std::vector<int> out;
  for (int16_t e : app.cores.coreView.Entries())
    if (e != 0) out.push_back(e);
  return out;
}

// Materials: 1 = Phillips 3C8, 2 = TDK PC40, 3 = TDK H5A.
// Cores: 1 and 2 of 3C8, 3 of PC40, 4 of H5A, 5 of 3C8 (tagged by the tests
// that want it), 6 of a material without a record.
struct CrossFixture : MaterialFixture {
  CrossFixture() {
    Add(MaterialBuilder(11, 0, 3).Mu(2700).Bsat(4400).Curie(200));
    Add(Tdk(22).Mu(2300).Bsat(5100).Curie(215));
    Add(Tdk(0).Mu(3300).Bsat(4100).Curie(140));
    AddCore(CoreBuilder("E42-3C8").Material(11, 0, 3));
    AddCore(CoreBuilder("E55-3C8").Material(11, 0, 3));
    AddCore(CoreBuilder("EE25-PC40").Material(15, 0, 22));
    AddCore(CoreBuilder("T10-H5A").Material(15, 0, 0));
    AddCore(CoreBuilder("ETD34-3C8").Material(11, 0, 3));
    AddCore(CoreBuilder("X-N27").Material(14, 0, 9));
  }
  bool CoreList(corelist::CoreListScreen first, const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([first](state::App& app) { corelist::RunCoreList(app, first); });
  }
  bool CoreDetail(int position, const std::vector<std::string>& keys) {
    App().coreList.detailPosition = position;
    return CoreList(corelist::CoreListScreen::kDetail, keys);
  }
  std::string Title() { return materials_test::Trim(h.Text(1, 1, 70)); }
};

// ---- materials to cores ---------------------------------------------------------

TEST(CrossReferenceToCores, XInTheBrowseKeepsTheCoresOfTheBarsMaterialAndTaggedCores) {
  CrossFixture f;
  state::App& app = f.Open();
  app.cores.coreView.Tag(4);  // the H5A core, tagged: it stays
  f.Browse({"F3", "X"});
  EXPECT_EQ(SelectedCores(app), (std::vector<int>{1, 2, -4, 5}));
  EXPECT_EQ(app.cores.coreView.Selected(), 4);
  EXPECT_EQ(app.cores.coreView.Tagged(), 1);
  EXPECT_EQ(app.materials.materialCodeList, Token(11, 0, 3));
  EXPECT_EQ(f.Selected(), 3);  // the material selection is not changed
  EXPECT_EQ(f.h.Text(4, 19, 5), "3C8  ");  // the browse is drawn again
}

TEST(CrossReferenceToCores, XInTheDetailKeepsTheCoresOfTheMaterialShownAndAddsToTheList) {
  CrossFixture f;
  state::App& app = f.Open();
  app.materials.materialCodeList = Token(15, 0, 0);  // kept: the list is not emptied first
  f.Detail(2, {"X"});
  EXPECT_EQ(app.materials.materialCodeList, Token(15, 0, 0) + Token(15, 0, 22));
  EXPECT_EQ(SelectedCores(app), (std::vector<int>{3, 4}));
  EXPECT_EQ(f.h.Text(3, 1, 20), "Initial permeability");  // entered afresh
  EXPECT_EQ(f.Title(), "TDK, MnZn Ferrite, material PC40");
}

TEST(CrossReferenceToCores, ASecondCrossReferenceNarrowsTheCoresFurther) {
  CrossFixture f;
  state::App& app = f.Open();
  f.Detail(1, {"X", "Down", "X"});
  EXPECT_EQ(app.materials.materialCodeList, Token(11, 0, 3) + Token(15, 0, 22));
  EXPECT_EQ(SelectedCores(app), (std::vector<int>{1, 2, 5}));  // the PC40 core went with the first
}

TEST(CrossReferenceToCores, ShowsItsBoxAndLeavesItForTheCallerToRedraw) {
  CrossFixture f;
  state::App& app = f.Open();
  db::ReadMaterial(app.db, 2);
  const db::MaterialRecord pc40 = app.db.material;
  f.h.Run([&](state::App& a) { materials::CrossReferenceToCores(a, pc40); });
  EXPECT_EQ(f.h.Text(13, 27, 32), "\xDA" + std::string(30, '\xC4') + "\xBF");
  EXPECT_EQ(f.h.Text(14, 27, 32), "\xB3" "Cross-Referencing to Cores    \xB3");
  EXPECT_EQ(f.h.Text(15, 27, 32), "\xC0" + std::string(30, '\xC4') + "\xD9");
  EXPECT_EQ(SelectedCores(app), (std::vector<int>{3}));
}

// ---- cores to materials ---------------------------------------------------------

TEST(CrossReferenceToMaterial, XInTheCoreBrowseShowsTheMaterialAndEnterReturnsAtOnce) {
  CrossFixture f;
  state::App& app = f.Open();
  app.activeSection = state::Section::kCores;
  f.CoreList(corelist::CoreListScreen::kBrowse, {"F3", "Down", "X"});
  EXPECT_EQ(f.Title(), "Phillips, MnZn Ferrite, material 3C8");
  EXPECT_EQ(f.h.Text(3, 23, 6), "  2700");
  EXPECT_EQ(app.materials.currentMaterial, 1);

  CrossFixture g;
  state::App& back = g.Open();
  back.activeSection = state::Section::kCores;
  g.CoreList(corelist::CoreListScreen::kBrowse, {"F3", "Down", "Down", "X", "Enter"});
  EXPECT_EQ(g.h.Text(2, 1, 4), "Rec#");  // the core browse again
  EXPECT_EQ(g.h.Text(6, 1, 4), "   3");  // with the bar where it was
  EXPECT_EQ(back.materials.currentMaterial, 1);
  EXPECT_EQ(back.cores.coreView.Selected(), 6);  // nothing narrowed
}

TEST(CrossReferenceToMaterial, XInTheCoreDetailShowsTheMaterialAndXOrEnterLeavesIt) {
  for (const char* leave : {"Enter", "X", "Esc", "F10"}) {
    CrossFixture f;
    state::App& app = f.Open();
    app.activeSection = state::Section::kCores;
    f.CoreDetail(3, {"X"});
    EXPECT_EQ(f.Title(), "TDK, MnZn Ferrite, material PC40") << leave;
    CrossFixture g;
    state::App& back = g.Open();
    back.activeSection = state::Section::kCores;
    g.CoreDetail(3, {"X", leave});
    EXPECT_EQ(g.h.Text(1, 1, 6), "RECORD") << leave;
    EXPECT_EQ(g.h.Text(1, 8, 4), "   3") << leave;
    EXPECT_EQ(back.cores.coreView.Selected(), 6) << leave;  // X there left; it narrowed nothing
    EXPECT_EQ(back.materials.materialCodeList, "") << leave;
  }
}

TEST(CrossReferenceToMaterial, EveryRecordWithTheCodeIsShownInTurn) {
  CrossFixture f;
  f.Add(MaterialBuilder(11, 0, 3).Mu(2800).Bsat(4400).Curie(200));  // record 4: 3C8 again
  state::App& app = f.Open();
  app.activeSection = state::Section::kCores;
  f.CoreDetail(1, {"X", "Esc"});
  EXPECT_EQ(f.h.Text(3, 23, 6), "  2800");  // the second record
  EXPECT_EQ(app.materials.currentMaterial, 4);
  CrossFixture g;
  g.Add(MaterialBuilder(11, 0, 3).Mu(2800).Bsat(4400).Curie(200));
  state::App& back = g.Open();
  back.activeSection = state::Section::kCores;
  back.materials.currentMaterial = 3;
  g.CoreDetail(1, {"X", "Esc", "Esc"});
  EXPECT_EQ(g.h.Text(1, 1, 6), "RECORD");
  EXPECT_EQ(back.materials.currentMaterial, 1);
}

TEST(CrossReferenceToMaterial, ACoreWhoseMaterialHasNoRecordShowsNothing) {
  CrossFixture f;
  state::App& app = f.Open();
  app.activeSection = state::Section::kCores;
  f.CoreDetail(6, {"X"});
  EXPECT_EQ(f.h.Text(1, 1, 6), "RECORD");
  EXPECT_EQ(f.h.Buzzes(), 0);
}

// A record the view does not hold is shown all the same; stepping then goes
// on through the view from where the record stands.
TEST(CrossReferenceToMaterial, ARecordOutsideTheViewIsShownAndSteppingGoesOnThroughTheView) {
  const struct {
    const char* key;
    int title;  // the material then shown: 1 3C8, 2 PC40, 3 H5A
    int buzzes;
  } cases[] = {{"Down", 3, 0}, {"Up", 1, 1}, {"D", 1, 1}, {"End", 3, 0}, {"Home", 3, 0}};
  const char* titles[] = {"", "Phillips, MnZn Ferrite, material 3C8", "TDK, MnZn Ferrite, material PC40",
                          "TDK, MnZn Ferrite, material H5A"};
  for (const auto& c : cases) {
    CrossFixture f;
    state::App& app = f.Open();
    app.activeSection = state::Section::kCores;
    f.SelectOnly({3});  // 3C8 and PC40 dropped
    f.CoreDetail(1, {"X", c.key});
    EXPECT_EQ(f.Title(), titles[c.title]) << c.key;
    EXPECT_EQ(f.h.Buzzes(), c.buzzes) << c.key;
    EXPECT_EQ(f.Selected(), 1) << c.key;
  }
}

// Printing from the detail screen prints the material on the screen, also
// when the view does not hold it.
TEST(CrossReferenceToMaterial, F7OnARecordOutsideTheViewFilesThatRecord) {
  CrossFixture f;
  testsupport::FixtureDb scratch;
  state::App& app = f.Open();
  app.activeSection = state::Section::kCores;
  app.output.fileBase = scratch.Dir();
  // Sorted, then narrowed: H5A (record 3) now stands at position 1, 3C8's own.
  app.materials.materialView = catalogue::ViewList::FromEntries({3, 0, 0});
  f.CoreDetail(1, {"X", "F7", "6", "\"m.csv\"", "Enter", "Esc"});
  std::ifstream in(scratch.Dir() / "M.CSV");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("3C8"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("H5A"), std::string::npos) << text.str();
  EXPECT_EQ(app.output.materialRecord, 0);  // only for that one job
}

TEST(CrossReferenceToMaterial, AfterASortTheRecordIsShownAtThePositionThatHoldsIt) {
  CrossFixture f;
  state::App& app = f.Open();
  app.activeSection = state::Section::kCores;
  app.materials.materialView = catalogue::ViewList::FromEntries({3, 1, 2});  // as a sort leaves it
  f.CoreDetail(1, {"X"});
  EXPECT_EQ(f.Title(), "Phillips, MnZn Ferrite, material 3C8");
  EXPECT_EQ(app.materials.currentMaterial, 2);
  CrossFixture g;
  state::App& up = g.Open();
  up.activeSection = state::Section::kCores;
  up.materials.materialView = catalogue::ViewList::FromEntries({3, 1, 2});
  g.CoreDetail(1, {"X", "Up"});
  EXPECT_EQ(g.Title(), "TDK, MnZn Ferrite, material H5A");
}

TEST(CrossReferenceToMaterial, FromTheMaterialsSectionEnterStepsAndXCrossReferences) {
  CrossFixture f;
  state::App& app = f.Open();  // the materials section is active
  f.Detail(1, {"Enter"});
  EXPECT_EQ(app.materials.currentMaterial, 2);
  EXPECT_EQ(f.Title(), "TDK, MnZn Ferrite, material PC40");
  // Neither key leaves the screen there: X cross-references the material
  // Enter stepped to, and the screen stays on it.
  CrossFixture g;
  state::App& x = g.Open();
  EXPECT_FALSE(g.Detail(1, {"Enter", "X"}));
  EXPECT_EQ(x.materials.materialCodeList, Token(15, 0, 22));
  EXPECT_EQ(SelectedCores(x), (std::vector<int>{3}));
  EXPECT_EQ(x.materials.currentMaterial, 2);
  EXPECT_EQ(g.Title(), "TDK, MnZn Ferrite, material PC40");
}

// ---- through the main menu --------------------------------------------------------

struct ProgramFixture : CrossFixture {
  ProgramFixture() {
    h.fx.Write();
    h.fx.WriteMinimalHelp();
    h.StartUp();
  }
  bool Run(const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { shell::MainMenu(app); });
  }
};

TEST(CrossReferences, TheMainMenuSetsTheSectionTheDetailScreenActsOn) {
  ProgramFixture cores;
  cores.Run({"F3", "F3", "F3", "X", "Enter"});  // Enter leaves the material at once
  EXPECT_EQ(cores.h.Text(2, 1, 4), "Rec#");
  EXPECT_EQ(cores.h.App().activeSection, state::Section::kCores);

  ProgramFixture materials;
  materials.Run({"F2", "F4", "Enter"});  // Enter steps to the next material
  EXPECT_EQ(materials.Title(), "TDK, MnZn Ferrite, material PC40");
  EXPECT_EQ(materials.h.App().activeSection, state::Section::kMaterials);
}

TEST(CrossReferences, MaterialsCrossReferencedInTheMaterialsSectionShowInTheCoreBrowse) {
  ProgramFixture f;
  f.Run({"F2", "F4", "Down", "X", "Esc", "Esc", "F3", "F3"});
  EXPECT_EQ(f.h.Text(1, 1, 22), "   1 Records Selected ");
  EXPECT_EQ(f.h.Text(4, 59, 9), "EE25-PC40");
}

TEST(CrossReferences, CoresBySelectedMaterialsReadsTheMaterialsLeftByTheMaterialsMenu) {
  ProgramFixture f;
  // Materials narrowed to 3C8 and PC40 (initial permeability 2300 to 2700),
  // then the cores' "6 - By selected materials".
  f.Run({"F2", "4", "Enter", "\"2300\"", "Enter", "Down", "Enter", "\"2700\"", "Enter", "F10",
         "Esc", "F3", "C", "6"});
  state::App& app = f.h.App();
  EXPECT_EQ(app.materials.materialView.Selected(), 2);
  EXPECT_EQ(SelectedCores(app), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(app.materials.materialCodeList, Token(11, 0, 3) + Token(15, 0, 22));
}

TEST(CrossReferences, SelectedCoresInTheMaterialsMenuKeepsTheMaterialsOfTheCoresLeft) {
  ProgramFixture f;
  // Cores narrowed to the part numbers holding "3C8", then the materials'
  // "F- Selected Cores".
  f.Run({"F3", "0", "\"3c8\"", "Enter", "Esc", "F2", "F"});
  state::App& app = f.h.App();
  EXPECT_EQ(app.cores.coreView.Selected(), 3);
  EXPECT_EQ(app.materials.materialView.Selected(), 1);
  EXPECT_EQ(f.h.Text(6, 57, 21), "Selected for view   1");
}

}  // namespace
