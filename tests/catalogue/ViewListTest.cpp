// The view list: each operation's entries and counts, and the stepping.
#include "catalogue/ViewList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using catalogue::ViewList;
using V = std::vector<int>;

// Widens the 16-bit entries to int, so that the expectations can compare them with braced lists of
// plain numbers.
V Entries(const ViewList& list) {
  const auto e = list.Entries();
  return V(e.begin(), e.end());
}

// The counts as the entries say they must be.
void ExpectCountsTrue(const ViewList& list, const std::string& step) {
  // Zero marks a dropped position and a minus sign a tag, so a tagged entry adds to both sums: {0,
  // -2, 0, 4, 0} gives 2 selected and 1 tagged.
  int selected = 0, tagged = 0;
  for (int16_t e : list.Entries()) {
    selected += e != 0;
    tagged += e < 0;
  }
  EXPECT_EQ(list.Selected(), selected) << step;
  EXPECT_EQ(list.Tagged(), tagged) << step;
}

// One script of operations on one list, each followed by what it must leave.
TEST(ViewList, EachOperationLeavesTheEntriesAndCountsItShould) {
  // The steps run on one list, so the entries a row expects are the starting point of the row
  // after it. A new row put in the middle changes what the later rows must expect.
  struct Step {
    std::string what;
    std::function<bool(ViewList&)> op;  // answers what the operation answered, or true
    bool answer;
    V entries;
    int selected;
    int tagged;
  };
  // "tag outside" chains its calls with ||, and since false is expected, the three positions are
  // all tried. Dropping writes 0 and with it loses the tag: record 2 is dropped while tagged, so
  // the first restore brings it back as plain 2, while -4, still in the list, keeps its sign. The
  // last row tags record 1 just before the reset, so that the reset has a tag to clear.
  const std::vector<Step> steps = {
      {"reset to 5", [](ViewList& l) { l.Reset(5); return true; }, true, {1, 2, 3, 4, 5}, 5, 0},
      {"tag 2", [](ViewList& l) { return l.Tag(2); }, true, {1, -2, 3, 4, 5}, 5, 1},
      {"tag 2 again", [](ViewList& l) { return l.Tag(2); }, false, {1, -2, 3, 4, 5}, 5, 1},
      {"tag outside", [](ViewList& l) { return l.Tag(6) || l.Tag(0) || l.Tag(-1); }, false, {1, -2, 3, 4, 5}, 5, 1},
      {"drop 3", [](ViewList& l) { return l.Drop(3); }, true, {1, -2, 0, 4, 5}, 4, 1},
      {"drop 3 again", [](ViewList& l) { return l.Drop(3); }, false, {1, -2, 0, 4, 5}, 4, 1},
      {"tag a dropped position", [](ViewList& l) { return l.Tag(3); }, false, {1, -2, 0, 4, 5}, 4, 1},
      {"untag an untagged one", [](ViewList& l) { return l.Untag(4); }, false, {1, -2, 0, 4, 5}, 4, 1},
      {"narrow to even records",
       [](ViewList& l) {
         l.Narrow([](int r) { return r % 2 == 0; });
         return true;
       },
       true, {0, -2, 0, 4, 0}, 2, 1},
      {"tag all", [](ViewList& l) { l.TagAll(); return true; }, true, {0, -2, 0, -4, 0}, 2, 2},
      {"drop a tagged one", [](ViewList& l) { return l.Drop(2); }, true, {0, 0, 0, -4, 0}, 1, 1},
      {"restore all keeps the tag", [](ViewList& l) { l.RestoreAll(5); return true; }, true, {1, 2, 3, -4, 5}, 5, 1},
      {"drop untagged", [](ViewList& l) { l.DropUntagged(); return true; }, true, {0, 0, 0, -4, 0}, 1, 1},
      {"untag all", [](ViewList& l) { l.UntagAll(); return true; }, true, {0, 0, 0, 4, 0}, 1, 0},
      {"restore all", [](ViewList& l) { l.RestoreAll(5); return true; }, true, {1, 2, 3, 4, 5}, 5, 0},
      {"reset drops tags", [](ViewList& l) { l.Tag(1); l.Reset(3); return true; }, true, {1, 2, 3}, 3, 0},
  };
  ViewList list;
  for (const Step& s : steps) {
    // The operation runs inside this expectation, so the checks below must follow it to see the
    // list it leaves.
    EXPECT_EQ(s.op(list), s.answer) << s.what;
    EXPECT_EQ(Entries(list), s.entries) << s.what;
    EXPECT_EQ(list.Selected(), s.selected) << s.what;
    EXPECT_EQ(list.Tagged(), s.tagged) << s.what;
    ExpectCountsTrue(list, s.what);
  }
}

TEST(ViewList, NarrowNeverAsksForTaggedOrDroppedEntriesAndGoesInPositionOrder) {
  ViewList list = ViewList::FromEntries({4, 0, -2, 1, 3});
  V asked;
  // The answer false drops record 1, which turns the fourth entry into 0. The tagged -2 stays
  // although its record was not put to the function.
  list.Narrow([&](int record) {
    asked.push_back(record);
    return record != 1;
  });
  EXPECT_EQ(asked, (V{4, 1, 3}));  // the records the entries name, not the positions
  EXPECT_EQ(Entries(list), (V{4, 0, -2, 0, 3}));
  ExpectCountsTrue(list, "narrow");
}

