// The figures' labels found in a picture's pixels (PictureLetters.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/PictureLetters.h"
#include "pc/GraphicsScreen.h"

namespace frontends::terminal {
namespace {

// A 640 x 350 screen, black.
pc::GraphicsScreen Screen() {
  pc::GraphicsScreen g;
  g.Reset(640, 350, 16);
  return g;
}

IndexedImage View(const pc::GraphicsScreen& g) { return {g.Width(), g.Height(), g.Pixels()}; }

std::string Letters(const std::vector<PictureLetter>& found) {
  std::string out;
  for (const PictureLetter& l : found) out += l.letter;
  return out;
}

// Every label, drawn as the figures draw it, each where it likes, is found
// with its letter, its colour and its bounds.
TEST(PictureLettersTest, EveryLabelIsFoundWhereItStands) {
  pc::GraphicsScreen g = Screen();
  std::string drawn;
  int n = 0;
  for (const LabelGlyph& glyph : LabelGlyphs()) {
    const int x = 20 + (n % 10) * 61, y = 30 + (n / 10) * 97 + n % 3;  // not on a cell's grid
    g.MoveTo(x, y);
    g.Draw(glyph.commands, 9 + n % 7);
    drawn += glyph.letter;
    ++n;
  }
  const std::vector<PictureLetter> found = FindLetters(View(g), 0, 80, 25);
  ASSERT_EQ(found.size(), drawn.size()) << Letters(found);
  for (const PictureLetter& l : found) {
    const size_t k = drawn.find(l.letter);
    ASSERT_NE(k, std::string::npos) << l.letter;
    const int x = 20 + static_cast<int>(k % 10) * 61, y = 30 + static_cast<int>(k / 10) * 97 + static_cast<int>(k % 3);
    EXPECT_EQ(l.colour, 9 + k % 7) << l.letter;
    EXPECT_TRUE(l.left <= x + 1 && x - 1 <= l.right && l.top <= y + 4 && y - 4 <= l.bottom)
        << l.letter << " at " << l.left << "," << l.top << "-" << l.right << "," << l.bottom;
    EXPECT_LE(l.right - l.left, 7) << l.letter;
    EXPECT_LE(l.bottom - l.top, 8) << l.letter;
  }
}

// Only a label alone is a label: one that a line touches, one in two
// colours, the strokes of a drawing, and pixels in text cells are not.
TEST(PictureLettersTest, OnlyALabelStandingAloneIsFound) {
  const auto commands = [](char letter) {
    for (const LabelGlyph& g : LabelGlyphs())
      if (g.letter == letter) return std::string(g.commands);
    return std::string();
  };
  pc::GraphicsScreen g = Screen();
  g.MoveTo(100, 100);
  g.Draw(commands('A'), 15);  // alone: found
  g.MoveTo(200, 100);
  g.Draw(commands('B'), 15);
  g.Line(200, 103, 260, 103, 15);  // a dimension line touching it
  g.MoveTo(300, 100);
  g.Draw(commands('C'), 15);
  g.PSet(299, 97, 14);  // a pixel of another colour against it
  g.MoveTo(400, 100);
  g.Draw(commands('E'), 14);
  g.Line(10, 300, 15, 300, 15);  // strokes and shapes of a drawing
  g.Line(20, 290, 20, 296, 15);
  g.Circle(500, 250, 4, 15);
  g.Fill({600, 300, 605, 306}, 15);
  std::vector<uint8_t> text(80 * 25, 0);
  text[static_cast<size_t>(100 / 14 * 80 + 400 / 8)] = 1;  // E's cell holds text
  EXPECT_EQ(Letters(FindLetters(View(g), 0, 80, 25, text)), "A");
  EXPECT_EQ(Letters(FindLetters(View(g), 0, 80, 25)), "AE");
  // On a lit background the same shapes in dark are labels too.
  pc::GraphicsScreen lit = Screen();
  lit.Fill({0, 0, 639, 349}, 7);
  lit.MoveTo(320, 175);
  lit.Draw(commands('7'), 0);
  EXPECT_EQ(Letters(FindLetters(View(lit), 7, 80, 25)), "7");
  EXPECT_EQ(Letters(FindLetters(View(lit), 0, 80, 25)), "") << "with the background taken for ink: one piece";
}

}  // namespace
}  // namespace frontends::terminal
