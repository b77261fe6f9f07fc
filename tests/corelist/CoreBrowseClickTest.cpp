// The core browse and the mouse: a click on a row that shows a core opens
// it, a click anywhere else does nothing.
#include "corelist/CoreBrowse.h"

#include <gtest/gtest.h>

#include "CoreListFixture.h"
#include "text/FormatMask.h"

namespace {

using corelist_test::CoreListFixture;

constexpr int kBg = 0, kHl = 3;  // the default colours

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

// A click on a row that shows a core opens that core's detail, in page
// mode and (moving the bar there first) in cursor mode; the detail's F3
// comes back to the same page, with the bar on the clicked row.
TEST(CoreBrowseClick, AClickOnARowOpensThatCore) {
  const struct {
    const char* what;
    std::vector<std::string> keys;
    int shown;  // the record the detail shows
    int barRow;  // in cursor mode, where the bar is back in the browse; 0 in page mode
    int row4;    // the record on row 4 back in the browse
  } cases[] = {
      {"third row", {"Click 6 20"}, 3, 0, 1},
      {"first row, first column", {"Click 4 1"}, 1, 0, 1},
      {"last row, last column", {"Click 23 80"}, 20, 0, 1},
      {"on the next page", {"PgDn", "Click 4 10"}, 21, 0, 21},
      {"cursor mode", {"F3", "Click 10 30"}, 7, 10, 1},
      {"cursor mode, the bar moved first", {"F3", "Down", "Down", "Click 5 3"}, 2, 5, 1},
  };
  for (const auto& c : cases) {
    Browse f(30);
    f.Keys(c.keys);
    EXPECT_EQ(f.h.Text(1, 1, 6), "RECORD") << c.what;
    EXPECT_EQ(f.h.Text(1, 8, 4), Rec(c.shown)) << c.what;
    EXPECT_EQ(f.List().detailPosition, c.shown) << c.what;
    EXPECT_EQ(f.h.Buzzes(), 0) << c.what;
    Browse back(30);
    std::vector<std::string> keys = c.keys;
    keys.push_back("F3");
    back.Keys(keys);
    EXPECT_EQ(back.h.Text(2, 1, 4), "Rec#") << c.what << ": back in the browse";
    EXPECT_EQ(back.RecordOn(4), Rec(c.row4)) << c.what;
    if (c.barRow != 0) {
      EXPECT_TRUE(back.IsBar(c.barRow)) << c.what;
      EXPECT_EQ(back.BarRows(), 1) << c.what;
    }
  }
}

// A click on a row without a core, on the heading or on the key rows does
// nothing: no buzz, the page and the bar stay.
TEST(CoreBrowseClick, AClickOffTheCoresDoesNothing) {
  for (const char* click : {"Click 8 10", "Click 2 3", "Click 3 40", "Click 24 5", "Click 25 1", "Click 1 1"}) {
    Browse f(30);
    f.SelectOnly({2, 5, 9});
    f.Keys({"F3", "Down", click, "Up"});
    EXPECT_EQ(f.h.Text(2, 1, 4), "Rec#") << click;
    EXPECT_EQ(f.RecordOn(5), Rec(5)) << click;
    EXPECT_EQ(f.h.Buzzes(), 0) << click;
    EXPECT_TRUE(f.IsBar(4)) << click << ": Up after the click moved the bar";
  }
  Browse f(30);
  f.SelectOnly({2, 5, 9});
  f.Keys({"Click 6 10"});
  EXPECT_EQ(f.h.Text(1, 8, 4), Rec(9)) << "the third row of a narrowed list shows position 9";
}

}  // namespace
