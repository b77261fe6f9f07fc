// The window's picture of each display mode, and its placement in the window.
#include "frontends/window/WindowFrame.h"

#include <gtest/gtest.h>

#include "pc/Font.h"

namespace frontends::window {
namespace {

constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kRed = 0xAA0000, kGrey = 0xAAAAAA;
constexpr uint32_t kYellow = 0xFFFF55, kWhite = 0xFFFFFF;

// Whether the 8 x 16 cell at (row, col) shows glyph `ch` in `fg` on `bg`.
::testing::AssertionResult CellShows(const Frame& f, int row, int col, uint8_t ch, uint32_t fg, uint32_t bg) {
  const pc::Font& font = pc::Font8x16();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint32_t want = font.Lit(ch, x, y) ? fg : bg;
      const uint32_t got = f.At((col - 1) * 8 + x, (row - 1) * 16 + y);
      if (got != want)
        return ::testing::AssertionFailure()
               << "cell (" << row << ", " << col << ") pixel (" << x << ", " << y << ") is " << std::hex << got
               << ", not " << want;
    }
  return ::testing::AssertionSuccess();
}

pc::TextScreen ScreenWith(int row, int col, uint8_t ch, int fg, int bg) {
  pc::TextScreen s;
  s.SetColor(fg, bg);
  s.Locate(row, col);
  s.PutChar(ch);
  return s;
}

Frame Compose(const pc::TextScreen& text, BlinkPhase phase = {}) {
  Frame f;
  ComposeFrame(pc::VideoMode::Text, text, pc::GraphicsScreen(), phase, f);
  return f;
}

TEST(WindowFrame, TextCellsAreTheFontGlyphsInTheirColoursAtTheirPlace) {
  pc::TextScreen s = ScreenWith(1, 1, 'A', 14, 1);
  s.SetColor(4, 7);
  s.Locate(25, 80);
  s.PutChar(0xDA);  // a box corner, in the bottom-right cell
  const Frame f = Compose(s);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 400);
  EXPECT_TRUE(CellShows(f, 1, 1, 'A', kYellow, kBlue));
  EXPECT_TRUE(CellShows(f, 25, 80, 0xDA, kRed, kGrey));
  EXPECT_TRUE(CellShows(f, 1, 2, ' ', kGrey, kBlack));  // an untouched cell
  // The glyph really has ink, so the checks above tell the colours apart.
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) lit += f.At(x, y) == kYellow;
  EXPECT_GT(lit, 10);
}

TEST(WindowFrame, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase) {
  pc::TextScreen s = ScreenWith(5, 10, 'B', 16 + 15, 4);  // blinking white on red
  s.SetColor(2, 0);
  s.Locate(5, 11);
  s.PutChar('C');  // steady green
  for (bool on : {true, false}) {
    const Frame f = Compose(s, {on, true});
    EXPECT_TRUE(CellShows(f, 5, 10, on ? 'B' : ' ', kWhite, kRed)) << "phase " << on;
    EXPECT_TRUE(CellShows(f, 5, 11, 'C', 0x00AA00, kBlack)) << "phase " << on;
  }
}

TEST(WindowFrame, TheCursorIsAnUnderlineInTheCellsColourWhileShownAndLit) {
  pc::TextScreen s = ScreenWith(3, 5, 'x', 16 + 14, 1);  // blinking, so the off phase hides the x
  s.Locate(3, 5);
  const struct {
    bool visible;
    BlinkPhase phase;
    bool underline;
  } cases[] = {
      {true, {true, true}, true},
      {true, {false, true}, true},  // drawn while the character blinks off
      {true, {true, false}, false},
      {false, {true, true}, false},
  };
  for (const auto& c : cases) {
    s.ShowCursor(c.visible);
    const Frame f = Compose(s, c.phase);
    const int left = 4 * 8, top = 2 * 16;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool underlineRow = y == 13 || y == 14;
        if (c.underline && underlineRow) {
          EXPECT_EQ(f.At(left + x, top + y), kYellow) << "visible " << c.visible << " y " << y;
        } else {
          const bool ink = c.phase.text && pc::Font8x16().Lit('x', x, y);
          EXPECT_EQ(f.At(left + x, top + y), ink ? kYellow : kBlue) << "visible " << c.visible << " y " << y;
        }
      }
    }
  }
}

TEST(WindowFrame, TheSixteenColourScreenIsShownPixelForPixel) {
  pc::GraphicsScreen g;
  g.Reset(640, 350, 16);
  g.PSet(0, 0, 4);
  g.PSet(639, 349, 15);
  g.PSet(100, 200, 9);
  Frame f;
  ComposeFrame(pc::VideoMode::Graphics640x350, ScreenWith(1, 1, 'A', 7, 0), g, {}, f);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 350);
  EXPECT_EQ(f.At(0, 0), kRed);
  EXPECT_EQ(f.At(639, 349), kWhite);
  EXPECT_EQ(f.At(100, 200), 0x5555FF);
  EXPECT_EQ(f.At(101, 200), kBlack);
  EXPECT_EQ(f.At(3, 3), kBlack);  // the text cell's own picture is not drawn over the pixels
}

