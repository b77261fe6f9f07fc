// The range editor refuses a value its mask cannot show: such a value would
// be printed past the box, over its frame, and stay on the screen after the
// dialogue has closed.
#include "ui/EditRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "cores/CoreSelectionMenu.h"
#include "state/App.h"

namespace {

using testsupport::AppHarness;

TEST(EditRangeMaskFit, ValuesTooWideForTheMaskAreRefusedAndTheFrameStays) {
  const struct {
    const char* title;
    const char* mask;
    catalogue::Range start;
    std::vector<std::string> keys;
    int rightFrame;  // column of the box's right edge
  } cases[] = {
      {"Dimension A", "###.##", {0, 999.99f}, {"Down", "Enter", "\"12345\"", "Enter", "F10"}, 47},
      {"Dimension A", "###.##", {0, 999.99f}, {"Down", "Enter", "\"1e30\"", "Enter", "F10"}, 47},
      {"Dimension A", "###.##", {0, 500}, {"Down", "Enter", "\"999.996\"", "Enter", "F10"}, 47},
      {"Ae - effective area", "##.##", {0, 50}, {"Down", "Enter", "\"100\"", "Enter", "F10"}, 55},
      {"Window Area", "###.##", {0, 0}, {"Down", "Enter", "\"1E30\"", "Enter", "F10"}, 47},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.mask) + " " + c.keys[2];
    AppHarness h;
    catalogue::Range range = c.start;
    bool stored = true;
    h.Keys(c.keys);
    EXPECT_TRUE(h.Run([&](state::App& app) { stored = ui::EditRange(app, c.title, range.min, range.max, c.mask, "mm   "); }))
        << what;
    EXPECT_EQ(h.Buzzes(), 1) << what;
    EXPECT_FALSE(stored) << what;
    EXPECT_EQ(range.min, c.start.min) << what;
    EXPECT_EQ(range.max, c.start.max) << what;
    for (int row = 17; row <= 20; ++row) {
      EXPECT_EQ(h.Text(row, c.rightFrame, 1), "\xB3") << what << " row " << row;
      const int after = c.rightFrame + 1;
      EXPECT_EQ(h.Text(row, after, 81 - after), std::string(81 - after, ' ')) << what << " row " << row;
    }
  }
}

TEST(EditRangeMaskFit, TheWidestValueTheMaskShowsIsTaken) {
  AppHarness h;
  catalogue::Range range{0, 500};
  h.Keys({"Down", "Enter", "\"999.99\"", "Enter", "F10"});
  h.Run([&](state::App& app) { ui::EditRange(app, "Dimension A", range.min, range.max, "###.##", "mm   "); });
  EXPECT_EQ(h.Buzzes(), 0);
  EXPECT_EQ(range.max, 999.99f);
  EXPECT_EQ(h.Text(19, 34, 14), "  max: 999.99\xB3");
}

TEST(EditRangeMaskFit, NothingIsLeftOnTheSelectionScreenAfterTheDialogue) {
  for (const char* typed : {"\"12345\"", "\"1e30\""}) {
    AppHarness h;
    testsupport::WriteSimpleDatabase(h.fx, 5);
    ASSERT_TRUE(h.StartUp());
    // "5- Dimensions", letter A, then a maximum too wide for "###.##".
    h.Keys({"5", "Enter", "Down", "Enter", typed, "Enter", "Esc"});
    EXPECT_FALSE(h.Run([](state::App& app) { cores::CoreSelectionMenu(app); }));
    EXPECT_EQ(h.Buzzes(), 1) << typed;
    EXPECT_EQ(h.App().cores.dimensionRange.max, 999.99f) << typed;
    EXPECT_EQ(h.App().cores.coreView.Selected(), 5) << typed;
    for (int row = 16; row <= 24; ++row)
      EXPECT_EQ(h.Text(row, 19, 62), std::string(62, ' ')) << typed << " row " << row;
  }
}

}  // namespace
