// Record numbers and the selected count of the browse, the compare view and
// the detail screen on the largest database: five digits stand whole in the
// column set aside for them, and a four-digit value that follows gives that
// column back (the browse's double bar, the blanks of the compare and detail
// rows), on the same screen without a redraw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "corelist/CoreList.h"
#include "cores/CoreSelectionMenu.h"
#include "LargestDb.h"
#include "ScreenSteps.h"

namespace {

using testsupport::AppHarness;
using testsupport::RunSteps;

constexpr int kFg = 2, kBg = 0, kHl = 3;  // the default colours
const std::string kBar(45, '\xB1');
const std::string kDoubleBar = "\xBA";

struct LargestList {
  AppHarness h;
  // The text layout by default: its colours are the ones checked (the
  // 640 x 200 screen leaves the colours in force).
  explicit LargestList(const std::string& switches = "/NGT") {
    testsupport::WriteLargestDatabase(h.fx);
    EXPECT_TRUE(h.StartUp(switches));
  }
  state::App& App() { return h.App(); }
  // Narrows the selection through the selection menu (Ae at most maxAe cm^2).
  void KeepAeAtMost(const std::string& maxAe) {
    h.Keys(testsupport::AeAtMostKeys(maxAe));
    h.Run([](state::App& app) { cores::CoreSelectionMenu(app); });
  }
  std::vector<pc::TextScreen> Steps(corelist::CoreListScreen first,
                                    const std::vector<std::vector<std::string>>& steps) {
    return RunSteps(h, steps, [first](state::App& app) { corelist::RunCoreList(app, first); });
  }
  // The part number of record r as the compare view pads it (20 columns).
  std::string PartNumber(int r) {
    std::string p = h.fx.contents.cores[static_cast<size_t>(r - 1)].partNumber;
    p.resize(20, ' ');
    return p;
  }
};

const std::vector<std::string> kJumpTo10000 = {"J", "\"10000\"", "Enter"};

TEST(CoreListRecordNumbers, TheRecordsSelectedLineHoldsFiveDigits) {
  LargestList f;
  const auto full = f.Steps(corelist::CoreListScreen::kBrowse, {{}});
  EXPECT_EQ(full[0].RowText(1), "32766 Records Selected " + kBar + " 1639Pages  ");

  f.KeepAeAtMost("1");
  ASSERT_EQ(f.App().cores.coreView.Selected(), testsupport::kFourDigitCores);
  const auto browse = f.Steps(corelist::CoreListScreen::kBrowse, {{}});
  EXPECT_EQ(browse[0].RowText(1), "9999 Records Selected " + kBar + "  500 Pages  ");
  const auto compare = f.Steps(corelist::CoreListScreen::kCompare, {{}});
  EXPECT_EQ(compare[0].RowText(1), "9999 Records Selected " + kBar + "  1429Pages  ");
}

TEST(CoreListRecordNumbers, TheComparePageCountStaysInItsColumn) {
  LargestList f;
  const auto seen = f.Steps(corelist::CoreListScreen::kCompare, {{}});
  EXPECT_EQ(seen[0].RowText(1), "32766 Records Selected " + kBar + " 4681Pages  ");
}

// In every layout the fifth digit takes the double bar's column 5; a page
// moved back by one shows 9,999 on the row that showed 10,000, with the bar
// back in the grid's colours.
TEST(CoreListRecordNumbers, BrowseRowsGiveTheDoubleBarBackInEveryLayout) {
  for (const char* layoutKey : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(layoutKey);
    LargestList f;
    const auto seen = f.Steps(corelist::CoreListScreen::kBrowse, {{layoutKey}, kJumpTo10000, {"Up"}});
    const pc::TextScreen& jumped = seen[1];
    const pc::TextScreen& back = seen[2];
    EXPECT_EQ(jumped.TextAt(3, 1, 5), "\xCD\xCD\xCD\xCD\xCB");  // the rule keeps its junction
    EXPECT_EQ(jumped.TextAt(4, 1, 5), "10000");
    EXPECT_EQ(jumped.TextAt(23, 1, 5), "10019");
    EXPECT_EQ(jumped.At(4, 5).fg, kHl);

    EXPECT_EQ(back.TextAt(4, 1, 5), "9999" + kDoubleBar);
    EXPECT_EQ(back.TextAt(5, 1, 5), "10000");
    EXPECT_EQ(back.TextAt(23, 1, 5), "10018");
    EXPECT_EQ(back.At(4, 5).fg, kFg);
    EXPECT_EQ(back.At(4, 5).bg, kBg);
    EXPECT_EQ(back.At(4, 4).fg, kHl);
  }
}

TEST(CoreListRecordNumbers, TheCursorBarTakesTheFifthDigitAndLeavesTheGridAlone) {
  LargestList f;
  const auto seen = f.Steps(corelist::CoreListScreen::kBrowse, {{"F3"}, kJumpTo10000, {"Up"}});
  const pc::TextScreen& jumped = seen[1];
  EXPECT_EQ(jumped.TextAt(4, 1, 5), "10000");
  EXPECT_EQ(jumped.At(4, 5).fg, kBg);  // the bar, bgColor on hlColor
  EXPECT_EQ(jumped.At(4, 5).bg, kHl);
  const pc::TextScreen& back = seen[2];
  EXPECT_EQ(back.TextAt(4, 1, 5), "9999" + kDoubleBar);
  EXPECT_EQ(back.At(4, 1).bg, kHl);
  EXPECT_EQ(back.At(4, 5).fg, kFg);
  EXPECT_EQ(back.At(4, 5).bg, kBg);
}

// The compare view's identity line: the number takes the blank after it, the
// part number keeps column 6 and nothing is written past column 78.
TEST(CoreListRecordNumbers, CompareBlocksKeepThePartNumberColumn) {
  LargestList f;
  const auto seen = f.Steps(corelist::CoreListScreen::kCompare, {kJumpTo10000, {"Up"}});
  const struct {
    int step, row;
    std::string record;
    int shows;
  } cases[] = {
      {0, 2, "10000", 10000}, {0, 5, "10001", 10001}, {0, 20, "10006", 10006},
      {1, 2, "9999 ", 9999},  {1, 5, "10000", 10000}, {1, 20, "10005", 10005},
  };
  for (const auto& c : cases) {
    const pc::TextScreen& s = seen[static_cast<size_t>(c.step)];
    EXPECT_EQ(s.TextAt(c.row, 1, 5), c.record) << c.step << " " << c.row;
    EXPECT_EQ(s.TextAt(c.row, 6, 20), f.PartNumber(c.shows)) << c.step << " " << c.row;
    EXPECT_EQ(s.TextAt(c.row, 79, 2), "  ") << c.step << " " << c.row;
    EXPECT_EQ(s.At(c.row, 79).bg, kBg) << c.step << " " << c.row;
  }
}

// Row 1 of the detail screen: the record number's fifth digit takes the blank
// after "RECORD", the core count's the blank of "of ", the selected count's
// the blank before it; stepping back to 9,999 blanks column 7 again.
TEST(CoreListRecordNumbers, DetailRowOneFitsFiveDigitsAndStepsBackCleanly) {
  LargestList f;
  f.App().coreList.detailPosition = 10000;
  const auto seen = f.Steps(corelist::CoreListScreen::kDetail, {{}, {"Up"}, {"Down"}});
  const char* const records[] = {"RECORD10000  of32766", "RECORD 9999  of32766", "RECORD10000  of32766"};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].TextAt(1, 1, 20), records[i]) << i;
    EXPECT_EQ(seen[i].TextAt(1, 57, 24), "32766 Records Selected  ") << i;
  }
  EXPECT_EQ(seen[0].At(1, 7).fg, kHl);  // a digit, in the value colour
  EXPECT_EQ(seen[1].At(1, 7).fg, kFg);  // the label's blank again
  EXPECT_EQ(seen[1].At(1, 7).bg, kBg);

  f.KeepAeAtMost("1");
  f.App().coreList.detailPosition = 9999;
  const auto narrowed = f.Steps(corelist::CoreListScreen::kDetail, {{}});
  EXPECT_EQ(narrowed[0].TextAt(1, 1, 20), "RECORD 9999  of32766");
  EXPECT_EQ(narrowed[0].TextAt(1, 57, 24), " 9999 Records Selected  ");
}

