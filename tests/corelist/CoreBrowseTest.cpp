// The core browse: paging, cursor mode, tagging and dropping, the four
// layouts, and the keys that are refused.
#include "corelist/CoreBrowse.h"

#include <gtest/gtest.h>

#include "catalogue/CoreValues.h"
#include "CoreListFixture.h"
#include "text/FormatMask.h"
#include "text/Text.h"

namespace {

using corelist_test::CoreBuilder;
using corelist_test::CoreListFixture;

constexpr int kFg = 2, kBg = 0, kHl = 3;  // the default colours

// A browse over `count` plain cores, all selected, from the top.
struct Browse : CoreListFixture {
  explicit Browse(int count) : CoreListFixture(count) { Open(); }
  bool Keys(const std::vector<std::string>& keys) { return CoreListFixture::Browse(keys); }
  bool IsBar(int row) { return h.Cell(row, 1).fg == kBg && h.Cell(row, 1).bg == kHl; }
  int BarRows() {
    int n = 0;
    for (int row = 4; row <= 23; ++row) n += IsBar(row);
    return n;
  }
};

std::string Rec(int record) { return text::FormatMask("####", record); }

TEST(CoreBrowse, StatusLineCountsPagesOfTwenty) {
  const struct {
    int selected;
    const char* pages;
  } cases[] = {{5, " 1"}, {20, " 1"}, {25, " 2"}, {41, " 3"}};
  for (const auto& c : cases) {
    Browse f(c.selected);
    f.Keys({});
    EXPECT_EQ(f.h.Text(1, 1, 22), Rec(c.selected) + " Records Selected ");
    EXPECT_EQ(f.h.Text(1, 23, 45), std::string(45, '\xB1'));
    EXPECT_EQ(f.h.Text(1, 68, 3), std::string(" ") + c.pages) << c.selected;
    EXPECT_EQ(f.h.Text(1, 71, 10), "   Pages  ");
    EXPECT_EQ(f.h.Cell(1, 80).bg, kHl);  // the bar runs to column 80
    EXPECT_EQ(f.h.Cell(1, 80).fg, kBg);
  }
}

TEST(CoreBrowse, DrawsKeyRowsWithoutScrolling) {
  Browse f(3);
  f.Keys({});
  EXPECT_EQ(f.h.Text(24, 1, 41), "Page,TAB,J,F3,1,2,3,4\x18\x19 X-Cross-Reference");
  EXPECT_EQ(f.h.Text(24, 60, 16), "dimensions in mm");
  EXPECT_EQ(f.h.Text(25, 1, 76),
            "F1-Help F2-TagF3-CursorF4-DetailF5-Drop rcdF6-CompareF7-PrintF8-SortF10-Exit");
  EXPECT_EQ(f.h.Cell(25, 1).bg, kFg);   // "F1-Help " inverse
  EXPECT_EQ(f.h.Cell(25, 9).fg, kFg);   // "F2-Tag" normal
  EXPECT_EQ(f.h.Cell(25, 15).bg, kFg);  // "F3-Cursor" inverse
  EXPECT_EQ(f.h.Text(2, 1, 4), "Rec#");  // nothing scrolled away
}

TEST(CoreBrowse, EndShowsTheLastTwentyOrEverythingFromTheTop) {
  const struct {
    int selected;
    int firstShown;
    int lastRow;
  } cases[] = {{25, 6, 23}, {12, 1, 15}, {20, 1, 23}};
  for (const auto& c : cases) {
    Browse f(c.selected);
    f.Keys({"End"});
    EXPECT_EQ(f.RecordOn(4), Rec(c.firstShown)) << c.selected;
    EXPECT_EQ(f.RecordOn(c.lastRow), Rec(c.selected)) << c.selected;
    if (c.lastRow < 23) {
      EXPECT_EQ(f.h.Text(c.lastRow + 1, 1, 5), "    \xBA");
    }
    EXPECT_EQ(f.List().pageStart, c.firstShown);
  }
}

// Each case runs one key sequence on 25 cores and looks at the page it ends on.
struct PageCase {
  std::vector<std::string> keys;
  int row4;
  int row23;  // 0: row 23 shows the empty grid row
  int buzzes;
};

void CheckPages(int count, const std::vector<PageCase>& cases) {
  for (const auto& c : cases) {
    Browse f(count);
    f.Keys(c.keys);
    const std::string what = c.keys.empty() ? "(no keys)" : c.keys.back() + " after " + std::to_string(c.keys.size());
    EXPECT_EQ(f.RecordOn(4), Rec(c.row4)) << what;
    if (c.row23 > 0) {
      EXPECT_EQ(f.RecordOn(23), Rec(c.row23)) << what;
    } else {
      EXPECT_EQ(f.h.Text(23, 1, 5), "    \xBA") << what;
    }
    EXPECT_EQ(f.h.Buzzes(), c.buzzes) << what;
  }
}

TEST(CoreBrowse, PagesForwardAndBackAndBuzzesPastTheEnd) {
  CheckPages(25, {
                     {{}, 1, 20, 0},
                     {{"PgDn"}, 21, 0, 0},
                     {{"Enter"}, 21, 0, 0},
                     {{"PgDn", "PgDn"}, 21, 0, 1},  // nothing after the last page
                     {{"PgDn", "PgUp"}, 1, 20, 0},
                     {{"PgDn", "Home"}, 1, 20, 0},
                 });
}

TEST(CoreBrowse, UpAndDownScrollThePageByOneCore) {
  CheckPages(25, {
                     {{"Down", "Down"}, 3, 22, 0},
                     {{"Down", "Down", "Up"}, 2, 21, 0},
                     {{"End", "Down"}, 6, 25, 0},  // the last core is shown: the page stays
                     {{"Down", "Home", "Up"}, 1, 20, 0},  // nothing before the first core
                 });
}

TEST(CoreBrowse, ThreeCoresLeaveEmptyGridRowsAndPgDnBuzzes) {
  Browse f(3);
  f.Keys({"PgDn"});
  EXPECT_EQ(f.h.Buzzes(), 1);
  for (int row = 7; row <= 23; ++row) EXPECT_EQ(f.h.Text(row, 1, 6), "    \xBA ") << row;
  EXPECT_EQ(f.RecordOn(6), Rec(3));
}

// A last page that ends exactly on the last selected core, on row 23: there
// is no page after it, whether or not the last selected core is the last
// core of the file, so PgDn buzzes and the page stays as it is.
TEST(CoreBrowse, PgDnOnALastPageThatEndsOnTheLastCoreBuzzesAndKeepsThePage) {
  std::vector<int> twentyOf50, fortyOf50;
  for (int p = 1; p <= 20; ++p) twentyOf50.push_back(p + 5);      // 6..25
  for (int p = 1; p <= 40; ++p) fortyOf50.push_back(p + p / 5);   // 1..48, with gaps
  const struct {
    const char* what;
    int cores;
    std::vector<int> selected;  // empty: every core
    std::vector<std::string> keys;
    int row4, row23;            // positions shown
  } cases[] = {
      {"20 of 20", 20, {}, {"PgDn"}, 1, 20},
      {"40 of 40", 40, {}, {"PgDn", "PgDn"}, 21, 40},
      {"20 of 50", 50, twentyOf50, {"PgDn"}, 6, 25},
      {"40 of 50", 50, fortyOf50, {"PgDn", "PgDn"}, fortyOf50[20], fortyOf50[39]},
  };
  for (const auto& c : cases) {
    Browse f(c.cores);
    if (!c.selected.empty()) f.SelectOnly(c.selected);
    ASSERT_EQ(f.Selected(), c.selected.empty() ? c.cores : static_cast<int>(c.selected.size())) << c.what;
    f.Keys(c.keys);
    EXPECT_EQ(f.h.Buzzes(), 1) << c.what;
    EXPECT_EQ(f.RecordOn(4), Rec(c.row4)) << c.what;
    EXPECT_EQ(f.RecordOn(23), Rec(c.row23)) << c.what;
    EXPECT_EQ(f.List().pageStart, c.row4) << c.what;
  }
}

TEST(CoreBrowse, JumpStartsThePageAtTheFirstSelectedPositionFromTheNumber) {
  const struct {
    std::vector<std::string> keys;
    int buzzes;
  } cases[] = {
      {{"J", "\"5\"", "Enter"}, 0},
      {{"J", "\"5\"", "Enter", "F", "\"99\"", "Enter"}, 1},  // refused: same page
  };
  for (const auto& c : cases) {
    Browse f(25);
    f.SelectOnly({1, 2, 9, 10, 11});
    f.Keys(c.keys);
    EXPECT_EQ(f.RecordOn(4), Rec(9));
    EXPECT_EQ(f.RecordOn(6), Rec(11));
    EXPECT_EQ(f.h.Buzzes(), c.buzzes);
  }
}

std::vector<std::string> F3ThenDown(int downs) {
  std::vector<std::string> keys = {"F3"};
  keys.insert(keys.end(), static_cast<size_t>(downs), "Down");
  return keys;
}

TEST(CoreBrowseCursor, BarMovesInsideThePageAndScrollsAtItsEdges) {
  const struct {
    const char* what;
    std::vector<std::string> keys;
    int barRow;
    int barCore;
    int row4;
  } cases[] = {
      {"F3", {"F3"}, 4, 1, 1},
      {"Up on row 4 at the top", {"F3", "Up"}, 4, 1, 1},
      {"down to row 23", F3ThenDown(19), 23, 20, 1},
      {"down on row 23 scrolls", F3ThenDown(20), 23, 21, 2},
      {"then up moves the bar", [] { auto k = F3ThenDown(20); k.push_back("Up"); return k; }(), 22, 20, 2},
      {"up on row 4 scrolls back", {"J", "\"5\"", "Enter", "F3", "Up"}, 4, 4, 4},
  };
  for (const auto& c : cases) {
    Browse f(30);
    f.Keys(c.keys);
    EXPECT_TRUE(f.IsBar(c.barRow)) << c.what;
    EXPECT_EQ(f.BarRows(), 1) << c.what;
    EXPECT_EQ(f.List().coreCursorRow, c.barRow) << c.what;
    EXPECT_EQ(f.List().coreCursorPos, c.barCore) << c.what;
    EXPECT_EQ(f.RecordOn(c.barRow), Rec(c.barCore)) << c.what;
    EXPECT_EQ(f.RecordOn(4), Rec(c.row4)) << c.what;
    EXPECT_EQ(f.h.Cell(c.barRow == 4 ? 5 : 4, 1).fg, kHl) << c.what;  // the other rows plain
  }
}

TEST(CoreBrowseCursor, MovingInsideThePageKeepsItsStartAndScansTheBar) {
  Browse f(30);
  f.Keys(F3ThenDown(7));
  EXPECT_EQ(f.List().pageStart, 1);
  EXPECT_EQ(f.List().scanPosition, 8);
  EXPECT_EQ(f.h.Clicks(), 1);
}

TEST(CoreBrowseCursor, DownStopsOnTheLastCore) {
  Browse f(3);
  f.Keys({"F3", "Down", "Down", "Down", "Down"});
  EXPECT_TRUE(f.IsBar(6));
  EXPECT_EQ(f.BarRows(), 1);
  EXPECT_EQ(f.List().coreCursorPos, 3);
  EXPECT_EQ(f.h.Text(7, 1, 5), "    \xBA");
  EXPECT_EQ(f.h.Buzzes(), 0);
}

TEST(CoreBrowseCursor, HomeAndEndKeepTheBarRow) {
  Browse f(30);
  f.Keys({"F3", "Down", "Down", "Down", "Down", "Down", "End"});
  EXPECT_TRUE(f.IsBar(9));
  EXPECT_EQ(f.List().coreCursorPos, 16);  // the page shows 11-30
  f.Keys({"Home"});
  EXPECT_TRUE(f.IsBar(9));
  EXPECT_EQ(f.List().coreCursorPos, 6);
}

TEST(CoreBrowseCursor, BarRowWithoutACoreHighlightsNothingAndKeepsTheCore) {
  Browse f(25);
  std::vector<std::string> keys = {"F3"};
  for (int i = 0; i < 15; ++i) keys.push_back("Down");  // bar on row 19, core 16
  keys.insert(keys.end(), {"J", "\"23\"", "Enter"});   // the page shows 23-25 only
  f.Keys(keys);
  EXPECT_EQ(f.BarRows(), 0);
  EXPECT_EQ(f.List().coreCursorRow, 19);
  EXPECT_EQ(f.List().coreCursorPos, 16);
  f.Keys({"Up"});  // the bar climbs towards the cores, drawing no stray core
  EXPECT_EQ(f.h.Text(19, 1, 5), "    \xBA");
  EXPECT_EQ(f.List().coreCursorRow, 18);
}

TEST(CoreBrowseCursor, PgDnPutsTheBarBackOnRowFour) {
  Browse f(30);
  f.Keys({"F3", "Down", "Down", "PgDn"});
  EXPECT_TRUE(f.IsBar(4));
  EXPECT_EQ(f.RecordOn(4), Rec(4));  // continues after the bar's core
  EXPECT_EQ(f.List().coreCursorPos, 4);
}

TEST(CoreBrowseCursor, F3AgainReturnsToPageMode) {
  Browse f(5);
  f.Keys({"F3", "F3"});
  EXPECT_FALSE(f.List().coreCursorMode);
  EXPECT_EQ(f.BarRows(), 0);
  EXPECT_EQ(f.h.Cell(4, 1).fg, kHl);
  EXPECT_EQ(f.h.Clicks(), 2);
}

TEST(CoreBrowseCursor, F3ClicksEvenWithSoundOff) {
  Browse f(5);
  f.App().look.soundOn = false;
  f.Keys({"F3"});
  EXPECT_EQ(f.h.Clicks(), 1);
}

TEST(CoreBrowseTags, F2InCursorModeTogglesTheBarsCoreAndItsMark) {
  const struct {
    std::vector<std::string> keys;
    int entry;
    int tagged;
    const char* mark;
  } cases[] = {
      {{"F3", "Down", "F2"}, -2, 1, "\xF0"},
      {{"F3", "Down", "F2", "F2"}, 2, 0, " "},
  };
  for (const auto& c : cases) {
    Browse f(5);
    f.List().coreBrowseLayout = 1;
    f.Keys(c.keys);
    EXPECT_EQ(f.App().cores.coreView.Entry(2), c.entry);
    EXPECT_EQ(f.Tagged(), c.tagged);
    EXPECT_EQ(f.h.Text(5, 75, 1), c.mark);
    EXPECT_EQ(f.h.Cell(5, 75).bg, kHl);  // written in the bar
    EXPECT_EQ(f.h.Text(4, 75, 1), " ");
  }
}

TEST(CoreBrowseTags, F2InPageModeDoesNothingWhenEveryCoreIsSelected) {
  Browse f(6);
  f.Keys({"F2"});
  EXPECT_EQ(f.Tagged(), 0);
  EXPECT_EQ(f.App().cores.coreView.Entry(4), 4);
  EXPECT_EQ(f.h.Clicks(), 0);
}

TEST(CoreBrowseTags, F2InPageModeTagsANarrowedSelectionAtOnce) {
  Browse f(6);
  f.SelectOnly({2, 4, 5});
  f.Keys({"F2"});
  EXPECT_EQ(f.Tagged(), 3);
  EXPECT_EQ(f.App().cores.coreView.Entry(4), -4);
  EXPECT_EQ(f.App().cores.coreView.Entry(3), 0);
  EXPECT_EQ(f.h.Clicks(), 1);
}

TEST(CoreBrowseDrop, DroppingATaggedCoreLowersBothCounts) {
  const struct {
    const char* how;
    std::vector<std::string> keys;
  } cases[] = {
      {"cursor", {"F3", "Down", "F5"}},
      {"number", {"D", "\"2\"", "Enter"}},
  };
  for (const auto& c : cases) {
    Browse f(5);
    f.Tag(2);
    f.Keys(c.keys);
    EXPECT_EQ(f.Selected(), 4) << c.how;
    EXPECT_EQ(f.Tagged(), 0) << c.how;
    EXPECT_EQ(f.App().cores.coreView.Entry(2), 0) << c.how;
    EXPECT_EQ(f.RecordOn(5), Rec(3)) << c.how;  // the rows close up
    EXPECT_EQ(f.h.Text(1, 1, 4), Rec(4)) << c.how;
  }
}

TEST(CoreBrowseDrop, DroppingByNumberAPositionWithoutACoreChangesNothing) {
  Browse f(5);
  f.SelectOnly({1, 2, 3, 5});
  const auto before = f.App().cores.coreView;
  f.Keys({"D", "\"4\"", "Enter", "F5", "\"0\"", "Enter"});  // the second is refused
  EXPECT_EQ(f.App().cores.coreView, before);
  EXPECT_EQ(f.Selected(), 4);
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_EQ(f.RecordOn(7), Rec(5));
}

TEST(CoreBrowseLayout, ChangingTheLayoutKeepsThePageStart) {
  const struct {
    const char* key;
    int layout;
  } cases[] = {{"Tab", 1}, {"Shift-Tab", 3}, {"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}};
  for (const auto& c : cases) {
    Browse f(30);
    f.Keys({"Down", "Down", "Down", c.key});
    EXPECT_EQ(f.List().coreBrowseLayout, c.layout) << c.key;
    EXPECT_EQ(f.RecordOn(4), Rec(4)) << c.key;
    EXPECT_EQ(f.RecordOn(23), Rec(23)) << c.key;
  }
}

TEST(CoreBrowseLayout, TabCyclesThroughTheFourLayouts) {
  const struct {
    std::vector<std::string> keys;
    int layout;
  } cases[] = {
      {{"Tab", "Tab", "Tab", "Tab"}, 0},
      {{"Tab", "Tab", "Tab"}, 3},
      {{"Shift-Tab", "Shift-Tab"}, 2},
      {{"4", "Tab"}, 0},
  };
  for (const auto& c : cases) {
    Browse f(3);
    f.Keys(c.keys);
    EXPECT_EQ(f.List().coreBrowseLayout, c.layout);
  }
}

// The rule and grid of each layout: the double bar at column 5, the single
// bars at the separators, and their width.
TEST(CoreBrowseLayout, RulesAndGridRowsHaveTheirSeparators) {
  const struct {
    int layout;
    std::vector<int> separators;
    int width;
  } cases[] = {
      {0, {13, 20, 30, 34, 39, 45, 58}, 79},
      {1, {12, 19, 26, 33, 40, 47, 54, 61, 65, 74, 76}, 79},
      {2, {13, 20, 31}, 78},
      {3, {}, 79},
  };
  for (const auto& c : cases) {
    Browse f(1);
    f.List().coreBrowseLayout = c.layout;
    f.Keys({});
    std::string rule(static_cast<size_t>(c.width), '\xCD'), grid(static_cast<size_t>(c.width), ' ');
    rule[4] = '\xCB';
    grid[4] = '\xBA';
    for (int col : c.separators) {
      rule[static_cast<size_t>(col - 1)] = '\xD1';
      grid[static_cast<size_t>(col - 1)] = '\xB3';
    }
    rule.resize(80, ' ');
    grid.resize(80, ' ');
    EXPECT_EQ(f.h.Row(3), rule) << "layout " << c.layout;
    EXPECT_EQ(f.h.Row(5), grid) << "layout " << c.layout;
    // A core row keeps the bars between its values.
    for (int col : c.separators) EXPECT_EQ(f.h.Text(4, col, 1), "\xB3") << c.layout << " col " << col;
    EXPECT_EQ(f.h.Text(4, 5, 1), "\xBA");
  }
}

TEST(CoreBrowseLayout, HeadingsNameTheColumns) {
  const struct {
    int layout;
    const char* heading;
  } cases[] = {
      {0, "Rec# Ae-cm^2 Lm-cm  Al - H/N\xFD form Material     Vendor       part-number"},
      {1, "Rec# dim A  dim B  dim C  dim D  dim E  dim F  dim G  dim H  Fig  Bobbin  T"},
      {2, "Rec# min Ae  Weight  Aw, cm^2     Ae*Aw"},
      {3, "Rec#                            Notes"},
  };
  for (const auto& c : cases) {
    Browse f(1);
    f.List().coreBrowseLayout = c.layout;
    f.Keys({});
    std::string expected = c.heading;
    expected.resize(80, ' ');
    EXPECT_EQ(f.h.Row(2), expected) << "layout " << c.layout;
  }
}

// Two cores: one with every value, one with the values that show as blanks.
struct TwoCores : CoreListFixture {
  TwoCores() {
    Add(CoreBuilder("E42/21/15-3C90-A250-LONGER")
            .Material(11, 0, 3).Form(6).Ae(1780).Lm(970).Al(2.5e-6f).MinArea(1730).Weight(-12345)
            .Figure(2).Bobbin(1234).Notes(std::string(75, 'n'))
            .Dim('A', 42000 / 10, 0, 0).Dim('B', -2100).Dim('C', 15200).Dim('D', 14800).Dim('H', 1));
    Add(CoreBuilder("T10").Material(11, 0, 3).Form(6).Ae(0).Lm(0).Al(5e-12f).MinArea(0).Weight(0)
            .Figure(0).Bobbin(0).Dim('A', 10000));
    Open();
    Tag(1);
  }
  std::string Show(int layout) {
    List().coreBrowseLayout = layout;
    List().scanPosition = 0;
    Browse({});
    return h.Row(4) + "|" + h.Row(5);
  }
};

TEST(CoreBrowseLayout, LayoutZeroShowsAreasLengthAlMaterialAndPartNumber) {
  TwoCores f;
  f.Show(0);
  const db::CodeTables& codes = f.App().db.codes;
  EXPECT_EQ(f.h.Text(4, 1, 4), "   1");
  EXPECT_EQ(f.h.Text(4, 6, 7), "  1.780");
  EXPECT_EQ(f.h.Text(4, 14, 6), "  9.70");
  EXPECT_EQ(f.h.Text(4, 21, 9), "2.500E-06");
  EXPECT_EQ(f.h.Text(4, 31, 3), text::FitText(codes.FormName(6), 3));
  EXPECT_EQ(f.h.Text(4, 35, 4), text::FitText(codes.TypeName(0), 4));
  EXPECT_EQ(f.h.Text(4, 40, 5), text::FitText(codes.MaterialName(11, 0, 3), 5));
  EXPECT_EQ(f.h.Text(4, 46, 12), text::FitText(codes.VendorName(11), 12));
  EXPECT_EQ(f.h.Text(4, 59, 20), "E42/21/15-3C90-A250-");
  // Ae 0, Lm 0 and Al below 1E-11 are left blank.
  EXPECT_EQ(f.h.Text(5, 6, 7), "       ");
  EXPECT_EQ(f.h.Text(5, 14, 6), "      ");
  EXPECT_EQ(f.h.Text(5, 21, 9), "         ");
  EXPECT_EQ(f.h.Text(5, 59, 20), text::FitText("T10", 20));
  EXPECT_EQ(f.h.Cell(4, 6).fg, kHl);  // values in the highlight colour
}

TEST(CoreBrowseLayout, LayoutOneShowsDimensionsFigureBobbinAndTag) {
  TwoCores f;
  f.Show(1);
  // H is stored as 1 (0.001 mm): the smallest dimension that still shows.
  const char* dims[] = {"  4.20", " 21.00", " 15.20", " 14.80", "      ", "      ", "      ", "  0.00"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f.h.Text(4, 6 + 7 * i, 6), dims[i]) << "dimension " << i;
  EXPECT_EQ(f.h.Text(4, 63, 2), " 2");
  EXPECT_EQ(f.h.Text(4, 67, 5), "1,234");
  EXPECT_EQ(f.h.Text(4, 75, 1), "\xF0");  // tagged
  EXPECT_EQ(f.h.Text(5, 6, 6), " 10.00");
  EXPECT_EQ(f.h.Text(5, 13, 6), "      ");  // a dimension of 0
  EXPECT_EQ(f.h.Text(5, 63, 2), " 0");
  EXPECT_EQ(f.h.Text(5, 67, 7), " None  ");
  EXPECT_EQ(f.h.Text(5, 75, 1), " ");
}

TEST(CoreBrowseLayout, LayoutTwoShowsMinimumAreaWeightWindowAreaAndProduct) {
  TwoCores f;
  f.Show(2);
  // Figure 2: Aw = C x D = 1.52 cm x 1.48 cm = 2.2496 cm^2; x Ae 1.780.
  EXPECT_EQ(f.h.Text(4, 6, 7), "  1.730");
  EXPECT_EQ(f.h.Text(4, 14, 6), "1234.5");
  EXPECT_EQ(f.h.Text(4, 21, 8), "   2.250");
  EXPECT_EQ(f.h.Text(4, 32, 9), "   4.0043");
  EXPECT_EQ(f.h.Text(5, 6, 7), "       ");  // minimum area 0
  EXPECT_EQ(f.h.Text(5, 14, 6), "      ");  // weight 0
  EXPECT_EQ(f.h.Text(5, 21, 8), "   0.000");
  EXPECT_EQ(f.h.Text(5, 32, 9), "   0.0000");
}

TEST(CoreBrowseLayout, LayoutThreeShowsTheNotesCutToSeventy) {
  TwoCores f;
  f.Show(3);
  EXPECT_EQ(f.h.Text(4, 6, 70), std::string(70, 'n'));
  EXPECT_EQ(f.h.Text(4, 76, 5), "     ");
  EXPECT_EQ(f.h.Text(5, 6, 70), std::string(70, ' '));
}

TEST(CoreBrowseKeys, RefusedKeysBuzzAndLeftRightDoNothing) {
  Browse f(3);
  f.Keys({"Left", "Right", "Q", "F9", "Ins"});
  EXPECT_EQ(f.h.Buzzes(), 3);
  EXPECT_EQ(f.RecordOn(4), Rec(1));
}

TEST(CoreBrowseKeys, CrossReferenceWithoutMaterialsBuzzesInCursorModeOnly) {
  Browse page(3), cursor(3);
  page.Keys({"X"});
  EXPECT_EQ(page.h.Buzzes(), 0);
  cursor.Keys({"F3", "X"});
  EXPECT_EQ(cursor.h.Buzzes(), 1);
}

TEST(CoreBrowseKeys, HelpOpensTopicTwoAndComesBackToThePage) {
  Browse help(30), back(30);
  help.Keys({"PgDn", "F1"});
  EXPECT_EQ(help.h.Text(1, 1, 12), "Help topic 2");
  back.Keys({"PgDn", "F1", "Space"});
  EXPECT_EQ(back.RecordOn(4), Rec(21));
}

TEST(CoreBrowseKeys, OutputAndSortComeBackToThePageOrTheTop) {
  CheckPages(30, {
                     // The output menu; Esc prints nothing, and the page comes back.
                     {{"PgDn", "F7", "Esc"}, 21, 0, 1},
                     {{"PgDn", "P", "Esc"}, 21, 0, 1},
                     // The sort menus; Esc sorts nothing, and the list starts from the top.
                     {{"PgDn", "S", "Esc"}, 1, 20, 1},
                     {{"PgDn", "F8", "Esc"}, 1, 20, 1},
                 });
}

TEST(CoreBrowseKeys, SortAboveAThousandCoresShowsTheLimitBox) {
  Browse box(1001), back(1001);
  box.Keys({"PgDn", "F8"});
  EXPECT_EQ(box.h.Text(10, 20, 1), "\xDA");
  EXPECT_EQ(box.h.Text(12, 59, 1), "\xD9");
  EXPECT_EQ(box.h.Text(11, 21, 38), "Sort Limit 1000 items - hit any key...");
  EXPECT_EQ(box.h.Cell(11, 21).fg, 0);
  EXPECT_EQ(box.h.Cell(11, 21).bg, 7);
  back.Keys({"PgDn", "F8", "Space"});  // the page comes back unsorted
  EXPECT_EQ(back.RecordOn(4), Rec(21));
  EXPECT_EQ(back.RecordOn(11), Rec(28));
}

TEST(CoreBrowseKeys, EscapeAndF10LeaveInTheTextColours) {
  for (const char* key : {"Esc", "F10"}) {
    Browse f(3);
    EXPECT_TRUE(f.Keys({"F3", key})) << key;
    EXPECT_EQ(f.App().machine.text.Foreground(), kFg);
    EXPECT_EQ(f.App().machine.text.Background(), kBg);
  }
}

}  // namespace
