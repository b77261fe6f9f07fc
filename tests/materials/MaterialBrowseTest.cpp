// The material browse: its three layouts and their columns, the frequency
// and loss-factor texts, paging, cursor mode, dropping and the hand-over to
// the detail screen.
#include "materials/MaterialBrowse.h"

#include <gtest/gtest.h>

#include "catalogue/MaterialValues.h"
#include "MaterialFixture.h"
#include "pc/Cp437.h"

namespace {

using materials_test::kBg;
using materials_test::kFg;
using materials_test::kHl;
using materials_test::MaterialFixture;
using materials_test::Tdk;
using testsupport::MaterialBuilder;

std::string Cp437(const char* utf8) { return pc::cp437::FromUtf8(utf8); }

// A browse over `count` TDK ferrites (record r has permeability 100 r), all
// selected, from the top in layout 1.
struct Browse : MaterialFixture {
  explicit Browse(int count) : MaterialFixture(count) { Open(); }
  bool Keys(const std::vector<std::string>& keys) { return MaterialFixture::Browse(keys); }
  // The record a layout-1 row shows (from its permeability), 0 for a grid row.
  int RecordOn(int row) {
    const std::string mu = h.Text(row, 25, 6);
    return mu == "      " ? 0 : std::stoi(mu) / 100;
  }
  bool IsBar(int row) { return h.Cell(row, 1).fg == kBg && h.Cell(row, 1).bg == kHl; }
  int BarRow() {
    int found = 0;
    for (int row = 4; row <= 23; ++row)
      if (IsBar(row)) found = found == 0 ? row : -1;
    return found;
  }
  // Records on rows 4.. until the first grid row.
  std::vector<int> Page() {
    std::vector<int> out;
    for (int row = 4; row <= 23 && RecordOn(row) != 0; ++row) out.push_back(RecordOn(row));
    return out;
  }
};

std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int r = from; r <= to; ++r) out.push_back(r);
  return out;
}

// ---- layouts -------------------------------------------------------------------

TEST(MaterialBrowse, EachLayoutDrawsItsHeadingRuleAndEmptyGridRows) {
  const struct {
    const char* key;
    const char* heading;
    const char* rule;
    const char* grid;
  } cases[] = {
      {"1", "  Vendor     Type  Mat    u.i   u.max B-sat @ Oe  B-res   Hc     Min Freq Max",
       "═══════════╤═════╤═════╦══════╤══════╤══════╤═══╤══════╤══════╤════════════════",
       "           │     │     ║      │      │      │   │      │      │                "},
      {"2", "  Vendor     Type  Mat   Loss @ Freq    DF    Resis.  Spec Gr. Curie Temp",
       "═══════════╤═════╤═════╦═════╤═══════╤══════╤════════╤═══════╤════════════════",
       "           │     │     ║     │       │      │        │       │                "},
      {"3", "  Vendor     Type  Mat                      Notes",
       "═══════════╤═════╤═════╦═══════════════════════════════════════════════════════",
       "           │     │     ║                                                       "},
  };
  for (const auto& c : cases) {
    Browse f(1);
    f.Keys({c.key});
    const std::string heading = c.heading, rule = Cp437(c.rule), grid = Cp437(c.grid);
    EXPECT_EQ(f.h.Row(2), heading + std::string(80 - heading.size(), ' ')) << c.key;
    EXPECT_EQ(f.h.Row(3), rule + std::string(80 - rule.size(), ' ')) << c.key;
    for (int row = 5; row <= 23; ++row) EXPECT_EQ(f.h.Row(row), grid + std::string(80 - grid.size(), ' ')) << c.key << row;
    EXPECT_EQ(f.h.Cell(3, 1).fg, kFg);
    EXPECT_EQ(f.h.Cell(23, 12).fg, kFg);
  }
  EXPECT_EQ(materials::MaterialBrowseLines(1).rule.size(), 79u);
  EXPECT_EQ(materials::MaterialBrowseLines(2).rule.size(), 78u);
  EXPECT_EQ(materials::MaterialBrowseLines(3).grid.size(), 79u);
}

