// The core selection screen: layout, counts, resets, tags, the compound
// menus and "M- Match a Core", run with scripted keys on small databases.
#include "cores/CoreSelectionMenu.h"

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "cores/TagMenus.h"
#include "text/FormatMask.h"

namespace {

using testsupport::AppHarness;
using testsupport::CoreBuilder;
using testsupport::MaterialBuilder;

// Cores whose record number r is also their Ae in 0.001 cm^2 x 100, form EE
// (6), Phillips 3C8 (vendor 11, type 0, name 3), figure 1.
struct SelectionFixture {
  AppHarness h;
  explicit SelectionFixture(int cores = 10) {
    testsupport::WriteSimpleDatabase(h.fx, cores);
    EXPECT_TRUE(h.StartUp());
  }
  // Runs the selection screen with `keys`; true when it returned by itself.
  bool Run(std::vector<std::string> keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { cores::CoreSelectionMenu(app); });
  }
  state::App& App() { return h.App(); }
  catalogue::CoreSelection& Sel() { return h.App().cores; }
  std::string Count(int row) { return h.Text(row, 74, 4); }
  void Tag(std::initializer_list<int> positions) {
    for (int p : positions) Sel().coreView.Tag(p);
  }
};

TEST(CoreSelectionMenu, DrawsTheStatusBoxMenuAndLegend) {
  SelectionFixture f(12);
  EXPECT_FALSE(f.Run({}));
  EXPECT_EQ(f.h.Text(2, 62, 14), "Selection Menu");
  EXPECT_EQ(f.h.Text(4, 66, 1), "\xDA");
  EXPECT_EQ(f.h.Text(4, 70, 6), "Status");
  EXPECT_EQ(f.h.Text(6, 67, 6), "Total:");
  EXPECT_EQ(f.h.Text(7, 67, 6), "Match:");
  EXPECT_EQ(f.h.Text(8, 67, 4), "Tag:");
  EXPECT_EQ(f.Count(6), "  12");
  EXPECT_EQ(f.Count(7), "  12");
  EXPECT_EQ(f.Count(8), "    ");
  EXPECT_EQ(f.h.Cell(6, 77).fg, 3);  // counts in the highlight colour
  EXPECT_EQ(f.h.Text(12, 67, 7), "Test DB");
  EXPECT_EQ(f.h.Text(14, 67, 5), "Rev T");
  EXPECT_EQ(f.h.Text(4, 1, 1), "\xDA");
  EXPECT_EQ(f.h.Text(4, 5, 9), "Select by");
  EXPECT_EQ(f.h.Text(5, 2, 14), "0- Part Number");
  EXPECT_EQ(f.h.Text(19, 2, 15), "M- Match a Core");
  EXPECT_EQ(f.h.Text(25, 1, 20), "F1-Help  F3-Browse F");
  EXPECT_EQ(f.h.Text(25, 72, 8), "F10-Exit");
}

TEST(CoreSelectionMenu, EscapeAndF10Return) {
  SelectionFixture a;
  EXPECT_TRUE(a.Run({"Esc"}));
  SelectionFixture b;
  EXPECT_TRUE(b.Run({"F10"}));
}

TEST(CoreSelectionMenu, AeRangeNarrowsAndCountsAndF9Restores) {
  SelectionFixture f(10);
  // Ae of record r is r x 0.1 cm^2: keep 0.3 .. 0.5.
  f.Run({"8", "Enter", "\".3\"", "Enter", "Down", "Enter", "\".5\"", "Enter", "F10"});
  EXPECT_EQ(f.Sel().coreView.Selected(), 3);
  EXPECT_EQ(f.Count(7), "   3");
  EXPECT_EQ(f.Sel().coreView.Entry(3), 3);
  EXPECT_EQ(f.Sel().coreView.Entry(2), 0);
  f.Run({"F9"});
  EXPECT_EQ(f.Sel().coreView.Selected(), 10);
  EXPECT_EQ(f.Count(7), "  10");
  EXPECT_FLOAT_EQ(f.Sel().aeRange.max, 50);  // the kept range back to its default
}

TEST(CoreSelectionMenu, TwoCriteriaInARowActAsAnd) {
  SelectionFixture f(10);
  f.Run({"8", "Enter", "\".3\"", "Enter", "F10"});           // Ae >= 0.3
  f.Run({"0", "\"P1\"", "Enter"});                            // part number contains P1
  EXPECT_EQ(f.Sel().coreView.Selected(), 1);                        // only P10 is in both
  EXPECT_EQ(f.Sel().coreView.Entry(10), 10);
}

