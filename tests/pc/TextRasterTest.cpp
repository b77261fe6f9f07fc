// The display as a picture in palette indices, and the palette's colours.
#include "pc/TextRaster.h"

#include <gtest/gtest.h>

#include "pc/Font.h"
#include "pc/Palette.h"

namespace pc {
namespace {

TEST(Palette, IsTheSixteenPcColours) {
  const Rgb want[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                        {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                        {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                        {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kPalette[i], want[i]) << i;
  EXPECT_EQ(PackedRgb(kPalette[6]), 0xAA5500u);
  EXPECT_EQ(PackedRgb(kPalette[9]), 0x5555FFu);
}

// Whether the 8 x 16 cell at (row, col) shows glyph `ch` in `fg` on `bg`.
::testing::AssertionResult CellShows(const Picture& p, int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) {
  const Font& font = Font8x16();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t want = font.Lit(ch, x, y) ? fg : bg;
      const uint8_t got = p.At((col - 1) * 8 + x, (row - 1) * 16 + y);
      if (got != want)
        return ::testing::AssertionFailure() << "cell (" << row << ", " << col << ") pixel (" << x << ", " << y
                                             << ") is " << int{got} << ", not " << int{want};
    }
  return ::testing::AssertionSuccess();
}

TEST(TextRaster, CellsAreTheirGlyphsInTheirColoursInTheTextModesCellHeight) {
  TextScreen s;
  s.SetColor(14, 1);
  s.Print("A");
  s.SetColor(4, 7);
  s.Locate(25, 80);
  s.PutChar(0xDA);
  Picture p;
  RasterText(s, {}, p);
  EXPECT_EQ(CellFont(VideoMode::Text).height, 16);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 25 * 16);
  EXPECT_TRUE(CellShows(p, 1, 1, 'A', 14, 1));
  EXPECT_TRUE(CellShows(p, 25, 80, 0xDA, 4, 7));
  EXPECT_TRUE(CellShows(p, 1, 2, ' ', 7, 0));
}

// The two blinks, for a blinking cell under a visible or hidden cursor: the
// glyph goes in the text blink's off phase, the underline (rows 13-14, in
// the foreground) is there in the cursor's on phase whatever the glyph does.
TEST(TextRaster, BlinkingCellsAndTheCursorFollowTheirPhases) {
  TextScreen s;
  s.SetColor(16 + 15, 4);  // blinking white on red
  s.Locate(3, 5);
  s.PutChar('x');
  s.Locate(3, 5);
  const struct {
    bool visible;
    BlinkPhase phase;
    bool glyph, underline;
  } cases[] = {
      {true, {true, true}, true, true},    {true, {false, true}, false, true},
      {true, {true, false}, true, false},  {true, {false, false}, false, false},
      {false, {true, true}, true, false},  {false, {false, true}, false, false},
  };
  for (const auto& c : cases) {
    s.ShowCursor(c.visible);
    Picture p;
    RasterText(s, c.phase, p);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool underline = c.underline && y >= kCursorTop && y <= kCursorBottom;
        const bool ink = underline || (c.glyph && Font8x16().Lit('x', x, y));
        ASSERT_EQ(p.At(4 * 8 + x, 2 * 16 + y), ink ? 15 : 4)
            << "visible " << c.visible << " phase " << c.phase.text << c.phase.cursor << " at " << x << "," << y;
      }
  }
}

TEST(TextRaster, GraphicsPixelsAreTheirIndicesTheTwoColourScreensLitOnesWhite) {
  GraphicsScreen ega;
  ega.Reset(640, 350, 16);
  ega.PSet(0, 0, 4);
  ega.PSet(639, 349, 9);
  Picture p;
  RasterGraphics(ega, p);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 350);
  EXPECT_EQ(p.At(0, 0), 4);
  EXPECT_EQ(p.At(639, 349), 9);
  EXPECT_EQ(p.At(1, 0), 0);

  GraphicsScreen cga;
  cga.Reset(640, 200, 2);
  cga.PSet(10, 5, 1);
  RasterGraphics(cga, p);
  ASSERT_EQ(p.height, 200);
  EXPECT_EQ(p.At(10, 5), 15);
  EXPECT_EQ(p.At(11, 5), 0);
}

// The mode decides which screen is drawn. A graphics mode whose screen has
// no pixels draws the text screen: there is always a picture.
TEST(TextRaster, TheModeChoosesTheScreenAndAGraphicsModeWithoutPixelsShowsTheText) {
  TextScreen text;
  text.SetColor(14, 1);
  text.Print("A");
  GraphicsScreen ega;
  ega.Reset(640, 350, 16);
  ega.Fill({0, 0, 639, 349}, 2);
  const struct {
    VideoMode mode;
    bool pixels;
    int height;
  } cases[] = {
      {VideoMode::Text, true, 400},             // leftover pixels are not shown
      {VideoMode::Graphics640x350, true, 350},  // the pixels, not the cells
      {VideoMode::Graphics640x350, false, 400},
      {VideoMode::Graphics640x200, false, 400},
  };
  for (const auto& c : cases) {
    const GraphicsScreen graphics = c.pixels ? ega : GraphicsScreen();
    Picture p;
    RasterScreen(c.mode, text, graphics, {}, p);
    EXPECT_EQ(DrawsGraphics(c.mode, graphics), c.height == 350);
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, c.height);
    if (c.height == 350)
      EXPECT_EQ(p.At(3, 3), 2);
    else
      EXPECT_TRUE(CellShows(p, 1, 1, 'A', 14, 1));
  }
}

}  // namespace
}  // namespace pc
