// The status box's counts on the largest database: five digits stand whole
// inside the frame, and a count that shrinks to four digits (or to nothing)
// leaves no fifth digit behind.
#include "cores/CoreSelectionMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "LargestDb.h"
#include "ScreenSteps.h"

namespace {

using testsupport::AppHarness;

constexpr int kFg = 2, kBg = 0, kHl = 3;  // the default colours

// Columns 66..79 of the "Total:", "Match:" and "Tag:" rows: the frame, the
// label, the count, the blank before the frame, the frame.
struct StatusRows {
  const char* total;
  const char* match;
  const char* tag;
};

TEST(CoreSelectionCounts, FiveDigitCountsStayInsideTheFrameAndShrinkCleanly) {
  AppHarness h;
  testsupport::WriteLargestDatabase(h.fx);
  ASSERT_TRUE(h.StartUp());

  const std::vector<std::vector<std::string>> steps = {
      {},                                      // 0: everything selected
      testsupport::AeAtMostKeys("2"),          // 1: 12,345 left
      {"F2"},                                  // 2: all of them tagged
      {"Shift-F9"},                            // 3: tags cleared, all selected again
      testsupport::AeAtMostKeys("1"),          // 4: 9,999 left
      {"F2"},                                  // 5: all of them tagged
      {"F9"},                                  // 6: all selected, tags kept
  };
  const StatusRows expected[] = {
      {"\xB3Total:32766 \xB3", "\xB3Match:32766 \xB3", "\xB3Tag:        \xB3"},
      {"\xB3Total:32766 \xB3", "\xB3Match:12345 \xB3", "\xB3Tag:        \xB3"},
      {"\xB3Total:32766 \xB3", "\xB3Match:12345 \xB3", "\xB3Tag:  12345 \xB3"},
      {"\xB3Total:32766 \xB3", "\xB3Match:32766 \xB3", "\xB3Tag:        \xB3"},
      {"\xB3Total:32766 \xB3", "\xB3Match: 9999 \xB3", "\xB3Tag:        \xB3"},
      {"\xB3Total:32766 \xB3", "\xB3Match: 9999 \xB3", "\xB3Tag:   9999 \xB3"},
      {"\xB3Total:32766 \xB3", "\xB3Match:32766 \xB3", "\xB3Tag:   9999 \xB3"},
  };
  const auto seen = testsupport::RunSteps(h, steps, [](state::App& app) { cores::CoreSelectionMenu(app); });
  ASSERT_EQ(seen.size(), std::size(expected));

  for (size_t i = 0; i < seen.size(); ++i) {
    const pc::TextScreen& s = seen[i];
    EXPECT_EQ(s.TextAt(6, 66, 14), expected[i].total) << "step " << i;
    EXPECT_EQ(s.TextAt(7, 66, 14), expected[i].match) << "step " << i;
    EXPECT_EQ(s.TextAt(8, 66, 14), expected[i].tag) << "step " << i;
    for (int row = 6; row <= 8; ++row) {
      // A digit in column 73 is in the counts' colour; a blank there is the
      // box's, as the box is drawn.
      const pc::Cell& spare = s.At(row, 73);
      EXPECT_EQ(spare.fg, spare.ch == ' ' ? kFg : kHl) << "step " << i << " row " << row;
      EXPECT_EQ(spare.bg, kBg);
      EXPECT_EQ(s.At(row, 79).fg, kFg) << "step " << i << " row " << row;
    }
  }
  EXPECT_EQ(h.App().cores.coreView.Selected(), testsupport::kLargestCoreCount);
  EXPECT_EQ(h.App().cores.coreView.Tagged(), testsupport::kFourDigitCores);
}

}  // namespace