TEST(WindowFrame, TheTwoColourScreenHasEachRowTwiceInWhiteOnBlack) {
  pc::GraphicsScreen g;
  g.Reset(640, 200, 2);
  g.PSet(10, 5, 1);
  g.PSet(639, 199, 1);
  Frame f;
  ComposeFrame(pc::VideoMode::Graphics640x200, pc::TextScreen(), g, {}, f);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 400);
  EXPECT_EQ(f.At(10, 9), kBlack);
  EXPECT_EQ(f.At(10, 10), kWhite);
  EXPECT_EQ(f.At(10, 11), kWhite);
  EXPECT_EQ(f.At(10, 12), kBlack);
  EXPECT_EQ(f.At(11, 10), kBlack);
  EXPECT_EQ(f.At(639, 398), kWhite);
  EXPECT_EQ(f.At(639, 399), kWhite);
}

TEST(WindowFrame, TheTextModeIgnoresLeftoverPixels) {
  pc::GraphicsScreen g;
  g.Reset(640, 350, 16);
  g.Fill({0, 0, 639, 349}, 4);
  Frame f;
  ComposeFrame(pc::VideoMode::Text, pc::TextScreen(), g, {}, f);
  EXPECT_EQ(f.height, 400);
  EXPECT_EQ(f.At(0, 0), kBlack);
}

// Every picture fills the largest 4:3 rectangle the window holds, centred:
// the window's width decides where it is narrower than 4:3, its height
// otherwise.
TEST(WindowFrame, EveryPictureFillsTheLargest4To3RectangleCentred) {
  const struct {
    int windowW, windowH;
    Placement expected;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1200, 900, {0, 0, 1200, 900}},
      {1280, 800, {107, 0, 1066, 800}},   // wider: black at the sides
      {1000, 700, {33, 0, 933, 700}},
      {1400, 900, {100, 0, 1200, 900}},
      {1000, 1000, {0, 125, 1000, 750}},  // taller: black above and below
      {641, 481, {0, 0, 641, 480}},
      {320, 400, {0, 80, 320, 240}},
      {1, 1, {0, 0, 1, 1}},
      {0, 400, {0, 0, 0, 0}},
      {400, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Placement p = FitFrame(c.windowW, c.windowH);
    EXPECT_EQ(p, c.expected) << c.windowW << "x" << c.windowH;
    if (p.width > 3) {
      EXPECT_NEAR(static_cast<double>(p.width) / p.height, 4.0 / 3.0, 0.01) << c.windowW << "x" << c.windowH;
    }
  }
}

// The cell under a point of the window: the 80 x 25 cells divide the 4:3
// picture evenly, and the black around it has none.
TEST(WindowFrame, ThePointUnderTheMouseIsTheCellOfThePictureThere) {
  const Placement wide = FitFrame(1600, 900);  // 1200 x 900 at x 200: cells 15 x 36
  ASSERT_EQ(wide, (Placement{200, 0, 1200, 900}));
  const Placement tall = FitFrame(800, 1000);  // 800 x 600 at y 200: cells 10 x 24
  ASSERT_EQ(tall, (Placement{0, 200, 800, 600}));
  const struct {
    Placement p;
    int x, y;
    std::optional<ScreenCell> cell;
  } cases[] = {
      {wide, 200, 0, ScreenCell{1, 1}},
      {wide, 214, 35, ScreenCell{1, 1}},      // the first cell's last pixel
      {wide, 215, 36, ScreenCell{2, 2}},
      {wide, 1399, 899, ScreenCell{25, 80}},
      {wide, 200 + 15 * 39 + 7, 36 * 12 + 1, ScreenCell{13, 40}},
      {wide, 199, 450, std::nullopt},         // the black left of it
      {wide, 1400, 450, std::nullopt},        // and right of it
      {tall, 400, 199, std::nullopt},         // above it
      {tall, 400, 800, std::nullopt},         // below it
      {tall, 0, 200, ScreenCell{1, 1}},
      {tall, 799, 799, ScreenCell{25, 80}},
      {tall, 35, 200 + 24 * 3, ScreenCell{4, 4}},
      {Placement{}, 0, 0, std::nullopt},      // an empty window
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellAt(c.p, c.x, c.y), c.cell) << c.x << ", " << c.y;
  }
}

}  // namespace
}  // namespace frontends::window
