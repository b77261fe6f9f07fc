// The range editor: its box and lines, the keys that move the highlight,
// storing and refusing values, and what F10 and Escape leave behind.
#include "ui/EditRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "state/App.h"

namespace {

using testsupport::AppHarness;

struct Editor {
  AppHarness h;
  catalogue::Range range{0, 999};
  std::string title = "lm - magnetic path length";
  std::string mask = "###.#";
  std::string units = "cm   ";

  bool answer = false;  // what EditRange returned

  // Runs the editor with `keys`; true when it ended by itself.
  bool Run(const std::vector<std::string>& keys) {
    answer = !answer;  // so that a stale value cannot pass for the answer
    h.Keys(keys);
    return h.Run([&](state::App& app) { answer = ui::EditRange(app, title, range.min, range.max, mask, units); });
  }
  bool Changed() const { return answer; }
};

// Default colours: text 2 on 0, highlight 3.
constexpr int kText = 2, kBack = 0, kHigh = 3;

TEST(EditRange, F10StraightAwayAnswersNothingStored) {
  for (bool before : {false, true}) {
    Editor e;
    e.answer = !before;
    EXPECT_TRUE(e.Run({"F10"}));
    EXPECT_FALSE(e.Changed());
    EXPECT_EQ(e.range.min, 0.0f);
    EXPECT_EQ(e.range.max, 999.0f);
    EXPECT_EQ(e.h.Buzzes(), 0);
  }
}

TEST(EditRange, EnterFiveEnterStoresTheMinimum) {
  Editor e;
  EXPECT_TRUE(e.Run({"Enter", "5", "Enter", "F10"}));
  EXPECT_TRUE(e.Changed());
  EXPECT_EQ(e.range.min, 5.0f);
  EXPECT_EQ(e.range.max, 999.0f);
  EXPECT_EQ(e.h.Clicks(), 1);
  EXPECT_EQ(e.h.Buzzes(), 0);
  // The lines are drawn again over the entry box.
  EXPECT_EQ(e.h.Text(18, 34, 12), "  min:   5.0");
  EXPECT_EQ(e.h.Text(19, 34, 12), "  max: 999.0");
  EXPECT_EQ(e.h.Text(20, 34, 12), "units: cm   ");
}

TEST(EditRange, EnterWithSoundOffDoesNotClick) {
  Editor e;
  e.h.App().look.soundOn = false;
  e.Run({"Enter", "5", "Enter", "F10"});
  EXPECT_EQ(e.h.Clicks(), 0);
  EXPECT_EQ(e.range.min, 5.0f);
}

TEST(EditRange, EachCursorKeyMovesTheHighlightToTheOtherValue) {
  for (const char* key : {"Up", "Down", "PgUp", "PgDn", "Home", "End"}) {
    Editor e;
    // To the maximum and store 7; back to the minimum and store 2.5; two
    // presses leave the highlight where it was, so 1 replaces the minimum.
    e.Run({key, "Enter", "7", "Enter", key, "Enter", "\"2.5\"", "Enter", key, key, "Enter", "1",
           "Enter", "F10"});
    EXPECT_EQ(e.range.max, 7.0f) << key;
    EXPECT_EQ(e.range.min, 1.0f) << key;
    EXPECT_EQ(e.h.Buzzes(), 0) << key;
  }
}

TEST(EditRange, RefusedNumbersBuzzAndChangeNothing) {
  const struct {
    const char* name;
    catalogue::Range start;
    std::vector<std::string> keys;
  } cases[] = {
      {"minimum above the maximum", {0, 0}, {"Enter", "1", "Enter", "F10"}},
      {"maximum below the minimum", {5, 10}, {"Down", "Enter", "4", "Enter", "F10"}},
      {"negative minimum", {0, 10}, {"Enter", "\"-1\"", "Enter", "F10"}},
      {"negative maximum", {0, 10}, {"Down", "Enter", "\"-2\"", "Enter", "F10"}},
      {"not a number", {0, 10}, {"Enter", "\"1x\"", "Enter", "F10"}},
      {"a letter for the minimum", {2, 10}, {"Enter", "x", "Enter", "F10"}},
      {"a letter for the maximum", {2, 10}, {"Down", "Enter", "x", "Enter", "F10"}},
      {"an empty line", {2, 10}, {"Enter", "Enter", "F10"}},
      {"a thousands separator", {2, 5000}, {"Down", "Enter", "\"1,000.5\"", "Enter", "F10"}},
  };
  for (const auto& c : cases) {
    Editor e;
    e.range = c.start;
    EXPECT_TRUE(e.Run(c.keys)) << c.name;
    EXPECT_EQ(e.h.Buzzes(), 1) << c.name;
    EXPECT_FALSE(e.Changed()) << c.name;
    EXPECT_EQ(e.range.min, c.start.min) << c.name;
    EXPECT_EQ(e.range.max, c.start.max) << c.name;
  }
}

TEST(EditRange, ADecimalCommaReadsAsADecimalPoint) {
  Editor e;
  e.Run({"Enter", "\"0,8\"", "Enter", "Down", "Enter", "\"12,25\"", "Enter", "F10"});
  EXPECT_EQ(e.h.Buzzes(), 0);
  EXPECT_TRUE(e.Changed());
  EXPECT_FLOAT_EQ(e.range.min, 0.8f);
  EXPECT_FLOAT_EQ(e.range.max, 12.25f);
  EXPECT_EQ(e.h.Text(18, 34, 12), "  min:   0.8");
  EXPECT_EQ(e.h.Text(19, 34, 12), "  max:  12.3");
}

TEST(EditRange, ALetterIsRefusedAndTheValueShownStays) {
  Editor e;
  e.range = {0.5f, 10};
  e.Run({"Enter", "x", "Enter", "F10"});
  EXPECT_EQ(e.h.Buzzes(), 1);
  EXPECT_FALSE(e.Changed());
  EXPECT_EQ(e.range.min, 0.5f);
  EXPECT_EQ(e.h.Text(18, 34, 12), "  min:   0.5");
}

TEST(EditRange, AMinimumIsAcceptedOnceTheMaximumHasBeenRaised) {
  Editor e;
  e.range = {0, 0};
  e.Run({"Enter", "1", "Enter", "Down", "Enter", "5", "Enter", "Up", "Enter", "1", "Enter", "F10"});
  EXPECT_EQ(e.h.Buzzes(), 1);
  EXPECT_EQ(e.range.min, 1.0f);
  EXPECT_EQ(e.range.max, 5.0f);
  EXPECT_TRUE(e.Changed());
}

TEST(EditRange, AValueEqualToTheOtherBoundIsAccepted) {
  Editor e;
  e.range = {2, 8};
  e.Run({"Enter", "8", "Enter", "Down", "Enter", "8", "Enter", "F10"});
  EXPECT_EQ(e.h.Buzzes(), 0);
  EXPECT_EQ(e.range.min, 8.0f);
  EXPECT_EQ(e.range.max, 8.0f);
}

TEST(EditRange, EscapeKeepsAStoredMaximumButAnswersNothingStored) {
  Editor e;
  EXPECT_TRUE(e.Run({"Down", "Enter", "\"500\"", "Enter", "Esc"}));
  EXPECT_FALSE(e.Changed());
  EXPECT_EQ(e.range.max, 500.0f);
  EXPECT_EQ(e.range.min, 0.0f);
}

TEST(EditRange, OtherKeysBuzz) {
  Editor e;
  e.Run({"X", "F1", "Left", "5", "F10"});
  EXPECT_EQ(e.h.Buzzes(), 4);
  EXPECT_FALSE(e.Changed());
}

TEST(EditRange, DrawsTheHintTheBoxSizedByTheTitleAndTheLines) {
  Editor e;
  EXPECT_FALSE(e.Run({}));  // stops at the first key wait
  EXPECT_EQ(e.h.Text(24, 1, 78),
            "Cursor keys highlight Min or Max, ENTER to change; F10 to search; esc to abort");
  EXPECT_EQ(e.h.Cell(24, 1).fg, kText);
  // 25 title characters: 27 inner columns, so the right edge is column 61.
  EXPECT_EQ(e.h.Text(16, 33, 1), "\xDA");
  EXPECT_EQ(e.h.Text(16, 34, 27), std::string(27, '\xC4'));
  EXPECT_EQ(e.h.Text(16, 61, 1), "\xBF");
  EXPECT_EQ(e.h.Text(21, 33, 1), "\xC0");
  EXPECT_EQ(e.h.Text(21, 61, 1), "\xD9");
  EXPECT_EQ(e.h.Text(20, 61, 1), "\xB3");
  EXPECT_EQ(e.h.Text(17, 34, 25), "lm - magnetic path length");
  EXPECT_EQ(e.h.Text(18, 34, 12), "  min:   0.0");
  EXPECT_EQ(e.h.Text(19, 34, 12), "  max: 999.0");
  EXPECT_EQ(e.h.Text(20, 34, 12), "units: cm   ");
  // Labels in the text colour; the minimum reversed, the maximum highlighted.
  EXPECT_EQ(e.h.Cell(18, 34).fg, kText);
  EXPECT_EQ(e.h.Cell(18, 41).fg, kBack);
  EXPECT_EQ(e.h.Cell(18, 41).bg, kHigh);
  EXPECT_EQ(e.h.Cell(19, 41).fg, kHigh);
  EXPECT_EQ(e.h.Cell(19, 41).bg, kBack);
  EXPECT_EQ(e.h.Cell(20, 41).fg, kText);
}

TEST(EditRange, MovingTheHighlightReversesTheMaximum) {
  Editor e;
  e.Run({"Down"});
  EXPECT_EQ(e.h.Cell(18, 45).fg, kHigh);
  EXPECT_EQ(e.h.Cell(18, 45).bg, kBack);
  EXPECT_EQ(e.h.Cell(19, 45).fg, kBack);
  EXPECT_EQ(e.h.Cell(19, 45).bg, kHigh);
}

TEST(EditRange, ADimensionTitleGivesThirteenColumnsAndTheMaskFits) {
  Editor e;
  e.title = "Dimension A";
  e.mask = "###.##";
  e.units = "mm   ";
  e.range = {0, 999.99f};
  e.Run({});
  EXPECT_EQ(e.h.Text(16, 47, 1), "\xBF");
  EXPECT_EQ(e.h.Text(18, 34, 13), "  min:   0.00");
  EXPECT_EQ(e.h.Text(19, 34, 13), "  max: 999.99");
  EXPECT_EQ(e.h.Text(19, 47, 1), "\xB3");
}

TEST(EditRange, AnExponentMaskShowsTheValuesInExponentForm) {
  Editor e;
  e.title = "Al - inductance factor";
  e.mask = "#.##^^^^";
  e.units = "H / (1 turn)^2";
  e.range = {0, 1};
  e.Run({});
  EXPECT_EQ(e.h.Text(18, 34, 15), "  min: 0.00E+00");
  EXPECT_EQ(e.h.Text(19, 34, 15), "  max: 1.00E+00");
  EXPECT_EQ(e.h.Text(20, 34, 21), "units: H / (1 turn)^2");
}

TEST(EditRange, EnterOpensTheEntryBoxWithItsPrompt) {
  Editor e;
  EXPECT_FALSE(e.Run({"Enter", "4"}));  // stops while the number is typed
  EXPECT_EQ(e.h.Text(18, 34, 1), "\xDA");
  EXPECT_EQ(e.h.Text(18, 45, 1), "\xBF");
  EXPECT_EQ(e.h.Text(20, 34, 1), "\xC0");
  EXPECT_EQ(e.h.Text(20, 45, 1), "\xD9");
  EXPECT_EQ(e.h.Text(19, 35, 3), ": 4");
  EXPECT_TRUE(e.h.App().machine.text.CursorVisible());
}

TEST(EditRange, ShortUnitsCoverWhatTheEntryBoxLeftOnTheUnitsLine) {
  Editor e;
  e.title = "Frequency Range      ";
  e.mask = ",##########,. ";
  e.units = "Hz  ";
  e.Run({"Enter", "\"1000\"", "Enter"});
  EXPECT_EQ(e.h.Text(20, 34, 23), "units: Hz" + std::string(14, ' '));
  EXPECT_EQ(e.h.Text(20, 57, 1), "\xB3");  // the range box's own frame
}

}  // namespace