TEST(CoreSelectionMenu, F9KeepsTagsAndShiftF9ClearsThem) {
  SelectionFixture f(6);
  f.Tag({2, 5});
  f.Run({"0", "\"P3\"", "Enter"});
  EXPECT_EQ(f.Sel().coreView.Selected(), 3);  // P3 and the two tagged cores
  f.Run({"F9"});
  EXPECT_EQ(f.Sel().coreView.Selected(), 6);
  EXPECT_EQ(f.Sel().coreView.Tagged(), 2);
  EXPECT_EQ(f.Count(8), "   2");
  EXPECT_EQ(f.Sel().coreView.Entry(5), -5);
  f.Run({"Shift-F9"});
  EXPECT_EQ(f.Sel().coreView.Tagged(), 0);
  EXPECT_EQ(f.Count(8), "    ");
  EXPECT_EQ(f.Sel().coreView.Entry(5), 5);
  EXPECT_EQ(f.Sel().coreView.Selected(), 6);
}

TEST(CoreSelectionMenu, F2TagsTheRemainingCoresOnlyAfterANarrowing) {
  SelectionFixture f(5);
  f.Run({"F2"});
  EXPECT_EQ(f.Sel().coreView.Tagged(), 0);  // everything selected: nothing happens
  f.Run({"0", "\"P4\"", "Enter", "F2"});
  EXPECT_EQ(f.Sel().coreView.Tagged(), 1);
  EXPECT_EQ(f.Count(8), "   1");
  EXPECT_EQ(f.Count(7), "   1");
  EXPECT_EQ(f.Sel().coreView.Entry(4), -4);
}

TEST(CoreSelectionMenu, DroppingEverythingPointsAtF9) {
  SelectionFixture f(4);
  f.Run({"0", "\"nothing\"", "Enter"});
  EXPECT_EQ(f.Sel().coreView.Selected(), 0);
  EXPECT_EQ(f.h.Text(7, 50, 15), "F9 to reset ==>");
  int buzzes = f.h.Buzzes();
  f.Run({"x"});  // every pass through the loop buzzes again
  EXPECT_GT(f.h.Buzzes(), buzzes);
  f.Run({"F9"});
  EXPECT_EQ(f.h.Text(7, 50, 15), std::string(15, ' '));
}

TEST(CoreSelectionMenu, EmptyTextAndUnknownKeysBuzzWithoutAPass) {
  SelectionFixture f(4);
  f.Run({"0", "Enter", "6", "Enter", "F5", "Ins"});
  EXPECT_EQ(f.h.Buzzes(), 4);
  EXPECT_EQ(f.Sel().coreView.Selected(), 4);
}

TEST(CoreSelectionMenu, F3F4AndF6RefuseWhenNothingIsSelected) {
  SelectionFixture f(3);
  f.Run({"0", "\"none\"", "Enter"});
  f.h.fe.ClearTones();
  f.Run({"F3"});
  EXPECT_GE(f.h.Buzzes(), 2);  // the refusal and the empty-selection reminder
}

TEST(CoreSelectionMenu, F4RefusesARecordNumberOutsideTheDatabase) {
  SelectionFixture f(3);
  f.Run({"F4", "4", "Enter"});
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_EQ(f.App().coreList.detailPosition, 0);
}

TEST(CoreSelectionMenu, SortLimitBoxAbove1000SelectedCores) {
  SelectionFixture big(1001);
  pc::TextScreen seen;
  big.h.fe.OnWait([&](const pc::TextScreen& s) { seen = s; });
  big.Run({"F8"});
  EXPECT_EQ(seen.TextAt(11, 21, 38), "Sort Limit 1000 items - hit any key...");
  EXPECT_EQ(seen.At(11, 21).fg, 0);
  EXPECT_EQ(seen.At(11, 21).bg, 7);  // white background shows as light grey
  SelectionFixture ok(1000);
  pc::TextScreen seen2;
  ok.h.fe.OnWait([&](const pc::TextScreen& s) { seen2 = s; });
  ok.Run({"F8"});
  EXPECT_NE(seen2.TextAt(11, 21, 38), "Sort Limit 1000 items - hit any key...");
  EXPECT_EQ(seen2.TextAt(2, 25, 1), "\xDA");                  // but the first sort menu
}