// The columns a fifth digit borrows on the detail's row 1 are given back in
// the colours the screen was cleared in, like the blanks around them: the
// normal background on the text layout, black on the sixteen-colour screen.
TEST(CoreListRecordNumbers, DetailRowOneGivesItsColumnsBackInTheClearedColours) {
  struct Case {
    const char* switches;
    int clearedBg;
  };
  for (const Case& c : {Case{"/NGT /BG=1", 1}, Case{"/EGA /BG=1", 0}}) {
    SCOPED_TRACE(c.switches);
    LargestList f(c.switches);
    f.App().coreList.detailPosition = 10000;
    const auto seen = f.Steps(corelist::CoreListScreen::kDetail, {{}, {"Up"}});
    ASSERT_EQ(seen[1].TextAt(1, 1, 20), "RECORD 9999  of32766");
    EXPECT_EQ(seen[1].At(1, 25).bg, c.clearedBg);  // a blank nothing was printed on
    EXPECT_EQ(seen[1].At(1, 7).bg, c.clearedBg);

    f.KeepAeAtMost("1");
    f.App().coreList.detailPosition = 9999;
    const auto narrowed = f.Steps(corelist::CoreListScreen::kDetail, {{}});
    ASSERT_EQ(narrowed[0].TextAt(1, 57, 24), " 9999 Records Selected  ");
    EXPECT_EQ(narrowed[0].At(1, 57).bg, c.clearedBg);
  }
}

}  // namespace
