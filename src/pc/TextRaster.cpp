// The display as a picture in palette indices; see TextRaster.h.
#include "pc/TextRaster.h"

#include "pc/Font.h"

namespace pc {

void RasterText(const TextScreen& text, BlinkPhase phase, Picture& out) {
  const Font& font = CellFont(VideoMode::Text);
  out.width = TextScreen::kCols * Font::kWidth;
  out.height = TextScreen::kRows * font.height;
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  const bool cursorShown = phase.cursor && text.CursorVisible();
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      const Cell& c = text.At(row, col);
      const uint8_t bg = c.bg & 7, fg = c.fg & 15;
      const uint8_t ink = c.blink && !phase.text ? bg : fg;
      const bool cursorHere = cursorShown && text.CursorRow() == row && text.CursorCol() == col;
      uint8_t* line = &out.pixels[static_cast<size_t>((row - 1) * font.height) * static_cast<size_t>(out.width) +
                                  static_cast<size_t>((col - 1) * Font::kWidth)];
      for (int y = 0; y < font.height; ++y, line += out.width) {
        const bool underline = cursorHere && y >= kCursorTop && y <= kCursorBottom;
        const uint8_t bits = underline ? 0xFF : font.Row(c.ch, y);
        const uint8_t lit = underline ? fg : ink;
        for (int x = 0; x < Font::kWidth; ++x) line[x] = (bits >> (7 - x)) & 1 ? lit : bg;
      }
    }
  }
}

void RasterGraphics(const GraphicsScreen& graphics, Picture& out) {
  out.width = graphics.Width();
  out.height = graphics.Height();
  out.pixels = graphics.Pixels();
  if (graphics.Colours() == 2)
    for (uint8_t& p : out.pixels) p = p != 0 ? 15 : 0;
  else
    for (uint8_t& p : out.pixels) p &= 15;
}

bool DrawsGraphics(VideoMode mode, const GraphicsScreen& graphics) {
  return mode != VideoMode::Text && graphics.Width() > 0 && graphics.Height() > 0;
}

void RasterScreen(VideoMode mode, const TextScreen& text, const GraphicsScreen& graphics, BlinkPhase phase,
                  Picture& out) {
  if (DrawsGraphics(mode, graphics))
    RasterGraphics(graphics, out);
  else
    RasterText(text, phase, out);
}

}  // namespace pc
