// A picture of PC palette colours, as the terminal's image encoders take
// it, and the one step they share: scaling to the pixels of the cell grid.
//
// The encoders (BrailleImage.h, SixelImage.h, KittyImage.h) do not know the
// machine's graphics screen: whoever has the pixels describes them here, a
// width, a height and one palette index (0-15) per pixel, row by row from
// the top-left corner. A two-colour screen is described with the two
// indices it shows (0 and 15 for black and white).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace frontends::terminal {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::span<const uint8_t> pixels;  // width * height palette indices, row-major

  // The palette index at (x, y), 0 <= x < width, 0 <= y < height; only the
  // low four bits count.
  uint8_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 15;
  }
};

// An image that holds its own pixels.
struct OwnedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  IndexedImage View() const { return {width, height, pixels}; }
};

// `source` resized to width x height by taking, for each new pixel, the
// source pixel under its centre. Sizes below 1 give an empty image.
OwnedImage ScaleNearest(const IndexedImage& source, int width, int height);

// `source`, a drawing on the colour `background`, resized to width x height
// so that no line of it vanishes. Along an axis that grows (or keeps its
// size) each new pixel takes the source pixel under its centre, as
// ScaleNearest does. Along an axis that shrinks each new pixel stands for a
// block of source pixels: new pixel i of n covers source pixels i * s / n
// up to (i + 1) * s / n, rounded down, so every source pixel falls in
// exactly one block. A block with any pixel other than `background` takes
// the colour that most of those pixels have (on a tie the higher palette
// index, as in braille: the bright line is the one meant to stand out);
// only a block of background stays background. So a line one pixel thin
// stays one pixel thin, where taking the pixel under each centre would
// drop whole rows or columns. Sizes below 1 give an empty image.
OwnedImage ScaleKeepingLines(const IndexedImage& source, int width, int height, uint8_t background);

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The pixels that `cols` x `rows` cells cover on a terminal whose text area
// of termCols x termRows cells measures windowWidth x windowHeight pixels
// (as TIOCGWINSZ reports them): whole cells, so the picture lines up with
// the text. {0, 0} when the terminal does not say (pixel sizes of 0).
PixelSize CellAreaPixels(int windowWidth, int windowHeight, int termCols, int termRows, int cols,
                         int rows);

}  // namespace frontends::terminal