TEST(MaterialBrowse, DrawsTheCountsAndTheKeyLegend) {
  Browse f(7);
  f.SelectOnly({1, 2, 5});
  f.Keys({});
  EXPECT_EQ(f.h.Text(1, 1, 44), std::string(44, ' '));
  EXPECT_EQ(f.h.Text(1, 45, 36), "   7 Materials     3 Selected       ");
  EXPECT_EQ(f.h.Cell(1, 48).fg, kHl);
  EXPECT_EQ(f.h.Row(25), "F1-HELP  F2-GRAPHS F4-DETAIL F5-DROP MAT(cursor) F7-Print  F8-SORT    F10-Exit  ");
  EXPECT_EQ(f.h.Cell(25, 1).fg, kHl);
  EXPECT_FALSE(f.App().machine.text.CursorVisible());
}

TEST(MaterialBrowse, CountsOfFiveDigitsTakeTheBlankBeforeTheirField) {
  Browse f(2);
  state::App& app = f.App();
  app.db.materialCount = 12345;  // the count a file of that length gives; the records beyond read as zeros
  app.materials.materialView.Reset(12345);
  f.Keys({});
  EXPECT_EQ(f.h.Text(1, 43, 32), " 12345 Materials 12345 Selected ");
}

// One material with every value and one without the optional ones, in each
// layout: columns from 1 to the end of the row.
TEST(MaterialBrowse, LayoutsShowEveryValueOrBlanksInItsColumns) {
  MaterialBuilder full = MaterialBuilder(8, 0, 6).Mu(5000, 10000).MuMax(6500).Bsat(4300, 15).Curie(145)
                             .Frequency(1000, 500000).Notes("High permeability ferrite");
  full.entry.record.residualFluxDensity = 1000;
  full.entry.record.coerciveForce = 0.1f;
  full.entry.record.relativeLossFactor = 15;
  full.entry.record.lossFactorFreq = 100000;
  full.entry.record.disaccommodationFactor = 3;
  full.entry.record.volumeResistivity = 100;
  full.entry.record.specificGravity = 4.8f;
  // Not given: below the thresholds the screen applies, or 0.
  MaterialBuilder bare = MaterialBuilder(10, 2, 2).Mu(75).Bsat(13800).Curie(750).Frequency(0.001f, 500000);
  bare.entry.record.coerciveForce = 0.001f;
  bare.entry.record.relativeLossFactor = 0.01f;
  const struct {
    const char* key;
    const char* full;
    const char* bare;
  } cases[] = {
      {"1", "Magnetics  │MnZn │J    ║  5000│  6500│  4300│ 15│  1000│  0.10│1.0 kHz 500 kHz ",
       "MicroMetals│Powde│26   ║    75│      │ 13800│   │      │      │        500 kHz "},
      {"2", "Magnetics  │MnZn │J    ║ 15.0│1.0E+05│   3.0│1.00E+02│   4.80│ 145            ",
       "MicroMetals│Powde│26   ║     │       │      │        │       │ 750            "},
      {"3", "Magnetics  │MnZn │J    ║High permeability ferrite                              ",
       "MicroMetals│Powde│26   ║                                                       "},
  };
  for (const auto& c : cases) {
    MaterialFixture f;
    f.Add(full);
    f.Add(bare);
    f.Open();
    f.Browse({c.key});
    const std::string fullRow = Cp437(c.full), bareRow = Cp437(c.bare);
    EXPECT_EQ(f.h.Text(4, 1, static_cast<int>(fullRow.size())), fullRow) << c.key;
    EXPECT_EQ(f.h.Text(5, 1, static_cast<int>(bareRow.size())), bareRow) << c.key;
    EXPECT_EQ(f.h.Cell(4, 25).fg, kHl);
    EXPECT_EQ(f.h.Cell(4, 24).fg, kFg);  // the bars stay in the text colours
  }
}

