// PopupMenu and Checklist: what keys do to the highlight, marks and result.
#include "ui/Menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "AppHarness.h"
#include "pc/Keyboard.h"
#include "ui/Furniture.h"

namespace {

namespace keys = pc::keys;
using testsupport::AppHarness;

std::vector<std::string> Entries(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back("Entry " + std::to_string(i));
  return out;
}

struct MenuRun {
  std::string key;
  int position;
};

MenuRun RunMenu(AppHarness& h, std::vector<std::string> keyNames, int start, int count = 8,
                const std::string& hot = "") {
  h.Keys(keyNames);
  MenuRun r{"", start};
  h.Run([&](state::App& app) {
    r.key = ui::PopupMenu(app, 2, 0, {7, 27, count, 29}, r.position, Entries(count), "Title", hot);
  });
  return r;
}

TEST(PopupMenu, DrawsBoxEntriesTitleAndHighlight) {
  AppHarness h;
  MenuRun r = RunMenu(h, {"Esc"}, 3);
  EXPECT_EQ(r.key, keys::kEscape);
  EXPECT_EQ(r.position, 3);
  EXPECT_EQ(h.Text(7, 27, 1), "\xDA");
  EXPECT_EQ(h.Text(7, 57, 1), "\xBF");
  EXPECT_EQ(h.Text(16, 27, 1), "\xC0");
  EXPECT_EQ(h.Text(16, 57, 1), "\xD9");
  // Title centred: column 27 + (29 - 5 + 1) / 2 = 39.
  EXPECT_EQ(h.Text(7, 39, 5), "Title");
  EXPECT_EQ(h.Text(8, 28, 29), "Entry 1" + std::string(22, ' '));
  // Entry 3 in reverse colours, the others normal.
  EXPECT_EQ(h.Cell(10, 28).fg, 0);
  EXPECT_EQ(h.Cell(10, 28).bg, 2);
  EXPECT_EQ(h.Cell(9, 28).fg, 2);
}

TEST(PopupMenu, UpAndDownWrapAndHomeEndJump) {
  const struct {
    std::vector<std::string> keys;
    int start;
    int expected;
  } cases[] = {
      {{"Down", "Esc"}, 8, 1},
      {{"Up", "Esc"}, 1, 8},
      {{"Down", "Down", "Esc"}, 2, 4},
      {{"End", "Esc"}, 2, 8},
      {{"Home", "Esc"}, 6, 1},
      {{"Left", "Right", "Esc"}, 5, 5},
  };
  for (const auto& c : cases) {
    AppHarness h;
    MenuRun r = RunMenu(h, c.keys, c.start);
    EXPECT_EQ(r.position, c.expected) << "from " << c.start;
    EXPECT_EQ(r.key, keys::kEscape);
    // The new highlight is drawn reversed, the old one restored.
    EXPECT_EQ(h.Cell(7 + c.expected, 28).bg, 2);
    if (c.start != c.expected) {
      EXPECT_EQ(h.Cell(7 + c.start, 28).bg, 0);
    }
  }
}

TEST(PopupMenu, HotKeyPicksItsEntryAndReturnsEnter) {
  AppHarness h;
  MenuRun r = RunMenu(h, {"b"}, 1, 16, "0123456789ABCDEF");
  EXPECT_EQ(r.key, keys::kEnter);
  EXPECT_EQ(r.position, 12);
}

TEST(PopupMenu, FunctionKeysLeaveWithPositionUnchanged) {
  AppHarness h;
  MenuRun r = RunMenu(h, {"Down", "F3"}, 1, 8, ";=?@CD");
  EXPECT_EQ(r.key, keys::kF3);
  EXPECT_EQ(r.position, 2);
}

// A click on an entry's row inside the box moves the bar there and takes
// it as Enter; a click on the box's frame, its title or beside it does
// nothing, and the keys after it still count.
TEST(PopupMenu, AClickOnAnEntryTakesItAndAClickElsewhereDoesNothing) {
  const struct {
    std::vector<std::string> keys;
    std::string key;
    int position;
  } cases[] = {
      {{"Click 10 30"}, keys::kEnter, 3},                    // the third entry
      {{"Click 8 28"}, keys::kEnter, 1},                     // the first, at its first column
      {{"Click 15 56"}, keys::kEnter, 8},                    // the last, at its last column
      {{"Down", "Click 13 40"}, keys::kEnter, 6},
      {{"Click 7 39", "Esc"}, keys::kEscape, 2},             // the title
      {{"Click 10 27", "Esc"}, keys::kEscape, 2},            // the left border
      {{"Click 10 57", "Esc"}, keys::kEscape, 2},            // the right border
      {{"Click 16 40", "Esc"}, keys::kEscape, 2},            // the bottom border
      {{"Click 3 5", "Down", "Esc"}, keys::kEscape, 3},      // far off, then a key
  };
  for (const auto& c : cases) {
    AppHarness h;
    MenuRun r = RunMenu(h, c.keys, 2);
    EXPECT_EQ(r.key, c.key) << c.keys.front();
    EXPECT_EQ(r.position, c.position) << c.keys.front();
    EXPECT_EQ(h.Cell(7 + c.position, 28).bg, 2) << c.keys.front() << ": the bar is on the entry";
    if (c.position != 2) {
      EXPECT_EQ(h.Cell(9, 28).bg, 0) << c.keys.front();
    }
  }
}

// A box with more rows than entries: its blank rows take no click.
TEST(PopupMenu, AClickOnABlankRowBelowTheEntriesDoesNothing) {
  AppHarness h;
  h.Keys({"Click 12 30", "Esc"});
  int position = 1;
  std::string key;
  h.Run([&](state::App& app) { key = ui::PopupMenu(app, 2, 0, {7, 27, 8, 29}, position, Entries(3), "", ""); });
  EXPECT_EQ(key, keys::kEscape);
  EXPECT_EQ(position, 1);
}

TEST(PopupMenu, LeavesTheNormalColoursSet) {
  AppHarness h;
  h.App().look.fgColor = 5;
  h.App().look.bgColor = 1;
  RunMenu(h, {"Esc"}, 1);
  EXPECT_EQ(h.App().machine.text.Foreground(), 5);
  EXPECT_EQ(h.App().machine.text.Background(), 1);
}

// The vendor list of the selection screens: 19 entries, L = 11.
struct ChecklistFixture {
  AppHarness h;
  std::array<std::string, 19> names;
  std::array<bool, 20> marks{};
  std::string result = "unchanged";
  bool answer = false;  // what Checklist returned

