// The core browse's paging where its rules differ from the material
// browse's: a file whose last positions are dropped.
#include <gtest/gtest.h>

#include "CoreListFixture.h"
#include "text/FormatMask.h"

namespace {

using corelist_test::CoreListFixture;

std::string Rec(int record) { return text::FormatMask("####", record); }

// F3 and End, the bar down to row 23 (core 24) and one Down more.
std::vector<std::string> BarToRow23ThenDown() {
  std::vector<std::string> keys = {"F3", "End"};
  keys.insert(keys.end(), 20, "Down");
  return keys;
}

// The file's last position dropped: End still shows the last twenty
// selected cores, and Down scrolls on until row 23 shows the file's last
// position or nothing, so once past the last selected core.
TEST(CoreBrowsePaging, WithTheLastPositionDroppedDownScrollsOncePastTheLastCore) {
  const struct {
    std::vector<std::string> keys;
    int row4;
    int row22;
    int row23;  // 0: the empty grid row
  } cases[] = {
      {{"End"}, 5, 23, 24},
      {{"End", "Down"}, 6, 24, 0},
      {{"End", "Down", "Down"}, 6, 24, 0},
      {{"End", "Down", "Up"}, 5, 23, 24},
      // The bar on row 23 scrolls the page the same way and stays there,
      // on a row without a core.
      {BarToRow23ThenDown(), 6, 24, 0},
  };
  for (const auto& c : cases) {
    CoreListFixture f(25);
    f.Open();
    std::vector<int> kept;
    for (int p = 1; p <= 24; ++p) kept.push_back(p);
    f.SelectOnly(kept);
    f.Browse(c.keys);
    const std::string what = c.keys.back() + " after " + std::to_string(c.keys.size() - 1);
    EXPECT_EQ(f.RecordOn(4), Rec(c.row4)) << what;
    EXPECT_EQ(f.RecordOn(22), Rec(c.row22)) << what;
    EXPECT_EQ(f.h.Text(23, 1, 5), c.row23 > 0 ? Rec(c.row23) + "\xBA" : "    \xBA") << what;
    EXPECT_EQ(f.List().pageStart, c.row4) << what;
    EXPECT_EQ(f.h.Buzzes(), 0) << what;
    if (f.List().coreCursorMode) {
      EXPECT_EQ(f.List().coreCursorRow, 23) << what;
      EXPECT_EQ(f.List().coreCursorPos, 24) << what;
    }
  }
}

}  // namespace