TEST(MaterialBrowse, ANoteIsCutToFiftyFiveColumns) {
  MaterialFixture f;
  f.Add(Tdk(0).Notes(std::string(60, 'n')));
  f.Add(Tdk(1).Notes("short"));
  f.Open();
  f.Browse({"3"});
  EXPECT_EQ(f.h.Text(4, 25, 56), std::string(55, 'n') + " ");
  EXPECT_EQ(f.h.Text(5, 25, 56), "short" + std::string(51, ' '));
}

TEST(MaterialBrowse, ValuesTheirMaskCannotShowStayInsideTheirColumns) {
  MaterialBuilder odd = Tdk(0).Mu(2500000).Bsat(5000).Curie(2000);
  odd.entry.record.frequencyMax = 2e10f;
  MaterialFixture f;
  f.Add(odd);
  f.Open();
  f.Browse({});
  EXPECT_EQ(f.h.Text(4, 24, 8), Cp437("║******│"));
  EXPECT_EQ(f.h.Text(4, 64, 16), "        ****MHz ");
  f.Browse({"2"});
  EXPECT_EQ(f.h.Text(4, 62, 5), Cp437("│ ***"));
}

TEST(FormatFrequency, ScalesToKilohertzOrMegahertzInSevenColumns) {
  const struct {
    float hz;
    const char* text;
  } cases[] = {
      {250000, "250 kHz"}, {2500000, "2.5 MHz"}, {500, "0.5 kHz"},
      {10000, " 10 kHz"},  {1000, "1.0 kHz"},   {9960, " 10 kHz"},    // 9.96 would round past "#.#"
      {999999, "1000kHz"}, {1000000, "1.0 MHz"}, {50000000, " 50 MHz"},
      {900000000, "900 MHz"}, {1e9f, "1000MHz"}, {2e10f, "****MHz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(catalogue::FormatFrequency(c.hz), c.text) << c.hz;
    EXPECT_EQ(catalogue::FormatFrequency(c.hz).size(), 7u) << c.hz;
  }
}

TEST(LossFactorText, TakesTheFourDigitMaskFromOneThousand) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1500, " 1500"}, {1000, " 1000"}, {999.9f, "999.9"}, {999.96f, " 1000"},
      {15, " 15.0"},   {0.02f, "  0.0"}, {0.01f, "     "}, {0.005f, "     "}, {0, "     "},
      {123456, "*****"},
  };
  for (const auto& c : cases) EXPECT_EQ(materials::LossFactorText(c.value), c.text) << c.value;
}

TEST(MaterialBrowse, LayoutTwoShowsALossFactorFrom1000WithTheFourDigitMask) {
  MaterialFixture f;
  MaterialBuilder high = Tdk(0);
  high.entry.record.relativeLossFactor = 1500;
  MaterialBuilder tiny = Tdk(1);
  tiny.entry.record.relativeLossFactor = 0.005f;
  f.Add(high);
  f.Add(tiny);
  f.Open();
  f.Browse({"2"});
  EXPECT_EQ(f.h.Text(4, 25, 5), " 1500");
  EXPECT_EQ(f.h.Text(5, 25, 5), "     ");
}

// ---- paging ----------------------------------------------------------------------

