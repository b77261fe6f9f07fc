// A graphics screen as Unicode braille, for terminals that show no images.
//
// The picture is laid over a grid of cols x rows cells; each cell becomes
// one braille character of 2 x 4 dots, so the whole grid has 2 * cols dots
// across and 4 * rows down. Dot column j covers the pixel columns from
// j * width / (2 * cols) up to (j + 1) * width / (2 * cols), and dot row i
// the pixel rows from i * height / (4 * rows) up to (i + 1) * height /
// (4 * rows), divisions rounded down: every pixel belongs to exactly one
// dot. On the 80 x 25 grid a 640 x 200 screen gives blocks of 4 x 2 pixels;
// a 640 x 350 screen blocks 4 wide and, down each 14-pixel cell, 3, 4, 3
// and 4 pixels high.
//
// A dot is lit when any pixel of its block differs from the background, so
// a line one pixel thin always shows. A cell has one colour for all its
// dots, and the colours rank by how many pixels the whole screen has of
// them (the cells shown as text left out): of the colours a cell has, the
// one the screen has fewest of wins, however few of the cell's pixels it
// has. A frame or a grid covers the screen, and the drawing on it (a curve,
// a legend's mark) is what stands out from it, so a curve crossing a dense
// grid stays in its own colour: taking the colour of most of a cell's
// pixels, the grid won every cell of the curve. On a tie the higher palette
// index wins (the bright colours come after the dark ones, and a bright
// line is the one meant to stand out). A cell with no dot lit is a blank, a space rather
// than the empty braille pattern U+2800, which some fonts draw as faint
// dots and which costs three bytes instead of one. A cell that holds text
// shows the text instead: the encoder marks it and leaves it to the caller,
// which has the character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "frontends/terminal/IndexedImage.h"

namespace frontends::terminal {

struct BrailleCell {
  char32_t glyph = U' ';  // U+2801-U+28FF, or a space when no dot is lit
  uint8_t colour = 0;     // palette index of the dots; the background for a blank
  bool text = false;      // the cell holds text: show that, not `glyph`

  bool operator==(const BrailleCell&) const = default;
};

// The braille cells of `image` on a grid of cols x rows, row by row.
// `textCells`, when not empty, holds cols * rows entries, non-zero where a
// cell holds text. `background` is the palette index that counts as unlit.
std::vector<BrailleCell> EncodeBraille(const IndexedImage& image, int cols, int rows,
                                       uint8_t background, std::span<const uint8_t> textCells = {});

// How many pixels of each palette index `image` has outside the text cells
// of its cols x rows grid, the background's counted as none: the ranking
// of the colours (rarest first).
std::array<size_t, 16> ColourCounts(const IndexedImage& image, int cols, int rows, uint8_t background,
                                    std::span<const uint8_t> textCells = {});

}  // namespace frontends::terminal
