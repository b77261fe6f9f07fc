// What the terminal front-end shows of a graphics screen (see
// GraphicsPicture.h).
#include "frontends/terminal/GraphicsPicture.h"

#include <array>
#include <utility>

#include "pc/TextRaster.h"

namespace frontends::terminal {

namespace {

constexpr int kRows = pc::TextScreen::kRows;
constexpr int kCols = pc::TextScreen::kCols;

}  // namespace

OwnedImage PictureOf(const pc::GraphicsScreen& screen) {
  pc::Picture picture;
  pc::RasterGraphics(screen, picture);
  return {picture.width, picture.height, std::move(picture.pixels)};
}

uint8_t PictureBackground(const IndexedImage& picture) {
  std::array<size_t, 16> count{};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) ++count[picture.At(x, y)];
  size_t best = 0;
  for (size_t c = 1; c < count.size(); ++c)
    if (count[c] > count[best]) best = c;
  return static_cast<uint8_t>(best);
}

uint8_t TextInk(const pc::Cell& cell, bool twoColour) {
  return twoColour ? 15 : static_cast<uint8_t>(cell.fg & 15);
}

uint8_t TextPaper(const pc::Cell& cell, bool twoColour) {
  return twoColour ? 0 : static_cast<uint8_t>(cell.bg & 7);
}

std::vector<uint8_t> TextCells(const pc::TextScreen& text, const IndexedImage& picture,
                               const pc::Font& font, bool twoColour, uint8_t background) {
  std::vector<uint8_t> out(static_cast<size_t>(kRows * kCols), 0);
  if (picture.width < kCols * pc::Font::kWidth || picture.height < kRows * font.height) return out;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const pc::Cell& cell = text.At(row + 1, col + 1);
      const uint8_t ink = TextInk(cell, twoColour), paper = TextPaper(cell, twoColour);
      bool printed = true;
      bool shows = false;  // some pixel is not the background
      for (int y = 0; y < font.height && printed; ++y) {
        for (int x = 0; x < pc::Font::kWidth; ++x) {
          const uint8_t p = picture.At(col * pc::Font::kWidth + x, row * font.height + y);
          if (p != (font.Lit(cell.ch, x, y) ? ink : paper)) {
            printed = false;
            break;
          }
          shows = shows || p != (background & 15);
        }
      }
      out[static_cast<size_t>(row * kCols + col)] = printed && shows ? 1 : 0;
    }
  }
  return out;
}

void FillTextCells(OwnedImage& picture, std::span<const uint8_t> textCells,
                   const pc::TextScreen& text, int fontHeight, bool twoColour) {
  if (textCells.size() < static_cast<size_t>(kRows * kCols)) return;
  if (picture.width < kCols * pc::Font::kWidth || picture.height < kRows * fontHeight) return;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      if (textCells[static_cast<size_t>(row * kCols + col)] == 0) continue;
      const uint8_t paper = TextPaper(text.At(row + 1, col + 1), twoColour);
      for (int y = row * fontHeight; y < (row + 1) * fontHeight; ++y) {
        uint8_t* line = picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width);
        for (int x = col * pc::Font::kWidth; x < (col + 1) * pc::Font::kWidth; ++x) line[x] = paper;
      }
    }
  }
}

}  // namespace frontends::terminal