TEST(ViewList, RestoreAllKeepsTheTagOfARecordThatASortMovedAndForgetsRecordsBeyondTheCount) {
  // The entries stand out of record order. The restore puts each record back at the position of
  // its own number and looks for the tag by record: -1 moves from position 2 to position 1, while
  // record 2, absent before, comes back untagged.
  ViewList list = ViewList::FromEntries({3, -1, 0, -4});
  list.RestoreAll(4);
  EXPECT_EQ(Entries(list), (V{-1, 2, 3, -4}));
  EXPECT_EQ(list.Tagged(), 2);
  list.RestoreAll(3);  // a smaller database: record 4 and its tag are gone
  EXPECT_EQ(Entries(list), (V{-1, 2, 3}));
  EXPECT_EQ(list.Tagged(), 1);
  EXPECT_EQ(list.Selected(), 3);
}

TEST(ViewList, FromEntriesCountsWhatItIsGiven) {
  // Three entries are not zero and two of them are negative. Record 7 exceeds the list's size of 5
  // and is taken as given; Record() answers it without the sign.
  const ViewList list = ViewList::FromEntries({0, -7, 5, 0, -1});
  EXPECT_EQ(list.Size(), 5);
  EXPECT_EQ(list.Selected(), 3);
  EXPECT_EQ(list.Tagged(), 2);
  EXPECT_EQ(list.Record(2), 7);
  EXPECT_TRUE(list.IsTagged(2));
  EXPECT_FALSE(list.IsTagged(3));
}

TEST(ViewList, EntriesOutsideTheListReadAsNothing) {
  const ViewList list = ViewList::FromEntries({1, 2});
  for (int p : {-5, 0, 3, 1000}) {
    EXPECT_EQ(list.Entry(p), 0) << p;
    EXPECT_EQ(list.Record(p), 0) << p;
  }
  // A list built without entries has size 0, so even position 1 lies outside it and reads as 0.
  const ViewList empty;
  EXPECT_EQ(empty.Size(), 0);
  EXPECT_EQ(empty.Entry(1), 0);
}

// Positions 1..7, with 2, 4 and 6 selected.
TEST(ViewList, SteppingSkipsDroppedPositions) {
  // With nothing left ahead, NextAfter answers one past the end, here 8, so a loop can stop at
  // Size() + 1. PrevBefore answers 0 from positions 1 and 2, but from 0 or below it just goes one
  // lower: -3 gives -4.
  const ViewList list = ViewList::FromEntries({0, 5, 0, -3, 0, 9, 0});
  const struct {
    int from;
    int next;
    int prev;
  } cases[] = {
      {-3, 2, -4}, {0, 2, -1}, {1, 2, 0},  {2, 4, 0},  {3, 4, 2},
      {4, 6, 2},   {5, 6, 4},  {6, 8, 4},  {7, 8, 6},  {8, 8, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list.NextAfter(c.from), c.next) << "after " << c.from;
    EXPECT_EQ(list.PrevBefore(c.from), c.prev) << "before " << c.from;
  }
  EXPECT_EQ(list.First(), 2);
  EXPECT_EQ(list.Last(), 6);
}

TEST(ViewList, FirstAndLastAreZeroWhenNothingIsSelected) {
  const ViewList list = ViewList::FromEntries({0, 0, 0});
  EXPECT_EQ(list.First(), 0);
  EXPECT_EQ(list.Last(), 0);
  // First() answers 0 here where NextAfter(0) answers 4, so the two cannot stand in for one
  // another when nothing is selected.
  EXPECT_EQ(list.NextAfter(0), 4);
  EXPECT_EQ(list.PrevBefore(4), 0);
}

}  // namespace

TEST(ViewList, PermuteSelectedFillsTheNonZeroPositionsInOrderAndCarriesTags) {
  ViewList list = ViewList::FromEntries({5, 0, -3, 0, 1});
  // The order has one entry for each selected position, not for each position of the list: its
  // three entries go to positions 1, 3 and 5, and the zeros at 2 and 4 stay where they are.
  const std::vector<int16_t> order{1, -3, 5};
  EXPECT_TRUE(list.PermuteSelected(order));
  EXPECT_EQ(Entries(list), (V{1, 0, -3, 0, 5}));
  EXPECT_EQ(list.Selected(), 3);
  EXPECT_EQ(list.Tagged(), 1);
  ExpectCountsTrue(list, "after the permutation");
}

TEST(ViewList, PermuteSelectedRefusesAnythingButAPermutationOfTheEntries) {
  struct Case {
    std::string what;
    std::vector<int16_t> given;
  };
  // These are held against the entries 5, -3 and 1. The sign counts, so 3 does not stand for -3.
  // {1, -3, 1} has the right length and names known entries only, so it takes a count of each
  // entry to refuse it.
  const std::vector<Case> cases{
      {"one entry short", {1, 5}},
      {"one entry too many", {1, -3, 5, 2}},
      {"a tag lost on the way", {1, 3, 5}},
      {"a tag gained on the way", {-1, -3, 5}},
      {"a record twice, one missing", {1, -3, 1}},
      {"a dropped position's 0 given", {1, 0, 5}},
  };
  for (const Case& c : cases) {
    ViewList list = ViewList::FromEntries({5, 0, -3, 0, 1});
    // A refusal must leave the list untouched, with no positions half filled, so the whole list is
    // compared with a copy taken beforehand.
    const ViewList before = list;
    EXPECT_FALSE(list.PermuteSelected(c.given)) << c.what;
    EXPECT_EQ(list, before) << c.what;
  }
}
