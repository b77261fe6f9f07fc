// The core compare view: blocks, bands, legend, paging and its keys.
#include "corelist/CoreCompare.h"

#include <gtest/gtest.h>

#include "catalogue/CoreValues.h"
#include "CoreListFixture.h"
#include "text/FormatMask.h"
#include "text/Text.h"

namespace {

using corelist::CompareRow;
using corelist_test::CoreBuilder;
using corelist_test::CoreListFixture;

constexpr int kBg = 0, kHl = 3;  // the default colours

std::string Rec(int record) { return text::FormatMask("####", record); }

struct Compare : CoreListFixture {
  explicit Compare(int count) : CoreListFixture(count) { Open(); }
  bool Keys(const std::vector<std::string>& keys) { return CoreListFixture::Compare(keys); }
  std::string BlockRecord(int k) { return RecordOn(CompareRow(k, 1)); }
  bool BlockBlank(int k) {
    for (int line = 1; line <= 3; ++line)
      if (h.Text(CompareRow(k, line), 1, 80) != std::string(80, ' ')) return false;
    return true;
  }
};

TEST(CoreCompare, StatusLineCountsPagesOfSeven) {
  const struct {
    int selected;
    const char* pages;
  } cases[] = {{3, " 1"}, {7, " 1"}, {8, " 2"}, {15, " 3"}};
  for (const auto& c : cases) {
    Compare f(c.selected);
    f.Keys({});
    EXPECT_EQ(f.h.Text(1, 1, 22), Rec(c.selected) + " Records Selected ");
    EXPECT_EQ(f.h.Text(1, 68, 13), std::string(" ") + c.pages + "   Pages  ") << c.selected;
    EXPECT_EQ(f.h.Cell(1, 80).fg, 7);
    EXPECT_EQ(f.h.Cell(1, 80).bg, kBg);
  }
}

// A last page that ends on the last selected core, before the end of the
// file: PgDn buzzes and keeps the page instead of showing seven blank blocks.
TEST(CoreCompare, PgDnOnALastPageThatEndsOnTheLastSelectedCoreBuzzes) {
  Compare f(20);
  f.SelectOnly({2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17});
  f.Keys({"PgDn", "PgDn"});
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_EQ(f.BlockRecord(1), Rec(11));
  EXPECT_EQ(f.BlockRecord(7), Rec(17));
}

TEST(CoreCompare, FewerThanSevenCoresLeaveTheRemainingBlocksBlank) {
  Compare f(3);
  f.Keys({});
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(f.BlockRecord(k), Rec(k));
  for (int k = 4; k <= 7; ++k) EXPECT_TRUE(f.BlockBlank(k)) << "block " << k;
  EXPECT_EQ(f.h.Text(23, 1, 6), "Page,J");
}

TEST(CoreCompare, EightCoresMakeTwoPagesAndEndShowsTheLastSeven) {
  const struct {
    std::vector<std::string> keys;
    int first;
    int blankFrom;  // 8: no blank block
    int buzzes;
  } cases[] = {
      {{}, 1, 8, 0},
      {{"End"}, 2, 8, 0},
      {{"PgDn"}, 8, 2, 0},
      {{"PgDn", "PgDn"}, 8, 2, 1},
      {{"PgDn", "PgUp"}, 1, 8, 0},
      {{"PgDn", "Up"}, 7, 3, 0},
      {{"Down"}, 2, 8, 0},
      {{"Down", "Home"}, 1, 8, 0},
      {{"End", "Down"}, 3, 7, 0},
  };
  for (const auto& c : cases) {
    Compare f(8);
    f.Keys(c.keys);
    const std::string what = c.keys.empty() ? "(no keys)" : c.keys.back() + " of " + std::to_string(c.keys.size());
    EXPECT_EQ(f.BlockRecord(1), Rec(c.first)) << what;
    EXPECT_EQ(f.List().pageStart, c.first) << what;
    for (int k = c.blankFrom; k <= 7; ++k) EXPECT_TRUE(f.BlockBlank(k)) << what << " block " << k;
    if (c.blankFrom > 7) {
      EXPECT_EQ(f.BlockRecord(7), Rec(c.first + 6)) << what;
    }
    EXPECT_EQ(f.h.Buzzes(), c.buzzes) << what;
  }
}

// One core with every value, one whose values show as blanks or zeros.
struct TwoCores : Compare {
  TwoCores() : Compare(0) {}
  void Build(int bgColor = kBg) {
    Add(CoreBuilder("E42/21/15-3C90-A250-LONGER")
            .Material(11, 0, 3).Form(6).Lm(970).Ae(1780).MinArea(1730).Al(4.5e-6f).Weight(-12345)
            .Figure(258).Bobbin(1234)
            .Dim('A', 4200).Dim('B', -2100).Dim('C', 15200).Dim('D', 14800));
    Add(CoreBuilder("T").Material(11, 0, 3).Form(6).Lm(0).Ae(0).MinArea(0).Al(0).Weight(0).Bobbin(0));
    Open();
    App().look.bgColor = bgColor;
    Keys({});
  }
};

TEST(CoreCompare, BlockLinesShowIdentityMagneticsAndDimensions) {
  TwoCores f;
  f.Build();
  const db::CodeTables& codes = f.App().db.codes;
  const std::string identity = "   1 E42/21/15-3C90-A250-" + text::FitText(codes.VendorName(11), 16) +
                               text::FitText(codes.FormName(6), 9) +
                               text::FitText(codes.TypeName(0), 15) + " " +
                               text::FitText(codes.MaterialName(11, 0, 3), 12);
  EXPECT_EQ(f.h.Text(2, 1, 78), identity);
  EXPECT_EQ(f.h.Text(3, 10, 35), "  9.70  1.780  1.7304.500E-061234.5");
  EXPECT_EQ(f.h.Text(4, 10, 59), "  4.20 21.00 15.20 14.80                          2   1,234");
}

TEST(CoreCompare, ZeroValuesShowAsZerosExceptMinimumAreaAndBobbin) {
  TwoCores f;
  f.Build();
  EXPECT_EQ(f.h.Text(6, 10, 6), "  0.00");         // Lm 0
  EXPECT_EQ(f.h.Text(6, 16, 7), "  0.000");        // Ae 0
  EXPECT_EQ(f.h.Text(6, 23, 7), "       ");        // minimum area 0: blank
  EXPECT_EQ(f.h.Text(6, 30, 9), "0.000E+00");      // Al 0
  EXPECT_EQ(f.h.Text(6, 39, 6), "      ");         // weight 0
  EXPECT_EQ(f.h.Text(7, 10, 48), std::string(48, ' '));  // no dimensions
  EXPECT_EQ(f.h.Text(7, 58, 11), "  0   None ");
}

TEST(CoreCompare, BandsAlternateTheirColours) {
  TwoCores f;
  f.Build();
  const struct {
    int row, col, fg, bg;
  } cells[] = {
      {2, 1, kBg, kHl},   {2, 78, kBg, kHl},  // identity line
      {3, 10, 7, 1},      {3, 16, kBg, 2},    {3, 23, 7, 1}, {3, 30, kBg, 2}, {3, 39, 7, 1},
      {4, 10, 7, 4},      {4, 16, 0, 7},      {4, 22, 7, 4}, {4, 52, 0, 7},
      {4, 58, 7, 4},      {4, 62, 0, 7},      {4, 68, 0, 7},
      {24, 10, 7, 1},     {24, 15, kBg, 2},   {24, 22, 7, 1}, {24, 28, kBg, 2}, {24, 36, 7, 1},
      {25, 10, 7, 4},     {25, 14, 0, 7},     {25, 38, 0, 7}, {25, 42, 7, 4}, {25, 46, 7, 4},
      {25, 47, 0, 7},     {25, 52, 0, 7},
      {23, 1, 7, kBg},    {1, 1, 7, kBg},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(f.h.Cell(c.row, c.col).fg, c.fg) << "row " << c.row << " col " << c.col;
    EXPECT_EQ(f.h.Cell(c.row, c.col).bg, c.bg) << "row " << c.row << " col " << c.col;
  }
  EXPECT_EQ(f.h.Text(24, 10, 35), "lm-cmAe cm^2Min AeAl H/T^2Weight gm");
  EXPECT_EQ(f.h.Text(25, 10, 43), "dimAdimBdimCdimDdimEdimFdimGdimH FIG Bobbin");
}

TEST(CoreCompare, BandsUseTheConfiguredBackgroundWhereItIsTheForeground) {
  TwoCores f;
  f.Build(1);
  EXPECT_EQ(f.h.Cell(3, 16).fg, 1);
  EXPECT_EQ(f.h.Cell(2, 1).fg, 1);
  EXPECT_EQ(f.h.Cell(1, 1).bg, 1);
}

TEST(CoreCompareKeys, RecordNumberKeysJumpOrOpenTheDetailOrBuzz) {
  const struct {
    const char* what;
    std::vector<std::string> keys;
    int first;  // first block shown; 0: the detail screen is up
    int buzzes;
  } cases[] = {
      {"jump", {"J", "\"10\"", "Enter"}, 10, 0},
      {"refused jump", {"PgDn", "F", "\"99\"", "Enter"}, 8, 1},
      {"refused detail", {"PgDn", "F4", "\"0\"", "Enter"}, 8, 1},
      {"detail", {"R", "\"4\"", "Enter"}, 0, 0},
  };
  for (const auto& c : cases) {
    Compare f(20);
    f.Keys(c.keys);
    if (c.first > 0) {
      EXPECT_EQ(f.BlockRecord(1), Rec(c.first)) << c.what;
    } else {
      EXPECT_EQ(f.h.Text(1, 1, 11), "RECORD    4") << c.what;
    }
    EXPECT_EQ(f.h.Buzzes(), c.buzzes) << c.what;
  }
}

TEST(CoreCompareKeys, DropByNumberRedrawsThePageWithoutTheCore) {
  Compare f(10);
  f.Tag(3);
  f.Keys({"D", "\"3\"", "Enter"});
  EXPECT_EQ(f.Selected(), 9);
  EXPECT_EQ(f.Tagged(), 0);
  EXPECT_EQ(f.BlockRecord(3), Rec(4));
  EXPECT_EQ(f.h.Text(1, 1, 4), Rec(9));
}

TEST(CoreCompareKeys, SortLimitBoxAboveAThousandCores) {
  Compare f(1001);
  f.Keys({"PgDn", "S"});
  EXPECT_EQ(f.h.Text(11, 21, 38), "Sort Limit 1000 items - hit any key...");
  Compare g(1001);
  g.Keys({"PgDn", "S", "Space"});
  EXPECT_EQ(g.BlockRecord(1), Rec(8));
}

TEST(CoreCompareKeys, RefusedKeysBuzz) {
  Compare f(3);
  f.Keys({"Q", "Left", "Tab"});
  EXPECT_EQ(f.h.Buzzes(), 3);
}

TEST(CoreCompareKeys, HelpOpensTopicSeven) {
  Compare f(3);
  f.Keys({"F1"});
  EXPECT_EQ(f.h.Text(1, 1, 12), "Help topic 7");
}

}  // namespace
