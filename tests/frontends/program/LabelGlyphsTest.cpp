// The terminal finds the figures' labels by their shapes (PictureLetters.h),
// drawn from its own copy of the figure language's glyph strings: the copy
// must be the figures' strings, for every label glyph of a letter or digit,
// or a label drawn differently would stay a blob of dots in braille.
#include <gtest/gtest.h>

#include <string>

#include "figures/FigureProgram.h"
#include "frontends/terminal/PictureLetters.h"

namespace {

TEST(LabelGlyphsTest, TheTerminalsGlyphsAreTheFiguresOwn) {
  std::string letters;
  for (const frontends::terminal::LabelGlyph& g : frontends::terminal::LabelGlyphs()) {
    letters += g.letter;
    ASSERT_TRUE(figures::IsFigureGlyph(static_cast<uint8_t>(g.letter))) << g.letter;
    const char* theirs = figures::FigurePenString(static_cast<uint8_t>(g.letter));
    ASSERT_NE(theirs, nullptr) << g.letter;
    EXPECT_STREQ(g.commands, theirs) << g.letter;
  }
  // Every letter and digit the figures draw as a label is there.
  for (int c = 0; c < 256; ++c) {
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum && figures::IsFigureGlyph(static_cast<uint8_t>(c))) {
      EXPECT_NE(letters.find(static_cast<char>(c)), std::string::npos) << static_cast<char>(c);
    }
  }
}

}  // namespace