TEST(MaterialBrowse, PagesFromTheTopAndAtTheEnd) {
  const struct {
    int count;
    std::vector<int> dropped;
    std::vector<std::string> keys;
    std::vector<int> page;
  } cases[] = {
      {25, {}, {}, Range(1, 20)},
      {25, {}, {"End"}, Range(6, 25)},               // the last material on row 23
      {25, {}, {"End", "PgUp"}, Range(1, 20)},
      {25, {}, {"PgDn"}, Range(21, 25)},
      {25, {}, {"Enter"}, Range(21, 25)},
      {25, {}, {"PgDn", "PgUp"}, Range(1, 20)},
      {25, {}, {"PgDn", "PgDn"}, {}},                // nothing follows: empty rows only
      {25, {}, {"PgDn", "PgDn", "PgUp"}, Range(6, 25)},
      {25, {}, {"PgDn", "PgDn", "Home"}, Range(1, 20)},
      {25, {25}, {"End"}, Range(6, 24)},             // the last position dropped: row 23 empty
      {12, {}, {"End"}, Range(1, 12)},
      {25, {}, {"Down", "Down"}, Range(3, 22)},
      {25, {}, {"Down", "Down", "Up"}, Range(2, 21)},
      {25, {}, {"End", "Down"}, Range(6, 25)},       // the last material shown: no scroll
      {25, {}, {"Up"}, Range(1, 20)},                // nothing before the first
  };
  for (const auto& c : cases) {
    Browse f(c.count);
    if (!c.dropped.empty()) {
      std::vector<int> kept;
      for (int p = 1; p <= c.count; ++p)
        if (std::find(c.dropped.begin(), c.dropped.end(), p) == c.dropped.end()) kept.push_back(p);
      f.SelectOnly(kept);
    }
    f.Keys(c.keys);
    const std::string what = std::to_string(c.count) + (c.keys.empty() ? "" : " " + c.keys.back());
    EXPECT_EQ(f.Page(), c.page) << what;
    EXPECT_EQ(f.h.Buzzes(), 0) << what;
  }
}

// The file's last position dropped: a page that shows the last material on
// row 23 does not scroll on, as nothing follows it.
TEST(MaterialBrowse, WithTheLastPositionDroppedDownStopsAtTheLastMaterial) {
  const struct {
    std::vector<std::string> keys;
    std::vector<int> page;
  } cases[] = {
      {{"End", "Up"}, Range(5, 24)},
      {{"End", "Up", "Down"}, Range(5, 24)},
      {{"End", "Up", "Up", "Down"}, Range(5, 24)},
  };
  for (const auto& c : cases) {
    Browse f(25);
    f.SelectOnly(Range(1, 24));
    f.Keys(c.keys);
    EXPECT_EQ(f.Page(), c.page) << c.keys.size() << " keys";
    EXPECT_EQ(f.h.Buzzes(), 0);
  }
}

// PgDn goes on after the page's last row, wherever the bar stands.
TEST(MaterialBrowse, PgDnWithTheBarGoesOnAfterThePageAndPutsTheBarOnRowFour) {
  Browse f(25);
  f.Keys({"F3", "Down", "Down", "PgDn"});
  EXPECT_EQ(f.Page(), Range(21, 25));
  EXPECT_EQ(f.BarRow(), 4);
  EXPECT_EQ(f.List().browseCursorPos, 21);
}

TEST(MaterialBrowse, ThreeMaterialsLeaveRowsSevenToTwentyThreeEmpty) {
  Browse f(3);
  f.Keys({"F3", "Down", "Down", "Down", "Down"});
  EXPECT_EQ(f.Page(), Range(1, 3));
  const std::string grid = materials::MaterialBrowseLines(1).grid;
  for (int row = 7; row <= 23; ++row) EXPECT_EQ(f.h.Text(row, 1, 79), grid) << row;
  EXPECT_EQ(f.BarRow(), 6);  // Down from the third material does nothing
  EXPECT_EQ(f.List().browseCursorPos, 3);
}

TEST(MaterialBrowse, ChangingTheLayoutKeepsThePage) {
  Browse before(45);
  before.Keys({"PgDn", "Down"});
  ASSERT_EQ(before.h.Text(4, 19, 5), "PC30 ");  // record 22
  for (const char* key : {"Tab", "Shift-Tab", "2", "3", "1"}) {
    Browse f(45);
    f.Keys({"PgDn", "Down", key});
    EXPECT_EQ(f.List().browsePageStart, 22) << key;
    for (int row = 4; row <= 23; ++row) EXPECT_EQ(f.h.Text(row, 1, 23), before.h.Text(row, 1, 23)) << key << row;
  }
}

