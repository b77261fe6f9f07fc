// Display modes and the clear-screen of the virtual PC; see Machine.h.
#include "pc/Machine.h"

namespace pc {

void Machine::SetMode(VideoMode mode) {
  mode_ = mode;
  text.Observe(nullptr);
  switch (mode) {
    case VideoMode::Text:
      graphics.Reset(0, 0, 2);
      break;
    case VideoMode::Graphics640x200:
      graphics.Reset(640, 200, 2);
      break;
    case VideoMode::Graphics640x350:
      graphics.Reset(640, 350, 16);
      break;
  }
  // Cleared before the shadow joins: a fresh mode's pixels are all 0.
  text.Clear();
  if (InGraphics()) {
    shadow_.Bind(&graphics, &CellFont());
    text.Observe(&shadow_);
  }
}

void Machine::Cls() {
  if (!InGraphics() || !graphics.HasViewport()) {
    text.Clear();
    return;
  }
  graphics.Clear(ClearColour());
  // The cells whose every pixel the viewport covers lost their glyphs.
  const Rect v = graphics.Viewport();
  const int h = CellFont().height;
  const int row1 = (v.y1 + h - 1) / h + 1, row2 = (v.y2 + 1) / h;
  const int col1 = (v.x1 + Font::kWidth - 1) / Font::kWidth + 1, col2 = (v.x2 + 1) / Font::kWidth;
  if (row1 <= row2 && col1 <= col2) text.BlankCells(row1, col1, row2, col2);
}

const Font& CellFont(VideoMode mode) {
  switch (mode) {
    case VideoMode::Graphics640x200:
      return Font8x8();
    case VideoMode::Graphics640x350:
      return Font8x14();
    case VideoMode::Text:
      break;
  }
  return Font8x16();
}

}  // namespace pc
