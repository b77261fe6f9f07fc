// The display as a picture: the one place where what the screen shows
// becomes a picture for a front-end (the scripted mode's PNG files, the
// window; the terminal's images take the graphics pixels from here too).
// The picture holds palette indices 0-15; Palette.h has their colours.
//
// The text screen: 640 x 400, its 80 x 25 cells 8 x 16 pixels each in the
// 8 x 16 font (CellFont(VideoMode::Text)), every cell's glyph in its
// foreground (0-15) on its background (0-7). Two things on it blink:
//   - a blinking cell shows only its background while the character blink
//     is off;
//   - the cursor, when the screen shows it and the cursor blink is on, is an
//     underline over rows 13 and 14 of its cell (the PC's cursor for cells
//     of 16 rows) in the cell's foreground, drawn also while the cell's
//     character blinks off.
// A picture stands for one moment of the two blinks (BlinkPhase).
//
// A graphics screen: at its own size, one picture pixel per screen pixel,
// the sixteen-colour screen's pixels as it stores them and the two-colour
// screen's lit pixels 15 (white), the others 0 (black). Its text is already
// in the pixels (TextShadow.h), so nothing blinks and there is no cursor.
//
// The mode decides which screen is drawn; a graphics mode whose screen has
// no pixels (a copy taken before it had any) draws the text screen, so
// there is always a picture.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/GraphicsScreen.h"
#include "pc/Machine.h"
#include "pc/TextScreen.h"

namespace pc {

// The rows of a text cell that the cursor's underline covers.
inline constexpr int kCursorTop = 13;
inline constexpr int kCursorBottom = 14;

// The phases of the two blinks at one moment.
struct BlinkPhase {
  bool text = true;    // blinking characters are lit
  bool cursor = true;  // the cursor is drawn (when the screen shows it)
};

// A picture in palette indices.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row from the top-left corner
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

// Draws the text screen at the moment `phase` into `out` (resized).
void RasterText(const TextScreen& text, BlinkPhase phase, Picture& out);

// Draws the graphics screen's pixels into `out` (resized).
void RasterGraphics(const GraphicsScreen& graphics, Picture& out);

// Whether the display of `mode` is the graphics screen's pixels rather
// than the text screen (see the top of the file).
bool DrawsGraphics(VideoMode mode, const GraphicsScreen& graphics);

// Draws the display of `mode` into `out` (resized).
void RasterScreen(VideoMode mode, const TextScreen& text, const GraphicsScreen& graphics, BlinkPhase phase,
                  Picture& out);

}  // namespace pc