TEST(MaterialBrowse, TabAndShiftTabCycleTheLayouts) {
  const struct {
    std::vector<std::string> keys;
    int layout;
  } cases[] = {
      {{"Tab"}, 2}, {{"Tab", "Tab"}, 3}, {{"Tab", "Tab", "Tab"}, 1},
      {{"Shift-Tab"}, 3}, {{"Shift-Tab", "Shift-Tab"}, 2}, {{"3", "Tab"}, 1}, {{"2"}, 2},
  };
  for (const auto& c : cases) {
    Browse f(3);
    f.Keys(c.keys);
    EXPECT_EQ(f.List().browseLayout, c.layout);
  }
}

// ---- cursor mode ------------------------------------------------------------------

TEST(MaterialBrowse, F3TogglesTheBarWithAToneAndPutsItBackOnRowFour) {
  Browse f(25);
  f.App().look.soundOn = false;  // the tone is heard all the same
  f.Keys({"F3"});
  EXPECT_EQ(f.BarRow(), 4);
  EXPECT_EQ(f.h.Clicks(), 1);
  Browse g(25);
  g.Keys({"F3", "Down", "Down", "F3"});
  EXPECT_EQ(g.BarRow(), 0);
  EXPECT_FALSE(g.List().browseCursorMode);
  EXPECT_EQ(g.List().browseCursorRow, 4);
  Browse k(25);
  k.Keys({"F3", "Down", "Down", "F3", "F3"});
  EXPECT_EQ(k.BarRow(), 4);
  EXPECT_EQ(k.List().browseCursorPos, 1);
}

TEST(MaterialBrowse, TheBarMovesInsideThePageAndScrollsItAtItsEdges) {
  const struct {
    std::vector<std::string> keys;
    int barRow;
    int barRecord;
    int row4;
  } cases[] = {
      {{"F3", "Down"}, 5, 2, 1},
      {{"F3", "Down", "Up"}, 4, 1, 1},
      {{"F3", "Up"}, 4, 1, 1},  // nothing before the first
      {{"F3", "End", "Up"}, 4, 5, 5},
      {{"F3", "PgDn", "Up"}, 4, 20, 20},
  };
  for (const auto& c : cases) {
    Browse f(25);
    f.Keys(c.keys);
    EXPECT_EQ(f.BarRow(), c.barRow) << c.keys.back();
    EXPECT_EQ(f.List().browseCursorPos, c.barRecord) << c.keys.back();
    EXPECT_EQ(f.RecordOn(4), c.row4) << c.keys.back();
  }
  Browse scroll(25);
  std::vector<std::string> keys = {"F3"};
  keys.insert(keys.end(), 21, "Down");  // 19 to row 23, then two scrolls
  scroll.Keys(keys);
  EXPECT_EQ(scroll.BarRow(), 23);
  EXPECT_EQ(scroll.List().browseCursorPos, 22);
  EXPECT_EQ(scroll.RecordOn(4), 3);
}

TEST(MaterialBrowse, DroppingTheMaterialUnderTheBarClosesTheRowsUp) {
  for (const char* key : {"D", "F5"}) {
    Browse f(5);
    f.Keys({"F3", "Down", key});
    EXPECT_EQ(f.Selected(), 4) << key;
    EXPECT_EQ(f.App().materials.materialView.Entry(2), 0) << key;
    EXPECT_EQ(f.h.Text(1, 45, 29), "   5 Materials     4 Selected") << key;
    EXPECT_EQ(f.Page(), (std::vector<int>{1, 3, 4, 5})) << key;
    EXPECT_EQ(f.BarRow(), 5) << key;  // the next material moved up into the bar
    EXPECT_EQ(f.List().browseCursorPos, 3) << key;
  }
}

TEST(MaterialBrowse, DropOnlyWorksWithTheBar) {
  Browse f(5);
  f.Keys({"D", "F5", "X"});
  EXPECT_EQ(f.Selected(), 5);
  EXPECT_EQ(f.h.Buzzes(), 0);
}

