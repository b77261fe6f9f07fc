// Counts and record numbers in four-digit fields: four digits exactly as the
// "####" mask prints them, five whole in the column beside the field, and that
// column given back when the value shrinks.
#include "ui/CountText.h"

#include <gtest/gtest.h>

#include <string>

#include "AppHarness.h"
#include "text/FormatMask.h"
#include "ui/Furniture.h"

namespace {

using testsupport::AppHarness;

constexpr int kFg = 2, kBg = 0, kHl = 3;  // the default colours
constexpr char kFrame = '\xB3';           // │
constexpr char kDoubleBar = '\xBA';       // ║

TEST(CountText, FourDigitsAreWhatTheMaskPrints) {
  for (int v = 0; v <= 9999; ++v) ASSERT_EQ(ui::CountText(v), text::FormatMask("####", v)) << v;
  for (int v : {0, 7, 1234, 9999}) EXPECT_EQ(ui::CountText(v, 5), text::FormatMask(" ####", v)) << v;
}

TEST(CountText, FiveDigitsAreShownWholeWithoutThePercentMark) {
  struct Case {
    int value, width;
    const char* text;
  } cases[] = {
      {10000, 4, "10000"}, {12345, 4, "12345"}, {32766, 4, "32766"}, {32767, 4, "32767"},
      {10000, 5, "10000"}, {32766, 5, "32766"}, {123, 2, "123"},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::CountText(c.value, c.width), c.text) << c.value;
}

// A field at (2, 10) between a label ending in column 8 and a frame in
// column 14; column 9 takes a fifth digit.
struct FieldFixture {
  AppHarness h;
  state::App& app = h.App();
  FieldFixture() {
    ui::SetNormal(app);
    ui::PrintAt(app, 2, 3, "Match:");
    ui::PrintAt(app, 2, 14, std::string(1, kFrame));
    ui::SetHighlight(app);
  }
  std::string Cells() { return h.Text(2, 3, 12); }
};

TEST(PrintCount, AFifthDigitTakesTheBlankBeforeTheFieldAndGivesItBack) {
  FieldFixture f;
  struct Step {
    int value;
    const char* cells;  // columns 3..14
  } steps[] = {
      {32766, "Match:32766\xB3"}, {9999, "Match: 9999\xB3"},  {10000, "Match:10000\xB3"},
      {12, "Match:   12\xB3"},    {12345, "Match:12345\xB3"}, {0, "Match:    0\xB3"},
  };
  for (const Step& s : steps) {
    ui::PrintCount(f.app, 2, 10, s.value);
    EXPECT_EQ(f.Cells(), s.cells) << s.value;
    // The given-back column is as the label left it; the digits are in the
    // colours in force.
    const pc::Cell& spare = f.h.Cell(2, 9);
    EXPECT_EQ(spare.fg, s.value >= 10000 ? kHl : kFg) << s.value;
    EXPECT_EQ(f.h.Cell(2, 13).fg, kHl) << s.value;
    EXPECT_EQ(f.h.Cell(2, 14).fg, kFg) << s.value;
  }
  EXPECT_EQ(f.app.machine.text.Foreground(), kHl);  // the colours in force are kept
  EXPECT_EQ(f.app.machine.text.CursorCol(), 14);    // the cursor after the field
}

TEST(PrintCount, BlankCountClearsTheFieldAndAFifthDigit) {
  FieldFixture f;
  ui::PrintCount(f.app, 2, 10, 20421);
  ui::BlankCount(f.app, 2, 10);
  EXPECT_EQ(f.Cells(), "Match:     \xB3");
  EXPECT_EQ(f.h.Cell(2, 9).fg, kFg);
}

TEST(PrintCount, AFieldInColumnOneTakesTheGridColumnAfterItAndRestoresIt) {
  AppHarness h;
  state::App& app = h.App();
  ui::SetNormal(app);
  ui::PrintAt(app, 4, 1, std::string(4, ' ') + kDoubleBar + "  1.500");
  ui::SetColor(app, kBg, kHl);  // a bar's colours, blinking or not
  struct Step {
    int value;
    const char* cells;  // columns 1..12
  } steps[] = {
      {10000, "10000  1.500"}, {9999, "9999\xBA  1.500"}, {32766, "32766  1.500"}, {5, "   5\xBA  1.500"},
  };
  for (const Step& s : steps) {
    ui::PrintCount(app, 4, 1, s.value, ui::FifthDigit::kRight, kDoubleBar);
    EXPECT_EQ(h.Text(4, 1, 12), s.cells) << s.value;
    const pc::Cell& grid = h.Cell(4, 5);
    EXPECT_EQ(grid.fg, s.value >= 10000 ? kBg : kFg) << s.value;
    EXPECT_EQ(grid.bg, s.value >= 10000 ? kHl : kBg) << s.value;
  }
  app.machine.text.SetColor(kHl + 16, kBg);
  ui::PrintCount(app, 4, 1, 9999, ui::FifthDigit::kRight, kDoubleBar);
  EXPECT_FALSE(h.Cell(4, 5).blink);
  EXPECT_TRUE(h.Cell(4, 4).blink);
  EXPECT_TRUE(app.machine.text.Blinking());  // blinking stays in force
  EXPECT_EQ(app.machine.text.Foreground(), kHl);
}

}  // namespace