TEST(CoreSelectionMenu, VendorChecklistSharesItsMarksWithTheMaterials) {
  SelectionFixture f(3);
  // Only Phillips (vendor 11) unmarked: every core is Phillips, so none remain.
  f.Run({"1", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "F5", "F10"});
  EXPECT_FALSE(f.App().materials.vendorChosen[11]);
  EXPECT_EQ(f.App().materials.vendorCodeSet.size(), 18u);
  EXPECT_EQ(f.Sel().coreView.Selected(), 0);
}

TEST(CoreSelectionMenu, TheRangeEditorsHintIsGoneAfterTheDialogue) {
  SelectionFixture f(3);
  f.Run({"7", "Esc"});
  EXPECT_EQ(f.h.Row(24), std::string(80, ' '));
}

TEST(CoreSelectionMenu, DimensionLetterMenuRefusesOtherKeys) {
  SelectionFixture f(3);
  f.Run({"5", "Esc"});
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_EQ(f.Sel().coreView.Selected(), 3);
}

TEST(CoreSelectionMenu, DimensionsAlwaysOpenOn0To999) {
  SelectionFixture f(3);
  f.Sel().dimensionRange = {1, 2};
  f.Run({"5", "c", "Esc"});
  EXPECT_FLOAT_EQ(f.Sel().dimensionRange.min, 0);
  EXPECT_FLOAT_EQ(f.Sel().dimensionRange.max, 999.99f);
  EXPECT_EQ(f.Sel().dimensionPick, 3);
}

TEST(TaggedCoresMenu, SelectTaggedThenClearTags) {
  SelectionFixture f(8);
  f.Tag({1, 4, 6});
  f.Run({"d", "1"});
  EXPECT_EQ(f.Sel().coreView.Selected(), 3);
  EXPECT_EQ(f.Count(7), "   3");
  f.Run({"d", "2"});
  EXPECT_EQ(f.Sel().coreView.Tagged(), 0);
  EXPECT_EQ(f.Count(8), "    ");
  EXPECT_EQ(f.Sel().coreView.Selected(), 3);
  EXPECT_EQ(f.Sel().coreView.Entry(4), 4);
}

TEST(TaggedCoresMenu, TagSelectedCoresOnlyWhenNotEverythingIsSelected) {
  SelectionFixture f(5);
  f.App().look.soundOn = false;
  f.Run({"d", "3"});
  EXPECT_EQ(f.Sel().coreView.Tagged(), 0);
  f.Run({"0", "\"P2\"", "Enter", "d", "3"});
  EXPECT_EQ(f.Sel().coreView.Tagged(), 1);
  EXPECT_EQ(f.h.Clicks(), 1);  // the tagging click sounds even with sound off
}

TEST(TaggedCoresMenu, TaggedCoresSurviveAnyCriterion) {
  SelectionFixture f(40);
  f.Tag({7, 30});
  f.Run({"6", "\"no such note\"", "Enter"});
  EXPECT_EQ(f.Sel().coreView.Selected(), 2);
  EXPECT_EQ(f.Count(7), "   2");
  EXPECT_EQ(f.Count(8), "   2");
}

TEST(MiscellaneousMenu, F1ShowsTopic19AndReturnsToTheMenu) {
  SelectionFixture f(3);
  std::string helpShown;
  f.h.fe.OnWait([&](const pc::TextScreen& s) {
    if (helpShown.empty() && s.TextAt(1, 1, 13) == "Help topic 19") helpShown = "yes";
  });
  f.Run({"c", "F1", "Space"});
  EXPECT_EQ(helpShown, "yes");
  EXPECT_EQ(f.h.Text(5, 30, 1), "\xDA");  // the Miscellaneous box again
  EXPECT_EQ(f.h.Text(24, 1, 40), "F1-key for HELP, F2-key to show figures.");
}

struct Figured {
  AppHarness h;
  Figured() {
    for (int r = 1; r <= 6; ++r)
      h.fx.AddCore(CoreBuilder("C" + std::to_string(r)).Form(6).Figure(r % 3 + 1)
                       .Notes(r % 2 ? "gap 0.5 *g" : "plain"));
    for (int k = 1; k <= 4; ++k) h.fx.AddFigure("", "");
    h.fx.Write();
    h.fx.WriteMinimalHelp();
    EXPECT_TRUE(h.StartUp());
  }
  void Run(std::vector<std::string> keys) {
    h.Keys(keys);
    h.Run([](state::App& app) { cores::CoreSelectionMenu(app); });
  }
};