// A bar left below the page's last material moves up to it, so the bar's
// keys always act on a material that is on the screen.
TEST(MaterialBrowse, ABarBelowTheLastMaterialMovesUpToIt) {
  Browse f(25);
  f.SelectOnly(Range(1, 24));
  std::vector<std::string> keys = {"F3"};
  keys.insert(keys.end(), 19, "Down");
  keys.push_back("End");  // rows 4-22 hold materials 6-24
  f.Keys(keys);
  EXPECT_EQ(f.BarRow(), 22);
  EXPECT_EQ(f.List().browseCursorPos, 24);

  Browse last(4);
  last.Keys({"F3", "Down", "Down", "Down", "D"});  // the last one dropped from under the bar
  EXPECT_EQ(last.Page(), Range(1, 3));
  EXPECT_EQ(last.BarRow(), 6);
  EXPECT_EQ(last.List().browseCursorPos, 3);
}

TEST(MaterialBrowse, APageWithoutMaterialsRefusesTheBarsKeysAndUpBringsThemBack) {
  // F7 too: with no material under the bar there is none to print.
  Browse f(25);
  f.Keys({"F3", "PgDn", "PgDn", "D", "X", "F7", "Down"});
  EXPECT_EQ(f.Page(), std::vector<int>{});
  EXPECT_EQ(f.h.Buzzes(), 3);
  EXPECT_EQ(f.h.fe.KeysLeft(), 0u);
  EXPECT_EQ(f.Selected(), 25);
  Browse g(25);
  g.Keys({"F3", "PgDn", "PgDn", "Up"});
  EXPECT_EQ(g.RecordOn(4), 25);
  EXPECT_EQ(g.BarRow(), 4);
}

TEST(MaterialBrowse, RowsAreHighlightedAndTheBarIsInverse) {
  Browse f(3);
  f.Keys({"F3", "Down"});
  EXPECT_EQ(f.h.Cell(4, 1).fg, kHl);
  EXPECT_EQ(f.h.Cell(4, 1).bg, kBg);
  EXPECT_EQ(f.h.Cell(5, 30).fg, kBg);
  EXPECT_EQ(f.h.Cell(5, 30).bg, kHl);
  EXPECT_EQ(f.h.Cell(7, 12).fg, kFg);
}

// ---- the other keys ------------------------------------------------------------------

TEST(MaterialBrowse, F4HandsTheBarsOrThePagesMaterialToTheDetailScreen) {
  const struct {
    std::vector<std::string> keys;
    int shown;
  } cases[] = {
      {{"F3", "Down", "Down", "F4"}, 3},
      {{"PgDn", "F4"}, 21},
      {{"F4"}, 1},
  };
  for (const auto& c : cases) {
    Browse f(25);
    f.Keys(c.keys);
    EXPECT_EQ(f.App().materials.currentMaterial, c.shown);
    EXPECT_EQ(f.h.Text(3, 1, 20), "Initial permeability");
    EXPECT_EQ(f.h.Text(3, 23, 6), text::FormatMask("######", 100 * c.shown));
  }
}

// A click on a row that shows a material opens its detail, as F4 opens the
// bar's: in cursor mode the bar goes to the clicked row first, and the
// detail's F3 brings it back there.
TEST(MaterialBrowse, AClickOnARowOpensThatMaterial) {
  const struct {
    std::vector<std::string> keys;
    int shown;
    int barRow;  // after F3 from the detail, in cursor mode; 0 in page mode
  } cases[] = {
      {{"Click 6 30"}, 3, 0},
      {{"Click 23 1"}, 20, 0},
      {{"PgDn", "Click 5 79"}, 22, 0},
      {{"F3", "Click 8 10"}, 5, 8},
      {{"F3", "Down", "Down", "Down", "Click 4 40"}, 1, 4},
  };
  for (const auto& c : cases) {
    Browse f(25);
    f.Keys(c.keys);
    EXPECT_EQ(f.App().materials.currentMaterial, c.shown) << c.keys.back();
    EXPECT_EQ(f.h.Text(3, 1, 20), "Initial permeability") << c.keys.back();
    EXPECT_EQ(f.h.Text(3, 23, 6), text::FormatMask("######", 100 * c.shown)) << c.keys.back();
    if (c.barRow == 0) continue;
    Browse back(25);
    std::vector<std::string> keys = c.keys;
    keys.push_back("F3");
    back.Keys(keys);
    EXPECT_EQ(back.BarRow(), c.barRow) << c.keys.back();
    EXPECT_EQ(back.RecordOn(c.barRow), c.shown) << c.keys.back();
  }
}

