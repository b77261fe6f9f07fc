// The browse, detail and compare screens hand control to one another, and
// one Esc from any of them returns to whoever opened the first.
#include "corelist/CoreList.h"

#include <gtest/gtest.h>

#include "CoreListFixture.h"

namespace {

using corelist::CoreListScreen;
using corelist_test::CoreListFixture;

enum class Shown { kBrowse, kDetail, kCompare };

Shown Identify(CoreListFixture& f) {
  if (f.h.Text(1, 1, 6) == "RECORD") return Shown::kDetail;
  if (f.h.Text(2, 1, 4) == "Rec#") return Shown::kBrowse;
  return Shown::kCompare;
}

TEST(CoreListHandOver, KeysPassControlBetweenTheThreeScreens) {
  const struct {
    const char* what;
    CoreListScreen first;
    std::vector<std::string> keys;
    Shown shown;
    int detailPosition;  // 0: not checked
  } cases[] = {
      {"browse F4 in cursor mode", CoreListScreen::kBrowse, {"F3", "Down", "F4"}, Shown::kDetail, 2},
      {"browse R by number", CoreListScreen::kBrowse, {"R", "\"6\"", "Enter"}, Shown::kDetail, 6},
      {"browse shift-F4", CoreListScreen::kBrowse, {"PgDn", "Shift-F4"}, Shown::kDetail, 21},
      {"browse F6", CoreListScreen::kBrowse, {"F6"}, Shown::kCompare, 0},
      {"detail F3", CoreListScreen::kDetail, {"F3"}, Shown::kBrowse, 0},
      {"detail F6", CoreListScreen::kDetail, {"F6"}, Shown::kCompare, 0},
      {"compare F3", CoreListScreen::kCompare, {"F3"}, Shown::kBrowse, 0},
      {"compare shift-F4", CoreListScreen::kCompare, {"PgDn", "Shift-F4"}, Shown::kDetail, 8},
      {"round trip", CoreListScreen::kBrowse, {"F6", "F3", "F4", "\"3\"", "Enter", "F6", "F4", "\"9\"", "Enter"},
       Shown::kDetail, 9},
  };
  for (const auto& c : cases) {
    CoreListFixture f(25);
    f.Open();
    f.List().detailPosition = 1;
    EXPECT_FALSE(f.Run(c.first, c.keys)) << c.what;
    EXPECT_EQ(Identify(f), c.shown) << c.what;
    if (c.detailPosition > 0) {
      EXPECT_EQ(f.List().detailPosition, c.detailPosition) << c.what;
    }
  }
}

TEST(CoreListHandOver, OneEscapeLeavesWhicheverScreenHasControl) {
  const std::vector<std::string> chains[] = {
      {"Esc"},
      {"F6", "Esc"},
      {"F6", "F4", "\"2\"", "Enter", "F10"},
      {"F4", "\"2\"", "Enter", "F3", "F6", "F3", "Esc"},
  };
  for (const auto& keys : chains) {
    CoreListFixture f(5);
    f.Open();
    EXPECT_TRUE(f.Run(CoreListScreen::kBrowse, keys)) << keys.size();
    EXPECT_EQ(f.h.fe.KeysLeft(), 0u);
  }
}

TEST(CoreListHandOver, TheDetailScreensStepsDecideWhereTheBrowseStarts) {
  CoreListFixture f(30);
  f.Open();
  f.List().detailPosition = 5;
  f.Run(CoreListScreen::kDetail, {"Down", "F3"});  // the step scanned up to 6
  EXPECT_EQ(f.RecordOn(4), "   7");
}

}  // namespace