TEST(MiscellaneousMenu, ByFigureRoundsTheFigureNumber) {
  Figured f;
  f.Run({"c", "2", "Enter", "\"3.4\"", "Enter"});
  // Figure 3 is r % 3 == 2: records 2 and 5.
  EXPECT_EQ(f.h.App().cores.coreView.Selected(), 2);
  EXPECT_EQ(f.h.App().cores.coreView.Entry(2), 2);
  EXPECT_EQ(f.h.App().cores.coreView.Entry(5), 5);
}

TEST(MiscellaneousMenu, HelpFromByFigureComesBackToTheMiscellaneousMenu) {
  Figured f;
  f.Run({"c", "2", "F1", "Space"});
  EXPECT_EQ(f.h.Text(5, 30, 1), "\xDA");  // the Miscellaneous box is up again
  EXPECT_EQ(f.h.Text(24, 1, 15), "F1-key for HELP");
}

TEST(MiscellaneousMenu, ByFigureOutsideTheFiguresDoesNothing) {
  Figured f;
  f.Run({"c", "2", "2", "\"5\"", "Enter"});
  EXPECT_EQ(f.h.App().cores.coreView.Selected(), 6);
}

TEST(MiscellaneousMenu, ByGapSelectsOrExcludesStarG) {
  Figured a;
  a.Run({"c", "4", "1"});
  EXPECT_EQ(a.h.App().cores.coreView.Selected(), 3);  // odd records, "*g" in any case
  Figured b;
  b.Run({"c", "4", "2"});
  EXPECT_EQ(b.h.App().cores.coreView.Selected(), 3);
  EXPECT_EQ(b.h.App().cores.coreView.Entry(1), 0);
}

TEST(MiscellaneousMenu, BySelectedMaterialsKeepsCoresOfThoseMaterials) {
  AppHarness h;
  h.fx.AddMaterial(MaterialBuilder(11, 0, 3));  // Phillips 3C8
  h.fx.AddMaterial(MaterialBuilder(14, 0, 8));  // Siemens N27
  h.fx.AddCore(CoreBuilder("a").Material(11, 0, 3));
  h.fx.AddCore(CoreBuilder("b").Material(14, 0, 8));
  h.fx.AddCore(CoreBuilder("c").Material(15, 0, 22));
  h.fx.Write();
  h.fx.WriteMinimalHelp();
  ASSERT_TRUE(h.StartUp());
  h.App().materials.materialView.Drop(2);  // the materials narrowed to 3C8
  h.Keys({"c", "6"});
  h.Run([](state::App& app) { cores::CoreSelectionMenu(app); });
  EXPECT_EQ(h.App().cores.coreView.Selected(), 1);
  EXPECT_EQ(h.App().cores.coreView.Entry(1), 1);
  EXPECT_EQ(h.App().materials.materialCodeList, std::string("\x0B\x00\x03\xFA", 4));
}

// Cores for matching, all EE (form 6) of material type 0 unless noted:
//   1 A=20 B=10      the reference       6 no A, B=10        no A: agrees
//   2 A=18 B=10      10 % low edge       7 A=20 B=10 form EP other form
//   3 A=22 B=10 NiZn 10 % high edge      8 A=19, no B        within 5 %
//   4 A=17.9 B=10    outside             9 A=20 B=10 E=5     reference has no E
//   5 A=22.1 B=10    outside            10..40 unrelated toroids (form 20)
struct MatchFixture {
  AppHarness h;
  MatchFixture() {
    struct Row { int a, b, e, form, type; };
    const Row rows[] = {{20000, 10000, 0, 6, 0}, {18000, 10000, 0, 6, 0}, {22000, 10000, 0, 6, 1},
                        {17900, 10000, 0, 6, 0}, {22100, 10000, 0, 6, 0}, {0, 10000, 0, 6, 0},
                        {20000, 10000, 0, 9, 0}, {19000, 0, 0, 6, 0},     {20000, 10000, 5000, 6, 0}};
    int n = 0;
    for (const Row& r : rows) {
      CoreBuilder b("M" + std::to_string(++n));
      b.Form(r.form).Material(11, r.type, 3);
      if (r.a) b.Dim('A', r.a);
      if (r.b) b.Dim('B', r.b);
      if (r.e) b.Dim('E', r.e);
      h.fx.AddCore(b);
    }
    while (n < 40) h.fx.AddCore(CoreBuilder("T" + std::to_string(++n)).Form(20).Dim('A', 5000));
    h.fx.Write();
    h.fx.WriteMinimalHelp();
    EXPECT_TRUE(h.StartUp());
  }
  void Run(std::vector<std::string> keys) {
    h.Keys(keys);
    h.Run([](state::App& app) { cores::CoreSelectionMenu(app); });
  }
  catalogue::CoreSelection& Sel() { return h.App().cores; }
  std::vector<int> Kept() {
    std::vector<int> out;
    for (int16_t e : Sel().coreView.Entries())
      if (e != 0) out.push_back(std::abs(e));
    return out;
  }
};

