// The statistics screen on the largest database: counts of five digits stand
// whole in the blank column before their field (or in the blank of their own
// mask), and the same fields with four digits read as they always have.
#include "stats/StatisticsScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "cores/CoreSelectionMenu.h"
#include "LargestDb.h"
#include "ScreenSteps.h"

namespace {

using testsupport::AppHarness;

constexpr int kHl = 3;  // the default highlight colour

struct Field {
  int page, row, col;
  std::string text;
  int digitCol;  // the column that holds a fifth digit (highlighted), or 0
};

// The page-1 and page-2 cells of the counts that the largest database puts
// above 10,000: Phillips 3C8 (MnZn, EE, figure 1) and Fair-Rite 43 (NiZn,
// Torroid, figure 2), with the names in front of them.
std::vector<Field> WholeDatabase() {
  return {
      {1, 13, 1, "Phillips          12345", 19},        // vendor 11, count at 20
      {1, 5, 1, "Fair-Rite         20421", 19},         // vendor 3
      {1, 2, 1, "Allegheny-Ludnum      0", 0},
      {1, 8, 28, "EE       12345", 37},                 // form 6, count at 38
      {1, 3, 43, "Torroid  20421", 52},                 // form 20, count at 53
      {1, 2, 60, "MnZn Ferrite  12345", 74},            // type 0, " ####" at 74
      {1, 3, 60, "NiZn Ferrite  20421", 74},            // type 1
      {1, 24, 34, "32766 Cores", 0},                    // in the normal colour
      {2, 2, 8, " 1 12345", 11},                        // "##  ####" at 8
      {2, 3, 8, " 2 20421", 11},
      {2, 4, 8, " 3     0", 0},
  };
}

// The same cells with 9,999 cores selected (all Phillips): four digits, as
// the "####" masks print them.
std::vector<Field> NineThousandNineHundredNinetyNine() {
  return {
      {1, 13, 1, "Phillips           9999", 0},
      {1, 5, 1, "Fair-Rite             0", 0},
      {1, 8, 28, "EE        9999", 0},
      {1, 3, 43, "Torroid      0", 0},
      {1, 2, 60, "MnZn Ferrite   9999", 0},
      {1, 3, 60, "NiZn Ferrite      0", 0},
      {1, 24, 34, " 9999 Cores", 0},
      {2, 2, 8, " 1  9999", 0},
      {2, 3, 8, " 2     0", 0},
  };
}

void ExpectFields(AppHarness& h, const std::vector<Field>& fields) {
  const auto pages = testsupport::RunSteps(h, {{}, {"Space"}}, [](state::App& app) { stats::StatisticsScreen(app); });
  for (const Field& f : fields) {
    const pc::TextScreen& s = pages[static_cast<size_t>(f.page - 1)];
    const std::string where = "page " + std::to_string(f.page) + " row " + std::to_string(f.row);
    EXPECT_EQ(s.TextAt(f.row, f.col, static_cast<int>(f.text.size())), f.text) << where;
    if (f.digitCol > 0) {
      EXPECT_EQ(s.At(f.row, f.digitCol).fg, kHl) << where;
    }
  }
}

TEST(StatisticsCounts, FiveDigitCountsTakeTheBlankBeforeTheirField) {
  AppHarness h;
  testsupport::WriteLargestDatabase(h.fx);
  ASSERT_TRUE(h.StartUp());
  ExpectFields(h, WholeDatabase());
}

TEST(StatisticsCounts, CountsBelowTenThousandReadAsBefore) {
  AppHarness h;
  testsupport::WriteLargestDatabase(h.fx);
  ASSERT_TRUE(h.StartUp());
  h.Keys(testsupport::AeAtMostKeys("1"));
  h.Run([](state::App& app) { cores::CoreSelectionMenu(app); });
  ASSERT_EQ(h.App().cores.coreView.Selected(), testsupport::kFourDigitCores);
  ExpectFields(h, NineThousandNineHundredNinetyNine());
}

}  // namespace