  ChecklistFixture() {
    for (int i = 0; i < 19; ++i) names[i] = std::string(1, static_cast<char>('A' + i)) + "vendor";
    names[5] = "Magnetics";
    names[8] = "MicroMetals";
    marks.fill(true);
    h.App().look.hlColor = 3;
  }
  void Run(std::vector<std::string> keyNames) {
    h.Keys(keyNames);
    h.Run([&](state::App& app) {
      answer = ui::Checklist(app, 11, {5, 21, 12, 40}, names, 19, 17, marks, result);
    });
  }
  // Row and column of entry i as the list lays it out.
  static std::pair<int, int> Place(int i) {
    return i <= 11 ? std::pair{6 + i, 22} : std::pair{5 + i - 11, 42};
  }
  bool IsCurrent(int i) {
    auto [r, c] = Place(i);
    return h.Cell(r, c + 1).bg == 3;
  }
};

TEST(Checklist, LaysOutTwoColumnsWithMarksAndHints) {
  ChecklistFixture f;
  f.marks[2] = false;
  f.Run({});
  EXPECT_EQ(f.h.Text(24, 1, 77),
            "Hints: F3-mark F5-unmark F7-only this F9-all  Enter,F10-accept  Esc-all,quit ");
  EXPECT_EQ(f.h.Text(6, 22, 8), "\x1A" "Avendor");
  EXPECT_EQ(f.h.Text(8, 22, 8), " Cvendor");
  EXPECT_EQ(f.h.Text(6, 42, 8), "\x1AMvendor");  // entry 12 at the top of column 2
  EXPECT_EQ(f.h.Text(12, 42, 8), "\x1ASvendor");  // entry 18
  EXPECT_TRUE(f.IsCurrent(0));
}

TEST(Checklist, MovesByTheIndexArithmetic) {
  const struct {
    std::vector<std::string> keys;
    int expected;
  } cases[] = {
      {{"Up"}, 18},                 // from 0 round to the last entry
      {{"End", "Up"}, 18},          // End is not a key of the list
      {{"Right"}, 12},              // beside entry 0
      {{"Right", "Left"}, 0},
      {{"Left"}, 0},                // nothing left of column 1
      {{"Down", "Down", "Home"}, 0},
      {{"Up", "Down"}, 18},         // Down stops at the last entry
      {{"m"}, 5},                   // first entry after 0 starting with M
      {{"m", "m"}, 8},
      {{"m", "m", "m"}, 12},        // "Mvendor"
      {{"m", "m", "m", "m"}, 5},    // wraps round to the first M
      {{"Down", "z"}, 1},           // no entry starts with Z
  };
  for (const auto& c : cases) {
    ChecklistFixture f;
    f.Run(c.keys);
    EXPECT_TRUE(f.IsCurrent(c.expected)) << "keys ending " << c.keys.back() << " expected " << c.expected;
  }
}

TEST(Checklist, F7MarksOnlyTheCurrentEntryAndEnterBuildsTheCodeString) {
  ChecklistFixture f;
  f.Run({"Down", "Down", "Down", "F7", "Right", "F3", "Enter"});
  EXPECT_TRUE(f.answer);
  EXPECT_EQ(f.result, std::string({'\x03', '\x0F'}));
  EXPECT_EQ(f.h.Clicks(), 2);
}

TEST(Checklist, EnterWithoutAChangeLeavesTheResultAlone) {
  ChecklistFixture f;
  f.answer = true;
  f.Run({"Enter"});
  EXPECT_FALSE(f.answer);
  EXPECT_EQ(f.result, "unchanged");
}

TEST(Checklist, EscapeMarksEveryEntryAndAnswersNoChange) {
  ChecklistFixture f;
  f.marks.fill(false);
  f.answer = true;
  f.Run({"F3", "Esc"});
  EXPECT_FALSE(f.answer);
  for (int i = 0; i < 19; ++i) EXPECT_TRUE(f.marks[i]) << i;
  EXPECT_EQ(f.result, "unchanged");
}

TEST(Checklist, F5UnmarksAndF9MarksAllAndDropsTheChange) {
  ChecklistFixture f;
  f.Run({"F5", "Down", "F5", "F10"});
  EXPECT_FALSE(f.marks[0]);
  EXPECT_FALSE(f.marks[1]);
  EXPECT_TRUE(f.answer);
  EXPECT_EQ(f.result.size(), 17u);
  ChecklistFixture g;
  g.marks.fill(false);
  g.Run({"F3", "F9", "F10"});
  EXPECT_FALSE(g.answer);
  EXPECT_TRUE(g.marks[18]);
  EXPECT_EQ(g.result, "unchanged");
}

// A click on an entry's line (its mark or its field, in either column)
// moves the bar there and acts as Enter: the list ends, with the change
// made before it. A click between the columns or outside the lines does
// nothing.
TEST(Checklist, AClickOnALineActsAsMovingThereAndEnter) {
  const struct {
    std::vector<std::string> keys;
    int current;
    bool answer;
    size_t marked;  // entries marked after it
  } cases[] = {
      {{"Click 8 45"}, 14, false, 19},                 // entry 14's field, column 2
      {{"Click 9 22"}, 3, false, 19},                  // entry 3's mark
      {{"Click 6 39"}, 0, false, 19},                  // entry 0's last field column
      {{"F5", "Click 17 30"}, 11, true, 18},           // the change counts
      {{"Click 6 40", "Click 6 41", "Down", "Enter"}, 1, false, 19},  // between the columns
      {{"Click 13 50", "Click 5 30", "Up", "Enter"}, 18, false, 19},  // below column 2, the border
  };
  for (const auto& c : cases) {
    ChecklistFixture f;
    f.Run(c.keys);
    EXPECT_EQ(f.h.fe.KeysLeft(), 0u) << c.keys.front() << ": the list ended at the last key";
    EXPECT_TRUE(f.IsCurrent(c.current)) << c.keys.front();
    EXPECT_EQ(f.answer, c.answer) << c.keys.front();
    EXPECT_EQ(static_cast<size_t>(std::count(f.marks.begin(), f.marks.begin() + 19, true)), c.marked);
    if (c.answer) {
      EXPECT_EQ(f.result.size(), c.marked);
    } else {
      EXPECT_EQ(f.result, "unchanged");
    }
  }
}

TEST(Checklist, QuietModeStillChangesMarksWithoutAClick) {
  ChecklistFixture f;
  f.h.App().look.soundOn = false;
  f.Run({"F5", "F10"});
  EXPECT_EQ(f.h.Clicks(), 0);
  EXPECT_EQ(f.result.size(), 18u);
}

// The checklist's hint names every key the checklist acts on, within the
// columns the line blanks (1-77), over a longer line left on row 24.
TEST(HintsLine, TheChecklistHintNamesItsKeysWithinItsRow) {
  AppHarness h;
  h.App().machine.text.Locate(24, 1);
  h.App().machine.text.Print(std::string(80, 'x'));
  ui::HintsLine(h.App(), 3);
  const std::string row = h.Text(24, 1, 77);
  for (const char* key : {"F3-mark", "F5-unmark", "F7-only", "F9-all", "Enter,F10-accept", "Esc-all"})
    EXPECT_NE(row.find(key), std::string::npos) << key;
  EXPECT_EQ(row.back(), ' ');  // the text ends inside the row, blanks after it
  EXPECT_EQ(row.find('x'), std::string::npos);
  EXPECT_EQ(h.Text(24, 78, 1), "x");
}

TEST(HintsLine, PrintsTheModeTextAndBlanksToColumn78) {
  AppHarness h;
  h.App().machine.text.Locate(24, 1);
  h.App().machine.text.Print(std::string(80, 'x'));
  ui::HintsLine(h.App(), 7);
  std::string expected = "Hints: F3-Create a SELECT list  F4-Create an EXCLUDE list; esc,F10";
  EXPECT_EQ(h.Text(24, 1, static_cast<int>(expected.size())), expected);
  EXPECT_EQ(h.Text(24, static_cast<int>(expected.size()) + 1, 77 - static_cast<int>(expected.size())),
            std::string(77 - expected.size(), ' '));
  EXPECT_EQ(h.Text(24, 78, 1), "x");
}

}  // namespace