TEST(MatchACore, WithoutOneTaggedOrOneSelectedCoreShowsTopic11) {
  MatchFixture f;
  f.Run({"m"});  // lower-case m picks the entry; 40 selected, none tagged
  EXPECT_EQ(f.h.Text(1, 1, 13), "Help topic 11");
  EXPECT_EQ(f.Sel().coreView.Selected(), 40);
}

TEST(MatchACore, DefaultTenPercentWithinTheReferenceForm) {
  MatchFixture g;
  g.Sel().coreView.Tag(1);
  std::string question;
  g.h.fe.OnWait([&](const pc::TextScreen& s) {
    if (s.TextAt(8, 21, 42) == "Must all cores match Material Type? (Y/N):") question = s.TextAt(7, 24, 37);
  });
  g.Run({"M", "Y", "N"});
  EXPECT_EQ(g.Kept(), (std::vector<int>{1, 2, 3, 6, 8}));
  EXPECT_EQ(g.Sel().coreView.Entry(1), -1);  // the tagged reference stays tagged
  EXPECT_EQ(question, "Default tolerance 10% - OKAY? (Y/N):Y");  // the answer echoed
}

TEST(MatchACore, FivePercentAndTheMaterialTypeAnswerInLowerCase) {
  MatchFixture f;
  f.Sel().coreView.Tag(1);
  f.Run({"m", "n", "5", "Enter", "y"});
  // 5 %: 19..21 for A, 9.5..10.5 for B; type 0 only.
  EXPECT_EQ(f.Kept(), (std::vector<int>{1, 6, 8}));
  EXPECT_EQ(f.h.App().materials.typeCodeSet, std::string(1, '\0'));
  EXPECT_EQ(f.Sel().formCodeSet, std::string(1, '\x06'));
  EXPECT_TRUE(f.h.App().materials.typeChosen[3]);  // the check lists still show all
}

TEST(MatchACore, ATolerance25IsRefused) {
  MatchFixture f;
  f.Sel().coreView.Tag(1);
  f.Run({"M", "N", "\"25\"", "Enter"});
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_EQ(f.Sel().coreView.Selected(), 40);
}

TEST(MatchACore, TheTaggedReferenceAmong40SelectedStartsFromTheWholeDatabase) {
  MatchFixture f;
  // Tag M2 (18 mm) and narrow to it plus the toroids.
  f.Sel().coreView.Tag(2);
  f.Run({"4", "F7", "F10"});  // forms: only the first (Bobbin) marked: drops everything untagged
  f.Run({"F9"});              // whole database again, M2 still tagged
  ASSERT_EQ(f.Sel().coreView.Selected(), 40);
  f.Run({"M", "Y", "N"});
  // Around 18 mm: 16.2..19.8 for A. M1 (20) is out; M4 (17.9) and M8 (19) in.
  EXPECT_EQ(f.Kept(), (std::vector<int>{2, 4, 6, 8}));
}

TEST(MatchACore, OneSelectedUntaggedCoreIsTheReference) {
  MatchFixture f;
  for (int p = 2; p <= f.Sel().coreView.Size(); ++p) f.Sel().coreView.Drop(p);
  f.Run({"M", "Y", "N"});
  EXPECT_EQ(f.Kept(), (std::vector<int>{1, 2, 3, 6, 8}));
  EXPECT_EQ(f.Sel().coreView.Entry(1), 1);
  EXPECT_EQ(f.Sel().coreView.Tagged(), 0);
}

}  // namespace
