// The core detail screen: the screen map, the notes, stepping through the
// selection, tagging, dropping and the refused keys.
#include "corelist/CoreDetail.h"

#include <gtest/gtest.h>

#include "catalogue/CoreValues.h"
#include "CoreListFixture.h"
#include "text/FormatMask.h"
#include "text/Text.h"

namespace {

using corelist_test::CoreBuilder;
using corelist_test::CoreListFixture;

constexpr int kFg = 2, kHl = 3;  // the default colours; the screen draws on black

// A core with every field set, and a plain one after it.
struct FullCore : CoreListFixture {
  FullCore() {
    Add(CoreBuilder("E42/21/15-3C90")
            .Material(11, 0, 3).Form(6).Lm(970).Ae(1780).MinArea(1730).Ve(17300).Weight(-1160)
            .Figure(2).Al(4.5e-6f).AlTolerance(25, 25).Bobbin(77).Notes("Gapped *G")
            .Dim('A', 4200, 20, 20).Dim('B', -2100, 255, 0).Dim('C', 15200, 0, 255)
            .Dim('D', 14800, 0, 50).Dim('E', 30000, 25, 255).Dim('F', 0, 10, 10));
    Add(CoreBuilder("T10").Material(11, 0, 3).Form(6));
    Open();
  }
};

TEST(CoreDetail, ShowsEveryFieldOfTheScreenMap) {
  FullCore f;
  f.Detail(1, {});
  const db::CodeTables& codes = f.App().db.codes;
  const struct {
    int row, col;
    std::string text;
  } cells[] = {
      {1, 1, "RECORD    1  of    2"},
      {1, 36, "        "},
      {1, 58, "   2 Records Selected"},
      {2, 1, "pn  E42/21/15-3C90"},
      {2, 19, std::string(36, ' ')},
      {3, 1, "Mfg " + text::FitText(codes.VendorName(11), 18)},
      {3, 28, "Material " + text::FitText(codes.TypeName(0) + ", " + codes.MaterialName(11, 0, 3), 26)},
      {3, 65, "Form " + text::FitText(codes.FormName(6), 9)},
      {4, 1, "Notes: Gapped *G; Bobbin 77"},
      {6, 1, "Lm     9.70   cm"},
      {6, 28, "Dimensions(mm) Tol(%)"},
      {6, 54, "Dimensions(mm) Tol(%)"},
      {7, 1, "Ae     1.780  cm^2"},
      {8, 1, "       1.730  cm^2 min"},
      {9, 1, "Ve   173.000  cm^3"},
      {10, 1, "Wt   116.00   grams"},
      {11, 1, "Al  4.500E-06  H / N^2  +25 -25 %"},
      {11, 50, "Window Area    2.250  cm^2"},
      {7, 30, "A  " + catalogue::ToleranceText(4200, 20, 20)},
      {8, 30, "B  " + catalogue::ToleranceText(-2100, 255, 0)},
      {9, 30, "C  " + catalogue::ToleranceText(15200, 0, 255)},
      {10, 30, "D  " + catalogue::ToleranceText(14800, 0, 50)},
      {7, 56, "E  " + catalogue::ToleranceText(30000, 25, 255)},
      {8, 56, "F  " + std::string(18, ' ')},
      {18, 36, "Ref Figure:    2"},
      {25, 1, "X,Page  F1-help  F2-Tag F3-browse F4-detail rcd  F5-delete  F7-Save F10-quit"},
  };
  for (const auto& c : cells) EXPECT_EQ(f.h.Text(c.row, c.col, static_cast<int>(c.text.size())), c.text) << "row " << c.row << " col " << c.col;
  // Plain sample strings for the tolerance columns, so a formatter fault shows.
  EXPECT_EQ(f.h.Text(7, 33, 18), "  4.20  +2.0  -2.0");
  EXPECT_EQ(f.h.Text(8, 33, 18), " 21.00  Max       ");
  EXPECT_EQ(f.h.Text(9, 33, 18), " 15.20  Min       ");
  EXPECT_EQ(f.h.Text(10, 33, 18), " 14.80  +0.0  -5.0");
}

TEST(CoreDetail, LabelsAndValuesUseTheirColoursOnBlack) {
  FullCore f;
  f.App().look.bgColor = 1;
  f.Detail(1, {});
  EXPECT_EQ(f.h.Cell(1, 1).bg, 1);  // "RECORD" in the text colours
  EXPECT_EQ(f.h.Cell(1, 58).bg, 0);  // later labels on black
  EXPECT_EQ(f.h.Cell(6, 1).fg, kFg);
  EXPECT_EQ(f.h.Cell(6, 1).bg, 0);
  EXPECT_EQ(f.h.Cell(6, 10).fg, kHl);  // a value
  EXPECT_EQ(f.h.Cell(6, 10).bg, 0);
}

TEST(CoreDetail, ThePlainCoreShowsBlanksAndNoFigure) {
  FullCore f;
  f.Detail(2, {});
  EXPECT_EQ(f.h.Text(6, 6, 6), "      ");
  EXPECT_EQ(f.h.Text(7, 6, 7), "       ");
  EXPECT_EQ(f.h.Text(8, 6, 7), "       ");
  EXPECT_EQ(f.h.Text(9, 6, 7), "       ");
  EXPECT_EQ(f.h.Text(10, 6, 6), "      ");
  EXPECT_EQ(f.h.Text(11, 5, 9), "         ");
  EXPECT_EQ(f.h.Text(11, 24, 10), "          ");
  EXPECT_EQ(f.h.Text(4, 8, 20), std::string(20, ' '));
  EXPECT_EQ(f.h.Text(18, 36, 16), "No figure       ");
}

TEST(CoreDetail, SteppingRepaintsEveryValueOfTheNextCore) {
  FullCore f;
  f.Detail(1, {"Down"});
  EXPECT_EQ(f.h.Text(1, 8, 4), "   2");
  EXPECT_EQ(f.h.Text(2, 5, 50), text::FitText("T10", 50));
  EXPECT_EQ(f.h.Text(4, 8, 30), std::string(30, ' '));
  EXPECT_EQ(f.h.Text(7, 33, 18), std::string(18, ' '));
  EXPECT_EQ(f.h.Text(11, 24, 10), std::string(10, ' '));
  EXPECT_EQ(f.h.Text(18, 36, 16), "No figure       ");
  EXPECT_EQ(f.h.Text(6, 1, 2), "Lm");  // the labels stay
}

TEST(CoreDetail, NotesCarryTheBobbinAndWrapOntoRowFive) {
  const std::string longNotes(90, 'x');
  const struct {
    std::string notes;
    int bobbin;
    std::string row4;  // columns 8-80
    std::string row5;  // columns 1-78
  } cases[] = {
      {"", 0, "", ""},
      {"", 7, "; Bobbin 7", ""},
      {"Gapped", 0, "Gapped", ""},
      {"Gapped", 1234, "Gapped; Bobbin 1234", ""},
      {longNotes, 77, std::string(73, 'x'), std::string(17, 'x') + "; Bobbin 77"},
  };
  for (const auto& c : cases) {
    CoreListFixture f;
    f.Add(CoreBuilder("N").Notes(c.notes).Bobbin(c.bobbin));
    f.Open();
    f.Detail(1, {});
    EXPECT_EQ(f.h.Text(4, 8, 73), text::FitText(c.row4, 73)) << c.notes << " " << c.bobbin;
    EXPECT_EQ(f.h.Text(5, 1, 78), text::FitText(c.row5, 78)) << c.notes << " " << c.bobbin;
  }
}

TEST(CoreDetail, AlToleranceFieldFollowsItsBytes) {
  const struct {
    int plus, minus;
    const char* field;
  } cases[] = {{0, 0, "          "}, {0, 255, "  Min     "}, {25, 25, " +25 -25 %"}};
  for (const auto& c : cases) {
    CoreListFixture f;
    f.Add(CoreBuilder("A").Al(1e-6f).AlTolerance(c.plus, c.minus));
    f.Open();
    f.Detail(1, {});
    EXPECT_EQ(f.h.Text(11, 24, 10), c.field);
    EXPECT_EQ(f.h.Text(11, 5, 9), "1.000E-06");
  }
}

// Ten cores; 3, 5 and 8 selected.
struct Stepping : CoreListFixture {
  Stepping() : CoreListFixture(10) {
    Open();
    SelectOnly({3, 5, 8});
  }
};

TEST(CoreDetailStepping, MovesBetweenSelectedCoresAndBuzzesAtTheEnds) {
  const struct {
    const char* what;
    int from;
    std::vector<std::string> keys;
    int shown;
    int buzzes;
  } cases[] = {
      {"down", 3, {"Down"}, 5, 0},
      {"pgdn, enter, space", 3, {"PgDn", "Enter"}, 8, 0},
      {"space", 5, {"Space"}, 8, 0},
      {"down on the last", 8, {"Down"}, 8, 1},
      {"up", 8, {"Up", "PgUp"}, 3, 0},
      {"up on the first", 3, {"Up"}, 3, 1},
      {"home", 8, {"Home"}, 3, 0},
      {"end", 3, {"End"}, 8, 0},
      {"from outside: up", 7, {"Up"}, 5, 0},
      {"from outside: down", 6, {"Down"}, 8, 0},
  };
  for (const auto& c : cases) {
    Stepping f;
    f.Detail(c.from, c.keys);
    EXPECT_EQ(f.List().detailPosition, c.shown) << c.what;
    EXPECT_EQ(f.h.Text(1, 8, 4), text::FormatMask("####", c.shown)) << c.what;
    EXPECT_EQ(f.h.Buzzes(), c.buzzes) << c.what;
  }
}

TEST(CoreDetailStepping, APositionWithoutACoreShowsTheRecordOfThatNumber) {
  Stepping f;
  // Position 3 shows record 9, tagged.
  f.App().cores.coreView = catalogue::ViewList::FromEntries({1, 2, -9, 4, 5, 6, 7, 8, 9});
  f.Detail(4, {});
  EXPECT_EQ(f.h.Text(1, 8, 4), "   4");
  EXPECT_EQ(f.h.Text(1, 36, 8), "        ");
  EXPECT_EQ(f.h.Text(2, 5, 2), "P4");
  f.Detail(4, {"Up"});
  EXPECT_EQ(f.h.Text(1, 8, 4), "   9");
  EXPECT_EQ(f.h.Text(1, 36, 8), "*Tagged*");
  EXPECT_EQ(f.h.Text(2, 5, 2), "P9");
  EXPECT_EQ(corelist::DetailRecord(f.App()), 9);
}

TEST(CoreDetailStepping, EndWithEveryCoreTaggedGoesToTheLastTaggedCore) {
  Stepping f;
  for (int p : {3, 5, 8}) f.Tag(p);
  f.Detail(3, {"End"});
  EXPECT_EQ(f.List().detailPosition, 8);
  EXPECT_EQ(f.h.Text(1, 36, 8), "*Tagged*");
  EXPECT_EQ(f.h.Buzzes(), 0);
}

TEST(CoreDetailStepping, HomeAndEndWithNothingSelectedBuzz) {
  const struct {
    const char* key;
    int shown;
  } cases[] = {{"Home", 1}, {"End", 10}};
  for (const auto& c : cases) {
    Stepping f;
    f.SelectOnly({});
    f.Detail(5, {c.key});
    EXPECT_EQ(f.List().detailPosition, c.shown) << c.key;
    EXPECT_EQ(f.h.Buzzes(), 1) << c.key;
  }
}

TEST(CoreDetailTags, F2TogglesTheTagOfTheShownCore) {
  const struct {
    std::vector<std::string> keys;
    int entry;
    int tagged;
    const char* mark;
  } cases[] = {
      {{"F2"}, -5, 1, "*Tagged*"},
      {{"F2", "F2"}, 5, 0, "        "},
  };
  for (const auto& c : cases) {
    Stepping f;
    f.Detail(5, c.keys);
    EXPECT_EQ(f.App().cores.coreView.Entry(5), c.entry);
    EXPECT_EQ(f.Tagged(), c.tagged);
    EXPECT_EQ(f.h.Text(1, 36, 8), c.mark);
    EXPECT_EQ(f.h.Clicks(), static_cast<int>(c.keys.size()));
  }
}

TEST(CoreDetailTags, F2OnAPositionWithoutACoreDoesNothing) {
  Stepping f;
  f.Detail(4, {"F2"});
  EXPECT_EQ(f.App().cores.coreView.Entry(4), 0);
  EXPECT_EQ(f.Tagged(), 0);
  EXPECT_EQ(f.h.Clicks() + f.h.Buzzes(), 0);
}

TEST(CoreDetailDrop, DroppingMovesToTheNextOrThePreviousCore) {
  const struct {
    int from;
    int shown;
  } cases[] = {{5, 8}, {8, 5}, {3, 5}};
  for (const auto& c : cases) {
    Stepping f;
    f.Tag(c.from);
    EXPECT_FALSE(f.Detail(c.from, {"D"}));
    EXPECT_EQ(f.List().detailPosition, c.shown) << c.from;
    EXPECT_EQ(f.Selected(), 2) << c.from;
    EXPECT_EQ(f.Tagged(), 0) << c.from;
    EXPECT_EQ(f.h.Text(1, 58, 4), "   2") << c.from;
  }
}

TEST(CoreDetailDrop, DroppingTheLastSelectedCoreLeavesTheScreen) {
  Stepping f;
  f.SelectOnly({5});
  EXPECT_TRUE(f.Detail(5, {"F5"}));
  EXPECT_EQ(f.Selected(), 0);
  EXPECT_EQ(f.App().machine.text.Foreground(), kFg);
}

TEST(CoreDetailKeys, RecordNumberMovesTheScreenAndARefusalKeepsItSilently) {
  const struct {
    std::vector<std::string> keys;
    int shown;
  } cases[] = {
      {{"F4", "\"7\"", "Enter"}, 7},
      {{"R", "\"11\"", "Enter"}, 5},
      {{"R", "\"0\"", "Enter"}, 5},
  };
  for (const auto& c : cases) {
    Stepping f;
    f.Detail(5, c.keys);
    EXPECT_EQ(f.List().detailPosition, c.shown);
    EXPECT_EQ(f.h.Text(1, 8, 4), text::FormatMask("####", c.shown));
    EXPECT_EQ(f.h.Buzzes(), 0);
    EXPECT_EQ(f.h.Text(13, 31, 5), std::string(5, ' '));  // the prompt box is gone
  }
}

TEST(CoreDetailKeys, RefusedKeysBuzz) {
  Stepping f;
  f.Detail(5, {"Q", "Left", "F9", "X"});  // X: no material file
  EXPECT_EQ(f.h.Buzzes(), 4);
  EXPECT_EQ(f.List().detailPosition, 5);
}

TEST(CoreDetailKeys, HelpOpensTopicFiveThenTheScreenComesBack) {
  Stepping f;
  f.Detail(5, {"F1"});
  EXPECT_EQ(f.h.Text(1, 1, 12), "Help topic 5");
  Stepping g;
  g.Detail(5, {"F1", "Space"});
  EXPECT_EQ(g.h.Text(1, 1, 11), "RECORD    5");
}

TEST(CoreDetailKeys, EscapeAndF10LeaveInTheTextColours) {
  for (const char* key : {"Esc", "F10"}) {
    Stepping f;
    EXPECT_TRUE(f.Detail(5, {key})) << key;
    EXPECT_EQ(f.App().machine.text.Foreground(), kFg);
    EXPECT_EQ(f.App().machine.text.Background(), 0);
  }
}

}  // namespace