// A click on a row without a material, the heading or the key row does
// nothing: the browse reads on, bar and page as they were.
TEST(MaterialBrowse, AClickOffTheMaterialsDoesNothing) {
  for (const char* click : {"Click 9 10", "Click 23 70", "Click 2 5", "Click 3 30", "Click 25 10", "Click 1 50"}) {
    Browse f(5);
    f.Keys({"F3", "Down", click, "Down"});
    EXPECT_EQ(f.h.Text(2, 3, 6), "Vendor") << click << ": still the browse";
    EXPECT_EQ(f.BarRow(), 6) << click;
    EXPECT_EQ(f.Page(), Range(1, 5)) << click;
  }
}

TEST(MaterialBrowse, TheDetailScreensF3ComesBackAndLeavingItReturnsToTheCaller) {
  Browse f(25);
  EXPECT_FALSE(f.Keys({"F3", "Down", "F4", "Down", "F3"}));
  EXPECT_EQ(f.BarRow(), 5);  // cursor mode draws from its page start again
  EXPECT_EQ(f.RecordOn(4), 1);
  Browse page(25);
  EXPECT_FALSE(page.Keys({"F4", "Down", "Down", "F3"}));
  EXPECT_EQ(page.RecordOn(4), 3);  // page mode draws from the detail's material
  Browse leave(25);
  EXPECT_TRUE(leave.Keys({"F4", "Esc"}));
}

TEST(MaterialBrowse, HelpGraphsOutputAndSortRedraw) {
  Browse help(30);
  help.Keys({"PgDn", "F1"});
  EXPECT_EQ(help.h.Text(1, 1, 12), "Help topic 6");
  Browse back(30);
  back.Keys({"PgDn", "F1", "Space"});
  EXPECT_EQ(back.RecordOn(4), 21);
  Browse graphs(30);
  graphs.Keys({"PgDn", "F2"});
  EXPECT_EQ(graphs.h.Buzzes(), 1);
  EXPECT_EQ(graphs.RecordOn(4), 21);
  // F7 opens the output menu: for the bar's material in cursor mode, for
  // the selection otherwise; leaving it shows the same page again.
  Browse output(30);
  output.Keys({"F3", "PgDn", "Down", "F7"});
  EXPECT_EQ(output.h.Text(8, 29, 23), "1 - Print BROWSE format");
  EXPECT_EQ(output.App().materials.currentMaterial, 22);
  EXPECT_EQ(output.App().output.outputScope, state::OutputScope::kOneMaterial);
  Browse outputBack(30);
  outputBack.Keys({"PgDn", "F7", "Esc"});
  EXPECT_EQ(outputBack.App().output.outputScope, state::OutputScope::kSelectedMaterials);
  EXPECT_EQ(outputBack.RecordOn(4), 21);
  // S and F8 open the sort's key menu; after it the list shows from its top.
  for (const char* key : {"S", "F8"}) {
    Browse sort(30);
    sort.Keys({"PgDn", key});
    EXPECT_NE(sort.h.Row(4).find("Sort by"), std::string::npos) << key;
    Browse sorted(30);
    sorted.Keys({"PgDn", key, "Esc"});
    EXPECT_EQ(sorted.RecordOn(4), 1) << key;
  }
}

TEST(MaterialBrowse, EscapeAndF10Leave) {
  for (const char* key : {"Esc", "F10"}) {
    Browse f(3);
    EXPECT_TRUE(f.Keys({key}));
  }
  Browse other(3);
  EXPECT_FALSE(other.Keys({"Q", "Left", "F6", "Ins"}));
  EXPECT_EQ(other.h.Buzzes(), 0);
  EXPECT_EQ(other.Page(), Range(1, 3));
}

}  // namespace
