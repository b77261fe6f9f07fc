// The machine's display as an RGB picture: what a PNG of the screen shows.
//
// The picture is the display's (pc/TextRaster.h) in the PC's colours
// (pc/Palette.h), at the moment of the blinks when blinking characters are
// lit and the cursor is off: the screen's content, as the window shows it
// in that moment. So a graphics screen is drawn at its own size, one image
// pixel per screen pixel (the two-colour screen lit pixels white on black),
// and the text screen in 8 x 16 cells (640 x 400) with the 8 x 16 font,
// each cell in its foreground on its background, blinking text shown
// steady, without the cursor.
#pragma once

#include <vector>

#include "pc/Machine.h"
#include "pc/Palette.h"

namespace frontends::headless {

using Rgb = pc::Rgb;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row from the top-left corner
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image ScreenImage(const pc::Machine& machine);
// The same for a snapshot: the cells and pixels as they were presented.
Image ScreenImage(pc::VideoMode mode, const pc::TextScreen& text, const pc::GraphicsScreen& graphics);

}  // namespace frontends::headless
