// A graphics screen as Unicode braille (see BrailleImage.h).
#include "frontends/terminal/BrailleImage.h"

#include <array>

namespace frontends::terminal {

namespace {

// The bit of the dot in dot column `dx` (0-1) and dot row `dy` (0-3) of a
// braille cell: dots 1-3 and 4-6 run down the two columns, 7 and 8 are the
// bottom row, added later to the six-dot alphabet.
constexpr std::array<std::array<int, 4>, 2> kDotBit{{{0x01, 0x02, 0x04, 0x40},
                                                     {0x08, 0x10, 0x20, 0x80}}};

// Where dot `i` of `count` dots over `length` pixels starts.
int Boundary(int i, int length, int count) {
  return static_cast<int>(static_cast<long long>(i) * length / count);
}

}  // namespace

std::array<size_t, 16> ColourCounts(const IndexedImage& image, int cols, int rows, uint8_t background,
                                    std::span<const uint8_t> textCells) {
  std::array<size_t, 16> count{};
  if (cols < 1 || rows < 1) return count;
  for (int y = 0; y < image.height; ++y) {
    const int row = static_cast<int>(static_cast<long long>(y) * rows / image.height);
    for (int x = 0; x < image.width; ++x) {
      const int col = static_cast<int>(static_cast<long long>(x) * cols / image.width);
      if (!textCells.empty() && textCells[static_cast<size_t>(row * cols + col)] != 0) continue;
      const uint8_t p = image.At(x, y);
      if (p != (background & 15)) ++count[p];
    }
  }
  return count;
}

std::vector<BrailleCell> EncodeBraille(const IndexedImage& image, int cols, int rows,
                                       uint8_t background, std::span<const uint8_t> textCells) {
  std::vector<BrailleCell> out(static_cast<size_t>(cols > 0 && rows > 0 ? cols * rows : 0));
  if (out.empty()) return out;
  const int dotCols = 2 * cols, dotRows = 4 * rows;
  background &= 15;
  const std::array<size_t, 16> onScreen = ColourCounts(image, cols, rows, background, textCells);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const size_t at = static_cast<size_t>(row * cols + col);
      BrailleCell& cell = out[at];
      cell.colour = background;
      if (!textCells.empty() && textCells[at] != 0) {
        cell.text = true;
        continue;
      }
      std::array<int, 16> count{};
      int bits = 0;
      for (int dx = 0; dx < 2; ++dx) {
        const int x0 = Boundary(2 * col + dx, image.width, dotCols);
        const int x1 = Boundary(2 * col + dx + 1, image.width, dotCols);
        for (int dy = 0; dy < 4; ++dy) {
          const int y0 = Boundary(4 * row + dy, image.height, dotRows);
          const int y1 = Boundary(4 * row + dy + 1, image.height, dotRows);
          for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
              const uint8_t p = image.At(x, y);
              if (p == background) continue;
              bits |= kDotBit[static_cast<size_t>(dx)][static_cast<size_t>(dy)];
              ++count[p];
            }
          }
        }
      }
      if (bits == 0) continue;
      cell.glyph = U'\u2800' + static_cast<char32_t>(bits);
      // Of the cell's colours, the one with the fewest pixels on the screen.
      int best = -1;
      for (int c = 15; c >= 0; --c) {
        if (count[static_cast<size_t>(c)] == 0) continue;
        if (best < 0 || onScreen[static_cast<size_t>(c)] < onScreen[static_cast<size_t>(best)]) best = c;
      }
      cell.colour = static_cast<uint8_t>(best);
    }
  }
  return out;
}

}  // namespace frontends::terminal
