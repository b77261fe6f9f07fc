// The letters and digits that outline figures draw as small strokes (the
// dimension letters A, B, C ... and the digits of their notes), found in a
// graphics screen's pixels, so that braille can show them as text: at two
// by four dots a cell, a letter six pixels wide and seven high becomes a
// blob of dots no one can read.
//
// The figures draw each label with the same pen command string wherever it
// stands (no scaling, no aspect correction), so a label is always the same
// pixels: the strokes of the string, run from any point. A label is found
// where a connected piece of the picture (pixels of one colour other than
// the background, touching one another across sides or corners) is exactly
// one of those shapes, alone: a label that a line of the drawing touches
// or crosses is part of a larger piece and stays pixels.
//
// The strings are the figure language's glyphs for A-I and 0-9; the
// smallest ones ('.', '/', the diameter sign) are left out, as plain dots
// and strokes of a drawing take their shapes too.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frontends/terminal/IndexedImage.h"

namespace frontends::terminal {

struct PictureLetter {
  char letter = 0;
  uint8_t colour = 0;  // palette index of its pixels
  int left = 0, top = 0, right = 0, bottom = 0;  // its pixels' bounds, inclusive
  bool operator==(const PictureLetter&) const = default;
};

// The label shapes: the letter and the pen command string that draws it.
struct LabelGlyph {
  char letter;
  const char* commands;
};
std::span<const LabelGlyph> LabelGlyphs();

// The labels in `picture`, a drawing on `background`, in the order of their
// topmost pixels, row by row. Pixels inside the cells
// marked in `textCells` (cols x rows of them over the picture, as
// BrailleImage.h lays them; empty for none) are no part of any label.
std::vector<PictureLetter> FindLetters(const IndexedImage& picture, uint8_t background, int cols, int rows,
                                       std::span<const uint8_t> textCells = {});

}  // namespace frontends::terminal
